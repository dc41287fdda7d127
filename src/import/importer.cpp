#include "import/importer.h"

#include "core/base32.h"
#include "core/boundedread.h"
#include "core/json.h"
#include "import/backup.h"
#include "import/importer_apps.h"
#include "import/importer_p.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

using Importer::detail::base32Key;
using Importer::detail::integer;
using Importer::detail::objects;
using Importer::detail::readEach;
using Importer::detail::text;

std::optional<ParsedAccount> twoFASService(const QJsonObject &service, ImportSkips &skips)
{
    const QJsonObject otp = service.value("otp"_L1).toObject();
    if (const QString type = text(otp, "tokenType"_L1).value_or(u"TOTP"_s).toUpper(); type != u"TOTP"_s) {
        Importer::detail::skipKind(type, skips);
        return std::nullopt;
    }
    const std::optional<QByteArray> secret = base32Key(text(service, "secret"_L1), skips);
    if (!secret)
        return std::nullopt;

    Account account;
    // The otp issuer wins whenever it is text, even empty.
    account.issuer = text(otp, "issuer"_L1).value_or(text(service, "name"_L1).value_or(QString()));
    account.name = text(otp, "account"_L1).value_or(text(otp, "label"_L1).value_or(QString()));
    account.algorithm = Importer::detail::algorithmFromText(text(otp, "algorithm"_L1).value_or(u"SHA1"_s));
    account.digits = integer(otp, "digits"_L1, 6);
    account.period = integer(otp, "period"_L1, 30);
    return ParsedAccount {account, *secret, {}};
}

std::optional<ParsedAccount> aegisEntry(const QJsonObject &entry, ImportSkips &skips)
{
    if (const QString type = text(entry, "type"_L1).value_or(u"totp"_s).toUpper(); type != u"TOTP"_s) {
        Importer::detail::skipKind(type, skips);
        return std::nullopt;
    }
    const QJsonObject info = entry.value("info"_L1).toObject();
    const std::optional<QByteArray> secret = base32Key(text(info, "secret"_L1), skips);
    if (!secret)
        return std::nullopt;

    Account account;
    account.issuer = text(entry, "issuer"_L1).value_or(QString());
    account.name = text(entry, "name"_L1).value_or(QString());
    account.algorithm = Importer::detail::algorithmFromText(text(info, "algo"_L1).value_or(u"SHA1"_s));
    account.digits = integer(info, "digits"_L1, 6);
    account.period = integer(info, "period"_L1, 30);
    return ParsedAccount {account, *secret, {}};
}

} // namespace

namespace Importer {

std::optional<ImportResult> parseJSON(const QJsonObject &object, const QString &password)
{
    const std::optional<QJsonArray> services = objects(object, "services"_L1);
    if (object.contains("servicesEncrypted"_L1)) {
        const QJsonValue plain = object.value("services"_L1);
        if (!plain.isArray() || plain.toArray().isEmpty()) {
            if (password.isEmpty())
                return ImportError::encrypted(u"2FAS"_s);
            auto opened = detail::openTwoFASBackup(object, password);
            if (const ImportError *error = std::get_if<ImportError>(&opened))
                return *error;
            const std::optional<QJsonArray> decrypted = objects(std::get<QJsonArray>(opened));
            if (!decrypted)
                return ImportError::badFile();
            return readEach(*decrypted, twoFASService);
        }
    }
    if (services)
        return readEach(*services, twoFASService);

    if (object.contains("db"_L1)) {
        const QJsonObject db = object.value("db"_L1).toObject();
        if (const std::optional<QJsonArray> entries = objects(db, "entries"_L1))
            return readEach(*entries, aegisEntry);
        // A vault that is text (or anything else unreadable) is an encrypted export.
        if (password.isEmpty())
            return ImportError::encrypted(u"Aegis"_s);
        auto opened = detail::openAegisVault(object, password);
        if (const ImportError *error = std::get_if<ImportError>(&opened))
            return *error;
        const std::optional<QJsonArray> decrypted = objects(std::get<QJsonObject>(opened), "entries"_L1);
        if (!decrypted)
            return ImportError::badFile();
        return readEach(*decrypted, aegisEntry);
    }
    return detail::parseAppJSON(object);
}

ImportResult parse(const QString &text, const QString &password)
{
    const QString trimmed = text.trimmed();

    // What a known export left out is still told when its text holds no account at all.
    ImportSkips skips;
    if (trimmed.startsWith(u'{')) {
        const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8());
        if (document.isObject()) {
            if (std::optional<ImportResult> result = parseJSON(document.object(), password)) {
                // Encrypted, or encrypted and not opened: no link in it can be read either.
                if (!result->ok())
                    return *result;
                if (result->ok() && !result->accounts().isEmpty())
                    return *result;
                if (result->ok())
                    skips = result->skips();
            }
        }
    }

