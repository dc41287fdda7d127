#include "core/shortcut.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

class TestShortcut : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Shortcut::setLayoutNames({}); }

    void display_data();
    void display();
    void layoutNames_data();
    void layoutNames();
    void fromKey_data();
    void fromKey();
    void encodes();
    void decodes_data();
    void decodes();
    void rejects_data();
    void rejects();
};

void TestShortcut::display_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("expected");

    // Without a layout only the fixed names are known.
    QTest::newRow("default") << 22u << 2304u << u"Ctrl+Alt+#22"_s;
    QTest::newRow("shift before nothing else") << 40u << 768u << u"Ctrl+Shift+#40"_s;
    QTest::newRow("all four in order") << 96u << 6912u << u"Ctrl+Alt+Shift+Super+F5"_s;
    QTest::newRow("super alone") << 49u << 4096u << u"Super+Space"_s;
    QTest::newRow("no modifiers") << 50u << 0u << u"#50"_s;
    QTest::newRow("unknown bits ignored") << 53u << (1u | 128u | 65536u) << u"Esc"_s;
    QTest::newRow("largest code") << 4294967295u << 256u << u"Ctrl+#4294967295"_s;

    const struct {
        quint32 code;
        const char16_t *name;
    } table[] = {
        {123, u"Left"},
        {124, u"Right"},
        {126, u"Up"},
        {125, u"Down"},
        {36, u"Return"},
        {51, u"Backspace"},
        {117, u"Del"},
        {49, u"Space"},
        {48, u"Tab"},
        {53, u"Esc"},
        {122, u"F1"},
        {120, u"F2"},
        {99, u"F3"},
        {118, u"F4"},
        {96, u"F5"},
        {97, u"F6"},
        {98, u"F7"},
        {100, u"F8"},
        {101, u"F9"},
        {109, u"F10"},
        {103, u"F11"},
        {111, u"F12"},
    };
    for (const auto &key : table)
        QTest::addRow("key %u", key.code) << key.code << 2048u << u"Alt+"_s + QString::fromUtf16(key.name);
}

void TestShortcut::display()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, expected);
    QCOMPARE((Shortcut {keyCode, modifiers}).display(), expected);
}

void TestShortcut::layoutNames_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("layout digit") << 22u << u"Ctrl+Alt+6"_s;
    QTest::newRow("layout letter upper-cased") << 40u << u"Ctrl+Alt+K"_s;
    QTest::newRow("layout non-ASCII upper-cased") << 41u << u"Ctrl+Alt+\u015E"_s;
    QTest::newRow("empty answer") << 50u << u"Ctrl+Alt+#50"_s;
    QTest::newRow("no answer") << 60u << u"Ctrl+Alt+#60"_s;
    QTest::newRow("fixed name wins") << 36u << u"Ctrl+Alt+Return"_s;
}

void TestShortcut::layoutNames()
{
    QFETCH(quint32, keyCode);
    QFETCH(QString, expected);
    Shortcut::setLayoutNames([](quint32 code) -> std::optional<QString> {
        switch (code) {
        case 22:
            return u"6"_s;
        case 40:
            return u"k"_s;
        case 41:
            return u"\u015F"_s;
        case 50:
            return QString();
        case 36:
            return u"\r"_s;
        }
        return std::nullopt;
    });
    QCOMPARE((Shortcut {keyCode, 2304}).display(), expected);
}

void TestShortcut::fromKey_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("held");
    QTest::addColumn<int>("expected"); // -1: no shortcut

    QTest::newRow("ctrl+shift") << (Qt::ControlModifier | Qt::ShiftModifier) << 768;
    QTest::newRow("ctrl+alt") << (Qt::ControlModifier | Qt::AltModifier) << 2304;
    QTest::newRow("all four") << (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier) << 6912;
    QTest::newRow("super alone") << Qt::KeyboardModifiers(Qt::MetaModifier) << 4096;
    QTest::newRow("alt alone") << Qt::KeyboardModifiers(Qt::AltModifier) << 2048;
    QTest::newRow("keypad ignored") << (Qt::ControlModifier | Qt::KeypadModifier) << 256;
    QTest::newRow("shift alone refused") << Qt::KeyboardModifiers(Qt::ShiftModifier) << -1;
    QTest::newRow("nothing refused") << Qt::KeyboardModifiers() << -1;
    QTest::newRow("keypad and shift refused") << (Qt::ShiftModifier | Qt::KeypadModifier) << -1;
}

void TestShortcut::fromKey()
{
    QFETCH(Qt::KeyboardModifiers, held);
    QFETCH(int, expected);
    const std::optional<Shortcut> shortcut = Shortcut::fromKey(96, held);
    if (expected < 0) {
        QVERIFY(!shortcut);
        return;
    }
    QVERIFY(shortcut);
    QCOMPARE(shortcut->keyCode, 96u);
    QCOMPARE(shortcut->modifiers, quint32(expected));
}

void TestShortcut::encodes()
{
    QCOMPARE(Shortcut::defaultShortcut().toJson(), QByteArray(R"({"keyCode":22,"modifiers":2304})"));
    QCOMPARE((Shortcut {4294967295u, 6912}).toJson(), QByteArray(R"({"keyCode":4294967295,"modifiers":6912})"));
}

void TestShortcut::decodes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");

    QTest::newRow("default") << QByteArray(R"({"keyCode":22,"modifiers":2304})") << 22u << 2304u;
    QTest::newRow("members in any order, extra ignored")
        << QByteArray(R"({"modifiers":768,"x":true,"keyCode":40})") << 40u << 768u;
    QTest::newRow("range limits") << QByteArray(R"({"keyCode":0,"modifiers":4294967295})") << 0u << 4294967295u;
    QTest::newRow("integral float") << QByteArray(R"({"keyCode":22.0,"modifiers":2304})") << 22u << 2304u;
}

void TestShortcut::decodes()
{
    QFETCH(QByteArray, json);
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    const std::optional<Shortcut> shortcut = Shortcut::fromJson(QJsonDocument::fromJson(json).object());
    QVERIFY(shortcut);
    QVERIFY(*shortcut == (Shortcut {keyCode, modifiers}));
    QCOMPARE(Shortcut::fromJson(QJsonDocument::fromJson(shortcut->toJson()).object()), shortcut);
}

void TestShortcut::rejects_data()
{
    QTest::addColumn<QByteArray>("json"); // wrapped in an array so non-objects can be tried too

    QTest::newRow("missing keyCode") << QByteArray(R"([{"modifiers":2304}])");
    QTest::newRow("missing modifiers") << QByteArray(R"([{"keyCode":22}])");
    QTest::newRow("negative") << QByteArray(R"([{"keyCode":-1,"modifiers":2304}])");
    QTest::newRow("beyond 32 bits") << QByteArray(R"([{"keyCode":22,"modifiers":4294967296}])");
    QTest::newRow("fraction") << QByteArray(R"([{"keyCode":22.5,"modifiers":2304}])");
    QTest::newRow("string") << QByteArray(R"([{"keyCode":"22","modifiers":2304}])");
    QTest::newRow("null member") << QByteArray(R"([{"keyCode":22,"modifiers":null}])");
    QTest::newRow("not an object") << QByteArray(R"([[22,2304]])");
    QTest::newRow("null") << QByteArray("[null]");
}

void TestShortcut::rejects()
{
    QFETCH(QByteArray, json);
    QVERIFY(!Shortcut::fromJson(QJsonDocument::fromJson(json).array().first()));
}

QTEST_GUILESS_MAIN(TestShortcut)
#include "tst_shortcut.moc"
