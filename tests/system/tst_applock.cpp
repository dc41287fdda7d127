// The lock's rules, driven through an injected clock and a prompt the test answers.

#include "fakeauthenticator.h"
#include "system/applock.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

QDateTime at(const QString &time)
{
    return QDateTime::fromString(u"2026-03-01T"_s + time, Qt::ISODateWithMs).toUTC();
}

} // namespace

class TestAppLock : public QObject {
    Q_OBJECT

    // One lock per test over a clock and a policy the test sets.
    struct Fixture {
        FakeAuthenticator prompt;
        QDateTime now = at(u"10:00:00"_s);
        std::optional<AppLock::Policy> policy = AppLock::Policy {true, 5, false};
        AppLock lock {prompt, [this] { return now; }};

        Fixture()
        {
            lock.setPolicySource([this] { return policy; });
        }
    };

private Q_SLOTS:
    void idleCheck_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("checkedAt");
        QTest::addColumn<bool>("locked");
        // Activity at 10:00:00; the comparison is strict.
        QTest::newRow("5 min, before") << qint64(5) << u"10:04:59"_s << false;
        QTest::newRow("5 min, exactly at the limit") << qint64(5) << u"10:05:00"_s << false;
        QTest::newRow("5 min, just after") << qint64(5) << u"10:05:00.001"_s << true;
        QTest::newRow("5 min, first check after") << qint64(5) << u"10:05:15"_s << true;
        QTest::newRow("1 min") << qint64(1) << u"10:01:01"_s << true;
        QTest::newRow("0 min never by time") << qint64(0) << u"23:59:59"_s << false;
        QTest::newRow("negative minutes never by time") << qint64(-5) << u"23:59:59"_s << false;
        // Minutes whose milliseconds would overflow are a very long time, not a few seconds.
        QTest::newRow("largest value") << std::numeric_limits<qint64>::max() << u"10:00:35"_s << false;
        QTest::newRow("milliseconds just past the largest")
            << std::numeric_limits<qint64>::max() / 60000 + 1 << u"23:59:59"_s << false;
        QTest::newRow("a week") << qint64(7 * 24 * 60) << u"23:59:59"_s << false;
    }
    void idleCheck()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, checkedAt);
        QFETCH(bool, locked);

        Fixture f;
        f.policy->afterMinutes = minutes;
        f.now = at(u"09:00:00"_s);
        f.lock.noteActivity(); // an older activity must not count
        f.now = at(u"10:00:00"_s);
        f.lock.noteActivity();
        QSignalSpy changes(&f.lock, &AppLock::lockedChanged);
        f.now = at(checkedAt);
        f.lock.checkIdle();
        QCOMPARE(f.lock.locked(), locked);
        QCOMPARE(changes.size(), locked ? 1 : 0);
    }

    void idleCheckNeedsTheLockOnAndAStore_data()
    {
        QTest::addColumn<std::optional<AppLock::Policy>>("policy");
        QTest::newRow("lock off") << std::optional(AppLock::Policy {false, 1, false});
        QTest::newRow("demo") << std::optional(AppLock::Policy {true, 1, true});
        QTest::newRow("no store") << std::optional<AppLock::Policy>();
    }
    void idleCheckNeedsTheLockOnAndAStore()
    {
        QFETCH(std::optional<AppLock::Policy>, policy);
        Fixture f;
        f.policy = policy;
        f.now = at(u"12:00:00"_s);
        f.lock.checkIdle();
        QVERIFY(!f.lock.locked());
    }

    void lockAndStart_data()
    {
        QTest::addColumn<std::optional<AppLock::Policy>>("policy");
        QTest::addColumn<bool>("locked");
        QTest::newRow("lock on") << std::optional(AppLock::Policy {true, 0, false}) << true;
        QTest::newRow("lock off") << std::optional(AppLock::Policy {false, 5, false}) << false;
        QTest::newRow("demo") << std::optional(AppLock::Policy {true, 5, true}) << false;
        QTest::newRow("no store") << std::optional<AppLock::Policy>() << false;
    }
    void lockAndStart()
    {
        QFETCH(std::optional<AppLock::Policy>, policy);
        QFETCH(bool, locked);
        for (const bool atStart : {true, false}) {
            Fixture f;
            f.policy = policy;
            if (atStart)
                f.lock.start();
            else
                f.lock.lock();
            QCOMPARE(f.lock.locked(), locked);
        }
    }

    void switchingTheLockOffKeepsItLocked()
    {
        Fixture f;
        f.lock.lock();
        f.policy->enabled = false;
        f.lock.checkIdle();
        f.lock.lock();
        QVERIFY(f.lock.locked());
    }

    void unlockedRunsTheActionAtOnce()
    {
        Fixture f;
        int runs = 0;
        f.lock.unlock([&] { ++runs; });
        QCOMPARE(runs, 1);
        QCOMPARE(f.prompt.open(), 0);
    }

    void secondRequestDuringAPromptIsDropped()
    {
        Fixture f;
        f.lock.start();
        QStringList ran;
        f.lock.unlock([&] { ran << u"first"_s; });
        QVERIFY(f.lock.authenticating());
        f.lock.unlock([&] { ran << u"second"_s; });
        f.lock.unlock();
        QCOMPARE(f.prompt.open(), 1);
        QCOMPARE(f.prompt.reasons, QStringList {u"kodlarını göstermek"_s});

        f.now = at(u"10:30:00"_s);
        f.prompt.answer(true);
        QVERIFY(!f.lock.locked());
        QVERIFY(!f.lock.authenticating());
        QCOMPARE(ran, QStringList {u"first"_s});
        // A successful unlock is activity: the idle time starts again from it.
        QCOMPARE(f.lock.lastActivity(), f.now);
        f.now = at(u"10:35:00"_s);
        f.lock.checkIdle();
        QVERIFY(!f.lock.locked());
    }

    void failedAuthenticationStaysLocked()
    {
        Fixture f;
        f.lock.start();
        const QDateTime before = f.lock.lastActivity();
        bool ran = false;
        f.lock.unlock([&] { ran = true; });
        f.now = at(u"10:01:00"_s);
        f.prompt.answer(false);
        QVERIFY(f.lock.locked());
        QVERIFY(!f.lock.authenticating());
        QVERIFY(!ran);
        QCOMPARE(f.lock.lastActivity(), before);
        // The next request prompts again.
        f.lock.unlock();
        QCOMPARE(f.prompt.open(), 1);
    }

    void confirmLeavesTheLockAlone_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("outcome");
        QTest::newRow("unlocked, success") << false << true;
        QTest::newRow("unlocked, failure") << false << false;
        QTest::newRow("locked, success") << true << true;
        QTest::newRow("locked, failure") << true << false;
    }
    void confirmLeavesTheLockAlone()
    {
        QFETCH(bool, locked);
        QFETCH(bool, outcome);
        Fixture f;
        if (locked)
            f.lock.lock();
        std::optional<bool> reported;
        f.lock.confirm(u"kilidi kapatmak"_s, [&](bool ok) { reported = ok; });
        QCOMPARE(f.prompt.reasons, QStringList {u"kilidi kapatmak"_s});
        QVERIFY(!f.lock.authenticating());
        f.prompt.answer(outcome);
        QCOMPARE(reported, std::optional(outcome));
        QCOMPARE(f.lock.locked(), locked);
    }

    void answerAfterTheLockIsGoneIsIgnored()
    {
        FakeAuthenticator prompt;
        bool ran = false;
        {
            AppLock lock(prompt);
            lock.setPolicySource([] { return AppLock::Policy {true, 5, false}; });
            lock.lock();
            lock.unlock([&] { ran = true; });
        }
        prompt.answer(true);
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestAppLock)
#include "tst_applock.moc"
