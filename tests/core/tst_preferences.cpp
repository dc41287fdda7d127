#include "core/preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Preferences)

namespace {

const QByteArray defaultsJson = R"({"shortcut":{"keyCode":22,"modifiers":2304},"typeDirectly":false,)"
                                R"("clearClipboardAfter":30,"lockEnabled":false,"lockAfterMinutes":5,)"
                                R"("showCountdown":false,"clearOnPaste":false})";

const QDateTime backupTime(QDate(2024, 5, 1), QTime(12, 0, 0, 250), Qt::UTC);

Preferences everythingSet()
{
    Preferences prefs;
    prefs.shortcut = Shortcut {40, 768};
    prefs.typeDirectly = true;
    prefs.clearClipboardAfter = 0;
    prefs.lockEnabled = true;
    prefs.lockAfterMinutes = 60;
    prefs.showCountdown = true;
    prefs.clearOnPaste = true;
    prefs.lastBackup = backupTime;
    return prefs;
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void encodes_data();
    void encodes();
    void decodes_data();
    void decodes();
    void keepsFractionsOfLastBackup_data();
    void keepsFractionsOfLastBackup();
    void rejects_data();
    void rejects();
    void damagedRecordKeepsItsLock_data();
    void damagedRecordKeepsItsLock();
};

void TestPreferences::defaults()
{
    const Preferences prefs;
    QVERIFY(prefs.shortcut == Shortcut::defaultShortcut());
    QCOMPARE(prefs.shortcut->keyCode, 22u);
    QCOMPARE(prefs.shortcut->modifiers, 2304u);
    QCOMPARE(prefs.clearClipboardAfter, qint64(30));
    QCOMPARE(prefs.lockAfterMinutes, qint64(5));
    QVERIFY(!prefs.typeDirectly && !prefs.lockEnabled && !prefs.showCountdown && !prefs.clearOnPaste);
    QVERIFY(!prefs.lastBackup);
}

void TestPreferences::encodes_data()
{
    QTest::addColumn<Preferences>("prefs");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("defaults") << Preferences() << defaultsJson;

    Preferences noShortcut;
    noShortcut.shortcut.reset();
    // Older readers ignore the unknown member and give the default shortcut, as they always did.
    QTest::newRow("no shortcut: no key, a removal flag")
        << noShortcut
        << QByteArray(
               R"({"shortcutRemoved":true,"typeDirectly":false,"clearClipboardAfter":30,"lockEnabled":false,"lockAfterMinutes":5,)"
               R"("showCountdown":false,"clearOnPaste":false})");

    // 2024-05-01T12:00:00.25Z is 736257600.25 seconds after 2001-01-01.
    QTest::newRow("everything set")
        << everythingSet()
        << QByteArray(R"({"shortcut":{"keyCode":40,"modifiers":768},"typeDirectly":true,"clearClipboardAfter":0,)"
                      R"("lockEnabled":true,"lockAfterMinutes":60,"showCountdown":true,"clearOnPaste":true,)"
                      R"("lastBackup":736257600.25})");
}

void TestPreferences::encodes()
{
    QFETCH(Preferences, prefs);
    QFETCH(QByteArray, json);
    QCOMPARE(prefs.toJson(), json);
    const std::optional<Preferences> decoded = Preferences::fromJson(json);
    QVERIFY(decoded);
    QVERIFY(*decoded == prefs);
}

void TestPreferences::decodes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Preferences>("expected");

    QTest::newRow("empty object") << QByteArray("{}") << Preferences();

    Preferences fifteen;
    fifteen.lockAfterMinutes = 15;
    QTest::newRow("only lockAfterMinutes") << QByteArray(R"({"lockAfterMinutes":15})") << fifteen;

    QTest::newRow("null shortcut means default") << QByteArray(R"({"shortcut":null})") << Preferences();
    QTest::newRow("every member null") << QByteArray(
        R"({"shortcut":null,"typeDirectly":null,"clearClipboardAfter":null,"lockEnabled":null,)"
        R"("lockAfterMinutes":null,"showCountdown":null,"clearOnPaste":null,"lastBackup":null})")
                                       << Preferences();

    Preferences typed;
    typed.typeDirectly = true;
    QTest::newRow("unknown keys ignored")
        << QByteArray(R"({"typeDirectly":true,"theme":"dark","future":{"nested":[1,2]}})") << typed;

    QTest::newRow("members in any order")
        << QByteArray(R"({"lastBackup":736257600.25,"clearOnPaste":true,"showCountdown":true,"lockAfterMinutes":60,)"
                      R"("lockEnabled":true,"clearClipboardAfter":0,"typeDirectly":true,)"
                      R"("shortcut":{"modifiers":768,"keyCode":40}})")
        << everythingSet();

