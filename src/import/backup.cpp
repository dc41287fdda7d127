#include "import/backup.h"

#include "core/json.h"
#include "core/text.h"
#include "core/wipe.h"
#include "import/importer.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype saltLength = 16;
constexpr qsizetype keyLength = 32;
constexpr qsizetype nonceLength = 12;
constexpr qsizetype tagLength = 16;
constexpr qsizetype minimumPasswordLength = 8;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

struct KdfFree {
    void operator()(EVP_KDF *kdf) const { EVP_KDF_free(kdf); }
};
struct KdfContextFree {
    void operator()(EVP_KDF_CTX *context) const { EVP_KDF_CTX_free(context); }
};

/// Holds a derived key and wipes it on every way out of a scope.
class KeyGuard {
public:
    explicit KeyGuard(QByteArray key)
        : m_key(std::move(key))
    { }
    ~KeyGuard() { wipeSecret(m_key); }
    KeyGuard(const KeyGuard &) = delete;
    KeyGuard &operator=(const KeyGuard &) = delete;

    bool valid() const { return m_key.size() == keyLength; }
    const unsigned char *data() const { return reinterpret_cast<const unsigned char *>(m_key.constData()); }

private:
    QByteArray m_key;
};

// EVP update calls take int lengths; feed larger buffers in pieces.
constexpr qsizetype chunk = 1 << 30;

/// nonce | ciphertext | tag, or nothing when the cipher fails.
std::optional<QByteArray> encrypt(const KeyGuard &key, const QByteArray &plaintext)
{
    QByteArray box(nonceLength + plaintext.size() + tagLength, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(box.data());
    if (RAND_bytes(out, int(nonceLength)) != 1)
        return std::nullopt;

    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonceLength), nullptr) != 1
        || EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.data(), out) != 1)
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
std::optional<QByteArray> decrypt(const KeyGuard &key, const QByteArray &box)
{
    const auto *in = reinterpret_cast<const unsigned char *>(box.constData());
    const qsizetype cipherLength = box.size() - nonceLength - tagLength;
    // The tag is read from a copy because EVP_CTRL_GCM_SET_TAG takes a non-const pointer.
    QByteArray tag = box.right(tagLength);

    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonceLength), nullptr) != 1
        || EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), in) != 1)
        return std::nullopt;

    QByteArray plaintext(cipherLength, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(plaintext.data());
    qsizetype written = 0;
    for (qsizetype done = 0; done < cipherLength;) {
        const int piece = int(std::min(chunk, cipherLength - done));
        int produced = 0;
        if (EVP_DecryptUpdate(context.get(), out + written, &produced, in + nonceLength + done, piece) != 1) {
            wipeSecret(plaintext);
            return std::nullopt;
        }
        done += piece;
        written += produced;
    }
    int produced = 0;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(tagLength), tag.data()) != 1
        || EVP_DecryptFinal_ex(context.get(), out + written, &produced) != 1) {
        wipeSecret(plaintext);
        return std::nullopt;
    }
    return plaintext;
}

/// Strict standard Base64: the full alphabet with "=" padding and nothing else, as the file is written.
std::optional<QByteArray> fromBase64(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QByteArray text = value.toString().toLatin1();
    // Qt's strict mode still accepts unpadded input; a written file always has whole quads.
    if (text.size() % 4 != 0)
        return std::nullopt;
    auto decoded
        = QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace

namespace Backup {

QByteArray deriveKey(const QString &password, const QByteArray &salt)
{
    QByteArray secret = password.toUtf8();
    QByteArray key(keyLength, Qt::Uninitialized);

    std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_PBKDF2, nullptr));
    std::unique_ptr<EVP_KDF_CTX, KdfContextFree> context(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    unsigned int rounds = iterations;
    // Salts of any length must derive (a reader does not judge them), so the SP 800-132 lower bounds stay off.
    int pkcs5 = 1;
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, secret.data(), size_t(secret.size())),
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_SALT, const_cast<char *>(salt.constData()), size_t(salt.size())),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &rounds),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
        OSSL_PARAM_construct_end(),
    };
    const bool derived = context
        && EVP_KDF_derive(context.get(), reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()), parameters)
            == 1;
    wipeSecret(secret);
    if (!derived) {
        wipeSecret(key);
        return {};
    }
    return key;
}

std::optional<QByteArray> seal(const QList<ParsedAccount> &accounts, const QString &password)
{
    QList<QByteArray> links;
    links.reserve(accounts.size());
    qsizetype total = 0;
    for (const ParsedAccount &parsed : accounts) {
        QString link = Importer::link(parsed.account, parsed.secret, parsed.codes);
        links.append(link.toUtf8());
        wipeSecret(link);
        total += links.last().size() + 1;
    }
    // Reserved up front so appending never leaves a freed, unwiped copy behind.
    QByteArray plaintext;
    plaintext.reserve(total);
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (i > 0)
            plaintext.append('\n');
        plaintext.append(links[i]);
        wipeSecret(links[i]);
    }

    QByteArray salt(saltLength, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(saltLength)) != 1) {
        wipeSecret(plaintext);
        return std::nullopt;
    }
    const KeyGuard key(deriveKey(password, salt));
    const std::optional<QByteArray> box = key.valid() ? encrypt(key, plaintext) : std::nullopt;
    wipeSecret(plaintext);
    if (!box)
        return std::nullopt;

    const QJsonObject file {
        {u"box"_s, QString::fromLatin1(box->toBase64())},
        {u"format"_s, u"quillmint-backup"_s},
        {u"salt"_s, QString::fromLatin1(salt.toBase64())},
        {u"version"_s, 1},
    };
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

ImportResult open(const QByteArray &bytes, const QString &password)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return ImportError::badFile();
    const QJsonObject file = document.object();
    if (!file.value(u"format"_s).isString() || !Json::exactInteger(file.value(u"version"_s)))
        return ImportError::badFile();
    const std::optional<QByteArray> salt = fromBase64(file.value(u"salt"_s));
    const std::optional<QByteArray> box = fromBase64(file.value(u"box"_s));
    if (!salt || !box)
        return ImportError::badFile();
    if (box->size() < nonceLength + tagLength)
        return ImportError::wrongPassword();

    const KeyGuard key(deriveKey(password, *salt));
    if (!key.valid())
        return ImportError::wrongPassword();
    std::optional<QByteArray> plaintext = decrypt(key, *box);
    if (!plaintext)
        return ImportError::wrongPassword();
    QString text = QString::fromUtf8(*plaintext);
    wipeSecret(*plaintext);
    ImportResult result = Importer::parse(text);
    wipeSecret(text);
    return result;
}

bool PasswordForm::canSave() const
{
    return Text::perceivedLength(password) >= minimumPasswordLength && Text::canonicallyEqual(password, repeat)
        && accountCount > 0;
}

PasswordForm::Hint PasswordForm::hint() const
{
    if (!password.isEmpty() && Text::perceivedLength(password) < minimumPasswordLength)
        return Hint::tooShort;
    if (!repeat.isEmpty() && !Text::canonicallyEqual(password, repeat))
        return Hint::mismatch;
    return Hint::none;
}

QString PasswordForm::hintText() const
{
    switch (hint()) {
    case Hint::tooShort:
        return QCoreApplication::translate("Backup", "En az 8 karakter");
    case Hint::mismatch:
        return QCoreApplication::translate("Backup", "Parolalar aynı değil");
    case Hint::none:
        break;
    }
    return {};
}

} // namespace Backup
