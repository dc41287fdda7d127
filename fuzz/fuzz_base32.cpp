// Base32::decode on arbitrary text; whatever decodes must survive encode → decode unchanged.
#include "core/base32.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<QByteArray> bytes = Base32::decode(text);
    if (!bytes)
        return 0;
    if (bytes->isEmpty())
        std::abort();
    const QString encoded = Base32::encode(*bytes);
    const std::optional<QByteArray> again = Base32::decode(encoded);
    if (!again || *again != *bytes || Base32::encode(*again) != encoded)
        std::abort();
    return 0;
}
