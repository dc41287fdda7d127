#pragma once

#include <QImage>
#include <QList>
#include <QRect>

class QScreen;

#include <functional>
#include <memory>
#include <optional>

/// One still image of one screen.
struct CapturedScreen {
    /// At the screen's native pixel resolution.
    QImage image;
    /// Where the screen lies on the desktop, in the application's (device-independent) coordinates.
    QRect geometry;
    /// The screen shown, when the picture is of one screen; it tells separate X screens apart, whose
    /// geometries may overlap. Compared only, on the UI thread.
    const QScreen *screen = nullptr;
    /// Whether this application's windows lie on the picture where Qt says they are. A Wayland client
    /// is never told where the compositor put its windows, so there they cannot be found by position.
    bool ownWindowsLocatable = true;
};

/// Takes pictures of every screen.
class ScreenCapture {
public:
    /// Every screen that could be captured; nothing when capturing is not allowed.
    using Done = std::function<void(std::optional<QList<CapturedScreen>>)>;

    virtual ~ScreenCapture() = default;
    /// Whether capturing is allowed now, asked without prompting the user.
    virtual bool allowed() const = 0;
    /// One capture of every screen; `done` runs on the UI thread, possibly before this returns.
    virtual void capture(Done done) = 0;
};

/// The screen capture of this session: the X server's own pictures, or the desktop portal on Wayland.
std::unique_ptr<ScreenCapture> makeScreenCapture();
