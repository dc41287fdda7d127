#pragma once

#include "system/browsercontext.h"

#include <QtGlobal>

/// The X server's keyboard focus: which window has it, what that window is, and handing it back.
/// Every function does nothing (or answers 0) off X11.
namespace X11Focus {

/// The top-level window with the keyboard focus: the window manager's _NET_ACTIVE_WINDOW where one
/// keeps it, otherwise the focus window itself (or the client window around it); 0 when none.
quint32 focusedWindow();

/// Gives the keyboard focus to `window`, through the window manager when there is one. Returns
/// once the server has done it, so the next keys go to that window.
void focus(quint32 window);

/// The window's WM_CLASS and process id. On Wayland, whatever the window: the application the
/// accessibility bus last saw in front (its name as the instance), or nothing; never waits.
BrowserContext::FrontWindow describe(quint32 window);

} // namespace X11Focus
