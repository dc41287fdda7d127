#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <initializer_list>
#include <optional>
#include <utility>

/// Small helpers for JSON text whose member order is fixed (QJsonDocument always sorts keys).
/// Scalars are still written by Qt's own encoder, so escaping and number forms stay standard.
namespace Json {

/// One scalar or container value as compact JSON text.
QByteArray value(const QJsonValue &value);
QByteArray string(const QString &text);
QByteArray integer(qint64 number);
QByteArray boolean(bool flag);
/// Members written in the order given; each value is already JSON text.
QByteArray object(std::initializer_list<std::pair<QLatin1StringView, QByteArray>> members);
QByteArray object(const QList<std::pair<QString, QByteArray>> &members);
/// Elements are already JSON text.
QByteArray array(const QList<QByteArray> &elements);

/// Canonical upper-case UUID text without braces, as the files store it.
QString uuidText(const QUuid &id);
/// Parses canonical UUID text (either case); nothing for anything else.
std::optional<QUuid> uuidFromText(const QString &text);

/// Dates are stored as seconds since 2001-01-01T00:00:00Z (fractions kept).
double referenceSeconds(const QDateTime &time);
/// An invalid QDateTime for a value that is not finite or lies absurdly far from today.
QDateTime fromReferenceSeconds(double seconds);

/// An integer member: a JSON number with an exact integral value; nothing otherwise.
std::optional<qint64> exactInteger(const QJsonValue &value);

} // namespace Json
