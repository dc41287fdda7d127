#include "import/importer_apps.h"

#include "core/base32.h"
#include "core/json.h"
#include "import/importer.h"
#include "import/importer_p.h"

#include <QHash>
#include <QJsonDocument>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Importer::detail::algorithmFromText;
using Importer::detail::base32Key;
using Importer::detail::integer;
using Importer::detail::objects;
using Importer::detail::readEach;
using Importer::detail::skipKind;
using Importer::detail::text;

/// A hash these apps can name but codes cannot be made with; anything unknown still means SHA-1.
bool unusableAlgorithm(const QString &name)
{
    return name.compare(u"MD5"_s, Qt::CaseInsensitive) == 0;
}

ParsedAccount staged(Account account, QByteArray secret)
{
    return ParsedAccount {std::move(account), std::move(secret), {}};
}

/// An otpauth link held in an entry: the kind in its host decides before the link is read at all.
std::optional<ParsedAccount> linkEntry(const QString &link, ImportSkips &skips)
{
    constexpr QStringView scheme = u"otpauth://";
    if (!link.startsWith(scheme, Qt::CaseInsensitive)) {
        ++skips.damaged;
        return std::nullopt;
    }
    const QStringView rest = QStringView(link).sliced(scheme.size());
    qsizetype end = 0;
    while (end < rest.size() && rest.at(end) != u'/' && rest.at(end) != u'?')
        ++end;
    const QString kind = rest.first(end).toString().toUpper();
    if (kind.isEmpty()) {
        ++skips.damaged;
        return std::nullopt;
    }
    if (kind != u"TOTP"_s) {
        skipKind(kind, skips);
        return std::nullopt;
    }
    std::optional<ParsedAccount> account = Importer::otpauth(link);
    if (!account)
        ++skips.damaged;
    return account;
}

// andOTP ------------------------------------------------------------------------------------------

std::optional<ParsedAccount> andOTPEntry(const QJsonObject &entry, ImportSkips &skips)
{
    if (const QString type = text(entry, "type"_L1).value_or(u"TOTP"_s).toUpper(); type != u"TOTP"_s) {
        skipKind(type, skips);
        return std::nullopt;
    }
    const QString algorithm = text(entry, "algorithm"_L1).value_or(u"SHA1"_s);
    if (unusableAlgorithm(algorithm)) {
        ++skips.unsupported;
        return std::nullopt;
    }
    std::optional<QByteArray> secret = base32Key(text(entry, "secret"_L1), skips);
    if (!secret)
        return std::nullopt;

    Account account;
    const QString label = text(entry, "label"_L1).value_or(QString());
    if (const std::optional<QString> issuer = text(entry, "issuer"_L1)) {
        account.issuer = *issuer;
        account.name = label;
    } else if (const qsizetype dash = label.indexOf(u" - "_s); dash >= 0) {
        // Backups from before andOTP had an issuer field wrote "Issuer - name" into the label.
        account.issuer = label.first(dash);
        account.name = label.sliced(dash + 3);
    } else {
        account.name = label;
    }
    account.algorithm = algorithmFromText(algorithm);
    account.digits = integer(entry, "digits"_L1, 6);
    account.period = integer(entry, "period"_L1, 30);
    return staged(std::move(account), std::move(*secret));
}

// FreeOTP+ ----------------------------------------------------------------------------------------

