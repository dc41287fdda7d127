#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class AppLock;
class Store;

/// Says a short status aloud through the screen reader. Screen readers speak an object with the
/// notification role the moment it becomes showing, reading its name; the announcer is such an
/// object, one pixel large and drawn as nothing, shown anew for every text. In a hidden window
/// nothing is said. Without a parent it is a window of its own that is never put on the screen, so
/// it is heard whatever the application shows.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);

    /// Gives the announcer the notification role on the accessibility bus; once per application,
    /// before one is created.
    static void installRole();
};

/// What the application says aloud, whichever of its windows did it and whether any is shown: the
/// store's status texts (a copy from the main window, a panel or the desktop's search), the lock
/// turning on and off, and what a surface asks for. One per store, made by the first surface that
/// asks for it; the toast only shows the texts, this says them, so each is heard once.
class AppAnnouncer : public QObject {
    Q_OBJECT
public:
    static AppAnnouncer &of(Store &store);
    ~AppAnnouncer() override;

    /// The lock whose changes are said. Every surface given the lock passes it on; one that lets go
    /// of it (null) does not silence it for the others, and a lock that is destroyed is let go.
    void setAppLock(AppLock *lock);
    void announce(const QString &text);

private:
    explicit AppAnnouncer(Store &store);

    Store &m_store;
    std::unique_ptr<Announcer> m_announcer;
    QPointer<AppLock> m_lock;
    QMetaObject::Connection m_lockWatch;
};
