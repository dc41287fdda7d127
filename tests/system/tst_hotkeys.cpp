#include "core/shortcut.h"
#include "system/hotkeycenter.h"
#include "system/keycodes.h"
#include "system/linux/portalshortcuts.h"
#include "system/linux/xkbnames.h"
#include "xkeys.h"

#include <QGuiApplication>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Shortcut)

class TestHotkeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void pressRunsAction_data();
    void pressRunsAction();
    void firesWhileOwnWindowHasFocus();
    void eachShortcutRunsItsOwnAction();
    void takenCombination_data();
    void takenCombination();
    void unregisterAllReleasesGrab();
    void keyNames_data();
    void keyNames();
    void positionsMatchUsLayout();
    void withoutService();
};

namespace {

constexpr quint32 ctrlAlt = Shortcut::command | Shortcut::option;
constexpr quint32 ctrlShift = Shortcut::command | Shortcut::shift;
constexpr quint8 xKey6 = 15;

// Counts the runs of one action; a hot key's action never runs before the event loop does.
struct Counter {
    int runs = 0;
    HotkeyCenter::Action action()
    {
        return [this] { ++runs; };
    }
};

} // namespace

void TestHotkeys::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QVERIFY(XkbNames::install());
}

void TestHotkeys::cleanup()
{
    QVERIFY(xkeys::setLayout(u"us"_s));
    QVERIFY(xkeys::lockGroup(0));
}

void TestHotkeys::pressRunsAction_data()
{
    QTest::addColumn<Shortcut>("shortcut");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("locks"); // toggled on before, off after

    const Shortcut byDefault = Shortcut::defaultShortcut();
    QTest::newRow("Ctrl+Alt+6") << byDefault << u"ctrl+alt+6"_s << QStringList();
    QTest::newRow("NumLock on") << byDefault << u"ctrl+alt+6"_s << QStringList {u"Num_Lock"_s};
    QTest::newRow("CapsLock on") << byDefault << u"ctrl+alt+6"_s << QStringList {u"Caps_Lock"_s};
    QTest::newRow("both locks on") << byDefault << u"ctrl+alt+6"_s << QStringList {u"Num_Lock"_s, u"Caps_Lock"_s};
    QTest::newRow("all four modifiers") << Shortcut {40,
        Shortcut::command | Shortcut::option | Shortcut::shift | Shortcut::control}
                                        << u"ctrl+alt+shift+super+k"_s << QStringList();
    // Keys without a character: only pressing them shows that their positions are right.
    const QList<std::pair<quint32, QString>> keys {{36, u"Return"_s}, {48, u"Tab"_s}, {49, u"space"_s},
        {51, u"BackSpace"_s}, {53, u"Escape"_s}, {117, u"Delete"_s}, {115, u"Home"_s}, {119, u"End"_s},
        {116, u"Prior"_s}, {121, u"Next"_s}, {123, u"Left"_s}, {124, u"Right"_s}, {125, u"Down"_s}, {126, u"Up"_s},
        {122, u"F1"_s}, {120, u"F2"_s}, {99, u"F3"_s}, {118, u"F4"_s}, {96, u"F5"_s}, {97, u"F6"_s}, {98, u"F7"_s},
        {100, u"F8"_s}, {101, u"F9"_s}, {109, u"F10"_s}, {103, u"F11"_s}, {111, u"F12"_s}, {76, u"KP_Enter"_s}};
    for (const auto &[code, name] : keys)
        QTest::addRow("Ctrl+Shift+%s", qPrintable(name))
            << Shortcut {code, ctrlShift} << u"ctrl+shift+"_s + name << QStringList();
}

