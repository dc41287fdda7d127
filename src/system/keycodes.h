#pragma once

#include <QtGlobal>

#include <optional>

/// Stored shortcuts name a key by its macOS virtual key code, a key position. X names the same
/// position by its XKB key code (the evdev code plus 8); these convert between the two.
namespace KeyCodes {

/// The XKB key code at the position of a macOS key code; nothing for a key without a PC twin.
std::optional<quint32> toXkb(quint32 macKeyCode);
/// The macOS key code at the position of an XKB key code; nothing for keys a Mac does not have.
std::optional<quint32> toMac(quint32 xkbKeyCode);

} // namespace KeyCodes
