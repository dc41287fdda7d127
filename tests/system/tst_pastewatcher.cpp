#include "keyboard.h"
#include "system/copycontroller.h"
#include "system/linux/qtclipboard.h"
#include "system/linux/xi2keywatch.h"
#include "system/pastewatcher.h"
#include "textfield.h"
#include "xclip.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

enum class Between { otherClientCopies, appCopiesText, copyWithoutWatch };

const std::optional<QByteArray> code("123456");

// Longer than the clearing delay after a paste, with room for a loaded machine.
constexpr int settle = int(PasteWatcher::pasteDelay.count()) + 600;

} // namespace

Q_DECLARE_METATYPE(Between)

class TestPasteWatcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QVERIFY(keyboard::setLayout(u"us"_s)); }

    // Keys pressed in another application while a copy is watched: a paste clears the code 0.4 s
    // later (after the paste got it) and ends the watch; other keys leave both alone, and a paste
    // after them still clears.
    void keys_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("clears");
        QTest::newRow("ctrl+v") << u"us"_s << u"ctrl+v"_s << true;
        QTest::newRow("ctrl+shift+v") << u"us"_s << u"ctrl+shift+v"_s << true;
        QTest::newRow("right ctrl") << u"us"_s << u"Control_R+v"_s << true;
        QTest::newRow("v moved by the layout") << u"fr(dvorak)"_s << u"ctrl+v"_s << true;
        QTest::newRow("ctrl+c") << u"us"_s << u"ctrl+c"_s << false;
        QTest::newRow("plain v") << u"us"_s << u"v"_s << false;
        QTest::newRow("shift+v") << u"us"_s << u"shift+v"_s << false;
        QTest::newRow("ctrl, then v") << u"us"_s << u"ctrl v"_s << false;
    }
    void keys()
    {
        QFETCH(QString, layout);
        QFETCH(QString, keys);
        QFETCH(bool, clears);
        QVERIFY(keyboard::setLayout(layout));
        TextField field;
        QVERIFY(field.waitForFocus());
        QtClipboard clipboard;
        Xi2KeyWatch keyWatch;
        PasteWatcher watcher(clipboard, keyWatch);
        CopyController copier(clipboard, &watcher);
        copier.copy(u"123456"_s, 0ms, true);
        QVERIFY(watcher.isArmed());
        QCOMPARE(xclip::read(), code);
        const qint64 afterCopy = clipboard.changeCount();

        QElapsedTimer clock;
        clock.start();
        QVERIFY(keyboard::xdotool(QStringList {u"key"_s} + keys.split(u' ')));
        if (clears) {
            QVERIFY(QTest::qWaitFor([&] { return clipboard.changeCount() != afterCopy; }, 5000));
            QCOMPARE_GE(clock.elapsed(), PasteWatcher::pasteDelay.count());
            QCOMPARE(xclip::read(), std::nullopt);
            QVERIFY(!watcher.isArmed());
            if (keys == u"ctrl+v"_s)
                QCOMPARE(field.settledText(u"123456"_s), u"123456"_s);
            return;
        }
        QTest::qWait(settle);
        QCOMPARE(xclip::read(), code);
        QVERIFY(watcher.isArmed());
        QVERIFY(keyboard::xdotool({u"key"_s, u"ctrl+v"_s}));
        QTRY_COMPARE(xclip::read(), std::nullopt);
        QVERIFY(!watcher.isArmed());
    }

    // Ctrl held down before the copy counts when V follows.
    void ctrlHeldSinceBeforeTheCopy()
    {
        QtClipboard clipboard;
        Xi2KeyWatch keyWatch;
        PasteWatcher watcher(clipboard, keyWatch);
        CopyController copier(clipboard, &watcher);
        QVERIFY(keyboard::xdotool({u"keydown"_s, u"ctrl"_s}));
        copier.copy(u"123456"_s, 0ms, true);
        QVERIFY(keyboard::xdotool({u"key"_s, u"v"_s}));
        QVERIFY(keyboard::xdotool({u"keyup"_s, u"ctrl"_s}));
        QTRY_COMPARE(xclip::read(), std::nullopt);
    }

    // What the clipboard holds when the paste comes decides: another client's copy, text copied
    // elsewhere in the application, or a newer copy that is not watched stays; the watch still ends.
    void pasteOfSomethingElse_data()
    {
        QTest::addColumn<Between>("between");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("another client copied") << Between::otherClientCopies << "other"_ba;
        // The clipboard still belongs to this process then: only the change counter tells.
        QTest::newRow("text copied elsewhere in the app") << Between::appCopiesText << "note"_ba;
        QTest::newRow("newer copy without the watch") << Between::copyWithoutWatch << "654321"_ba;
    }
    void pasteOfSomethingElse()
    {
        QFETCH(Between, between);
        QFETCH(QByteArray, expected);
        QtClipboard clipboard;
        Xi2KeyWatch keyWatch;
        PasteWatcher watcher(clipboard, keyWatch);
        CopyController copier(clipboard, &watcher);
        std::optional<xclip::OtherClient> other;
        if (between == Between::otherClientCopies)
            other.emplace();
        copier.copy(u"123456"_s, 0ms, true);
        switch (between) {
        case Between::otherClientCopies:
            QVERIFY(other->copy("other", clipboard));
            break;
        case Between::appCopiesText:
            QGuiApplication::clipboard()->setText(u"note"_s);
            break;
        case Between::copyWithoutWatch:
            copier.copy(u"654321"_s, 0ms, false);
            break;
        }

        QVERIFY(keyboard::xdotool({u"key"_s, u"ctrl+v"_s}));
        QTest::qWait(settle);
        QVERIFY(!watcher.isArmed());
        QCOMPARE(xclip::read(), std::optional<QByteArray>(expected));
    }

    // The watch lasts the clearing delay, at least 15 s, and a minute when there is no timed
    // clearing; a paste after it clears nothing. A "second" is 40 ms here.
    void timeout_data()
    {
        QTest::addColumn<std::chrono::milliseconds>("clearAfter");
        QTest::addColumn<int>("seconds");
        QTest::newRow("no timed clearing") << 0ms << 60;
        QTest::newRow("shorter than the least") << 5000ms << 15;
        QTest::newRow("the least") << 15000ms << 15;
        QTest::newRow("longer") << 30000ms << 30;
    }
    void timeout()
    {
        QFETCH(std::chrono::milliseconds, clearAfter);
        QFETCH(int, seconds);
        constexpr auto second = 40ms;
        QtClipboard clipboard;
        Xi2KeyWatch keyWatch;
        PasteWatcher watcher(clipboard, keyWatch, second);
        CopyController copier(clipboard, &watcher);
        QElapsedTimer clock;
        clock.start();
        copier.copy(u"123456"_s, clearAfter, true);

        QTest::qWait(int((second * seconds).count() / 2 - clock.elapsed()));
        QVERIFY(watcher.isArmed());
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.isArmed(), 5000);
        QCOMPARE_GE(clock.elapsed(), (second * seconds).count());
        QVERIFY(keyboard::xdotool({u"key"_s, u"ctrl+v"_s}));
        QTest::qWait(settle);
        QCOMPARE(xclip::read(), code);
    }

    // Without a way to watch input nothing is armed and a paste clears nothing.
    void unavailable()
    {
        QtClipboard clipboard;
        Xi2KeyWatch keyWatch(":999"_ba);
        PasteWatcher watcher(clipboard, keyWatch);
        CopyController copier(clipboard, &watcher);
        copier.copy(u"123456"_s, 0ms, true);
        QVERIFY(!watcher.isArmed());
        QVERIFY(keyboard::xdotool({u"key"_s, u"ctrl+v"_s}));
        QTest::qWait(settle);
        QCOMPARE(xclip::read(), code);
    }
};

QTEST_MAIN(TestPasteWatcher)
#include "tst_pastewatcher.moc"
