// Bytes as an encrypted backup file, opened with a fixed password.
//
// A file of the wrong shape fails before the deliberately slow key derivation. A well-formed one pays
// for it, and most mutations of a well-formed seed stay well-formed, so without help the fuzzer would
// spend its time in PBKDF2. The derivation is a pure function of its parameters: below, OpenSSL's own
// entry point is wrapped (this executable's definition wins over the library's) to remember each key,
// so only a new salt or password costs a real derivation.
#include "import/backup.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <QByteArray>
#include <QHash>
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
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const ImportResult result = Backup::open(bytes, password);
    if (result.ok() && result.accounts().isEmpty())
        __builtin_trap(); // a backup that opens always carries accounts
    return 0;
}
