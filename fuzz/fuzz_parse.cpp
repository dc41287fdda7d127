// UTF-8 text into the import entry point: JSON exports, links and transfer payloads alike.
#include "import/importer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ImportResult result = Importer::parse(text);
    if (result.ok() && result.accounts().isEmpty())
        __builtin_trap(); // a success always carries accounts
    return 0;
}
