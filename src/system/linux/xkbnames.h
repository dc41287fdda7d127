#pragma once

#include <QString>

#include <optional>

/// Key names from the X server's current keyboard layout (XKB): the character a key position carries
/// without modifiers, read afresh each time so that a layout switch shows at once. On Wayland, the
/// names of a US keyboard, which is what the desktop portal binds shortcuts by.
namespace XkbNames {

/// The character of a macOS key code's position in the current layout; nothing without an X server,
/// for a position off the table or for a key that types no visible character.
std::optional<QString> name(quint32 macKeyCode);

/// The keysym of a macOS key code's position on a US keyboard, without modifiers.
std::optional<quint32> usKeysym(quint32 macKeyCode);
/// The character of a macOS key code's position on a US keyboard, for sessions without an X server.
std::optional<QString> usName(quint32 macKeyCode);
/// Hands `name` to `Shortcut::setLayoutNames`, or `usName` on Wayland; false (and nothing installed)
/// elsewhere.
bool install();

} // namespace XkbNames
