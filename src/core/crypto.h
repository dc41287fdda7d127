#pragma once

#include "core/account.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <optional>

/// What the application asks of OpenSSL. It lives in libquillmint-crypto.so beside the application
/// module and is loaded the first time it is needed (the store loads it on its worker while it reads
/// the keys), because loading OpenSSL would otherwise hold the first window up. Programs that link
/// the part in (tests, benchmarks) use it directly.
struct CryptoFunctions {
    /// HMAC of an 8-byte message with `algorithm`'s digest. Keyed states are kept for the process, so a
    /// key is set up once. Writes up to 64 bytes to `mac`; false when OpenSSL fails.
    bool (*hmac)(OTPAlgorithm algorithm, QByteArrayView key, const unsigned char *message, unsigned char *mac,
        std::size_t *macLength);
    /// Drops every keyed state.
    void (*forgetKeys)();
    /// Cryptographically strong random bytes; false when none could be had.
    bool (*randomBytes)(unsigned char *out, std::size_t length);
    /// PBKDF2-HMAC-SHA256 with `iterations` rounds, filling all of `key`; false when OpenSSL fails.
    bool (*pbkdf2)(QByteArrayView password, QByteArrayView salt, unsigned iterations, QByteArray &key);
    /// AES-256-GCM under a 32-byte key with a fresh nonce: nonce | ciphertext | tag, or nothing when
    /// the cipher fails.
    std::optional<QByteArray> (*seal)(const unsigned char *key, const QByteArray &plaintext);
    /// The plaintext of such a box, or nothing when it does not authenticate under the key.
    std::optional<QByteArray> (*open)(const unsigned char *key, const QByteArray &box);
    /// scrypt (RFC 7914) filling all of `key`, refusing to use more than `maxMemory` bytes; false when
    /// OpenSSL fails or the parameters need more. Callers bound the parameters of untrusted files first.
    bool (*scrypt)(QByteArrayView password, QByteArrayView salt, std::uint64_t n, std::uint64_t r, std::uint64_t p,
        std::uint64_t maxMemory, QByteArray &key);
};

/// Weak, so that a program linking the part in uses it; the application loads it from its module.
extern "C" __attribute__((weak, visibility("default"))) const CryptoFunctions *quillmint_crypto();

namespace Crypto {

inline constexpr qsizetype nonceLength = 12;
inline constexpr qsizetype tagLength = 16;

/// The functions, loading the module the first time; null, with a warning, when it is missing.
const CryptoFunctions *functions();

using HmacFunction = decltype(CryptoFunctions::hmac);
/// The HMAC the codes are computed with: OpenSSL's, unless a short-lived program set another that
/// costs less to load. Set before the first code, once.
void useHmac(HmacFunction hmac);
/// The same HMAC by GLib, which every process has loaded already.
bool hmacByGlib(OTPAlgorithm algorithm, QByteArrayView key, const unsigned char *message, unsigned char *mac,
    std::size_t *macLength);
/// `hmac` of the module, or the one set; false when none is at hand or it fails.
bool hmac(OTPAlgorithm algorithm, QByteArrayView key, const unsigned char *message, unsigned char *mac,
    std::size_t *macLength);
/// Whether the functions are at hand already; never loads the module.
bool loaded();

} // namespace Crypto
