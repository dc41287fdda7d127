#include "totp.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace TOTP {

namespace {

struct MacCtxFree {
    void operator()(EVP_MAC_CTX *ctx) const { EVP_MAC_CTX_free(ctx); }
};
using MacCtx = std::unique_ptr<EVP_MAC_CTX, MacCtxFree>;

// Fetching walks the provider tables; once per process is enough.
EVP_MAC *hmac()
{
    static EVP_MAC *const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    return mac;
}

MacCtx makeContext(const char *digest)
{
    EVP_MAC *mac = hmac();
    if (!mac)
        return nullptr;
    MacCtx ctx(EVP_MAC_CTX_new(mac));
    if (!ctx)
        return nullptr;
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char *>(digest), 0),
        OSSL_PARAM_construct_end(),
    };
    if (!EVP_MAC_CTX_set_params(ctx.get(), params))
        return nullptr;
    return ctx;
}

// One prepared context per algorithm and thread: only the key changes between calls, and the
// contexts are not safe to share between threads.
EVP_MAC_CTX *context(OTPAlgorithm algorithm)
{
    thread_local const std::array<MacCtx, 3> contexts { makeContext("SHA1"), makeContext("SHA256"),
                                                        makeContext("SHA512") };
    return contexts[static_cast<std::size_t>(algorithm)].get();
}

constexpr std::array<quint32, 4> moduli { 1'000'000, 10'000'000, 100'000'000, 1'000'000'000 };

quint64 counterFor(double unixSeconds, qint64 period)
{
    const double seconds = unixSeconds >= 0 ? unixSeconds : 0; // NaN fails the comparison too
    const double step = period > 1 ? static_cast<double>(period) : 1.0;
    const double steps = seconds / step;
    // Converting a double at or beyond 2^64 to an integer is undefined; such times saturate.
    if (steps >= 18446744073709551616.0)
        return UINT64_MAX;
    return static_cast<quint64>(steps);
}

} // namespace

QString code(QByteArrayView secret, OTPAlgorithm algorithm, qint64 digits, qint64 period, double unixSeconds)
{
    const quint64 counter = counterFor(unixSeconds, period);
    unsigned char message[8];
    for (int i = 0; i < 8; ++i)
        message[i] = static_cast<unsigned char>(counter >> (56 - 8 * i));

    // A null key pointer would make OpenSSL reuse the previous key, so an empty key gets a real address.
    static const unsigned char emptyKey = 0;
    const auto *key = secret.isEmpty() ? &emptyKey : reinterpret_cast<const unsigned char *>(secret.data());

    unsigned char mac[EVP_MAX_MD_SIZE];
    std::size_t macLength = 0;
    EVP_MAC_CTX *ctx = context(algorithm);
    if (!ctx || !EVP_MAC_init(ctx, key, static_cast<std::size_t>(secret.size()), nullptr)
        || !EVP_MAC_update(ctx, message, sizeof message) || !EVP_MAC_final(ctx, mac, &macLength, sizeof mac)
        || macLength < 20)
        return {};

    const unsigned offset = mac[macLength - 1] & 0x0F;
    const quint32 value = (quint32(mac[offset] & 0x7F) << 24) | (quint32(mac[offset + 1]) << 16)
        | (quint32(mac[offset + 2]) << 8) | quint32(mac[offset + 3]);

    const qint64 length = std::clamp<qint64>(digits, 6, 9);
    quint32 rest = value % moduli[static_cast<std::size_t>(length - 6)];
    char text[9];
    for (qint64 i = length - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return QString::fromLatin1(text, length);
}

QString code(QByteArrayView secret, const Account &account, const QDateTime &at)
{
    // An invalid time has no offset from 1970; it is treated like one before it.
    const double seconds = at.isValid() ? static_cast<double>(at.toMSecsSinceEpoch()) / 1000.0 : 0.0;
    return code(secret, account.algorithm, account.digits, account.period, seconds);
}

QString grouped(const QString &code)
{
    if (code.size() < 6)
        return code;
    const qsizetype half = code.size() / 2;
    return code.left(half) + QLatin1Char(' ') + code.mid(half);
}

} // namespace TOTP
