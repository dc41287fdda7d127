// Bytes as another application's encrypted export (an Aegis vault, a 2FAS backup), opened with a
// fixed password.
//
// The readers take scrypt's parameters from the file; here they are opened under limits far below the
// import's own, so a mutated slot can never make an execution derive for seconds or hold megabytes (the
// bounds themselves are what is fuzzed). 2FAS's fixed PBKDF2 rounds are remembered per salt, as in
// fuzz_backup, so well-formed inputs do not spend the run in the derivation.
#include "import/importer.h"
#include "import/importer_p.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <dlfcn.h>

namespace {

QByteArray octets(const OSSL_PARAM *parameters, const char *name)
{
    const OSSL_PARAM *parameter = OSSL_PARAM_locate_const(parameters, name);
    const void *data = nullptr;
    size_t size = 0;
    if (!parameter || OSSL_PARAM_get_octet_string_ptr(parameter, &data, &size) != 1)
        return {};
    return QByteArray(static_cast<const char *>(data), qsizetype(size));
}

} // namespace

extern "C" int EVP_KDF_derive(EVP_KDF_CTX *context, unsigned char *key, size_t length, const OSSL_PARAM parameters[])
{
    using Derive = int (*)(EVP_KDF_CTX *, unsigned char *, size_t, const OSSL_PARAM[]);
    static const auto derive = reinterpret_cast<Derive>(dlsym(RTLD_NEXT, "EVP_KDF_derive"));
    static QHash<QByteArray, QByteArray> known;

    unsigned int rounds = 0;
    const OSSL_PARAM *iterations = OSSL_PARAM_locate_const(parameters, OSSL_KDF_PARAM_ITER);
    if (iterations)
        OSSL_PARAM_get_uint(iterations, &rounds);
    const QByteArray password = octets(parameters, OSSL_KDF_PARAM_PASSWORD);
    const QByteArray salt = octets(parameters, OSSL_KDF_PARAM_SALT);
    const QByteArray id = QByteArray::number(rounds) + ':' + QByteArray::number(length) + ':'
        + QByteArray::number(password.size()) + ':' + password + salt;

    if (const auto found = known.constFind(id); found != known.cend()) {
        std::copy(found->cbegin(), found->cend(), key);
        return 1;
    }
    const int result = derive(context, key, length, parameters);
    if (result == 1)
        known.insert(id, QByteArray(reinterpret_cast<const char *>(key), qsizetype(length)));
    return result;
}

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
