// The application's one user of OpenSSL, loaded as a module of its own (see core/crypto.h).
// SHA's block functions are deprecated in OpenSSL 3 in favour of EVP; see the HMAC below for why they
// are used all the same.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "core/crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Crypto::nonceLength;
using Crypto::tagLength;

void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

// HMAC (RFC 2104) is built here over OpenSSL's SHA block functions rather than taken from EVP: the
// first EVP fetch in a process registers the name of every algorithm OpenSSL has, which touches about
// 2 MB of the library, and a start that shows codes would pay that for three digests.
template <typename Context, int (*initFn)(Context *), int (*updateFn)(Context *, const void *, std::size_t),
    int (*finalFn)(unsigned char *, Context *), std::size_t blockSize, std::size_t digestSize>
struct Hash {
    using State = Context;
    static constexpr std::size_t block = blockSize;
    static constexpr std::size_t digest = digestSize;
    static bool init(State *state) { return initFn(state) == 1; }
    static bool update(State *state, const void *data, std::size_t length)
    {
        return updateFn(state, data, length) == 1;
    }
    static bool final(unsigned char *out, State *state) { return finalFn(out, state) == 1; }
};
using Sha1 = Hash<SHA_CTX, SHA1_Init, SHA1_Update, SHA1_Final, SHA_CBLOCK, SHA_DIGEST_LENGTH>;
using Sha256 = Hash<SHA256_CTX, SHA256_Init, SHA256_Update, SHA256_Final, SHA256_CBLOCK, SHA256_DIGEST_LENGTH>;
using Sha512 = Hash<SHA512_CTX, SHA512_Init, SHA512_Update, SHA512_Final, SHA512_CBLOCK, SHA512_DIGEST_LENGTH>;
static_assert(SHA512_DIGEST_LENGTH <= 64);

// The hash states after the padded key's inner and outer blocks: all a code needs of its key.
template <typename H> struct Keyed {
    typename H::State inner;
    typename H::State outer;
};

template <typename Visit> decltype(auto) withHash(OTPAlgorithm algorithm, Visit &&visit)
{
    switch (algorithm) {
    case OTPAlgorithm::sha256:
        return visit(Sha256 {});
    case OTPAlgorithm::sha512:
        return visit(Sha512 {});
    case OTPAlgorithm::sha1:
        break;
    }
    return visit(Sha1 {});
}

template <typename H> bool setKey(Keyed<H> &keyed, const unsigned char *key, std::size_t length)
{
    unsigned char pad[H::block] = {};
    bool ok = true;
    if (length > H::block) {
        typename H::State state;
        ok = H::init(&state) && H::update(&state, key, length) && H::final(pad, &state);
        OPENSSL_cleanse(&state, sizeof state);
    } else if (length) {
        std::memcpy(pad, key, length);
    }
    for (unsigned char &byte : pad)
        byte ^= 0x36;
    ok = ok && H::init(&keyed.inner) && H::update(&keyed.inner, pad, H::block);
    for (unsigned char &byte : pad)
        byte ^= 0x36 ^ 0x5c;
    ok = ok && H::init(&keyed.outer) && H::update(&keyed.outer, pad, H::block);
    OPENSSL_cleanse(pad, sizeof pad);
    return ok;
}

template <typename H>
bool sign(const Keyed<H> &keyed, const unsigned char *message, unsigned char *mac, std::size_t *macLength)
{
    unsigned char inner[H::digest];
    typename H::State state = keyed.inner;
    bool ok = H::update(&state, message, 8) && H::final(inner, &state);
    state = keyed.outer;
    ok = ok && H::update(&state, inner, H::digest) && H::final(mac, &state);
    OPENSSL_cleanse(&state, sizeof state);
    OPENSSL_cleanse(inner, sizeof inner);
    *macLength = H::digest;
    return ok;
}

// Keyed states for the whole process, behind one lock held for the microsecond a code takes (no
// thread_local: sanitizers misread the dynamic TLS of a loaded module). Lookup is by a fast hash,
// confirmed against a copy of the key, so a hash collision can never produce another key's code; key
// and states sit in OpenSSL's secure heap (plain memory unless a program sets one up) and are cleansed
// when dropped. Open addressing without deletions keeps the hit path free of allocation; when the
// table is full everything is dropped, which is rare: a person's accounts fit many times over.
class KeyCache {
public:
    KeyCache()
        : m_slots(slotCount)
    { }
    ~KeyCache() { clearLocked(); }
    KeyCache(const KeyCache &) = delete;
    KeyCache &operator=(const KeyCache &) = delete;

