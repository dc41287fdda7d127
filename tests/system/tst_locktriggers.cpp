// The lock triggers over real D-Bus: the test session bus, and a second private bus standing in for
// the system bus, where a fake logind answers and sends its signals.

#include "fakeauthenticator.h"
#include "system/applock.h"
#include "system/linux/locktriggers.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace {

const QString login1 = u"org.freedesktop.login1"_s;
const QString managerPath = u"/org/freedesktop/login1"_s;
const QString ownSession = u"/org/freedesktop/login1/session/_37"_s;

} // namespace

/// The part of logind the triggers ask: which session this process belongs to.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList calls;

public Q_SLOTS:
    QDBusObjectPath GetSession(const QString &id)
    {
        calls << u"GetSession "_s + id;
        if (id != u"7"_s) {
            sendErrorReply(u"org.freedesktop.login1.NoSuchSession"_s, u"No session "_s + id);
            return {};
        }
        return QDBusObjectPath(ownSession);
    }
    QDBusObjectPath GetSessionByPID(uint)
    {
        calls << u"GetSessionByPID"_s;
        return QDBusObjectPath(ownSession);
    }
};

class TestLockTriggers : public QObject {
    Q_OBJECT

    qint64 m_systemBusPid = 0;
    FakeLogind m_logind;

    static QDBusConnection fakeSystem() { return QDBusConnection(u"fake-system"_s); }
    static QDBusConnection otherSessionClient() { return QDBusConnection(u"session-sender"_s); }

    static void send(QDBusConnection bus, const QString &path, const QString &interface, const QString &name,
        const QVariantList &arguments = {})
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(arguments);
        QVERIFY(bus.send(signal));
    }

    int m_sentinels = 0;

    // A signal of the test's own, sent after the signals under test on the same bus: once it has
    // arrived, everything sent before it has been handled too, so "did not lock" needs no waiting.
    void settle(bool systemBus)
    {
        const int before = m_sentinels;
        send(systemBus ? fakeSystem() : otherSessionClient(), u"/"_s, u"org.quillmint.Test"_s, u"Sentinel"_s);
        QTRY_COMPARE(m_sentinels, before + 1);
    }

public Q_SLOTS:
    void sentinelArrived() { ++m_sentinels; }

