#pragma once

#include <QColor>
#include <QIcon>

/// Icons from the freedesktop theme (Adwaita's symbolic set when the desktop names none), drawn in
/// one colour so they read on light and dark surfaces alike.
namespace Icons {

/// The theme icon `name` ("list-add", "emblem-system", …), preferring its symbolic form, filled with
/// `color`. Where the theme has neither, a small drawing of our own for the few symbols the sheets
/// need, and a null icon for any other name.
QIcon tinted(const QString &name, const QColor &color);

} // namespace Icons