/// The key as the signed (or unsigned) byte values Java's Gson writes; nothing for anything else.
std::optional<QByteArray> byteArrayKey(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    QByteArray bytes;
    bytes.reserve(array.size());
    for (const QJsonValue &element : array) {
        const std::optional<qint64> byte = Json::exactInteger(element);
        if (!byte || *byte < -128 || *byte > 255)
            return std::nullopt;
        bytes.append(char(quint8(*byte)));
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

/// The key FreeOTP+ lists a token under in `tokenOrder`.
QString freeOTPOrderKey(const QJsonObject &token)
{
    const QString label = text(token, "label"_L1).value_or(QString());
    for (const QLatin1StringView key : {"issuerInt"_L1, "issuerExt"_L1}) {
        if (const QString issuer = text(token, key).value_or(QString()); !issuer.isEmpty())
            return issuer + u':' + label;
    }
    return label;
}

std::optional<ParsedAccount> freeOTPToken(const QJsonObject &token, ImportSkips &skips)
{
    if (const QString type = text(token, "type"_L1).value_or(u"TOTP"_s).toUpper(); type != u"TOTP"_s) {
        skipKind(type, skips);
        return std::nullopt;
    }
    // FreeOTP makes Steam's letter codes for exactly this issuer.
    if (text(token, "issuerExt"_L1) == u"Steam"_s) {
        ++skips.steam;
        return std::nullopt;
    }
    const QString algorithm = text(token, "algo"_L1).value_or(u"SHA1"_s);
    if (unusableAlgorithm(algorithm)) {
        ++skips.unsupported;
        return std::nullopt;
    }
    std::optional<QByteArray> secret = byteArrayKey(token.value("secret"_L1));
    if (!secret) {
        ++skips.damaged;
        return std::nullopt;
    }

    Account account;
    // The names the user edited in the app win over the ones the set-up link gave.
    for (const QLatin1StringView key : {"issuerAlt"_L1, "issuerExt"_L1, "issuerInt"_L1}) {
        if (const QString issuer = text(token, key).value_or(QString()); !issuer.isEmpty()) {
            account.issuer = issuer;
            break;
        }
    }
    account.name = text(token, "labelAlt"_L1).value_or(text(token, "label"_L1).value_or(QString()));
    account.algorithm = algorithmFromText(algorithm);
    account.digits = integer(token, "digits"_L1, 6);
    account.period = integer(token, "period"_L1, 30);
    return staged(std::move(account), std::move(*secret));
}

/// Entries in the order the user arranged them in the app, given by `rank`; entries without a place
/// follow in file order, and equal places keep file order too.
template <typename Reader, typename Rank> ImportResult readRanked(const QJsonArray &entries, Reader read, Rank rank)
{
    struct Ranked {
        qint64 rank;
        ParsedAccount account;
    };
    QList<Ranked> ranked;
    ranked.reserve(entries.size());
    ImportSkips skips;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        if (std::optional<ParsedAccount> account = read(entry, skips))
            ranked.append(Ranked {rank(entry).value_or(std::numeric_limits<qint64>::max()), std::move(*account)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) { return a.rank < b.rank; });

    QList<ParsedAccount> accounts;
    accounts.reserve(ranked.size());
    for (Ranked &entry : ranked)
        accounts.append(std::move(entry.account));
    return {std::move(accounts), skips};
}

/// Tokens in `tokenOrder`'s order, as FreeOTP+ itself shows them.
ImportResult freeOTP(const QJsonObject &object, const QJsonArray &tokens)
{
    QHash<QString, qint64> places;
    const QJsonArray order = object.value("tokenOrder"_L1).toArray();
    places.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order.at(i).isString())
            places.insert(order.at(i).toString(), i); // a later duplicate key keeps the first place
    }
    return readRanked(tokens, freeOTPToken, [&places](const QJsonObject &token) -> std::optional<qint64> {
        const auto place = places.constFind(freeOTPOrderKey(token));
        return place == places.cend() ? std::nullopt : std::optional(*place);
    });
}

// Bitwarden ---------------------------------------------------------------------------------------

/// One item's TOTP field: an otpauth link, a Steam key or a bare Base32 key. A bare key has no names
/// of its own, so the item's name is the issuer and its user name the account name.
std::optional<ParsedAccount> bitwardenEntry(
    const QString &itemName, const QString &userName, const QString &totp, ImportSkips &skips)
{
    const QString key = totp.trimmed();
    if (key.startsWith(u"steam://"_s, Qt::CaseInsensitive)) {
        ++skips.steam;
        return std::nullopt;
    }
    if (key.startsWith(u"otpauth://"_s, Qt::CaseInsensitive)) {
        std::optional<ParsedAccount> parsed = linkEntry(key, skips);
        if (parsed && parsed->account.issuer.isEmpty())
            parsed->account.issuer = itemName;
        if (parsed && parsed->account.name.isEmpty())
            parsed->account.name = userName;
        return parsed;
    }
    std::optional<QByteArray> secret = base32Key(key, skips);
    if (!secret)
        return std::nullopt;
    Account account;
    account.issuer = itemName;
    account.name = userName;
    return staged(std::move(account), std::move(*secret));
}