    bool sign(OTPAlgorithm algorithm, QByteArrayView key, const unsigned char *message, unsigned char *mac,
        std::size_t *macLength)
    {
        const std::lock_guard lock(m_mutex);
        const void *keyed = keyedFor(algorithm, key);
        return keyed && withHash(algorithm, [&]<typename H>(H) {
            return ::sign(*static_cast<const Keyed<H> *>(keyed), message, mac, macLength);
        });
    }

    void clear()
    {
        const std::lock_guard lock(m_mutex);
        clearLocked();
    }

private:
    struct Entry {
        std::size_t hash = 0;
        unsigned char *key = nullptr; // null for the empty key
        std::size_t length = 0;
        OTPAlgorithm algorithm = OTPAlgorithm::sha1;
        void *keyed = nullptr; // a Keyed<H> for the entry's algorithm; null marks a free slot
    };

    // Twice the entries, so probes stay short and a free slot always ends them.
    static constexpr std::size_t maxEntries = 256;
    static constexpr std::size_t slotCount = 2 * maxEntries;

    const void *keyedFor(OTPAlgorithm algorithm, QByteArrayView key)
    {
        const auto size = static_cast<std::size_t>(key.size());
        const std::size_t hash = qHash(key, static_cast<std::size_t>(algorithm));
        std::size_t index = hash & (slotCount - 1);
        for (; m_slots[index].keyed; index = (index + 1) & (slotCount - 1)) {
            const Entry &entry = m_slots[index];
            if (entry.hash == hash && entry.algorithm == algorithm && entry.length == size
                && (size == 0 || std::memcmp(entry.key, key.data(), size) == 0))
                return entry.keyed;
        }
        if (m_count == maxEntries) {
            clearLocked();
            index = hash & (slotCount - 1);
        }
        return insert(m_slots[index], hash, algorithm, key);
    }

    const void *insert(Entry &entry, std::size_t hash, OTPAlgorithm algorithm, QByteArrayView key)
    {
        const auto size = static_cast<std::size_t>(key.size());
        const auto *bytes = reinterpret_cast<const unsigned char *>(key.data());
        entry.algorithm = algorithm;
        const bool ok = withHash(algorithm, [&]<typename H>(H) {
            entry.keyed = OPENSSL_secure_malloc(sizeof(Keyed<H>));
            return entry.keyed && setKey(*static_cast<Keyed<H> *>(entry.keyed), bytes, size);
        });
        entry.key = size ? static_cast<unsigned char *>(OPENSSL_secure_malloc(size)) : nullptr;
        entry.length = size;
        if (!ok || (size && !entry.key)) {
            release(entry);
            return nullptr;
        }
        if (size)
            std::memcpy(entry.key, bytes, size);
        entry.hash = hash;
        ++m_count;
        return entry.keyed;
    }

    void clearLocked()
    {
        for (Entry &entry : m_slots)
            release(entry);
        m_count = 0;
    }

    static void release(Entry &entry)
    {
        if (entry.keyed) {
            const std::size_t keyedSize = withHash(entry.algorithm, []<typename H>(H) { return sizeof(Keyed<H>); });
            OPENSSL_secure_clear_free(entry.keyed, keyedSize);
        }
        if (entry.key)
            OPENSSL_secure_clear_free(entry.key, entry.length);
        entry = Entry {};
    }

    std::mutex m_mutex;
    std::vector<Entry> m_slots;
    std::size_t m_count = 0;
};

KeyCache &keyCache()
{
    static KeyCache cache;
    return cache;
}

bool hmac(OTPAlgorithm algorithm, QByteArrayView key, const unsigned char *message, unsigned char *mac,
    std::size_t *macLength)
{
    return keyCache().sign(algorithm, key, message, mac, macLength);
}

void forgetKeys()
{
    keyCache().clear();
}

