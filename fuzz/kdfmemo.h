#pragma once
// Included by the fuzzers whose inputs reach a key derivation, once per executable.
//
// The derivation is a pure function of its parameters: OpenSSL's own entry point is wrapped (the
// executable's definition wins over the library's) to remember each key, so that only a new salt or
// password costs a real derivation and well-formed inputs do not spend the run in PBKDF2.
#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cstddef>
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