std::optional<ImportResult> bitwardenJSON(const QJsonObject &object)
{
    if (object.value("encrypted"_L1).toBool())
        return ImportError::encrypted(u"Bitwarden"_s);
    const std::optional<QJsonArray> items = objects(object, "items"_L1);
    if (!items)
        return std::nullopt;
    // Most items are passwords without a TOTP key: those are no entries of this import at all.
    return readEach(*items, [](const QJsonObject &item, ImportSkips &skips) -> std::optional<ParsedAccount> {
        const QJsonObject login = item.value("login"_L1).toObject();
        const QString totp = text(login, "totp"_L1).value_or(QString());
        if (totp.trimmed().isEmpty())
            return std::nullopt;
        return bitwardenEntry(
            text(item, "name"_L1).value_or(QString()), text(login, "username"_L1).value_or(QString()), totp, skips);
    });
}

/// RFC 4180 records: fields split at commas; a quoted field may hold commas, line breaks and doubled
/// quotes. Lines end in LF, CRLF or CR.
class CsvReader {
public:
    explicit CsvReader(QStringView text)
        : m_text(text)
    { }

    bool atEnd() const { return m_at >= m_text.size(); }

    QStringList next()
    {
        QStringList fields;
        while (true) {
            fields.append(field());
            if (atEnd())
                return fields;
            const QChar stop = m_text.at(m_at++);
            if (stop == u',')
                continue;
            if (stop == u'\r' && !atEnd() && m_text.at(m_at) == u'\n')
                ++m_at;
            return fields;
        }
    }

private:
    static bool ends(QChar c) { return c == u',' || c == u'\n' || c == u'\r'; }

