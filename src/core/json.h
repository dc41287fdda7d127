#pragma once

#include "core/timestamp.h"

#include <QByteArray>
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

/// A date member: its seconds since 2001-01-01 as JSON, every fraction kept.
QByteArray date(Timestamp time);
/// A date member read back; nothing unless it is a number within the range of real dates.
std::optional<Timestamp> dateFromJson(const QJsonValue &value);

/// An integer member: a JSON number with an exact integral value; nothing otherwise.
std::optional<qint64> exactInteger(const QJsonValue &value);

} // namespace Json
