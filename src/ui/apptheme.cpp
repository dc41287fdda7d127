#include "ui/apptheme.h"

#include "ui/icons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleFactory>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

class AppStyle : public QProxyStyle {
public:
    AppStyle()
        : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
    { }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        const QPalette palette = widget ? widget->palette() : QApplication::palette();
        switch (icon) {
        case SP_LineEditClearButton:
            return Icons::tinted(u"edit-clear"_s, palette.color(QPalette::PlaceholderText));
        case SP_ToolBarHorizontalExtensionButton:
            return Icons::tinted(u"pan-end"_s, palette.color(QPalette::ButtonText));
        case SP_ToolBarVerticalExtensionButton:
            return Icons::tinted(u"pan-down"_s, palette.color(QPalette::ButtonText));
        default:
            return QProxyStyle::standardIcon(icon, option, widget);
        }
    }
};

constexpr auto key = "appTheme";
const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearanceGroup = u"org.freedesktop.appearance"_s;
const QString schemeKey = u"color-scheme"_s;

// 1 means "prefer dark"; 0 (no preference) and 2 (prefer light) are light.
Appearance fromScheme(const QVariant &value)
{
    QVariant inner = value;
    while (inner.canConvert<QDBusVariant>() && inner.typeId() == qMetaTypeId<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    return inner.toUInt() == 1 ? Appearance::dark : Appearance::light;
}

} // namespace

QStyle *makeAppStyle()
{
    return new AppStyle;
}

ThemeController &ThemeController::instance()
{
    static ThemeController controller;
    return controller;
}

ThemeController::ThemeController() = default;

QString ThemeController::rawValue(AppTheme theme)
{
    switch (theme) {
    case AppTheme::light:
        return u"light"_s;
    case AppTheme::dark:
        return u"dark"_s;
    case AppTheme::system:
        break;
    }
    return u"system"_s;
}

QString ThemeController::label(AppTheme theme)
{
    switch (theme) {
    case AppTheme::light:
        return QCoreApplication::translate("AppTheme", "Açık");
    case AppTheme::dark:
        return QCoreApplication::translate("AppTheme", "Koyu");
    case AppTheme::system:
        break;
    }
    return QCoreApplication::translate("AppTheme", "Sistem");
}

AppTheme ThemeController::current()
{
    const QString value = QSettings(u"Quillmint"_s, u"Quillmint"_s).value(QLatin1StringView(key)).toString();
    if (value == u"light"_s)
        return AppTheme::light;
    if (value == u"dark"_s)
        return AppTheme::dark;
    return AppTheme::system;
}

void ThemeController::setCurrent(AppTheme theme)
{
    QSettings(u"Quillmint"_s, u"Quillmint"_s).setValue(QLatin1StringView(key), rawValue(theme));
}

void ThemeController::apply()
{
    if (m_demo)
        return;
    const AppTheme theme = current();
    Appearance appearance = theme == AppTheme::dark ? Appearance::dark : Appearance::light;
    if (theme == AppTheme::system) {
        if (!m_desktop)
            readPortal();
        appearance = m_desktop.value_or(Appearance::light);
    }
    const bool changed = appearance != m_appearance;
    m_appearance = appearance;
    QApplication::setPalette(DS::palette(appearance));
    if (changed)
        Q_EMIT appearanceChanged(appearance);
}

QDBusPendingCall ThemeController::askPortal(const QDBusConnection &bus) const
{
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
    read << appearanceGroup << schemeKey;
    // A short wait: this runs once at start-up, and a desktop without the portal answers at once.
    return bus.asyncCall(read, 500);
}

void ThemeController::askDesktop()
{
    if (m_demo || m_desktop || m_asked || current() != AppTheme::system)
        return;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        m_asked = askPortal(bus);
}

void ThemeController::readPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusPendingCall asked = m_asked ? *std::exchange(m_asked, std::nullopt) : askPortal(bus);
    asked.waitForFinished();
    const QDBusMessage reply = asked.reply();
    m_desktop = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        ? fromScheme(reply.arguments().first())
        : Appearance::light;
    if (!m_subscribed) {
        m_subscribed = bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
            SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }
}

void ThemeController::portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group != appearanceGroup || key != schemeKey)
        return;
    m_desktop = fromScheme(value.variant());
    if (current() == AppTheme::system)
        apply();
}