    // Exports whose top level is no JSON object: an andOTP array, a Bitwarden CSV.
    if (std::optional<ImportResult> result = detail::parseNonObject(trimmed)) {
        if (result->ok() && !result->accounts().isEmpty())
            return *result;
        if (result->ok())
            skips = result->skips();
    }

    // Unicode-aware \s, so a link ends at a no-break space or a line separator as well.
    static const QRegularExpression linkPattern(
        u"otpauth(-migration)?://[^\\s\"'<>]+"_s, QRegularExpression::UseUnicodePropertiesOption);
    QList<ParsedAccount> accounts;
    ImportSkips linkSkips;
    for (const QRegularExpressionMatch &match : linkPattern.globalMatch(trimmed)) {
        const QString link = match.captured();
        if (link.startsWith(u"otpauth-migration"_s)) {
            accounts.append(migration(link, &linkSkips));
        } else if (link.startsWith(u"otpauth://hotp"_s, Qt::CaseInsensitive)) {
            ++linkSkips.counter;
        } else if (link.startsWith(u"otpauth://steam"_s, Qt::CaseInsensitive)) {
            ++linkSkips.steam;
        } else if (std::optional<ParsedAccount> account = otpauth(link)) {
            accounts.append(std::move(*account));
        } else {
            ++linkSkips.damaged;
        }
    }
    if (!accounts.isEmpty())
        return ImportResult(std::move(accounts), linkSkips);
    // A known export whose entries were all left out: links found in it are mostly those entries again
    // (Bitwarden and Proton keep links), so they are not counted twice.
    if (skips.any())
        return ImportError::nothingUsable(skips);
    // Only counter-based links, rejected ones beside them or not: the counter-based message.
    if (linkSkips.counter > 0 && linkSkips.steam == 0 && linkSkips.unsupported == 0)
        return ImportError::hotp();
    return linkSkips.any() ? ImportError::nothingUsable(linkSkips) : ImportError::nothingFound();
}

QList<ParsedAccount> fromPayloads(const QStringList &payloads)
{
    QList<ParsedAccount> accounts;
    for (const QString &payload : payloads) {
        const ImportResult result = parse(payload);
        if (result.ok())
            accounts.append(result.accounts());
    }
    return accounts;
}

bool isOwnBackup(const QString &path)
{
    return QFileInfo(path).suffix().toLower() == u"quillmint"_s;
}

bool isOwnBackupContent(QByteArrayView bytes)
{
    // Only an object can be one; checked before parsing, since inputs may be tens of megabytes of text.
    const QByteArrayView start = bytes.trimmed();
    if (!start.startsWith('{'))
        return false;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size())).object();
    return object.contains("salt"_L1) && object.contains("box"_L1);
}

ImportResult load(const QByteArray &bytes, const QString &fileName, const QString &password)
{
    if (isOwnBackup(fileName) || isOwnBackupContent(bytes))
        return Backup::open(bytes, password);
    return parseUtf8(bytes, password);
}

ImportResult loadFile(const QString &path, const QString &password)
{
    const std::optional<QByteArray> bytes = BoundedRead::readFile(path, maxInputSize);
    if (!bytes)
        return ImportError::badFile();
    return load(*bytes, path, password);
}

ImportResult parseUtf8(const QByteArray &bytes, const QString &password)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return ImportError::badFile();
    return parse(text, password);
}

} // namespace Importer