    QString field()
    {
        if (atEnd() || m_text.at(m_at) != u'"') {
            const qsizetype start = m_at;
            while (!atEnd() && !ends(m_text.at(m_at)))
                ++m_at;
            return m_text.sliced(start, m_at - start).toString();
        }
        ++m_at;
        QString value;
        while (true) {
            const qsizetype quote = m_text.indexOf(u'"', m_at);
            if (quote < 0) { // unterminated: the rest of the text is the field
                value += m_text.sliced(m_at);
                m_at = m_text.size();
                return value;
            }
            value += m_text.sliced(m_at, quote - m_at);
            m_at = quote + 1;
            if (!atEnd() && m_text.at(m_at) == u'"') {
                value += u'"';
                ++m_at;
                continue;
            }
            break;
        }
        // Text after the closing quote is kept as written rather than refused.
        const qsizetype start = m_at;
        while (!atEnd() && !ends(m_text.at(m_at)))
            ++m_at;
        value += m_text.sliced(start, m_at - start);
        return value;
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

} // namespace

namespace Importer::detail {

std::optional<ImportResult> parseCSV(QStringView text)
{
    CsvReader reader(text);
    QStringList header = reader.next();
    for (QString &name : header)
        name = name.trimmed();
    const qsizetype totpColumn = header.indexOf(u"login_totp"_s);
    if (totpColumn < 0)
        return std::nullopt;
    const qsizetype nameColumn = header.indexOf(u"name"_s);
    const qsizetype userColumn = header.indexOf(u"login_username"_s);

    QList<ParsedAccount> accounts;
    ImportSkips skips;
    while (!reader.atEnd()) {
        const QStringList row = reader.next();
        const QString totp = row.value(totpColumn);
        if (totp.trimmed().isEmpty())
            continue;
        if (std::optional<ParsedAccount> account
            = bitwardenEntry(row.value(nameColumn), row.value(userColumn), totp, skips))
            accounts.append(std::move(*account));
    }
    return ImportResult(std::move(accounts), skips);
}

std::optional<ImportResult> parseJSONArray(const QJsonArray &array)
{
    // andOTP writes a bare array of entries, each with its key.
    if (!objects(array) || std::none_of(array.begin(), array.end(), [](const QJsonValue &entry) {
            return entry.toObject().contains("secret"_L1);
        }))
        return std::nullopt;
    return readEach(array, andOTPEntry);
}

std::optional<ImportResult> parseNonObject(QStringView text)
{
    if (text.startsWith(u'{'))
        return std::nullopt;
    if (text.startsWith(u'[')) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        return document.isArray() ? parseJSONArray(document.array()) : std::nullopt;
    }
    return parseCSV(text);
}

std::optional<ImportResult> parseAppJSON(const QJsonObject &object)
{
    if (const std::optional<QJsonArray> tokens = objects(object, "tokens"_L1))
        return freeOTP(object, *tokens);

    if (object.value("encrypted"_L1).isBool())
        return bitwardenJSON(object);

    if (object.contains("version"_L1)) {
        if (const std::optional<QJsonArray> entries = objects(object, "entries"_L1)) {
            return readEach(*entries, [](const QJsonObject &entry, ImportSkips &skips) -> std::optional<ParsedAccount> {
                const QJsonObject content = entry.value("content"_L1).toObject();
                const QString uri = text(content, "uri"_L1).value_or(QString());
                if (text(content, "entry_type"_L1).value_or(QString()).compare(u"Steam"_s, Qt::CaseInsensitive) == 0
                    || uri.startsWith(u"steam://"_s, Qt::CaseInsensitive)) {
                    ++skips.steam;
                    return std::nullopt;
                }
                std::optional<ParsedAccount> parsed = linkEntry(uri, skips);
                if (parsed && parsed->account.name.isEmpty())
                    parsed->account.name = text(content, "name"_L1).value_or(QString());
                return parsed;
            });
        }
        // A password-protected Proton Authenticator export: the entries sealed into `content`.
        if (object.value("salt"_L1).isString() && object.value("content"_L1).isString())
            return ImportError::encrypted(u"Proton Authenticator"_s);
    }

    if (const std::optional<QJsonArray> accounts = objects(object, "accounts"_L1)) {
        return readEach(*accounts, [](const QJsonObject &entry, ImportSkips &skips) -> std::optional<ParsedAccount> {
            const QString algorithm = text(entry, "algorithm"_L1).value_or(u"SHA1"_s);
            if (unusableAlgorithm(algorithm)) {
                ++skips.unsupported;
                return std::nullopt;
            }
            std::optional<QByteArray> secret = base32Key(text(entry, "secret"_L1), skips);
            if (!secret)
                return std::nullopt;
            Account account;
            // The names the user edited win over the ones the set-up code gave, even when emptied.
            account.issuer
                = text(entry, "issuerName"_L1).value_or(text(entry, "originalIssuerName"_L1).value_or(QString()));
            account.name = text(entry, "userName"_L1).value_or(text(entry, "originalUserName"_L1).value_or(QString()));
            account.algorithm = algorithmFromText(algorithm);
            account.digits = integer(entry, "digits"_L1, 6);
            account.period = integer(entry, "timeStep"_L1, 30);
            return staged(std::move(account), std::move(*secret));
        });
    }

    if (const std::optional<QJsonArray> authenticators = objects(object, "Authenticators"_L1)) {
        // Authenticator Pro shows its list by `Ranking`.
        const auto ranking = [](const QJsonObject &entry) { return Json::exactInteger(entry.value("Ranking"_L1)); };
        return readRanked(
            *authenticators,
            [](const QJsonObject &entry, ImportSkips &skips) -> std::optional<ParsedAccount> {
                // Authenticator Pro's numbered kinds: 1 HOTP, 2 TOTP, 3 mOTP, 4 Steam, 5 Yandex.
                switch (integer(entry, "Type"_L1, 2)) {
                case 2:
                    break;
                case 1:
                    ++skips.counter;
                    return std::nullopt;
                case 4:
                    ++skips.steam;
                    return std::nullopt;
                default:
                    ++skips.unsupported;
                    return std::nullopt;
                }
                constexpr OTPAlgorithm algorithms[] = {OTPAlgorithm::sha1, OTPAlgorithm::sha256, OTPAlgorithm::sha512};
                const qint64 algorithm = integer(entry, "Algorithm"_L1, 0);
                if (algorithm < 0 || algorithm > 2) {
                    ++skips.unsupported;
                    return std::nullopt;
                }
                std::optional<QByteArray> secret = base32Key(text(entry, "Secret"_L1), skips);
                if (!secret)
                    return std::nullopt;
                Account account;
                account.issuer = text(entry, "Issuer"_L1).value_or(QString());
                account.name = text(entry, "Username"_L1).value_or(QString());
                account.algorithm = algorithms[algorithm];
                account.digits = integer(entry, "Digits"_L1, 6);
                account.period = integer(entry, "Period"_L1, 30);
                return staged(std::move(account), std::move(*secret));
            },
            ranking);
    }
    return std::nullopt;
}

} // namespace Importer::detail
