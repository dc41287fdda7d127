#include "core/totp.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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

// Keyed contexts per thread (they are not safe to share between threads). Re-keying costs OpenSSL
// far more than the hash itself, so a context stays keyed with its account's secret and is only
// reset for the next message. Lookup is by a fast hash, confirmed against a copy of the key kept
// in OpenSSL's secure heap, so a hash collision can never produce another key's code. Open
// addressing without deletions keeps the hit path free of allocation; when the table is full
// everything is dropped, which is rare: a person's accounts fit many times over.
class KeyCache {
public:
    KeyCache()
        : m_templates {makeContext("SHA1"), makeContext("SHA256"), makeContext("SHA512")}
        , m_slots(slotCount)
    { }
    ~KeyCache() { clear(); }
    KeyCache(const KeyCache &) = delete;
    KeyCache &operator=(const KeyCache &) = delete;

    // A context keyed with `key` and ready for its message, or null when OpenSSL fails.
    EVP_MAC_CTX *contextFor(OTPAlgorithm algorithm, QByteArrayView key)
    {
        const auto size = static_cast<std::size_t>(key.size());
        const std::size_t hash = qHash(key, static_cast<std::size_t>(algorithm));
        std::size_t index = hash & (slotCount - 1);
        for (; m_slots[index].ctx; index = (index + 1) & (slotCount - 1)) {
            const Entry &entry = m_slots[index];
            if (entry.hash == hash && entry.algorithm == algorithm && entry.length == size
                && (size == 0 || std::memcmp(entry.key, key.data(), size) == 0))
                // A null key keeps the precomputed state of the entry's own key.
                return EVP_MAC_init(entry.ctx, nullptr, 0, nullptr) ? entry.ctx : nullptr;
        }
        if (m_count == maxEntries) {
            clear();
            index = hash & (slotCount - 1);
        }
        return insert(m_slots[index], hash, algorithm, key);
    }

    void clear()
    {
        for (Entry &entry : m_slots)
            release(entry);
        m_count = 0;
    }

private:
    struct Entry {
        std::size_t hash = 0;
        unsigned char *key = nullptr; // secure heap; null for the empty key
        std::size_t length = 0;
        OTPAlgorithm algorithm = OTPAlgorithm::sha1;
        EVP_MAC_CTX *ctx = nullptr; // null marks a free slot
    };

    // Twice the entries, so probes stay short and a free slot always ends them.
    static constexpr std::size_t maxEntries = 256;
    static constexpr std::size_t slotCount = 2 * maxEntries;

    EVP_MAC_CTX *insert(Entry &entry, std::size_t hash, OTPAlgorithm algorithm, QByteArrayView key)
    {
        EVP_MAC_CTX *templ = m_templates[static_cast<std::size_t>(algorithm)].get();
        if (!templ)
            return nullptr;
        const auto size = static_cast<std::size_t>(key.size());
        entry.ctx = EVP_MAC_CTX_dup(templ);
        entry.key = size ? static_cast<unsigned char *>(OPENSSL_secure_malloc(size)) : nullptr;
        entry.length = size;
        // A null key pointer would make OpenSSL reuse a previous key, so an empty key gets a real address.
        static const unsigned char emptyKey = 0;
        const auto *bytes = size ? reinterpret_cast<const unsigned char *>(key.data()) : &emptyKey;
        if (!entry.ctx || (size && !entry.key) || !EVP_MAC_init(entry.ctx, bytes, size, nullptr)) {
            release(entry);
            return nullptr;
        }
        if (size)
            std::memcpy(entry.key, bytes, size);
        entry.hash = hash;
        entry.algorithm = algorithm;
        ++m_count;
        return entry.ctx;
    }

    static void release(Entry &entry)
    {
        EVP_MAC_CTX_free(entry.ctx); // cleanses the key state
        if (entry.key)
            OPENSSL_secure_clear_free(entry.key, entry.length);
        entry = Entry {};
    }

    std::array<MacCtx, 3> m_templates;
    std::vector<Entry> m_slots;
    std::size_t m_count = 0;
};

KeyCache &keyCache()
{
    thread_local KeyCache cache;
    return cache;
}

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

    unsigned char mac[EVP_MAX_MD_SIZE];
    std::size_t macLength = 0;
    EVP_MAC_CTX *ctx = keyCache().contextFor(algorithm, secret);
    if (!ctx || !EVP_MAC_update(ctx, message, sizeof message) || !EVP_MAC_final(ctx, mac, &macLength, sizeof mac)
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

void forgetKeys()
{
    keyCache().clear();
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
