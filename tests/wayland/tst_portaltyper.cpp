// The portal typer against the real desktop portal of a Plasma Wayland session, with the portal
// made to stop answering or to go away as the faults: typing never hangs, says why it failed, and
// works again once the portal is back.

#include "../system/textfield.h"
#include "barebus.h"
#include "kwinwindows.h"
#include "system/linux/portaltyper.h"
#include "system/permission.h"

#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString fieldCaption = u"Quillmint test field"_s;

uint portalPid()
{
    return QDBusConnection::sessionBus().interface()->servicePid(portalService).value();
}

bool portalAnswers()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << u"org.freedesktop.portal.RemoteDesktop"_s << u"version"_s;
    return QDBusConnection::sessionBus().call(get, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}

/// Types and waits for the typer's answer; nothing when it never came.
std::optional<bool> typeAndWait(PortalTyper &typer, const QString &text)
{
    std::optional<bool> answer;
    typer.typeWhenFocusLeaves(text, [&answer](bool typed) { answer = typed; });
    (void)QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000);
    return answer;
}

} // namespace

class TestPortalTyper : public QObject {
    Q_OBJECT

    KWinWindows m_windows;

    bool focusField(TextField &field)
    {
        return QTest::qWaitFor(
                   [&] {
                       const std::optional<KWinWindows::Windows> windows = m_windows.list();
                       return windows && windows->captions.contains(fieldCaption);
                   },
                   10000)
            && m_windows.activate(fieldCaption) && field.waitForFocus();
    }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), u"wayland"_s); }

    // Texts asked for one after the other arrive whole and in order through one session.
    void typesQueuedTextsInOrder()
    {
        TextField field;
        QVERIFY(focusField(field));
        PortalTyper typer;
        QVERIFY(typer.canType());
        QCOMPARE(typer.problem(), TypingProblem::notAsked);
        QList<bool> answers;
        typer.typeWhenFocusLeaves(u"ab1"_s, [&answers](bool typed) { answers.append(typed); });
        typer.typeWhenFocusLeaves(u"C2 !"_s, [&answers](bool typed) { answers.append(typed); });
        QTRY_COMPARE_WITH_TIMEOUT(answers, (QList<bool> {true, true}), 20000);
        QCOMPARE(field.settledText(u"ab1C2 !"_s), u"ab1C2 !"_s);
        QVERIFY(typer.hasSession());
        QCOMPARE(typer.problem(), TypingProblem::none);
    }

    // Without a portal the typer knows it once asked, before anything is to be typed, and the guide
    // then says what the desktop has to offer; typing answers at once, without a hang.
    void missingPortalIsKnownBeforeTyping()
    {
        BareBus bus;
        QVERIFY(!bus.address().isEmpty());
        QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), u"bare"_s);
        const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(u"bare"_s); });
        QVERIFY(connection.isConnected());
        {
            PortalTyper typer(connection);
            QVERIFY(typer.canType()); // nothing known yet
            typer.prepare();
            QTRY_VERIFY(!typer.canType());
            QCOMPARE(typer.problem(), TypingProblem::unsupported);
            QCOMPARE(typeAndWait(typer, u"1"_s), false);

            Permissions::setTypingProblem([&typer] { return typer.problem(); });
            const auto forget = qScopeGuard([] { Permissions::setTypingProblem({}); });
            QVERIFY(Permissions::steps(Permission::accessibility).join(u'\n').contains(u"xdg-desktop-portal"_s));
        }
    }

    // A portal that stops answering ends the typing at its deadline with a reason; once it answers
    // again a new session types.
    void stoppedPortalFailsAtTheDeadline()
    {
        TextField field;
        QVERIFY(focusField(field));
        PortalTyper::Deadlines deadlines;
        deadlines.call = 1000ms;
        deadlines.answer = 2000ms;
        deadlines.userAnswer = 2000ms;
        PortalTyper typer(QDBusConnection::sessionBus(), deadlines);
        QCOMPARE(typeAndWait(typer, u"12"_s), true);
        QCOMPARE(field.settledText(u"12"_s), u"12"_s);

        const uint pid = portalPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        auto resume = qScopeGuard([pid] { ::kill(pid_t(pid), SIGCONT); });
        QCOMPARE(typeAndWait(typer, u"34"_s), false);
        QCOMPARE(typer.problem(), TypingProblem::failed);
        QVERIFY(!typer.hasSession());
        QVERIFY(typer.canType()); // worth trying again later
        resume.dismiss();
        QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);

        // Keys the stopped portal had received already may still arrive, in its own order; once it
        // answers again and they are in, a new session types after them.
        QTRY_VERIFY_WITH_TIMEOUT(portalAnswers(), 10000);
        QTest::qWait(500);
        const QString stale = field.text();
        QVERIFY2(stale.startsWith(u"12"_s), qPrintable(stale));
        QCOMPARE(typeAndWait(typer, u"56"_s), true);
        QCOMPARE(field.settledText(stale + u"56"_s), stale + u"56"_s);
        QCOMPARE(typer.problem(), TypingProblem::none);
    }

    // The portal going away closes the session with it; the next typing starts the portal again
    // and opens a new session.
    void portalGoneIsNoticedAndReplaced()
    {
        TextField field;
        QVERIFY(focusField(field));
        PortalTyper typer;
        QCOMPARE(typeAndWait(typer, u"7"_s), true);
        QCOMPARE(field.settledText(u"7"_s), u"7"_s);

        const uint pid = portalPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!typer.hasSession(), 10000);

        QCOMPARE(typeAndWait(typer, u"8"_s), true);
        QCOMPARE(field.settledText(u"78"_s), u"78"_s);
        QVERIFY(portalPid() != pid);
    }
};

QTEST_MAIN(TestPortalTyper)
#include "tst_portaltyper.moc"
