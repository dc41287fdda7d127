// Bytes as UTF-8 text into the link reader; an accepted link must survive being written and read again.
#include "import/importer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<ParsedAccount> parsed = Importer::otpauth(text);
    if (!parsed)
        return 0;
    const QString link = Importer::link(parsed->account, parsed->secret, parsed->codes);
    const std::optional<ParsedAccount> again = Importer::otpauth(link);
    // Whatever the first reading accepted, its own link must be accepted with the same key.
    if (!again || again->secret != parsed->secret || again->account.issuer != parsed->account.issuer)
        __builtin_trap();
    return 0;
}
