#pragma once

#include "system/hotkeycenter.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <memory>

/// Global shortcuts under Wayland through the desktop portal (org.freedesktop.portal.GlobalShortcuts):
/// one session, all combinations bound in one call as preferred triggers, presses arrive as the
/// portal's Activated signal. The desktop asks the user and may choose other keys.
class PortalShortcuts final : public QObject, public HotkeyRegistrar {
    Q_OBJECT
public:
    /// Null when the session bus has no portal or the portal no global shortcuts.
    static std::unique_ptr<PortalShortcuts> create();
    ~PortalShortcuts() override;

    /// Refuses nothing itself: the portal answers later, in its own dialog.
    [[nodiscard]] QSet<quint32> grab(const QList<Binding> &bindings) override;
    void releaseAll() override;
    /// The keys the desktop assigned to a binding, in its own words ("Ctrl+Alt+6"); empty until it says.
    [[nodiscard]] QString assigned(quint32 id) const;

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap &results);
    void shortcutsBound(uint response, const QVariantMap &results);
    void shortcutsChanged(const QDBusObjectPath &session, const QDBusArgument &shortcuts);
    void activated(
        const QDBusObjectPath &session, const QString &shortcutId, qulonglong timestamp, const QVariantMap &options);

private:
    PortalShortcuts();
    void bind();
    void closeSession();
    void takeAssigned(const QDBusArgument &shortcuts);
    static QString nextToken();
    QString requestPath(const QString &token) const;

    QString m_session;
    bool m_creating = false;
    QList<Binding> m_bindings;
    // What the session on its way was asked to hold.
    QList<Binding> m_requested;
    QHash<quint32, QString> m_assigned;
};
