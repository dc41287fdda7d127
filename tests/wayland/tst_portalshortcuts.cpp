#include "core/shortcut.h"
#include "remotedesktop.h"
#include "system/hotkeycenter.h"
#include "system/linux/portalshortcuts.h"
#include "system/linux/xkbnames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

// Global shortcuts through the desktop portal of a real Plasma Wayland session, pressed on the
// compositor's keyboard by another client as a user would press them.
class TestPortalShortcuts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pressRunsAction();
    void rebindAfterRelease();
    void desktopChangesKeys();
    void portalRestarts();
    void keysNamedAsTheDesktopBindsThem_data();
    void keysNamedAsTheDesktopBindsThem();

private:
    RemoteDesktopKeyboard m_keyboard;
};

namespace {

// evdev key codes
constexpr int ctrl = 29;
constexpr int alt = 56;
constexpr int key6 = 7;
constexpr int key7 = 8;

// What the user does in the desktop's keyboard settings: gives the program's shortcut other keys.
bool setKeysInDesktop(int keys)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.kde.kglobalaccel"_s, u"/kglobalaccel"_s, u"org.kde.KGlobalAccel"_s, u"setForeignShortcut"_s);
    call << QStringList {u"quillmint"_s, u"quillmint-1"_s, u"quillmint"_s, QString()}
         << QVariant::fromValue(QList<int> {keys});
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

void TestPortalShortcuts::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
    const QString error = m_keyboard.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestPortalShortcuts::pressRunsAction()
{
    HotkeyCenter center(makeSystemHotkeyRegistrar());
    int runs = 0;
    QVERIFY(!center.registerOnly(Shortcut::defaultShortcut(), [&runs] { ++runs; }));
    QTRY_COMPARE_WITH_TIMEOUT(center.service(), HotkeyRegistrar::Service::held, 15000);
    // The desktop's own words for the keys it assigned.
    QCOMPARE(center.assigned(Shortcut::defaultShortcut()), u"Ctrl+Alt+6"_s);
    // The press counts once the desktop holds the keys; until then it goes nowhere.
    QTRY_VERIFY_WITH_TIMEOUT((m_keyboard.press({ctrl, alt, key6}), QTest::qWait(200), runs > 0), 15000);
    const int before = runs;
    QVERIFY(m_keyboard.press({ctrl, alt, key6}));
    QTRY_COMPARE(runs, before + 1);
}

void TestPortalShortcuts::rebindAfterRelease()
{
    HotkeyCenter center(makeSystemHotkeyRegistrar());
    int runs = 0;
    QVERIFY(!center.registerOnly(Shortcut::defaultShortcut(), [&runs] { ++runs; }));
    QTRY_VERIFY_WITH_TIMEOUT((m_keyboard.press({ctrl, alt, key6}), QTest::qWait(200), runs > 0), 15000);

    // Removed: a press does nothing.
    QVERIFY(!center.registerOnly(std::nullopt, {}));
    const int removed = runs;
    QVERIFY(m_keyboard.press({ctrl, alt, key6}));
    QTest::qWait(1000);
    QCOMPARE(runs, removed);

    // Set again: the new session gets the same keys back.
    QVERIFY(!center.registerOnly(Shortcut::defaultShortcut(), [&runs] { ++runs; }));
    QTRY_VERIFY_WITH_TIMEOUT((m_keyboard.press({ctrl, alt, key6}), QTest::qWait(200), runs > removed), 15000);
}

void TestPortalShortcuts::desktopChangesKeys()
{
    HotkeyCenter center(makeSystemHotkeyRegistrar());
    QSignalSpy changes(&center, &HotkeyCenter::serviceChanged);
    int runs = 0;
    QVERIFY(!center.registerOnly(Shortcut::defaultShortcut(), [&runs] { ++runs; }));
    QTRY_COMPARE_WITH_TIMEOUT(center.assigned(Shortcut::defaultShortcut()), u"Ctrl+Alt+6"_s, 15000);

    // The settings and the footer follow what the desktop now holds, and so does the press.
    changes.clear();
    QVERIFY(setKeysInDesktop((Qt::CTRL | Qt::ALT | Qt::Key_7).toCombined()));
    QTRY_COMPARE(center.assigned(Shortcut::defaultShortcut()), u"Ctrl+Alt+7"_s);
    QVERIFY(!changes.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT((m_keyboard.press({ctrl, alt, key7}), QTest::qWait(200), runs > 0), 15000);
    QVERIFY(setKeysInDesktop((Qt::CTRL | Qt::ALT | Qt::Key_6).toCombined()));
}

void TestPortalShortcuts::portalRestarts()
{
    HotkeyCenter center(makeSystemHotkeyRegistrar());
    int runs = 0;
    QVERIFY(!center.registerOnly(Shortcut::defaultShortcut(), [&runs] { ++runs; }));
    QTRY_VERIFY_WITH_TIMEOUT((m_keyboard.press({ctrl, alt, key6}), QTest::qWait(200), runs > 0), 15000);

    // The desktop's portal dies (as after a crash, or an upgrade); the next call starts it again.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    for (const QString &name : {u"org.freedesktop.portal.Desktop"_s, u"org.freedesktop.impl.portal.desktop.kde"_s}) {
        const uint pid = bus->servicePid(name);
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_VERIFY(!bus->isServiceRegistered(name));
    }

    // The keys are held again without anything done in the program, and a press arrives again.
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(u"org.freedesktop.portal.Desktop"_s), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(center.service(), HotkeyRegistrar::Service::held, 15000);
    // The test's keyboard went with the portal too.
    const QString error = m_keyboard.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const int before = runs;
    QTRY_VERIFY_WITH_TIMEOUT((m_keyboard.press({ctrl, alt, key6}), QTest::qWait(200), runs > before), 15000);
}

void TestPortalShortcuts::keysNamedAsTheDesktopBindsThem_data()
{
    QTest::addColumn<Shortcut>("shortcut");
    QTest::addColumn<QString>("shown");
    QTest::newRow("default") << Shortcut::defaultShortcut() << u"Ctrl+Alt+6"_s;
    QTest::newRow("letter") << Shortcut {40, Shortcut::command | Shortcut::shift} << u"Ctrl+Shift+K"_s;
    QTest::newRow("sign") << Shortcut {41, Shortcut::command | Shortcut::option} << u"Ctrl+Alt+;"_s;
}

// Without an X server no layout can be read before the keyboard focus; the settings name the keys
// by the US symbols the portal binds, not by a key number.
void TestPortalShortcuts::keysNamedAsTheDesktopBindsThem()
{
    QFETCH(Shortcut, shortcut);
    QFETCH(QString, shown);
    QVERIFY(XkbNames::install());
    QCOMPARE(shortcut.display(), shown);
}

QTEST_MAIN(TestPortalShortcuts)
#include "tst_portalshortcuts.moc"
