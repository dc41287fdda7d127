#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

/// Reads a browser's page address through AT-SPI, the desktop's accessibility bus.
namespace AtSpiBrowser {

/// An object on the accessibility bus: the bus name of its application and its path.
struct Reference {
    QString service;
    QString path;
};

/// The objects listed by a GetChildren reply (its first argument); none when it holds anything else.
QList<Reference> references(const QVariant &children);

/// The address of the web document in the active window of the application with process id `pid`.
/// Blocking, with every call bounded by what is left of `timeout`; none when the accessibility bus
/// is missing, the application is not on it, or it names no document address.
std::optional<QString> pageAddress(qint64 pid, std::chrono::milliseconds timeout);

} // namespace AtSpiBrowser