void TestHotkeys::pressRunsAction()
{
    QFETCH(Shortcut, shortcut);
    QFETCH(QString, keys);
    QFETCH(QStringList, locks);

    HotkeyCenter center(makeSystemHotkeyRegistrar());
    Counter counter;
    QVERIFY(center.registerAll({{shortcut, counter.action()}}).isEmpty());
    for (const QString &lock : locks)
        QVERIFY(xkeys::press(lock));
    const auto locksOff = qScopeGuard([&] {
        for (const QString &lock : locks)
            QVERIFY(xkeys::press(lock));
    });

    QVERIFY(xkeys::press(keys));
    QTRY_COMPARE(counter.runs, 1);
    QVERIFY(xkeys::press(keys));
    QTRY_COMPARE(counter.runs, 2);
    // The key alone, or with only some of the modifiers, is not the shortcut.
    QVERIFY(xkeys::press(keys.section(u'+', -1)));
    QVERIFY(xkeys::press(u"ctrl+"_s + keys.section(u'+', -1)));
    QTest::qWait(200);
    QCOMPARE(counter.runs, 2);
}

void TestHotkeys::firesWhileOwnWindowHasFocus()
{
    QWindow window;
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    HotkeyCenter center(makeSystemHotkeyRegistrar());
    Counter counter;
    QVERIFY(center.registerAll({{Shortcut::defaultShortcut(), counter.action()}}).isEmpty());

    QVERIFY(xkeys::press(u"ctrl+alt+6"_s));
    QTRY_COMPARE(counter.runs, 1);
}

void TestHotkeys::eachShortcutRunsItsOwnAction()
{
    HotkeyCenter center(makeSystemHotkeyRegistrar());
    Counter six, k, taken;
    const Shortcut held {40, ctrlAlt}; // Ctrl+Alt+K, held by the other client
    xkeys::OtherClient other(45, {xkeys::ctrl | xkeys::alt});
    QCOMPARE(other.answer(), "held");

    const QSet<Shortcut> failed = center.registerAll(
        {{Shortcut::defaultShortcut(), six.action()}, {held, taken.action()}, {Shortcut {40, ctrlShift}, k.action()}});
    QCOMPARE(failed, QSet<Shortcut> {held});

    QVERIFY(xkeys::press(u"ctrl+shift+k"_s));
    QTRY_COMPARE(k.runs, 1);
    QVERIFY(xkeys::press(u"ctrl+alt+6"_s));
    QTRY_COMPARE(six.runs, 1);
    QCOMPARE(k.runs, 1);
    QCOMPARE(taken.runs, 0);

    // Registering again replaces everything registered before.
    QVERIFY(center.registerAll({{Shortcut {40, ctrlShift}, six.action()}}).isEmpty());
    QVERIFY(xkeys::press(u"ctrl+shift+k"_s));
    QTRY_COMPARE(six.runs, 2);
    QVERIFY(xkeys::press(u"ctrl+alt+6"_s));
    QTest::qWait(200);
    QCOMPARE(six.runs, 2);
    QCOMPARE(k.runs, 1);
}

void TestHotkeys::takenCombination_data()
{
    QTest::addColumn<quint16>("heldMask");

    QTest::newRow("plain") << quint16(xkeys::ctrl | xkeys::alt);
    QTest::newRow("only with NumLock") << quint16(xkeys::ctrl | xkeys::alt | xkeys::numLock);
    QTest::newRow("only with both locks") << quint16(xkeys::ctrl | xkeys::alt | xkeys::numLock | xkeys::capsLock);
}

void TestHotkeys::takenCombination()
{
    QFETCH(quint16, heldMask);

    HotkeyCenter center(makeSystemHotkeyRegistrar());
    Counter counter;
    {
        xkeys::OtherClient other(xKey6, {heldMask});
        QCOMPARE(other.answer(), "held");
        QCOMPARE(center.registerAll({{Shortcut::defaultShortcut(), counter.action()}}),
            QSet<Shortcut> {Shortcut::defaultShortcut()});
    }
    // The variants that were granted were given back: nothing of the combination stays held.
    xkeys::OtherClient next(xKey6,
        {quint16(xkeys::ctrl | xkeys::alt), quint16(xkeys::ctrl | xkeys::alt | xkeys::numLock),
            quint16(xkeys::ctrl | xkeys::alt | xkeys::capsLock),
            quint16(xkeys::ctrl | xkeys::alt | xkeys::numLock | xkeys::capsLock)});
    QCOMPARE(next.answer(), "held");
}

