#pragma once

#include "core/account.h"
#include "core/base32.h"
#include "core/json.h"
#include "import/importer.h"
#include "import/importerror.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <variant>

/// Small rules shared by the readers of links, transfer payloads and JSON exports.
namespace Importer::detail {

/// Spaces and tabs only: line breaks inside a label are kept.
inline QString trimSpacesAndTabs(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text.toString();
}

/// A link parsed under RFC 3986: an invalid percent escape or a character a URI may not hold makes it
/// unparseable. QUrl's strict mode refuses the escapes and the forbidden ASCII characters; it still lets
/// non-ASCII text through, brackets outside the host and a second "#", so those are refused here.
inline std::optional<QUrl> strictUrl(const QString &text)
{
    const auto allowed = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || QStringView(u"-._~:/?#[]@!$&'()*+,;=%").contains(QChar(c));
    };
    for (const QChar c : text) {
        if (!allowed(c.unicode()))
            return std::nullopt;
    }
    if (text.count(u'#') > 1)
        return std::nullopt;
    // "[" and "]" only enclose an IP literal host: the authority after "//", up to its "/", "?" or "#".
    qsizetype authorityBegin = 0;
    qsizetype authorityEnd = 0;
    if (const qsizetype colon = text.indexOf(u':');
        colon >= 0 && QStringView(text).sliced(colon + 1).startsWith(u"//")) {
        authorityBegin = colon + 3;
        authorityEnd = authorityBegin;
        while (authorityEnd < text.size() && !QStringView(u"/?#").contains(text.at(authorityEnd)))
            ++authorityEnd;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if ((text.at(i) == u'[' || text.at(i) == u']') && (i < authorityBegin || i >= authorityEnd))
            return std::nullopt;
    }
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

/// A string member of an export's object, or nothing when it is absent or of another type.
inline std::optional<QString> text(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

/// An integer member: a JSON number with an exact integer value, else `fallback` (a quoted number too).
inline qint64 integer(const QJsonObject &object, QLatin1StringView key, qint64 fallback)
{
    return Json::exactInteger(object.value(key)).value_or(fallback);
}

/// An array made only of objects; nothing for anything else.
inline std::optional<QJsonArray> objects(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QJsonArray array = value.toArray();
    if (!std::all_of(array.begin(), array.end(), [](const QJsonValue &element) { return element.isObject(); }))
        return std::nullopt;
    return array;
}

/// An array member made only of objects.
inline std::optional<QJsonArray> objects(const QJsonObject &object, QLatin1StringView key)
{
    return objects(object.value(key));
}

/// Every entry read by `read`, which stages an account or counts why it left the entry out.
template <typename Reader> ImportResult readEach(const QJsonArray &entries, Reader read)
{
    QList<ParsedAccount> accounts;
    accounts.reserve(entries.size());
    ImportSkips skips;
    for (const QJsonValue &entry : entries) {
        if (std::optional<ParsedAccount> account = read(entry.toObject(), skips))
            accounts.append(std::move(*account));
    }
    return {std::move(accounts), skips};
}

/// A Base32 key, counted as damaged when it is missing or does not decode.
inline std::optional<QByteArray> base32Key(const std::optional<QString> &key, ImportSkips &skips)
{
    std::optional<QByteArray> secret = key ? Base32::decode(*key) : std::nullopt;
    if (!secret)
        ++skips.damaged;
    return secret;
}

/// Counts an entry left out for its kind of code, named in upper case ("HOTP", "STEAM", "MOTP", …).
inline void skipKind(const QString &upperType, ImportSkips &skips)
{
    if (upperType == u"HOTP")
        ++skips.counter;
    else if (upperType == u"STEAM")
        ++skips.steam;
    else
        ++skips.unsupported;
}

/// Upper-cased raw value; anything unknown quietly means SHA-1.
inline OTPAlgorithm algorithmFromText(const QString &text)
{
    return otpAlgorithmFromRawValue(text.toUpper()).value_or(OTPAlgorithm::sha1);
}

/// What key derivation may cost for one file, checked before anything is derived: a file is untrusted.
struct KdfLimits {
    /// Bytes scrypt may hold at once, 128·r·(N + p + 2): the import's input cap.
    std::uint64_t memory = std::uint64_t(maxInputSize);
    /// N·r·p summed over every password slot tried: sixteen times an Aegis default slot (2^15·8·1).
    std::uint64_t work = std::uint64_t(1) << 22;
};

/// The plain content (the `db` object) of an encrypted Aegis vault: the master key from the first
/// password slot the password opens, then the vault. badFile for a malformed vault or one whose
/// slots ask more than `limits`; wrongPassword when no slot opens or the vault does not authenticate.
std::variant<QJsonObject, ImportError> openAegisVault(
    const QJsonObject &vault, const QString &password, const KdfLimits &limits = {});

/// The services of an encrypted 2FAS backup (`servicesEncrypted`, with its `reference` when present).
/// badFile for a malformed backup, wrongPassword when either part does not authenticate.
std::variant<QJsonArray, ImportError> openTwoFASBackup(const QJsonObject &backup, const QString &password);

} // namespace Importer::detail
