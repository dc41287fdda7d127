#pragma once

// Writers of other authenticators' encrypted exports, straight over OpenSSL, for fixtures: an Aegis
// vault (scrypt password slots wrapping a master key, AES-256-GCM) and a 2FAS backup
// (PBKDF2-HMAC-SHA256 10000 rounds, AES-256-GCM, "ciphertext+tag:salt:iv" in Base64).

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <stdexcept>

namespace EncryptedWriter {

using namespace Qt::StringLiterals;

inline QByteArray randomBytes(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), length) != 1)
        throw std::runtime_error("RAND_bytes");
    return bytes;
}

/// AES-256-GCM: the ciphertext, with the tag written to `tag`.
inline QByteArray seal(const QByteArray &key, const QByteArray &nonce, const QByteArray &plaintext, QByteArray &tag)
{
    EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
    QByteArray out(plaintext.size(), Qt::Uninitialized);
    tag = QByteArray(16, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    const bool ok = EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) == 1
        && EVP_EncryptInit_ex(context, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
               reinterpret_cast<const unsigned char *>(nonce.constData()))
            == 1
        && EVP_EncryptUpdate(context, reinterpret_cast<unsigned char *>(out.data()), &written,
               reinterpret_cast<const unsigned char *>(plaintext.constData()), int(plaintext.size()))
            == 1
        && EVP_EncryptFinal_ex(context, reinterpret_cast<unsigned char *>(out.data()) + written, &last) == 1
        && EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, 16, tag.data()) == 1;
    EVP_CIPHER_CTX_free(context);
    if (!ok)
        throw std::runtime_error("AES-GCM");
    return out;
}

struct Scrypt {
    quint64 n = 1 << 10;
    quint64 r = 8;
    quint64 p = 1;
};

inline QByteArray scrypt(const QString &password, const QByteArray &salt, const Scrypt &params)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(32, Qt::Uninitialized);
    if (EVP_PBE_scrypt(secret.constData(), size_t(secret.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()), params.n, params.r,
            params.p, 256 * 1024 * 1024, reinterpret_cast<unsigned char *>(key.data()), 32)
        != 1)
        throw std::runtime_error("scrypt");
    return key;
}

inline QJsonObject aeadParams(const QByteArray &nonce, const QByteArray &tag)
{
    return {{u"nonce"_s, QString::fromLatin1(nonce.toHex())}, {u"tag"_s, QString::fromLatin1(tag.toHex())}};
}

/// One slot of a vault: a password slot (type 1) derives its key from `password` with `params`; any
/// other type wraps the master key under a random key nobody has.
struct AegisSlot {
    int type = 1;
    QString password;
    Scrypt params;
};

/// An encrypted vault holding `content` (the plain `db` object).
inline QJsonObject aegisVault(const QJsonObject &content, const QList<AegisSlot> &slots)
{
    const QByteArray master = randomBytes(32);
    QJsonArray slotArray;
    for (const AegisSlot &slot : slots) {
        const QByteArray salt = randomBytes(32);
        const QByteArray wrapKey = slot.type == 1 ? scrypt(slot.password, salt, slot.params) : randomBytes(32);
        const QByteArray nonce = randomBytes(12);
        QByteArray tag;
        const QByteArray wrapped = seal(wrapKey, nonce, master, tag);
        QJsonObject object {
            {u"type"_s, slot.type},
            {u"uuid"_s, u"6f0c4b1e-2a3d-4c5e-8f90-a1b2c3d4e5f6"_s},
            {u"key"_s, QString::fromLatin1(wrapped.toHex())},
            {u"key_params"_s, aeadParams(nonce, tag)},
        };
        if (slot.type == 1) {
            object.insert(u"n"_s, qint64(slot.params.n));
            object.insert(u"r"_s, qint64(slot.params.r));
            object.insert(u"p"_s, qint64(slot.params.p));
            object.insert(u"salt"_s, QString::fromLatin1(salt.toHex()));
            object.insert(u"repaired"_s, true);
        }
        slotArray.append(object);
    }
    const QByteArray nonce = randomBytes(12);
    QByteArray tag;
    const QByteArray db = seal(master, nonce, QJsonDocument(content).toJson(QJsonDocument::Compact), tag);
    return {
        {u"version"_s, 1},
        {u"header"_s, QJsonObject {{u"slots"_s, slotArray}, {u"params"_s, aeadParams(nonce, tag)}}},
        {u"db"_s, QString::fromLatin1(db.toBase64())},
    };
}

inline QByteArray pbkdf2(const QString &password, const QByteArray &salt)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), 10000, EVP_sha256(), 32,
            reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        throw std::runtime_error("PBKDF2");
    return key;
}

/// "ciphertext+tag:salt:iv" of `plaintext` under `password`.
inline QString twoFASPart(const QByteArray &plaintext, const QString &password, const QByteArray &salt)
{
    const QByteArray iv = randomBytes(12);
    QByteArray tag;
    const QByteArray sealed = seal(pbkdf2(password, salt), iv, plaintext, tag) + tag;
    return QString::fromLatin1(sealed.toBase64() + ':' + salt.toBase64() + ':' + iv.toBase64());
}

struct TwoFASOptions {
    static TwoFASOptions make(int schema, QByteArray reference = "a fixed text sealed beside the services",
        QString referencePassword = {}, bool referenceOwnSalt = false)
    {
        TwoFASOptions options;
        options.schema = schema;
        options.reference = std::move(reference);
        options.referencePassword = std::move(referencePassword);
        options.referenceOwnSalt = referenceOwnSalt;
        return options;
    }

    int schema = 4;
    /// The reference's text and password; no reference at all when `reference` is null.
    QByteArray reference = "a fixed text sealed beside the services";
    QString referencePassword; // empty: the backup's own password
    bool referenceOwnSalt = false;
};

/// An encrypted backup whose services are `services` under `password`.
inline QJsonObject twoFASBackup(const QJsonArray &services, const QString &password, const TwoFASOptions &options = {})
{
    const QByteArray salt = randomBytes(32);
    QJsonObject backup {
        {u"services"_s, QJsonArray()},
        {u"groups"_s, QJsonArray()},
        {u"updatedAt"_s, qint64(1700000000000)},
        {u"schemaVersion"_s, options.schema},
        {u"appVersionCode"_s, 5000000},
        {u"appVersionName"_s, u"5.0.0"_s},
        {u"appOrigin"_s, u"android"_s},
        {u"servicesEncrypted"_s, twoFASPart(QJsonDocument(services).toJson(QJsonDocument::Compact), password, salt)},
    };
    if (!options.reference.isNull()) {
        backup.insert(u"reference"_s,
            twoFASPart(options.reference, options.referencePassword.isEmpty() ? password : options.referencePassword,
                options.referenceOwnSalt ? randomBytes(32) : salt));
    }
    return backup;
}

inline QByteArray toJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace EncryptedWriter
