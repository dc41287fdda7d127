#include "import/backup.h"

#include "core/crypto.h"
#include "core/json.h"
#include "core/text.h"
#include "core/wipe.h"
#include "import/importer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype saltLength = 16;
constexpr qsizetype keyLength = 32;
constexpr qsizetype minimumPasswordLength = 8;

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
    const CryptoFunctions *crypto = Crypto::functions();
    const bool derived = crypto && crypto->pbkdf2(secret, salt, iterations, key);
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
    const CryptoFunctions *crypto = Crypto::functions();
    if (!crypto || !crypto->randomBytes(reinterpret_cast<unsigned char *>(salt.data()), size_t(saltLength))) {
        wipeSecret(plaintext);
        return std::nullopt;
    }
    const KeyGuard key(deriveKey(password, salt));
    const std::optional<QByteArray> box = key.valid() ? crypto->seal(key.data(), plaintext) : std::nullopt;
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
    if (box->size() < Crypto::nonceLength + Crypto::tagLength)
        return ImportError::wrongPassword();

    const KeyGuard key(deriveKey(password, *salt));
    if (!key.valid())
        return ImportError::wrongPassword();
    // A valid key means the crypto module is loaded.
    std::optional<QByteArray> plaintext = Crypto::functions()->open(key.data(), *box);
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
