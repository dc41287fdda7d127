#include "import/qrencode.h"

#include "core/sidemodule.h"
#include "import/qrdecode.h"

#include <algorithm>

namespace QREncoder {

QImage modules(const QString &text)
{
    using Encode = void(const QString &, QImage &);
    static Encode *const encode
        = SideModule::resolve(&quillmint_qr_encode, "libquillmint-qr.so", "quillmint_qr_encode");
    QImage code;
    if (encode)
        encode(text, code);
    return code;
}

QImage render(const QString &text, int moduleSize)
{
    return draw(modules(text), moduleSize);
}

QImage draw(const QImage &code, int moduleSize)
{
    if (code.isNull() || moduleSize < 1)
        return {};
    const int side = (code.width() + 2 * quietZone) * moduleSize;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code.height(); ++y) {
        const uchar *row = code.constScanLine(y);
        for (int x = 0; x < code.width(); ++x) {
            if (row[x] != 0)
                continue;
            for (int dy = 0; dy < moduleSize; ++dy) {
                uchar *line = image.scanLine((y + quietZone) * moduleSize + dy);
                std::fill_n(line + (x + quietZone) * moduleSize, moduleSize, uchar(0));
            }
        }
    }
    return image;
}

} // namespace QREncoder