    Preferences removed;
    removed.shortcut.reset();
    QTest::newRow("removal flag") << QByteArray(R"({"shortcutRemoved":true})") << removed;
    QTest::newRow("removal flag with a null shortcut")
        << QByteArray(R"({"shortcut":null,"shortcutRemoved":true})") << removed;
    QTest::newRow("removal flag false") << QByteArray(R"({"shortcutRemoved":false})") << Preferences();
    Preferences other;
    other.shortcut = Shortcut {40, 768};
    QTest::newRow("a shortcut wins over the removal flag")
        << QByteArray(R"({"shortcutRemoved":true,"shortcut":{"keyCode":40,"modifiers":768}})") << other;

    Preferences negative;
    negative.clearClipboardAfter = -1;
    QTest::newRow("values kept as written") << QByteArray(R"({"clearClipboardAfter":-1})") << negative;
}

void TestPreferences::decodes()
{
    QFETCH(QByteArray, json);
    QFETCH(Preferences, expected);
    const std::optional<Preferences> prefs = Preferences::fromJson(json);
    QVERIFY(prefs);
    QVERIFY(*prefs == expected);
}

void TestPreferences::keepsFractionsOfLastBackup_data()
{
    QTest::addColumn<QByteArray>("lastBackup"); // JSON number text

    QTest::newRow("nanoseconds") << QByteArray("736257600.123456789");
    QTest::newRow("microseconds before 1970") << QByteArray("-978307200.000001");
    QTest::newRow("not a binary fraction") << QByteArray("0.1");
    QTest::newRow("smallest double") << QByteArray("5e-324");
}

void TestPreferences::keepsFractionsOfLastBackup()
{
    QFETCH(QByteArray, lastBackup);
    const QByteArray json = R"({"lockAfterMinutes":15,"lastBackup":)" + lastBackup + "}";
    const auto number = [](const QByteArray &text) {
        const double seconds = QJsonDocument::fromJson(text).object().value("lastBackup"_L1).toDouble();
        return QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    };

    const std::optional<Preferences> prefs = Preferences::fromJson(json);
    QVERIFY(prefs && prefs->lastBackup);
    // Equal shortest texts name the same double, bit for bit.
    QCOMPARE(number(prefs->toJson()), number(json));
}

void TestPreferences::rejects_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("clearClipboardAfter as string") << QByteArray(R"({"clearClipboardAfter":"30"})");
    QTest::newRow("fractional minutes") << QByteArray(R"({"lockAfterMinutes":1.5})");
    QTest::newRow("flag as number") << QByteArray(R"({"typeDirectly":1})");
    QTest::newRow("flag as string") << QByteArray(R"({"lockEnabled":"true"})");
    QTest::newRow("shortcut as string") << QByteArray(R"({"shortcut":"Ctrl+Alt+6"})");
    QTest::newRow("shortcut without modifiers") << QByteArray(R"({"shortcut":{"keyCode":22}})");
    QTest::newRow("lastBackup as text") << QByteArray(R"({"lastBackup":"2024-05-01T12:00:00Z"})");
    QTest::newRow("removal flag as string") << QByteArray(R"({"shortcutRemoved":"yes"})");
    QTest::newRow("bad member beside good ones") << QByteArray(R"({"lockAfterMinutes":15,"clearOnPaste":[]})");
    QTest::newRow("array") << QByteArray("[]");
    QTest::newRow("truncated") << QByteArray(R"({"lockAfterMinutes":15)");
    QTest::newRow("empty file") << QByteArray();
}

void TestPreferences::rejects()
{
    QFETCH(QByteArray, json);
    QVERIFY(!Preferences::fromJson(json));
}

void TestPreferences::damagedRecordKeepsItsLock_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("lockEnabled");

    QTest::newRow("lock on, another member of the wrong type")
        << QByteArray(R"({"lockEnabled":true,"clearClipboardAfter":"30","typeDirectly":true})") << true;
    QTest::newRow("lock off, another member of the wrong type")
        << QByteArray(R"({"lockEnabled":false,"lockAfterMinutes":1.5})") << false;
    QTest::newRow("lock as text is no boolean") << QByteArray(R"({"lockEnabled":"true"})") << false;
    QTest::newRow("not JSON") << QByteArray(R"({"lockEnabled":true,)") << false;
    QTest::newRow("array") << QByteArray(R"([{"lockEnabled":true}])") << false;
}

void TestPreferences::damagedRecordKeepsItsLock()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, lockEnabled);
    QVERIFY(!Preferences::fromJson(json));
    // Everything else is the defaults, even members that were readable.
    Preferences expected;
    expected.lockEnabled = lockEnabled;
    QVERIFY(Preferences::fromDamagedJson(json) == expected);
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
