#include "system/linux/x11screencapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

void X11ScreenCapture::capture(Done done)
{
    QList<CapturedScreen> screens;
    for (QScreen *screen : QGuiApplication::screens()) {
        // The root window cut to this screen, in device pixels.
        const QPixmap picture = screen->grabWindow(0);
        if (picture.isNull())
            continue;
        screens.append({picture.toImage(), screen->geometry(), screen});
    }
    done(std::move(screens));
}
