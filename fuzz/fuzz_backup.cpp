// Bytes as an encrypted backup file, opened with a fixed password.
//
// A file of the wrong shape fails before the deliberately slow key derivation. A well-formed one pays
// for it, and most mutations of a well-formed seed stay well-formed, so without help the fuzzer would
// spend its time in PBKDF2: "kdfmemo.h" remembers each derived key.
#include "import/backup.h"
#include "kdfmemo.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString password = QStringLiteral("fuzzing password");
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const ImportResult result = Backup::open(bytes, password);
    if (result.ok() && result.accounts().isEmpty())
        __builtin_trap(); // a backup that opens always carries accounts
    return 0;
}
