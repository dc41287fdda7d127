#include "import/qrpayloads.h"

#include "core/sidemodule.h"
#include "import/qrimagereader.h"

#include <array>
#include <string_view>

using namespace std::string_view_literals;

namespace QRScanner {

std::optional<QStringList> readFile(const QString &path)
{
    using Read = void(const QString &, std::optional<QStringList> &);
    static Read *const read
        = SideModule::resolve(&quillmint_qr_read_image_file, "libquillmint-qr.so", "quillmint_qr_read_image_file");
    std::optional<QStringList> payloads;
    if (read)
        read(path, payloads);
    return payloads;
}

std::optional<QStringList> readImage(const QByteArray &bytes)
{
    using Read = void(const QByteArray &, std::optional<QStringList> &);
    static Read *const read
        = SideModule::resolve(&quillmint_qr_read_image_bytes, "libquillmint-qr.so", "quillmint_qr_read_image_bytes");
    std::optional<QStringList> payloads;
    if (read)
        read(bytes, payloads);
    return payloads;
}

bool looksLikeImage(QByteArrayView bytes)
{
    // Marks with zero bytes in them: string views, as a plain literal would end at the first.
    static constexpr std::array signatures {
        "\x89PNG\r\n\x1a\n"sv,
        "\xff\xd8\xff"sv,
        "GIF87a"sv,
        "GIF89a"sv,
        "BM"sv,
        "II*\0"sv,
        "MM\0*"sv,
        "\0\0\1\0"sv, // icon
        "\0\0\2\0"sv, // cursor
        "/* XPM */"sv,
        "\x1f\x8b"sv, // compressed SVG
        "<svg"sv,
        "<?xml"sv,
        "icns"sv,
    };
    for (const std::string_view signature : signatures)
        if (bytes.startsWith(QByteArrayView(signature.data(), qsizetype(signature.size()))))
            return true;
    // WebP, in a RIFF container.
    if (bytes.startsWith("RIFF") && bytes.size() >= 12 && bytes.sliced(8, 4) == "WEBP")
        return true;
    // The portable bitmap, grey and pixel maps, plain and raw: P1 to P6.
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6';
}

} // namespace QRScanner
