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

QString tr(const char *text)
{
    return QCoreApplication::translate("Permission", text);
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
    return permission == Permission::screen ? tr("Ekrandaki QR kodu telefonsuz ekle") : tr("Kodu tek kısayolla yazdır");
}

QString subtitle(Permission permission)
{
    return permission == Permission::screen ? tr("Bir kez kurulur. Sonra her taramada çalışır.")
                                            : tr("Kod yazdırmak X11 oturumunda çalışır.");
}

QStringList steps(Permission permission)
{
    if (permission == Permission::screen)
        return {tr("Masaüstünün ekran görüntüsü portalını kur (xdg-desktop-portal)"), tr("Oturumu kapatıp yeniden aç")};
    return {tr("Oturumu kapat"), tr("Giriş ekranında X11 (Xorg) oturumunu seç"), tr("Quillmint'i yeniden aç")};
}

QString privacyNote(Permission permission)
{
    return permission == Permission::screen
        ? tr("Ekran yalnız taramaya bastığında okunur. Görüntü kaydedilmez, hiçbir yere gönderilmez.")
        : tr("Yazdıkların okunmaz, saklanmaz, hiçbir yere gönderilmez. Quillmint yalnız kodu yazar.");
}

} // namespace Permissions
