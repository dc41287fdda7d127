#pragma once

#include "ui/ds.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <optional>

class QStyle;

/// Fusion with our own drawings of the icons every window's widgets ask for (a line edit's clear
/// button, the menu and tool bars' overflow): Fusion asks the icon theme for them, which loads the
/// theme, the SVG renderer and every image plugin while the first window is being built.
QStyle *makeAppStyle();

/// Light, dark, or whatever the desktop prefers ("appTheme" in the settings, default system).
enum class AppTheme { system, light, dark };

/// Applies the chosen appearance to the whole application: the Fusion palette in light or dark.
/// With "system" it follows the desktop's colour-scheme preference (the settings portal) and its
/// changes while running; without a portal it stays light.
class ThemeController : public QObject {
    Q_OBJECT

public:
    static ThemeController &instance();

    static QString rawValue(AppTheme theme);
    /// The picker's label: "Sistem", "Açık", "Koyu".
    static QString label(AppTheme theme);
    /// The stored choice; anything other than "light" or "dark" is system.
    static AppTheme current();
    static void setCurrent(AppTheme theme);

    /// Sets the palette for the current choice; nothing in demo mode, which picks its own.
    void apply();
    /// Sends the question for the desktop's colour scheme without waiting, so that its answer
    /// travels while start-up does other work on the bus; `apply` takes it.
    void askDesktop();
    void setDemo(bool demo) { m_demo = demo; }
    /// The appearance the last `apply` chose.
    Appearance appearance() const { return m_appearance; }

Q_SIGNALS:
    void appearanceChanged(Appearance appearance);

private Q_SLOTS:
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    ThemeController();
    QDBusPendingCall askPortal(const QDBusConnection &bus) const;
    void readPortal();

    Appearance m_appearance = Appearance::light;
    std::optional<Appearance> m_desktop; // the desktop's preference, once read
    std::optional<QDBusPendingCall> m_asked;
    bool m_subscribed = false;
    bool m_demo = false;
};
