#include "core/totp.h"

#include "core/crypto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace TOTP {

namespace {

constexpr std::array<quint32, 4> moduli {1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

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

    unsigned char mac[64];
    std::size_t macLength = 0;
    if (!Crypto::hmac(algorithm, secret, message, mac, &macLength) || macLength < 20)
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

void forgetKeys()
{
    // Before the module is loaded no thread has keyed anything.
    if (Crypto::loaded())
        Crypto::functions()->forgetKeys();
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
