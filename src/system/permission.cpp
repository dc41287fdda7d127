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

Permissions::TypingProblemSource &typingProblem()
{
    static Permissions::TypingProblemSource installed;
    return installed;
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland"_s);
}

/// On Wayland a code is typed through the desktop's remote-desktop portal; the guide says what stands
/// in the way.
TypingProblem waylandTypingProblem()
{
    return typingProblem() ? typingProblem()() : TypingProblem::notAsked;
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

void setTypingProblem(TypingProblemSource source)
{
    typingProblem() = std::move(source);
}

QString title(Permission permission)
{
    return permission == Permission::screen
        ? QCoreApplication::translate("Permission", "Ekrandaki QR kodu telefonsuz ekle")
        : QCoreApplication::translate("Permission", "Kodu tek kısayolla yazdır");
}

QString subtitle(Permission permission)
{
    if (permission == Permission::screen)
        return QCoreApplication::translate("Permission", "Bir kez kurulur. Sonra her taramada çalışır.");
    if (!onWayland())
        return QCoreApplication::translate("Permission", "Kod yazdırmak X11 oturumunda çalışır.");
    switch (waylandTypingProblem()) {
    case TypingProblem::unsupported:
        return QCoreApplication::translate(
            "Permission", "Wayland'de kodu masaüstünün uzak masaüstü portalı yazar; bu masaüstü onu sunmuyor.");
    case TypingProblem::refused:
        return QCoreApplication::translate("Permission", "Masaüstü klavyeyi kullanma izni istedi, izin verilmedi.");
    case TypingProblem::failed:
        return QCoreApplication::translate("Permission", "Masaüstünün uzak masaüstü portalı yanıt vermedi.");
    case TypingProblem::none:
    case TypingProblem::notAsked:
        break;
    }
    return QCoreApplication::translate(
        "Permission", "Wayland'de kodu masaüstünün uzak masaüstü portalı yazar; ilk yazdırmada izin isteyebilir.");
}

QStringList steps(Permission permission)
{
    if (permission == Permission::screen)
        return {
            QCoreApplication::translate("Permission", "Masaüstünün ekran görüntüsü portalını kur (xdg-desktop-portal)"),
            QCoreApplication::translate("Permission", "Oturumu kapatıp yeniden aç")};
    if (onWayland()) {
        if (waylandTypingProblem() == TypingProblem::unsupported)
            return {QCoreApplication::translate("Permission",
                        "Masaüstünün uzak masaüstü portalını kur (xdg-desktop-portal ile KDE ya da GNOME arka ucu)"),
                QCoreApplication::translate("Permission", "Oturumu kapatıp yeniden aç")};
        return {QCoreApplication::translate("Permission", "Kodu hızlı panelden yeniden yazdır"),
            QCoreApplication::translate("Permission", "Masaüstü klavyeyi kullanma izni isteyince izin ver")};
    }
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
