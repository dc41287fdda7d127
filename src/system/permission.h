#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// What two features need from the session: typing codes and watching for the first paste need to
/// synthesise and observe input (an X11 session with the XTEST extension), reading QR codes needs a
/// picture of the screen (X11, or the desktop's screenshot portal on Wayland). Neither can be
/// granted from inside the application; the guide tells the user what to change.
enum class Permission { screen, accessibility };

namespace Permissions {

/// "screen" or "accessibility".
QString rawValue(Permission permission);

/// Whether the feature can work in this session right now.
bool granted(Permission permission);

/// Replaces the checks (the application passes the typer's own; tests pass their own). An empty
/// function restores the built-in checks.
using Check = std::function<bool(Permission)>;
void setCheck(Check check);

/// The guide's title, the line under it, its numbered steps and its privacy note.
QString title(Permission permission);
QString subtitle(Permission permission);
QStringList steps(Permission permission);
QString privacyNote(Permission permission);

} // namespace Permissions