void TestHotkeys::unregisterAllReleasesGrab()
{
    HotkeyCenter center(makeSystemHotkeyRegistrar());
    Counter counter;
    QVERIFY(center.registerAll({{Shortcut::defaultShortcut(), counter.action()}}).isEmpty());
    for (quint16 lock : xkeys::lockVariants)
        QCOMPARE(xkeys::OtherClient(xKey6, {quint16(xkeys::ctrl | xkeys::alt | lock)}).answer(), "taken");

    center.unregisterAll();
    QVERIFY(xkeys::press(u"ctrl+alt+6"_s));
    QTest::qWait(200);
    QCOMPARE(counter.runs, 0);
    for (quint16 lock : xkeys::lockVariants)
        QCOMPARE(xkeys::OtherClient(xKey6, {quint16(xkeys::ctrl | xkeys::alt | lock)}).answer(), "held");

    // A free combination registers again after a refused one, and a destroyed center lets go.
    {
        HotkeyCenter other(makeSystemHotkeyRegistrar());
        QVERIFY(other.registerAll({{Shortcut::defaultShortcut(), {}}}).isEmpty());
    }
    QCOMPARE(xkeys::OtherClient(xKey6, {quint16(xkeys::ctrl | xkeys::alt)}).answer(), "held");
}

void TestHotkeys::keyNames_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<quint8>("group");
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<QString>("name");

    QTest::newRow("us 6") << u"us"_s << quint8(0) << 22u << u"6"_s;
    QTest::newRow("us Z") << u"us"_s << quint8(0) << 6u << u"Z"_s;
    QTest::newRow("us keypad 7") << u"us"_s << quint8(0) << 89u << u"7"_s;
    QTest::newRow("us F5 from the table") << u"us"_s << quint8(0) << 96u << u"F5"_s;
    QTest::newRow("no such position") << u"us"_s << quint8(0) << 71u << u"#71"_s;
    QTest::newRow("de: Y where us has Z") << u"de"_s << quint8(0) << 6u << u"Y"_s;
    QTest::newRow("de: Z where us has Y") << u"de"_s << quint8(0) << 16u << u"Z"_s;
    QTest::newRow("de: Ö where us has ;") << u"de"_s << quint8(0) << 41u << u"Ö"_s;
    QTest::newRow("fr: - where us has 6") << u"fr"_s << quint8(0) << 22u << u"-"_s;
    QTest::newRow("fr: A where us has Q") << u"fr"_s << quint8(0) << 12u << u"A"_s;
    QTest::newRow("fr: & where us has 1") << u"fr"_s << quint8(0) << 18u << u"&"_s;
    // Two layouts: the name follows the active one.
    QTest::newRow("us,de first: Z") << u"us,de"_s << quint8(0) << 6u << u"Z"_s;
    QTest::newRow("us,de second: Y") << u"us,de"_s << quint8(1) << 6u << u"Y"_s;
    QTest::newRow("de,us second: Z") << u"de,us"_s << quint8(1) << 6u << u"Z"_s;
    QTest::newRow("us,fr second: -") << u"us,fr"_s << quint8(1) << 22u << u"-"_s;
    QTest::newRow("us,fr second: keypad 7") << u"us,fr"_s << quint8(1) << 89u << u"7"_s;
}

void TestHotkeys::keyNames()
{
    QFETCH(QString, layout);
    QFETCH(quint8, group);
    QFETCH(quint32, keyCode);
    QFETCH(QString, name);

    QVERIFY(xkeys::setLayout(layout));
    QVERIFY(xkeys::lockGroup(group));
    QCOMPARE(Shortcut::keyName(keyCode), name);
    QCOMPARE((Shortcut {keyCode, ctrlAlt}.display()), u"Ctrl+Alt+"_s + name);
}

