#pragma once

#include "system/browsercontext.h"

#include <QDBusMessage>
#include <QHash>
#include <QObject>

#include <functional>

class QDBusServiceWatcher;

/// Which application has the keyboard focus, as the accessibility bus (AT-SPI) tells: every
/// application on it reports when one of its windows becomes active or stops being so. On Wayland
/// this is the only account of the application in front that a client may read. The watch runs on
/// the UI thread without ever waiting there: the bus is reached in the background and every call
/// is answered asynchronously.
class AtSpiFocus : public QObject {
    Q_OBJECT
public:
    explicit AtSpiFocus(QObject *parent = nullptr);
    ~AtSpiFocus() override;

    /// Looks for the accessibility bus and starts listening; returns at once.
    void start();
    /// Whether the watch has reached the bus and listens.
    bool isListening() const { return m_listening; }

    /// The application whose window is active, as last reported: its AT-SPI name in `instance` and
    /// its process id. Empty when no application on the bus has an active window (the focus is with
    /// one that is not on it), while the bus has not told yet, and without an accessibility bus.
    BrowserContext::FrontWindow focusedApplication() const { return m_front; }

    /// The watch of this application, started on first use.
    static AtSpiFocus &shared();

Q_SIGNALS:
    /// The focused application changed (tests wait for it).
    void changed();

private Q_SLOTS:
    void windowActivated(const QDBusMessage &message);
    void windowDeactivated(const QDBusMessage &message);

private:
    void listen(const QString &connectionName);
    void lookForActiveWindow();
    /// Sends `message` on the accessibility bus; `then` gets the reply, unless it is an error.
    void ask(const QDBusMessage &message, std::function<void(const QDBusMessage &)> then);
    void setFront(const QString &sender);
    void forgetFront();

    QString m_connectionName;
    bool m_listening = false;
    bool m_eventSeen = false;
    // What is known of each application, by its name on the accessibility bus (never reused).
    QHash<QString, BrowserContext::FrontWindow> m_applications;
    QString m_frontSender;
    QDBusServiceWatcher *m_gone = nullptr;
    BrowserContext::FrontWindow m_front;
};
