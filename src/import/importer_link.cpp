#include "core/base32.h"
#include "import/importer.h"
#include "import/importer_p.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

/// Optional sign and ASCII digits only, within 64 bits; anything else counts as absent.
std::optional<qint64> decimal(const QString &text)
{
    static const QRegularExpression pattern(u"\\A[+-]?[0-9]+\\z"_s);
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

/// The second decoding of a label: fails on a stray "%" or on bytes that are not UTF-8.
std::optional<QString> percentDecodedStrictly(const QString &text)
{
    static const QRegularExpression strayPercent(u"%(?![0-9A-Fa-f]{2})"_s);
    if (strayPercent.match(text).hasMatch())
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(QByteArray::fromPercentEncoding(text.toUtf8()));
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QString encodedQueryValue(const QString &value)
{
    // Everything but the unreserved characters is escaped, "+" included, so readers that take "+"
    // for a space, and QUrlQuery's own delimiters, leave the value intact.
    // A non-null empty text keeps the "=" of an empty value ("issuer=").
    return value.isEmpty() ? u""_s : QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

namespace Importer {

std::optional<ParsedAccount> otpauth(const QString &text)
{
    const std::optional<QUrl> parsed = detail::strictUrl(text);
    if (!parsed)
        return std::nullopt;
    const QUrl &url = *parsed;
    if (url.scheme().compare(u"otpauth"_s, Qt::CaseInsensitive) != 0
        || url.host().compare(u"totp"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;

    QHash<QString, QString> parameters;
    for (const auto &[name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const QString key = name.toLower();
        if (!parameters.contains(key)) // the first occurrence wins
            parameters.insert(key, value);
    }

    const auto secretText = parameters.constFind(u"secret"_s);
    if (secretText == parameters.cend())
        return std::nullopt;
    std::optional<QByteArray> secret = Base32::decode(*secretText);
    if (!secret)
        return std::nullopt;

    // The label is decoded twice: some writers escape it once more than the URL needs.
    QString label = url.path(QUrl::FullyDecoded);
    if (label.startsWith(u'/'))
        label.remove(0, 1);
    if (std::optional<QString> twice = percentDecodedStrictly(label))
        label = *twice;

    const QString issuerParameter = parameters.value(u"issuer"_s);
    Account account;
    if (const qsizetype colon = label.indexOf(u':'); colon >= 0) {
        account.name = detail::trimSpacesAndTabs(QStringView(label).sliced(colon + 1));
        account.issuer
            = issuerParameter.isEmpty() ? detail::trimSpacesAndTabs(QStringView(label).first(colon)) : issuerParameter;
    } else {
        account.name = label;
        account.issuer = issuerParameter;
    }
    account.algorithm = detail::algorithmFromText(parameters.value(u"algorithm"_s, u"SHA1"_s));
    account.digits = decimal(parameters.value(u"digits"_s)).value_or(6);
    account.period = decimal(parameters.value(u"period"_s)).value_or(30);
    if (account.digits < 6 || account.digits > 8 || account.period < 1)
        return std::nullopt;

    QList<BackupCode> codes;
    const QString codeList = parameters.value(u"quillmint-codes"_s);
    for (const QString &piece : codeList.split(u',', Qt::SkipEmptyParts)) {
        BackupCode code;
        code.used = piece.startsWith(u'~');
        code.code = code.used ? piece.sliced(1) : piece;
        codes.append(code);
    }
    return ParsedAccount {account, *secret, codes};
}

QString link(const Account &account, QByteArrayView secret, const QList<BackupCode> &codes)
{
    // The issuer parameter always wins over the label's prefix, so the prefix only has to keep the
    // first colon the separator: colons are left out of it, and a name with a colon gets an empty one.
    QString label;
    if (!account.issuer.isEmpty())
        label = QString(account.issuer).remove(u':') + u':' + account.name;
    else if (account.name.contains(u':'))
        label = u':' + account.name;
    else
        label = account.name;

    // The reader decodes the label twice, so a literal "%" is escaped twice to survive both passes.
    label.replace(u'%', u"%25"_s);

    QUrl url;
    url.setScheme(u"otpauth"_s);
    url.setHost(u"totp"_s);
    url.setPath(u'/' + QString::fromLatin1(QUrl::toPercentEncoding(label, ":@")), QUrl::TolerantMode);

    QUrlQuery query;
    query.addQueryItem(u"secret"_s, encodedQueryValue(Base32::encode(secret)));
    query.addQueryItem(u"issuer"_s, encodedQueryValue(account.issuer));
    query.addQueryItem(u"algorithm"_s, rawValue(account.algorithm));
    query.addQueryItem(u"digits"_s, QString::number(account.digits));
    query.addQueryItem(u"period"_s, QString::number(account.period));
    if (!codes.isEmpty()) {
        QStringList pieces;
        pieces.reserve(codes.size());
        for (const BackupCode &code : codes)
            pieces.append(code.used ? u'~' + code.code : code.code);
        query.addQueryItem(u"quillmint-codes"_s, encodedQueryValue(pieces.join(u',')));
    }
    url.setQuery(query);

    if (!url.isValid())
        return {};
    return QString::fromLatin1(url.toEncoded());
}

} // namespace Importer
