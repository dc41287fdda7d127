#pragma once

#include "system/typer.h"

#include <QString>
#include <QStringList>

#include <functional>

/// What two features need from the session: typing codes and watching for the first paste need to
/// synthesise and observe input (an X11 session with the XTEST extension, or on Wayland the desktop's
/// remote-desktop portal, which may ask the user), reading QR codes needs a picture of the screen
/// (X11, or the desktop's screenshot portal on Wayland). The guide tells the user what to change.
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

/// Why typing does not work, for the wording of the accessibility guide on Wayland (the
/// application passes the typer's answer). Without one the guide assumes no portal has been asked.
using TypingProblemSource = std::function<TypingProblem()>;
void setTypingProblem(TypingProblemSource source);

/// The guide's title, the line under it, its numbered steps and its privacy note.
QString title(Permission permission);
QString subtitle(Permission permission);
QStringList steps(Permission permission);
QString privacyNote(Permission permission);

} // namespace Permissions
