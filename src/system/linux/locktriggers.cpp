#include "system/linux/locktriggers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString login1 = u"org.freedesktop.login1"_s;
const QString managerPath = u"/org/freedesktop/login1"_s;
const QString managerInterface = u"org.freedesktop.login1.Manager"_s;
const QString sessionInterface = u"org.freedesktop.login1.Session"_s;

} // namespace

LockTriggers::LockTriggers(QObject *parent)
    : QObject(parent)
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(
            login1, managerPath, managerInterface, u"PrepareForSleep"_s, this, SLOT(onPrepareForSleep(bool)));
        findSession(!qEnvironmentVariableIsEmpty("XDG_SESSION_ID"));
    } else {
        m_sessionSearchDone = true;
    }

    // Screen savers are served by whichever desktop runs, under names and paths of its own choosing.
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        for (const QString &interface :
            {u"org.freedesktop.ScreenSaver"_s, u"org.gnome.ScreenSaver"_s, u"org.xfce.ScreenSaver"_s})
            session.connect(QString(), QString(), interface, u"ActiveChanged"_s, this, SLOT(onScreenSaverActive(bool)));
    }
}

void LockTriggers::findSession(bool byId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        login1, managerPath, managerInterface, byId ? u"GetSession"_s : u"GetSessionByPID"_s);
    if (byId)
        call << qEnvironmentVariable("XDG_SESSION_ID");
    else
        call << uint(getpid());
    // Asynchronous: start-up never waits for logind.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, byId] {
        watcher->deleteLater();
        sessionFound(watcher->reply(), byId);
    });
}

void LockTriggers::sessionFound(const QDBusMessage &reply, bool byId)
{
    const QList<QVariant> arguments = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || arguments.isEmpty()
        || !arguments.first().canConvert<QDBusObjectPath>()) {
        // A stale session id still leaves the process's own session to ask for.
        if (byId) {
            findSession(false);
            return;
        }
        m_sessionSearchDone = true;
        Q_EMIT sessionSearchFinished();
        return;
    }
    m_sessionPath = arguments.first().value<QDBusObjectPath>().path();
    QDBusConnection::systemBus().connect(
        login1, m_sessionPath, sessionInterface, u"Lock"_s, this, SLOT(onSessionLock()));
    m_sessionSearchDone = true;
    Q_EMIT sessionSearchFinished();
}

void LockTriggers::onPrepareForSleep(bool start)
{
    if (start)
        Q_EMIT lockRequested();
}

void LockTriggers::onScreenSaverActive(bool active)
{
    if (active)
        Q_EMIT lockRequested();
}

void LockTriggers::onSessionLock()
{
    Q_EMIT lockRequested();
}
