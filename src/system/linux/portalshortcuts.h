#pragma once

#include "system/hotkeycenter.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <chrono>

/// Global shortcuts under Wayland through the desktop portal (org.freedesktop.portal.GlobalShortcuts):
/// one session, all combinations bound in one call as preferred triggers, presses arrive as the
/// portal's Activated signal. The desktop may ask the user and may choose other keys. Nothing here
/// waits on the bus: every call is answered later, and each has a deadline.
class PortalShortcuts final : public QObject, public HotkeyRegistrar {
    Q_OBJECT
public:
    /// Asks the bus nothing yet; the first `grab` finds out whether the session has the portal.
    PortalShortcuts();
    ~PortalShortcuts() override;

    /// Refuses nothing itself: the portal answers later, maybe after its own dialog.
    [[nodiscard]] QSet<quint32> grab(const QList<Binding> &bindings) override;
    void releaseAll() override;
    [[nodiscard]] Service service() const override { return m_service; }
    [[nodiscard]] QString assigned(quint32 id) const override;

    /// How long the portal may take to answer a call, and the user to answer its dialog.
    static constexpr std::chrono::seconds callDeadline {10};
    static constexpr std::chrono::seconds answerDeadline {120};

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap &results);
    void shortcutsBound(uint response, const QVariantMap &results);
    void shortcutsChanged(const QDBusMessage &message);
    void activated(
        const QDBusObjectPath &session, const QString &shortcutId, qulonglong timestamp, const QVariantMap &options);

private:
    void probe();
    void createSession();
    void bind();
    void closeSession();
    void portalGone();
    void setService(Service service);
    void takeAssigned(const QVariant &shortcuts);
    void takeAssigned(const QDBusArgument &shortcuts);
    /// Sends a portal request whose answer comes as a Response signal to `slot`; the request
    /// ends as declined when the call fails or no answer comes in time.
    void request(QDBusMessage call, const QString &token, const char *slot);
    void endRequest();
    static QString nextToken();
    QString requestPath(const QString &token) const;

    Service m_service = Service::waiting;
    // Whether the portal's presence is known: probed once, again after it went away.
    enum class Probe { none, running, done } m_probe = Probe::none;
    QString m_session;
    bool m_creating = false;
    QList<Binding> m_bindings;
    // What the session on its way was asked to hold.
    QList<Binding> m_requested;
    QHash<quint32, QString> m_assigned;
    // The request whose Response is awaited, with its deadline.
    QString m_pendingPath;
    QString m_pendingSlot;
    QTimer *m_deadline;
    int m_restarts = 0;
    static constexpr int maxRestarts = 3;
    QDBusServiceWatcher *m_watcher;
};
