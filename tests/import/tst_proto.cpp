#include "import/proto.h"
#include "protowriter.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// "number:v<decimal>" or "number:b<hex>", so a table row can spell out the whole expected list.
QStringList described(const QList<Proto::Field> &fields)
{
    QStringList out;
    for (const Proto::Field &field : fields) {
        if (const auto *varint = std::get_if<Proto::Varint>(&field.value))
            out << QString::number(field.number) + u":v"_s + QString::number(varint->value);
        else
            out << QString::number(field.number) + u":b"_s
                    + QString::fromLatin1(std::get<QByteArray>(field.value).toHex());
    }
    return out;
}

} // namespace

class TestProto : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("varint 150") << "089601"_ba << QStringList {u"1:v150"_s};
        QTest::newRow("bytes") << "1203616263"_ba << QStringList {u"2:b616263"_s};
        QTest::newRow("empty bytes") << "1200"_ba << QStringList {u"2:b"_s};
        QTest::newRow("repeated numbers stay separate, in order") << "0801120178"
                                                                     "0802"_ba
                                                                  << QStringList {u"1:v1"_s, u"2:b78"_s, u"1:v2"_s};
        QTest::newRow("ten-byte varint gives all 64 bits")
            << "08ffffffffffffffffff01"_ba << QStringList {u"1:v18446744073709551615"_s};
        QTest::newRow("tenth byte lends only its lowest bit")
            << "08ffffffffffffffff ff7e"_ba.replace(' ', "") << QStringList {u"1:v9223372036854775807"_s};
        QTest::newRow("tenth byte still continuing stops")
            << "0801 08ffffffffffffffffff81 01"_ba.replace(' ', "") << QStringList {u"1:v1"_s};
        QTest::newRow("eleven-byte key stops") << "ffffffffffffffffffff01"_ba << QStringList();
        QTest::newRow("data ends inside a varint") << "0801 0880"_ba.replace(' ', "") << QStringList {u"1:v1"_s};
        QTest::newRow("data ends inside a key") << "0801 80"_ba.replace(' ', "") << QStringList {u"1:v1"_s};
        QTest::newRow("length past the end stops") << "0801 1205616263"_ba.replace(' ', "") << QStringList {u"1:v1"_s};
        QTest::newRow("length of 2^64-1 does not wrap")
            << "0801 12ffffffffffffffffff01 61"_ba.replace(' ', "") << QStringList {u"1:v1"_s};
        QTest::newRow("length of 2^63 does not wrap")
            << "0801 1280808080808080808001 61"_ba.replace(' ', "") << QStringList {u"1:v1"_s};
        QTest::newRow("fixed64 skipped") << "09 0102030405060708 1001"_ba.replace(' ', "") << QStringList {u"2:v1"_s};
        QTest::newRow("fixed32 skipped") << "0d 01020304 1001"_ba.replace(' ', "") << QStringList {u"2:v1"_s};
        QTest::newRow("fixed32 ending exactly at the end")
            << "1001 0d01020304"_ba.replace(' ', "") << QStringList {u"2:v1"_s};
        QTest::newRow("fixed64 cut short") << "1001 09010203"_ba.replace(' ', "") << QStringList {u"2:v1"_s};
        QTest::newRow("fixed32 cut short") << "1001 0d0102"_ba.replace(' ', "") << QStringList {u"2:v1"_s};
        QTest::newRow("start group stops") << "1001 0b 1002"_ba.replace(' ', "") << QStringList {u"2:v1"_s};
        QTest::newRow("end group stops") << "1001 0c 1002"_ba.replace(' ', "") << QStringList {u"2:v1"_s};
        QTest::newRow("wire type 6 stops") << "1001 0e 1002"_ba.replace(' ', "") << QStringList {u"2:v1"_s};
        QTest::newRow("wire type 7 stops") << "1001 0f 1002"_ba.replace(' ', "") << QStringList {u"2:v1"_s};
        QTest::newRow("field number from a ten-byte key")
            << "f8ffffffffffffffff01 00"_ba.replace(' ', "") << QStringList {u"2305843009213693951:v0"_s};
        QTest::newRow("field number 0 is read like any other") << "0005"_ba << QStringList {u"0:v5"_s};
    }

    void fields()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QStringList, expected);
        QCOMPARE(described(Proto::fields(QByteArray::fromHex(hex))), expected);
    }

    void writerBytesReadBack()
    {
        const QByteArray nested = ProtoWriter().bytes(1, "secret"_ba).varint(6, 2).result();
        const QByteArray message = ProtoWriter().bytes(1, nested).fixed32(9, 7).varint(2, 1u << 20).result();
        const QList<Proto::Field> top = Proto::fields(message);
        QCOMPARE(top.size(), 2);
        QCOMPARE(top[0], (Proto::Field {1, nested}));
        QCOMPARE(top[1], (Proto::Field {2, Proto::Varint {1u << 20}}));
        QCOMPARE(described(Proto::fields(std::get<QByteArray>(top[0].value))),
            (QStringList {u"1:b"_s + QString::fromLatin1("secret"_ba.toHex()), u"6:v2"_s}));
    }
};

QTEST_GUILESS_MAIN(TestProto)
#include "tst_proto.moc"
