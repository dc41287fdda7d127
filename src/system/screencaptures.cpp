#include "system/linux/portalscreenshot.h"
#include "system/linux/x11screencapture.h"
#include "system/screencapture.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

std::unique_ptr<ScreenCapture> makeScreenCapture()
{
    if (QGuiApplication::platformName().startsWith(u"wayland"_s))
        return std::make_unique<PortalScreenshot>();
    return std::make_unique<X11ScreenCapture>();
}
