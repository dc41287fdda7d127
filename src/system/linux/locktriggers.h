#pragma once

#include <QObject>
#include <QString>

class QDBusMessage;

/// The system events that lock the application: logind's PrepareForSleep(true) on the system bus,
/// ActiveChanged(true) of the freedesktop, GNOME and Xfce screen savers on the session bus, and the
/// Lock signal of this process's logind session. A missing bus or service only means fewer triggers.
class LockTriggers : public QObject {
    Q_OBJECT
public:
    explicit LockTriggers(QObject *parent = nullptr);

    /// The object path of this process's logind session once it is known; empty before or without one.
    QString sessionPath() const { return m_sessionPath; }
    /// Whether the search for the session has ended, found or not.
    bool sessionSearchDone() const { return m_sessionSearchDone; }

Q_SIGNALS:
    /// One of the events happened: the application should lock.
    void lockRequested();
    /// The session search ended (see `sessionPath`).
    void sessionSearchFinished();

private Q_SLOTS:
    void onPrepareForSleep(bool start);
    void onScreenSaverActive(bool active);
    void onSessionLock();

private:
    void findSession(bool byId);
    void sessionFound(const QDBusMessage &reply, bool byId);

    QString m_sessionPath;
    bool m_sessionSearchDone = false;
};
