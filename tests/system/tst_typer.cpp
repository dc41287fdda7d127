#include "keyboard.h"
#include "system/linux/xtesttyper.h"
#include "textfield.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTyper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QVERIFY(keyboard::setLayout(u"us"_s)); }

    void canType()
    {
        QVERIFY(XTestTyper().canType());
        QVERIFY(!XTestTyper(":999"_ba).canType());
        // Without a server typing is a no-op, not a crash.
        XTestTyper(":999"_ba).type(u"123456"_s);
    }

    // The exact text arrives in another application whatever the layout, including characters the
    // layout lacks, and the keymap is the same afterwards.
    void typesExactText_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("text");
        QTest::newRow("code") << u"us"_s << u"123456"_s;
        QTest::newRow("shift levels") << u"us"_s << u"Ab9 z!?@#~{}_+Q"_s;
        QTest::newRow("digits need shift under fr") << u"fr"_s << u"123456"_s;
        QTest::newRow("fr letters and signs") << u"fr"_s << u"azQM.,;!"_s;
        QTest::newRow("level three under de") << u"de"_s << u"yz@€ß\\"_s;
        QTest::newRow("missing from us") << u"us"_s << u"ß"_s;
        QTest::newRow("several missing, mixed with present") << u"us"_s << u"aßé€ßb1ğ"_s;
    }
    void typesExactText()
    {
        QFETCH(QString, layout);
        QFETCH(QString, text);
        QVERIFY(keyboard::setLayout(layout));
        const QByteArray symbolsBefore = keyboard::symbols();
        QVERIFY(!symbolsBefore.isEmpty());
        TextField field;
        QVERIFY(field.waitForFocus());

        XTestTyper typer;
        typer.type(text);

        QCOMPARE(field.settledText(text), text);
        QCOMPARE(keyboard::symbols(), symbolsBefore);
    }

    // Modifiers the user still holds when typing starts (as after Alt+Return) and a locked Caps Lock
    // leave the text alone; Caps Lock is locked again afterwards, so a key pressed then is upper case.
    void heldModifiers_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shift held") << QStringList {u"keydown"_s, u"shift"_s} << u"a1b2"_s
                                    << QStringList {u"keyup"_s, u"shift"_s} << u"a1b2"_s;
        QTest::newRow("ctrl held") << QStringList {u"keydown"_s, u"ctrl"_s} << u"abc"_s
                                   << QStringList {u"keyup"_s, u"ctrl"_s} << u"abc"_s;
        QTest::newRow("caps lock on") << QStringList {u"key"_s, u"Caps_Lock"_s} << u"aB1"_s
                                      << QStringList {u"key"_s, u"x"_s, u"Caps_Lock"_s} << u"aB1X"_s;
    }
    void heldModifiers()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(QStringList, after);
        QFETCH(QString, expected);
        TextField field;
        QVERIFY(field.waitForFocus());

        QVERIFY(keyboard::xdotool(before));
        XTestTyper typer;
        typer.type(text);
        QVERIFY(keyboard::xdotool(after));

        QCOMPARE(field.settledText(expected), expected);
    }
};

QTEST_MAIN(TestTyper)
#include "tst_typer.moc"
