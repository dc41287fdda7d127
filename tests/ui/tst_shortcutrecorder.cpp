#include "../system/xkeys.h"
#include "core/shortcut.h"
#include "store/store.h"
#include "system/hotkeycenter.h"
#include "system/linux/xkbnames.h"
#include "ui/shortcutrecorder.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Shortcut)

namespace {

constexpr quint32 ctrlAlt = Shortcut::command | Shortcut::option;

// A store whose hot key is the real global shortcut (as the application wires it) and a shown
// recorder over it; `toggles` counts the shortcut's presses.
struct Fixture {
    QTemporaryDir dir;
    int toggles = 0;
    std::unique_ptr<Store> store;
    std::unique_ptr<ShortcutRecorder> recorder;

    Fixture()
    {
        Store::Options options;
        options.dataDir = dir.filePath(u"Quillmint"_s);
        options.registerHotkey = [this](Store &store) {
            store.setShortcutTaken(HotkeyCenter::shared().registerOnly(store.prefs().shortcut, [this] { ++toggles; }));
        };
        store = std::make_unique<Store>(std::move(options));
        recorder = std::make_unique<ShortcutRecorder>(*store);
        recorder->show();
    }
    ~Fixture()
    {
        recorder.reset();
        HotkeyCenter::shared().unregisterAll();
    }

    QPushButton *button() const { return recorder->findChild<QPushButton *>(u"recordButton"_s); }
    QToolButton *remove() const { return recorder->findChild<QToolButton *>(u"removeShortcut"_s); }
    void click() const { QTest::mouseClick(button(), Qt::LeftButton); }
    std::optional<Shortcut> shortcut() const { return store->prefs().shortcut; }

    /// Whether pressing `keys` runs the shortcut's action.
    [[nodiscard]] bool fires(const QString &keys)
    {
        const int before = toggles;
        return xkeys::press(keys) && QTest::qWaitFor([&] { return toggles > before; }, 2000);
    }
};

} // namespace

class TestShortcutRecorder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void recordKeys_data();
    void recordKeys();
    void takenThenFree();
    void removeButton();
    void buttonAndHidingStop();
};

void TestShortcutRecorder::initTestCase()
{
    QVERIFY(XkbNames::install());
}

void TestShortcutRecorder::recordKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("stillRecording");
    QTest::addColumn<Shortcut>("shortcut");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("fireKeys"); // what runs the shortcut afterwards

    const Shortcut byDefault = Shortcut::defaultShortcut();
    const QString recording = u"Tuşlara bas…"_s;
    QTest::newRow("Shift+A ignored") << QStringList {u"shift+a"_s} << true << byDefault << recording << QString();
    QTest::newRow("A ignored") << QStringList {u"a"_s} << true << byDefault << recording << QString();
    QTest::newRow("Backspace ignored") << QStringList {u"BackSpace"_s} << true << byDefault << recording << QString();
    QTest::newRow("Escape keeps the old shortcut")
        << QStringList {u"Escape"_s} << false << byDefault << u"Ctrl+Alt+6"_s << u"ctrl+alt+6"_s;
    QTest::newRow("Ctrl+Shift+K") << QStringList {u"ctrl+shift+k"_s} << false
                                  << Shortcut {40, Shortcut::command | Shortcut::shift} << u"Ctrl+Shift+K"_s
                                  << u"ctrl+shift+k"_s;
    QTest::newRow("ignored key, then Alt+Super+F5")
        << QStringList {u"shift+a"_s, u"super+alt+F5"_s} << false << Shortcut {96, Shortcut::option | Shortcut::control}
        << u"Alt+Super+F5"_s << u"super+alt+F5"_s;
    QTest::newRow("Ctrl+Escape stops too")
        << QStringList {u"ctrl+Escape"_s} << false << byDefault << u"Ctrl+Alt+6"_s << u"ctrl+alt+6"_s;
}

void TestShortcutRecorder::recordKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, stillRecording);
    QFETCH(Shortcut, shortcut);
    QFETCH(QString, shown);
    QFETCH(QString, fireKeys);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.recorder.get()));
    f.click();
    QVERIFY(f.store->recording());
    QCOMPARE(f.button()->text(), u"Tuşlara bas…"_s);

    for (const QString &key : std::as_const(keys))
        QVERIFY(xkeys::press(key));
    QTRY_COMPARE(f.store->recording(), stillRecording);
    QTest::qWait(100); // a late key would show here
    QCOMPARE(f.store->recording(), stillRecording);
    QCOMPARE(f.shortcut(), std::optional<Shortcut>(shortcut));
    QCOMPARE(f.button()->text(), shown);
    if (stillRecording)
        return;
    QVERIFY(!f.store->shortcutTaken());
    QCOMPARE(f.toggles, 0);
    QVERIFY(f.fires(fireKeys));
    if (shortcut != Shortcut::defaultShortcut())
        QVERIFY(!f.fires(u"ctrl+alt+6"_s));
}

