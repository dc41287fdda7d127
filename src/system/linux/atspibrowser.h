#pragma once

#include <QString>

#include <chrono>
#include <optional>

/// Reads a browser's page address through AT-SPI, the desktop's accessibility bus.
namespace AtSpiBrowser {

/// The address of the web document in the active window of the application with process id `pid`.
/// Blocking, with every call bounded by what is left of `timeout`; none when the accessibility bus
/// is missing, the application is not on it, or it names no document address.
std::optional<QString> pageAddress(qint64 pid, std::chrono::milliseconds timeout);

} // namespace AtSpiBrowser
