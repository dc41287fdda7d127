#include "core/account.h"

#include "core/json.h"

#include <QJsonObject>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

QString rawValue(OTPAlgorithm algorithm)
{
    switch (algorithm) {
    case OTPAlgorithm::sha1:
        return u"SHA1"_s;
    case OTPAlgorithm::sha256:
        return u"SHA256"_s;
    case OTPAlgorithm::sha512:
        return u"SHA512"_s;
    }
    return {};
}

std::optional<OTPAlgorithm> otpAlgorithmFromRawValue(const QString &raw)
{
    for (const OTPAlgorithm algorithm : allOTPAlgorithms) {
        if (rawValue(algorithm) == raw)
            return algorithm;
    }
    return std::nullopt;
}

QString Account::initial() const
{
    const QString &source = issuer.isEmpty() ? name : issuer;
    // Only spaces and tabs: a label that starts with a line break keeps it.
    qsizetype begin = 0;
    qsizetype end = source.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(source.at(begin)))
        ++begin;
    while (end > begin && blank(source.at(end - 1)))
        --end;
    if (begin == end)
        return {};
    const QString trimmed = source.mid(begin, end - begin);
    // The first user-perceived character, so a letter with its combining accent stays whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype next = graphemes.toNextBoundary();
    return trimmed.left(next > 0 ? next : 1).toUpper();
}

namespace {

// Lower case, letters and numbers only: "Acme-Cloud.io" and "acmecloudio" compare equal.
QString matchingForm(const QString &text)
{
    const QString lower = text.toLower();
    QString form;
    form.reserve(lower.size());
    for (qsizetype i = 0; i < lower.size();) {
        const char32_t point = lower.at(i).isHighSurrogate() && i + 1 < lower.size() && lower.at(i + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(lower.at(i), lower.at(i + 1))
            : lower.at(i).unicode();
        const qsizetype width = QChar::requiresSurrogates(point) ? 2 : 1;
        if (QChar::isLetterOrNumber(point))
            form.append(QStringView(lower).mid(i, width));
        i += width;
    }
    return form;
}

qsizetype characterCount(const QString &text)
{
    return text.toUcs4().size();
}

// Labels every site shares; they say nothing about which account a host belongs to.
bool isIgnoredLabel(const QString &label)
{
    static const std::array<QString, 18> ignored {u"www"_s, u"com"_s, u"net"_s, u"org"_s, u"io"_s, u"co"_s, u"app"_s,
        u"login"_s, u"accounts"_s, u"account"_s, u"auth"_s, u"signin"_s, u"id"_s, u"console"_s, u"my"_s, u"tr"_s,
        u"uk"_s, u"de"_s};
    return std::find(ignored.begin(), ignored.end(), label) != ignored.end();
}

} // namespace

bool Account::matches(const QString &host) const
{
    const QString key = matchingForm(issuer.isEmpty() ? name : issuer);
    const qsizetype keyLength = characterCount(key);
    if (keyLength < 2)
        return false;

    const QStringList labels = host.split(u'.', Qt::SkipEmptyParts);
    for (const QString &rawLabel : labels) {
        const QString label = matchingForm(rawLabel);
        if (label.isEmpty() || isIgnoredLabel(label))
            continue;
        if (label == key || (keyLength >= 4 && label.startsWith(key))
            || (characterCount(label) >= 4 && key.startsWith(label)))
            return true;
    }

    const qsizetype at = name.indexOf(u'@');
    if (at < 0)
        return false;
    const QString domain = name.mid(at + 1).toLower();
    // "alice@" names no domain; without this every host ending in "." would match it.
    if (domain.isEmpty())
        return false;
    return host == domain || host.endsWith(u'.' + domain);
}

QByteArray Account::toJson() const
{
    return Json::object({
        {"id"_L1, Json::string(Json::uuidText(id))},
        {"issuer"_L1, Json::string(issuer)},
        {"name"_L1, Json::string(name)},
        {"algorithm"_L1, Json::string(rawValue(algorithm))},
        {"digits"_L1, Json::integer(digits)},
        {"period"_L1, Json::integer(period)},
        {"added"_L1, Json::date(added)},
    });
}

std::optional<Account> Account::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value("id"_L1);
    const QJsonValue issuer = object.value("issuer"_L1);
    const QJsonValue name = object.value("name"_L1);
    const QJsonValue algorithm = object.value("algorithm"_L1);
    if (!id.isString() || !issuer.isString() || !name.isString() || !algorithm.isString())
        return std::nullopt;

    const std::optional<QUuid> uuid = Json::uuidFromText(id.toString());
    const std::optional<OTPAlgorithm> hash = otpAlgorithmFromRawValue(algorithm.toString());
    const std::optional<qint64> digits = Json::exactInteger(object.value("digits"_L1));
    const std::optional<qint64> period = Json::exactInteger(object.value("period"_L1));
    const std::optional<Timestamp> added = Json::dateFromJson(object.value("added"_L1));
    if (!uuid || !hash || !digits || !period || !added)
        return std::nullopt;

    Account account;
    account.id = *uuid;
    account.issuer = issuer.toString();
    account.name = name.toString();
    account.algorithm = *hash;
    account.digits = *digits;
    account.period = *period;
    account.added = *added;
    return account;
}
