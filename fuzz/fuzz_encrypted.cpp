// Bytes as another application's encrypted export (an Aegis vault, a 2FAS backup), opened with a
// fixed password.
//
// The readers take scrypt's parameters from the file; here they are opened under limits far below the
// import's own, so a mutated slot can never make an execution derive for seconds or hold megabytes (the
// bounds themselves are what is fuzzed). 2FAS's fixed PBKDF2 rounds are remembered per salt, through
// "kdfmemo.h", so well-formed inputs do not spend the run in the derivation.
#include "import/importer.h"
#include "import/importer_p.h"
#include "kdfmemo.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString password = QStringLiteral("fuzzing password");
    // 1 MiB and 2^10 blocks: a few milliseconds of scrypt at most.
    static const Importer::detail::KdfLimits limits {1 << 20, 1 << 10};
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    const QJsonObject object = document.object();

    if (object.contains(QStringLiteral("db"))) {
        const auto opened = Importer::detail::openAegisVault(object, password, limits);
        if (const auto *content = std::get_if<QJsonObject>(&opened)) {
            const QJsonObject plain {{QStringLiteral("db"), *content}};
            (void)Importer::parseJSON(plain);
        } else if (const ImportError error = std::get<ImportError>(opened);
                   error.kind != ImportError::Kind::badFile && error.kind != ImportError::Kind::wrongPassword) {
            __builtin_trap(); // an encrypted vault either opens or fails as damaged or locked
        }
    }
    if (object.contains(QStringLiteral("servicesEncrypted"))) {
        const auto opened = Importer::detail::openTwoFASBackup(object, password);
        if (const auto *services = std::get_if<QJsonArray>(&opened)) {
            const QJsonObject plain {{QStringLiteral("services"), *services}};
            (void)Importer::parseJSON(plain);
        } else if (const ImportError error = std::get<ImportError>(opened);
                   error.kind != ImportError::Kind::badFile && error.kind != ImportError::Kind::wrongPassword) {
            __builtin_trap();
        }
    }
    return 0;
}
