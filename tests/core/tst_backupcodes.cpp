#include "core/backupcodes.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestBackupCodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addPasted_data();
    void addPasted();
    void keepsExistingCodesAndAddsUnusedOnes();
    void newCodesGetDistinctIds();
};

static QStringList texts(const QList<BackupCode> &codes)
{
    QStringList result;
    for (const BackupCode &code : codes)
        result.append(code.code);
    return result;
}

void TestBackupCodes::addPasted_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("paste");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("lines, spaces, comma, short piece")
        << QStringList {} << u"1234 5678\nabcd-efgh,\nx1"_s << QStringList {u"1234"_s, u"5678"_s, u"abcd-efgh"_s};
    QTest::newRow("case-sensitive, repeat in the same paste skipped")
        << QStringList {} << u"AAAA;aaaa,AAAA"_s << QStringList {u"AAAA"_s, u"aaaa"_s};
    QTest::newRow("brackets and full stop trimmed")
        << QStringList {} << u"(9876-5432)."_s << QStringList {u"9876-5432"_s};
    QTest::newRow("hyphens at the ends stay")
        << QStringList {} << u"-abcd- [--12--]"_s << QStringList {u"-abcd-"_s, u"--12--"_s};
    QTest::newRow("inner punctuation stays") << QStringList {} << u"\"ab.cd!ef\""_s << QStringList {u"ab.cd!ef"_s};
    QTest::newRow("punctuation only counts after trimming")
        << QStringList {} << u"(ab). ...... «abc»"_s << QStringList {};
    QTest::newRow("already in the list") << QStringList {u"1234"_s} << u"1234 4321"_s
                                         << QStringList {u"1234"_s, u"4321"_s};
    QTest::newRow("canonically equivalent to a stored code")
        << QStringList {u"caf\u00e9"_s} << u"cafe\u0301 CAF\u00c9"_s << QStringList {u"caf\u00e9"_s, u"CAF\u00c9"_s};
    QTest::newRow("tabs, CRLF, unicode line separator, runs of separators")
        << QStringList {} << u"\t1111\r\n\r\n2222\u20283333 ,; ,4444"_s
        << QStringList {u"1111"_s, u"2222"_s, u"3333"_s, u"4444"_s};
    QTest::newRow("non-breaking space separates")
        << QStringList {} << u"5555\u00a06666"_s << QStringList {u"5555"_s, u"6666"_s};
    // Four characters as the user sees them, five UTF-16 units with the combining accent.
    QTest::newRow("length in perceived characters")
        << QStringList {} << u"abce\u0301 abe\u0301"_s << QStringList {u"abce\u0301"_s};
    QTest::newRow("nothing usable") << QStringList {u"keep"_s} << u"  x1 ,; ab\n"_s << QStringList {u"keep"_s};
    QTest::newRow("empty paste") << QStringList {} << QString() << QStringList {};
}

void TestBackupCodes::addPasted()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, paste);
    QFETCH(QStringList, expected);

    QList<BackupCode> list;
    for (const QString &text : existing)
        list.append({QUuid::createUuid(), text, false});
    QCOMPARE(texts(BackupCodes::addPasted(list, paste)), expected);
}

void TestBackupCodes::keepsExistingCodesAndAddsUnusedOnes()
{
    const BackupCode used {QUuid::createUuid(), u"1234-5678"_s, true};
    const QList<BackupCode> result = BackupCodes::addPasted({used}, u"1234-5678 9999-0000"_s);
    QCOMPARE(result.size(), 2);
    QCOMPARE(result[0], used); // a used code pasted again is neither re-added nor reset
    QCOMPARE(result[1].code, u"9999-0000"_s);
    QVERIFY(!result[1].used);
}

void TestBackupCodes::newCodesGetDistinctIds()
{
    const QList<BackupCode> result = BackupCodes::addPasted({}, u"aaaa bbbb cccc"_s);
    QCOMPARE(result.size(), 3);
    QVERIFY(!result[0].id.isNull());
    QVERIFY(result[0].id != result[1].id && result[1].id != result[2].id && result[0].id != result[2].id);
}

QTEST_GUILESS_MAIN(TestBackupCodes)
#include "tst_backupcodes.moc"
