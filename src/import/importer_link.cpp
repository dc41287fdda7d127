#include "core/base32.h"
#include "import/importer.h"
#include "import/importer_p.h"

#include <QHash>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// Optional sign and ASCII digits only, within 64 bits; anything else counts as absent.
std::optional<qint64> decimal(const QString &text)
{
    QStringView digits(text);
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.sliced(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

/// A label's UTF-8 bytes after its second percent-decoding, each marked when it came from an escape.
/// When that decoding fails (a stray "%", bytes that are not UTF-8) the once-decoded text stands, unmarked.
struct LabelBytes {
    QByteArray bytes;
    QList<bool> escaped;

    explicit LabelBytes(const QString &onceDecoded)
    {
        const QByteArray text = onceDecoded.toUtf8();
        const auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        // Byte by byte without a temporary per byte: imports read tens of thousands of labels.
        bytes.reserve(text.size());
        escaped.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool escape = text[i] == '%';
            if (escape && !(i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0)) {
                keep(text);
                return;
            }
            bytes.append(escape ? char(hex(text[i + 1]) * 16 + hex(text[i + 2])) : text[i]);
            escaped.append(escape);
            if (escape)
                i += 2;
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString decoded = decoder.decode(bytes);
        if (decoder.hasError())
            keep(text);
    }

    /// The part between two byte positions, without the spaces and tabs around it that were written as they
    /// are. Blanks escaped twice stay: only a writer that means them escapes them twice.
    QString part(qsizetype begin, qsizetype end) const
    {
        while (begin < end && isBlank(uchar(bytes[begin])) && !escaped[begin])
            ++begin;
        while (end > begin && isBlank(uchar(bytes[end - 1])) && !escaped[end - 1])
            --end;
        return QString::fromUtf8(bytes.mid(begin, end - begin));
    }

private:
    void keep(const QByteArray &text)
    {
        bytes = text;
        escaped = QList<bool>(text.size(), false);
    }
};

/// Outer spaces and tabs as escapes, which the second decoding of the reader keeps.
QString withEscapedOuterBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin).unicode()))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1).unicode()))
        --end;
    const auto escaped = [](QStringView blanks) {
        QString out;
        for (const QChar c : blanks)
            out += c == u' ' ? u"%20"_s : u"%09"_s;
        return out;
    };
    return escaped(QStringView(text).first(begin)) + QStringView(text).sliced(begin, end - begin)
        + escaped(QStringView(text).sliced(end));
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
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    const LabelBytes label(path);

    const QString issuerParameter = parameters.value(u"issuer"_s);
    Account account;
    if (const qsizetype colon = label.bytes.indexOf(':'); colon >= 0) {
        account.name = label.part(colon + 1, label.bytes.size());
        account.issuer = issuerParameter.isEmpty() ? label.part(0, colon) : issuerParameter;
    } else {
        account.name = QString::fromUtf8(label.bytes);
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
    // The reader decodes the label twice, so a literal "%" is escaped twice to survive both passes.
    const auto escapedPercent = [](QString text) { return text.replace(u'%', u"%25"_s); };
    QString label;
    if (!account.issuer.isEmpty() || account.name.contains(u':')) {
        // Readers trim the parts of a label with a colon. The name's outer blanks are escaped twice, which
        // this reader keeps and every other reader still trims as before.
        label = escapedPercent(QString(account.issuer).remove(u':')) + u':'
            + withEscapedOuterBlanks(escapedPercent(account.name));
    } else {
        label = escapedPercent(account.name);
    }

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