bool randomBytes(unsigned char *out, std::size_t length)
{
    return RAND_bytes(out, int(length)) == 1;
}

struct KdfFree {
    void operator()(EVP_KDF *kdf) const { EVP_KDF_free(kdf); }
};
struct KdfContextFree {
    void operator()(EVP_KDF_CTX *context) const { EVP_KDF_CTX_free(context); }
};

bool pbkdf2(QByteArrayView password, QByteArrayView salt, unsigned iterations, QByteArray &key)
{
    std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_PBKDF2, nullptr));
    std::unique_ptr<EVP_KDF_CTX, KdfContextFree> context(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    // Salts of any length must derive (a reader does not judge them), so the SP 800-132 lower bounds stay off.
    int pkcs5 = 1;
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_PASSWORD, const_cast<char *>(password.data()), size_t(password.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char *>(salt.data()), size_t(salt.size())),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iterations),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
        OSSL_PARAM_construct_end(),
    };
    return context
        && EVP_KDF_derive(context.get(), reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()), parameters)
        == 1;
}

bool scrypt(QByteArrayView password, QByteArrayView salt, std::uint64_t n, std::uint64_t r, std::uint64_t p,
    std::uint64_t maxMemory, QByteArray &key)
{
    return EVP_PBE_scrypt(password.data(), size_t(password.size()),
               reinterpret_cast<const unsigned char *>(salt.data()), size_t(salt.size()), n, r, p, maxMemory,
               reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()))
        == 1;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// EVP update calls take int lengths; feed larger buffers in pieces.
constexpr qsizetype chunk = 1 << 30;

/// nonce | ciphertext | tag, or nothing when the cipher fails.
std::optional<QByteArray> seal(const unsigned char *key, const QByteArray &plaintext)
{
    QByteArray box(nonceLength + plaintext.size() + tagLength, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(box.data());
    if (RAND_bytes(out, int(nonceLength)) != 1)
        return std::nullopt;

    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonceLength), nullptr) != 1
        || EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key, out) != 1)
        return std::nullopt;

    auto *in = reinterpret_cast<const unsigned char *>(plaintext.constData());
    qsizetype written = nonceLength;
    for (qsizetype done = 0; done < plaintext.size();) {
        const int piece = int(std::min(chunk, plaintext.size() - done));
        int produced = 0;
        if (EVP_EncryptUpdate(context.get(), out + written, &produced, in + done, piece) != 1)
            return std::nullopt;
        done += piece;
        written += produced;
    }
    int produced = 0;
    if (EVP_EncryptFinal_ex(context.get(), out + written, &produced) != 1)
        return std::nullopt;
    written += produced;
    if (written != nonceLength + plaintext.size()
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, int(tagLength), out + written) != 1)
        return std::nullopt;
    return box;
}

/// The plaintext of a box, or nothing when it does not authenticate under the key.
std::optional<QByteArray> open(const unsigned char *key, const QByteArray &box)
{
    const auto *in = reinterpret_cast<const unsigned char *>(box.constData());
    const qsizetype cipherLength = box.size() - nonceLength - tagLength;
    // The tag is read from a copy because EVP_CTRL_GCM_SET_TAG takes a non-const pointer.
    QByteArray tag = box.right(tagLength);

    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonceLength), nullptr) != 1
        || EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key, in) != 1)
        return std::nullopt;

    QByteArray plaintext(cipherLength, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(plaintext.data());
    qsizetype written = 0;
    for (qsizetype done = 0; done < cipherLength;) {
        const int piece = int(std::min(chunk, cipherLength - done));
        int produced = 0;
        if (EVP_DecryptUpdate(context.get(), out + written, &produced, in + nonceLength + done, piece) != 1) {
            wipe(plaintext);
            return std::nullopt;
        }
        done += piece;
        written += produced;
    }
    int produced = 0;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(tagLength), tag.data()) != 1
        || EVP_DecryptFinal_ex(context.get(), out + written, &produced) != 1) {
        wipe(plaintext);
        return std::nullopt;
    }
    return plaintext;
}

} // namespace

extern "C" const CryptoFunctions *quillmint_crypto()
{
    static constexpr CryptoFunctions functions {hmac, forgetKeys, randomBytes, pbkdf2, seal, open, scrypt};
    return &functions;
}
