#include "system/permission.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

Permissions::Check &check()
{
    static Permissions::Check installed;
    return installed;
}

bool builtIn(Permission permission)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb"_s)
        return true; // Xlib and XTEST come with every X server this runs on
    if (permission == Permission::screen && platform.startsWith(u"wayland"_s)) {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.isConnected() && bus.interface()->isServiceRegistered(u"org.freedesktop.portal.Desktop"_s);
    }
    return false;
}

} // namespace

namespace Permissions {

QString rawValue(Permission permission)
{
    return permission == Permission::screen ? u"screen"_s : u"accessibility"_s;
}

bool granted(Permission permission)
{
    return check() ? check()(permission) : builtIn(permission);
}

void setCheck(Check replacement)
{
    check() = std::move(replacement);
}

QString title(Permission permission)
{
    return permission == Permission::screen
        ? QCoreApplication::translate("Permission", "Ekrandaki QR kodu telefonsuz ekle")
        : QCoreApplication::translate("Permission", "Kodu tek kısayolla yazdır");
}

QString subtitle(Permission permission)
{
    return permission == Permission::screen
        ? QCoreApplication::translate("Permission", "Bir kez kurulur. Sonra her taramada çalışır.")
        : QCoreApplication::translate("Permission", "Kod yazdırmak X11 oturumunda çalışır.");
}

QStringList steps(Permission permission)
{
    if (permission == Permission::screen)
        return {
            QCoreApplication::translate("Permission", "Masaüstünün ekran görüntüsü portalını kur (xdg-desktop-portal)"),
            QCoreApplication::translate("Permission", "Oturumu kapatıp yeniden aç")};
    return {QCoreApplication::translate("Permission", "Oturumu kapat"),
        QCoreApplication::translate("Permission", "Giriş ekranında X11 (Xorg) oturumunu seç"),
        QCoreApplication::translate("Permission", "Quillmint'i yeniden aç")};
}

QString privacyNote(Permission permission)
{
    return permission == Permission::screen
        ? QCoreApplication::translate(
            "Permission", "Ekran yalnız taramaya bastığında okunur. Görüntü kaydedilmez, hiçbir yere gönderilmez.")
        : QCoreApplication::translate(
            "Permission", "Yazdıkların okunmaz, saklanmaz, hiçbir yere gönderilmez. Quillmint yalnız kodu yazar.");
}

} // namespace Permissions
