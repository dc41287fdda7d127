#include "core/shortcut.h"
#include "remotedesktop.h"
#include "system/hotkeycenter.h"
#include "system/linux/portalshortcuts.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// Global shortcuts through the desktop portal of a real Plasma Wayland session, pressed on the
// compositor's keyboard by another client as a user would press them.
class TestPortalShortcuts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pressRunsAction();
    void rebindAfterRelease();

private:
    RemoteDesktopKeyboard m_keyboard;
};

namespace {

// evdev key codes
constexpr int ctrl = 29;
constexpr int alt = 56;
constexpr int key6 = 7;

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

QTEST_MAIN(TestPortalShortcuts)
#include "tst_portalshortcuts.moc"
