// The application's one user of OpenSSL, loaded as a module of its own (see core/crypto.h).
#include "core/crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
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

struct MacCtxFree {
    void operator()(EVP_MAC_CTX *ctx) const { EVP_MAC_CTX_free(ctx); }
};
using MacCtx = std::unique_ptr<EVP_MAC_CTX, MacCtxFree>;

// Fetching walks the provider tables; once per process is enough.
EVP_MAC *hmacMethod()
{
    static EVP_MAC *const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    return mac;
}

MacCtx makeContext(const char *digest)
{
    EVP_MAC *mac = hmacMethod();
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

bool hmac(OTPAlgorithm algorithm, QByteArrayView key, const unsigned char *message, unsigned char *mac,
    std::size_t *macLength)
{
    static_assert(EVP_MAX_MD_SIZE <= 64);
    EVP_MAC_CTX *ctx = keyCache().contextFor(algorithm, key);
    return ctx && EVP_MAC_update(ctx, message, 8) && EVP_MAC_final(ctx, mac, macLength, 64);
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
    static constexpr CryptoFunctions functions {hmac, forgetKeys, randomBytes, pbkdf2, seal, open};
    return &functions;
}
