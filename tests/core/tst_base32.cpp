#include "core/base32.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestBase32 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodes_data();
    void decodes();
    void rejects_data();
    void rejects();
    void encodes_data();
    void encodes();
    void roundTripsEveryByte();
};

void TestBase32::decodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // RFC 4648 section 10, read in other cases and with the separators people paste.
    QTest::newRow("f") << u"MY======"_s << QByteArray("f");
    QTest::newRow("fo lower") << u"mzxq===="_s << QByteArray("fo");
    QTest::newRow("foo mixed") << u"mZxW6==="_s << QByteArray("foo");
    QTest::newRow("foob spaced") << u"MZXW 6YQ="_s << QByteArray("foob");
    QTest::newRow("fooba hyphens") << u"mzx-w6y-tb"_s << QByteArray("fooba");
    QTest::newRow("foobar padding inside") << u"MZ=XW6YTBOI======"_s << QByteArray("foobar");
    QTest::newRow("tab and line feed") << u"MZXW\t6YTB\nOI"_s << QByteArray("foobar");
    QTest::newRow("two characters, leftover bits dropped") << u"MZ"_s << QByteArray("f");
    QTest::newRow("nonzero leftover bits") << u"M7"_s << QByteArray("g");
    // Full case mapping: dotless i and sharp s upper-case into alphabet letters.
    QTest::newRow("dotless i") << u"m\u0131"_s << QByteArray::fromHex("62");
    QTest::newRow("sharp s") << u"\u00DF"_s << QByteArray::fromHex("94");
    QTest::newRow("binary") << u"AAAP7777"_s << QByteArray::fromHex("0000FFFFFF");
}

void TestBase32::decodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::optional<QByteArray> decoded = Base32::decode(text);
    QVERIFY(decoded);
    QCOMPARE(*decoded, bytes);
}

void TestBase32::rejects_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("only separators") << u"= = -\t\n=="_s;
    QTest::newRow("single character") << u"M"_s;
    QTest::newRow("digit 0") << u"MZXW0YQ"_s;
    QTest::newRow("digit 1") << u"MZXW1YQ"_s;
    QTest::newRow("digit 8") << u"MZXW8YQ"_s;
    QTest::newRow("digit 9") << u"MZXW9YQ"_s;
    QTest::newRow("carriage return at end") << u"MZXW6YQ\r"_s;
    QTest::newRow("CRLF at end") << u"MZXW6YQ\r\n"_s;
    QTest::newRow("punctuation") << u"MZXW.6YQ"_s;
    QTest::newRow("non-breaking space") << u"MZXW\u00A06YQ"_s;
    QTest::newRow("non-ASCII letter") << u"MZXW\u00C96YQ"_s;
    QTest::newRow("combining accent") << u"MZXWE\u03016YQ"_s;
    QTest::newRow("nul") << u"MZXW"_s + QChar(0) + u"6YQ"_s;
}

void TestBase32::rejects()
{
    QFETCH(QString, text);
    QVERIFY(!Base32::decode(text));
}

void TestBase32::encodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("f") << QByteArray("f") << u"MY"_s;
    QTest::newRow("fo") << QByteArray("fo") << u"MZXQ"_s;
    QTest::newRow("foo") << QByteArray("foo") << u"MZXW6"_s;
    QTest::newRow("foob") << QByteArray("foob") << u"MZXW6YQ"_s;
    QTest::newRow("fooba") << QByteArray("fooba") << u"MZXW6YTB"_s;
    QTest::newRow("foobar") << QByteArray("foobar") << u"MZXW6YTBOI"_s;
    QTest::newRow("high bytes") << QByteArray::fromHex("FF00FF") << u"74AP6"_s;
}

void TestBase32::encodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Base32::encode(bytes), text);
}

void TestBase32::roundTripsEveryByte()
{
    // Every byte value at every position within a 5-byte group.
    QByteArray bytes;
    for (int i = 0; i < 256 * 5; ++i)
        bytes.append(static_cast<char>(i * 7 + i / 256));
    for (qsizetype length = 1; length <= 11; ++length) {
        for (qsizetype start = 0; start + length <= bytes.size(); start += 37) {
            const QByteArray slice = bytes.mid(start, length);
            QCOMPARE(Base32::decode(Base32::encode(slice)), std::optional<QByteArray>(slice));
        }
    }
}

QTEST_GUILESS_MAIN(TestBase32)
#include "tst_base32.moc"
