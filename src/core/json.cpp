#include "core/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include <cmath>

namespace Json {

QByteArray value(const QJsonValue &value)
{
    // Qt only serialises whole documents; wrap the value in an array and drop the brackets.
    QByteArray text = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

QByteArray string(const QString &text)
{
    return value(QJsonValue(text));
}

QByteArray integer(qint64 number)
{
    return QByteArray::number(number);
}

QByteArray boolean(bool flag)
{
    return flag ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

QByteArray object(std::initializer_list<std::pair<QLatin1StringView, QByteArray>> members)
{
    QByteArray out = "{";
    bool first = true;
    for (const auto &[key, text] : members) {
        if (!first)
            out += ',';
        first = false;
        out += string(QString(key));
        out += ':';
        out += text;
    }
    out += '}';
    return out;
}

QByteArray object(const QList<std::pair<QString, QByteArray>> &members)
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i)
            out += ',';
        out += string(members[i].first);
        out += ':';
        out += members[i].second;
    }
    out += '}';
    return out;
}

QByteArray array(const QList<QByteArray> &elements)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i)
            out += ',';
        out += elements[i];
    }
    out += ']';
    return out;
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString &text)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QLatin1StringView("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

QByteArray date(Timestamp time)
{
    return value(QJsonValue(time.referenceSeconds()));
}

std::optional<Timestamp> dateFromJson(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return Timestamp::fromReferenceSeconds(value.toDouble());
}

std::optional<qint64> exactInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = value.toDouble();
    // 2^63 is exactly representable as a double but not as a qint64.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9223372036854775808.0
        || number >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace Json
