// Raw bytes into the protobuf reader, and the same bytes as the Base64 payload of a transfer link.
#include "import/importer.h"
#include "import/proto.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype total = 0;
    for (const Proto::Field &field : Proto::fields(bytes)) {
        if (const auto *value = std::get_if<QByteArray>(&field.value))
            total += value->size();
    }
    if (total > bytes.size())
        __builtin_trap(); // byte strings are slices of the input, never more

    const QString link = QStringLiteral("otpauth-migration://offline?data=")
        + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(bytes.toBase64())));
    for (const ParsedAccount &parsed : Importer::migration(link)) {
        if (parsed.secret.isEmpty() || parsed.account.period != 30)
            __builtin_trap();
    }
    return 0;
}