void TestHotkeys::positionsMatchUsLayout()
{
    // What each macOS key code prints on a US keyboard; the XKB key at the same position must agree.
    const QMap<quint32, QString> us {{0, u"A"_s}, {1, u"S"_s}, {2, u"D"_s}, {3, u"F"_s}, {4, u"H"_s}, {5, u"G"_s},
        {6, u"Z"_s}, {7, u"X"_s}, {8, u"C"_s}, {9, u"V"_s}, {11, u"B"_s}, {12, u"Q"_s}, {13, u"W"_s}, {14, u"E"_s},
        {15, u"R"_s}, {16, u"Y"_s}, {17, u"T"_s}, {18, u"1"_s}, {19, u"2"_s}, {20, u"3"_s}, {21, u"4"_s}, {22, u"6"_s},
        {23, u"5"_s}, {24, u"="_s}, {25, u"9"_s}, {26, u"7"_s}, {27, u"-"_s}, {28, u"8"_s}, {29, u"0"_s}, {30, u"]"_s},
        {31, u"O"_s}, {32, u"U"_s}, {33, u"["_s}, {34, u"I"_s}, {35, u"P"_s}, {37, u"L"_s}, {38, u"J"_s}, {39, u"'"_s},
        {40, u"K"_s}, {41, u";"_s}, {42, u"\\"_s}, {43, u","_s}, {44, u"/"_s}, {45, u"N"_s}, {46, u"M"_s}, {47, u"."_s},
        {50, u"`"_s}, {65, u"."_s}, {67, u"*"_s}, {69, u"+"_s}, {75, u"/"_s}, {78, u"-"_s}, {81, u"="_s}, {82, u"0"_s},
        {83, u"1"_s}, {84, u"2"_s}, {85, u"3"_s}, {86, u"4"_s}, {87, u"5"_s}, {88, u"6"_s}, {89, u"7"_s}, {91, u"8"_s},
        {92, u"9"_s}};
    for (auto it = us.cbegin(); it != us.cend(); ++it)
        QCOMPARE(XkbNames::name(it.key()), std::optional<QString>(it.value().toLower()));

    // No two Mac keys share a position, and back again gives the same key.
    for (quint32 code = 0; code < 128; ++code) {
        if (const std::optional<quint32> xkb = KeyCodes::toXkb(code))
            QCOMPARE(KeyCodes::toMac(*xkb), std::optional<quint32>(code));
    }
}

void TestHotkeys::withoutService()
{
    // The private session bus of the tests has no desktop portal: the desktop holds nothing, and
    // says so without anything being refused as if another program held the keys.
    {
        HotkeyCenter portal(std::make_unique<PortalShortcuts>());
        QSignalSpy changes(&portal, &HotkeyCenter::serviceChanged);
        QVERIFY(!portal.registerOnly(Shortcut::defaultShortcut(), {}));
        QTRY_COMPARE(portal.service(), HotkeyRegistrar::Service::missing);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(portal.assigned(Shortcut::defaultShortcut()), QString());
        // Asked once: a new shortcut does not ask the bus again.
        changes.clear();
        QVERIFY(!portal.registerOnly(Shortcut {40, ctrlShift}, {}));
        QCOMPARE(portal.service(), HotkeyRegistrar::Service::missing);
    }
    HotkeyCenter center(nullptr);
    QCOMPARE(center.service(), HotkeyRegistrar::Service::missing);
    const QSet<Shortcut> all {Shortcut::defaultShortcut(), Shortcut {40, ctrlShift}};
    QCOMPARE(center.registerAll({{Shortcut::defaultShortcut(), {}}, {Shortcut {40, ctrlShift}, {}}}), all);
    QVERIFY(center.registerOnly(Shortcut::defaultShortcut(), {}));
    QVERIFY(!center.registerOnly(std::nullopt, {}));
}

QTEST_MAIN(TestHotkeys)
#include "tst_hotkeys.moc"
