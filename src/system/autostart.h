#pragma once

#include <QString>

#include <optional>

/// Starting at login through the XDG autostart folder: an entry named after the application that
/// starts it in the tray.
namespace Autostart {

/// `$XDG_CONFIG_HOME/autostart/com.ferrowick.quillmint.desktop`.
QString entryPath();
/// Whether the entry is there and not hidden.
bool enabled();
/// Writes or removes the entry; the system's description of a failure.
[[nodiscard]] std::optional<QString> setEnabled(bool enabled, const QString &program);

} // namespace Autostart