void TestShortcutRecorder::takenThenFree()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.recorder.get()));
    QVERIFY(!f.store->shortcutTaken());

    xkeys::OtherClient other(44, {quint16(xkeys::ctrl | xkeys::alt)}); // Ctrl+Alt+J
    QCOMPARE(other.answer(), "held");
    f.click();
    QVERIFY(xkeys::press(u"ctrl+alt+j"_s));
    QTRY_VERIFY(!f.store->recording());
    QCOMPARE(f.shortcut(), std::optional<Shortcut>(Shortcut {38, ctrlAlt}));
    QVERIFY(f.store->shortcutTaken());
    QCOMPARE(f.button()->text(), u"Ctrl+Alt+J"_s);

    f.click();
    QVERIFY(xkeys::press(u"ctrl+alt+k"_s));
    QTRY_VERIFY(!f.store->recording());
    QCOMPARE(f.shortcut(), std::optional<Shortcut>(Shortcut {40, ctrlAlt}));
    QVERIFY(!f.store->shortcutTaken());
    QVERIFY(f.fires(u"ctrl+alt+k"_s));

    // Recording lets go of the shortcut, so another client may take it meanwhile; it stays taken.
    f.click();
    xkeys::OtherClient thief(45, {quint16(xkeys::ctrl | xkeys::alt)});
    QCOMPARE(thief.answer(), "held");
    QVERIFY(xkeys::press(u"Escape"_s));
    QTRY_VERIFY(!f.store->recording());
    QVERIFY(f.store->shortcutTaken());
}

void TestShortcutRecorder::removeButton()
{
    {
        xkeys::OtherClient other(15, {quint16(xkeys::ctrl | xkeys::alt)}); // Ctrl+Alt+6
        QCOMPARE(other.answer(), "held");
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.recorder.get()));
        QVERIFY(f.store->shortcutTaken());
        QVERIFY(f.remove()->isVisible());
        QCOMPARE(f.remove()->toolTip(), u"Kısayolu kaldır"_s);

        QTest::mouseClick(f.remove(), Qt::LeftButton);
        QCOMPARE(f.shortcut(), std::nullopt);
        QVERIFY(!f.store->shortcutTaken());
        QVERIFY(!f.remove()->isVisible());
        QCOMPARE(f.button()->text(), u"Kısayol yok"_s);
        // Recording still works from no shortcut at all, and Escape leaves none.
        f.click();
        QVERIFY(xkeys::press(u"Escape"_s));
        QTRY_VERIFY(!f.store->recording());
        QCOMPARE(f.shortcut(), std::nullopt);
        QVERIFY(!f.store->shortcutTaken());
    }
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.recorder.get()));
        QCOMPARE(xkeys::OtherClient(15, {quint16(xkeys::ctrl | xkeys::alt)}).answer(), "taken");
        QTest::mouseClick(f.remove(), Qt::LeftButton);
        QCOMPARE(xkeys::OtherClient(15, {quint16(xkeys::ctrl | xkeys::alt)}).answer(), "held");
        QVERIFY(!f.fires(u"ctrl+alt+6"_s));
    }
}

void TestShortcutRecorder::buttonAndHidingStop()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.recorder.get()));
    f.click();
    QVERIFY(f.store->recording());
    QCOMPARE(QWidget::keyboardGrabber(), f.recorder.get());

    f.click();
    QVERIFY(!f.store->recording());
    QCOMPARE(QWidget::keyboardGrabber(), nullptr);
    QCOMPARE(f.button()->text(), u"Ctrl+Alt+6"_s);
    QVERIFY(f.fires(u"ctrl+alt+6"_s));

    f.click();
    QVERIFY(f.store->recording());
    f.recorder->hide();
    QVERIFY(!f.store->recording());
    QCOMPARE(QWidget::keyboardGrabber(), nullptr);
    QVERIFY(f.fires(u"ctrl+alt+6"_s));
    QCOMPARE(f.shortcut(), std::optional<Shortcut>(Shortcut::defaultShortcut()));
}

QTEST_MAIN(TestShortcutRecorder)
#include "tst_shortcutrecorder.moc"
