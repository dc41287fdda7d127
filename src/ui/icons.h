#pragma once

#include <QColor>
#include <QIcon>

/// Symbols of our own where we have one, else icons from the freedesktop theme (Adwaita's symbolic
/// set when the desktop names none), drawn in one colour so they read on light and dark surfaces.
namespace Icons {

/// The icon `name` ("list-add", "emblem-system", …) filled with `color`: our drawing of it, else the
/// theme's symbolic form, else the theme's plain one; an icon that draws nothing when none has it.
QIcon tinted(const QString &name, const QColor &color);

} // namespace Icons