private Q_SLOTS:
    void initTestCase()
    {
        QProcess daemon;
        // The test session's bare bus configuration, so that nothing can be started on this bus either.
        const QString config = qEnvironmentVariable("QUILLMINT_BUS_CONFIG");
        daemon.start(u"dbus-daemon"_s,
            {config.isEmpty() ? u"--session"_s : u"--config-file="_s + config, u"--print-address=1"_s,
                u"--print-pid=1"_s, u"--fork"_s});
        QVERIFY(daemon.waitForFinished(10000));
        const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        m_systemBusPid = lines.at(1).toLongLong();
        // Before anything asks for the system bus, which is connected once per process.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", lines.at(0).toUtf8());

        QDBusConnection system = QDBusConnection::connectToBus(lines.at(0), u"fake-system"_s);
        QVERIFY2(system.isConnected(), qPrintable(system.lastError().message()));
        QVERIFY(system.registerService(login1));
        QVERIFY(system.registerObject(managerPath, &m_logind, QDBusConnection::ExportAllSlots));
        QVERIFY(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"session-sender"_s).isConnected());
        for (QDBusConnection bus : {QDBusConnection::systemBus(), QDBusConnection::sessionBus()})
            QVERIFY(bus.connect(
                QString(), QString(), u"org.quillmint.Test"_s, u"Sentinel"_s, this, SLOT(sentinelArrived())));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(u"fake-system"_s);
        QDBusConnection::disconnectFromBus(u"session-sender"_s);
        if (m_systemBusPid > 0)
            ::kill(pid_t(m_systemBusPid), SIGTERM);
    }

    void init() { m_logind.calls.clear(); }

    void signalsLock_data()
    {
        QTest::addColumn<bool>("systemBus");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("argument");
        QTest::addColumn<bool>("locks");
        const QString manager = u"org.freedesktop.login1.Manager"_s;
        QTest::newRow("going to sleep") << true << managerPath << manager << u"PrepareForSleep"_s << true << true;
        QTest::newRow("waking up") << true << managerPath << manager << u"PrepareForSleep"_s << false << false;
        QTest::newRow("freedesktop screen saver on")
            << false << u"/org/freedesktop/ScreenSaver"_s << u"org.freedesktop.ScreenSaver"_s << u"ActiveChanged"_s
            << true << true;
        QTest::newRow("KDE's path") << false << u"/ScreenSaver"_s << u"org.freedesktop.ScreenSaver"_s
                                    << u"ActiveChanged"_s << true << true;
        QTest::newRow("GNOME screen saver on")
            << false << u"/org/gnome/ScreenSaver"_s << u"org.gnome.ScreenSaver"_s << u"ActiveChanged"_s << true << true;
        QTest::newRow("Xfce screen saver on")
            << false << u"/org/xfce/ScreenSaver"_s << u"org.xfce.ScreenSaver"_s << u"ActiveChanged"_s << true << true;
        QTest::newRow("screen saver off") << false << u"/org/gnome/ScreenSaver"_s << u"org.gnome.ScreenSaver"_s
                                          << u"ActiveChanged"_s << false << false;
        QTest::newRow("other interface") << false << u"/org/gnome/ScreenSaver"_s << u"org.gnome.Other"_s
                                         << u"ActiveChanged"_s << true << false;
    }
    void signalsLock()
    {
        QFETCH(bool, systemBus);
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, name);
        QFETCH(bool, argument);
        QFETCH(bool, locks);

        LockTriggers triggers;
        QTRY_VERIFY(triggers.sessionSearchDone());
        QSignalSpy requests(&triggers, &LockTriggers::lockRequested);
        send(systemBus ? fakeSystem() : otherSessionClient(), path, interface, name, {argument});
        settle(systemBus);
        QCOMPARE(requests.size(), locks ? 1 : 0);
    }

    void sessionLock_data()
    {
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("by id") << u"7"_s << QStringList {u"GetSession 7"_s};
        QTest::newRow("no id: by process") << QString() << QStringList {u"GetSessionByPID"_s};
        QTest::newRow("unknown id: by process") << u"99"_s << QStringList {u"GetSession 99"_s, u"GetSessionByPID"_s};
    }
    void sessionLock()
    {
        QFETCH(QString, sessionId);
        QFETCH(QStringList, calls);
        if (sessionId.isEmpty())
            qunsetenv("XDG_SESSION_ID");
        else
            qputenv("XDG_SESSION_ID", sessionId.toUtf8());

        LockTriggers triggers;
        QTRY_VERIFY(triggers.sessionSearchDone());
        QCOMPARE(m_logind.calls, calls);
        QCOMPARE(triggers.sessionPath(), ownSession);
        QSignalSpy requests(&triggers, &LockTriggers::lockRequested);
        // Another session's lock is not ours.
        send(fakeSystem(), u"/org/freedesktop/login1/session/_38"_s, u"org.freedesktop.login1.Session"_s, u"Lock"_s);
        send(fakeSystem(), ownSession, u"org.freedesktop.login1.Session"_s, u"Lock"_s);
        settle(true);
        QCOMPARE(requests.size(), 1);
    }

    void triggersLockOnlyWhenTheLockIsOn_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("locked");
        QTest::newRow("lock on") << true << false << true;
        QTest::newRow("lock off") << false << false << false;
        QTest::newRow("demo") << true << true << false;
    }
    void triggersLockOnlyWhenTheLockIsOn()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, demo);
        QFETCH(bool, locked);
        FakeAuthenticator prompt;
        AppLock lock(prompt);
        lock.setPolicySource([=] { return AppLock::Policy {enabled, 5, demo}; });
        LockTriggers triggers;
        connect(&triggers, &LockTriggers::lockRequested, &lock, &AppLock::lock);
        QSignalSpy requests(&triggers, &LockTriggers::lockRequested);
        send(otherSessionClient(), u"/org/gnome/ScreenSaver"_s, u"org.gnome.ScreenSaver"_s, u"ActiveChanged"_s, {true});
        settle(false);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(lock.locked(), locked);
    }
};

QTEST_GUILESS_MAIN(TestLockTriggers)
#include "tst_locktriggers.moc"
