#include "import/importer.h"
#include "import/proto.h"
#include "protowriter.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr quint64 twoTo63 = quint64(1) << 63;

/// "issuer|name|algorithm|digits|secret" per account, so table rows spell out the whole result.
QStringList described(const QList<ParsedAccount> &accounts)
{
    QStringList out;
    for (const ParsedAccount &parsed : accounts) {
        out << parsed.account.issuer + u'|' + parsed.account.name + u'|' + rawValue(parsed.account.algorithm) + u'|'
                + QString::number(parsed.account.digits) + u'|' + QString::fromLatin1(parsed.secret);
    }
    return out;
}

MigrationEntry entry(const QByteArray &secret, const QByteArray &name, const QByteArray &issuer = {})
{
    MigrationEntry result;
    result.secret = secret;
    result.name = name;
    result.issuer = issuer;
    return result;
}

MigrationEntry with(
    MigrationEntry base, std::optional<quint64> algorithm, std::optional<quint64> digits, std::optional<quint64> type)
{
    base.algorithm = algorithm;
    base.digits = digits;
    base.type = type;
    return base;
}

} // namespace

class TestMigration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entries_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("expected");

        auto single = [](const MigrationEntry &e) { return migrationPayload({e.encoded()}); };

        QTest::newRow("defaults: time-based, SHA-1, 6 digits")
            << single(entry("k1", "bob", "Acme")) << QStringList {u"Acme|bob|SHA1|6|k1"_s};
        QTest::newRow("explicit values") << single(with(entry("k1", "bob", "Acme"), 2, 2, 2))
                                         << QStringList {u"Acme|bob|SHA256|8|k1"_s};
        QTest::newRow("SHA512") << single(with(entry("k1", "bob"), 3, 1, 2)) << QStringList {u"|bob|SHA512|6|k1"_s};
        QTest::newRow("algorithm 4 and digit count 0")
            << single(with(entry("k1", "bob"), 4, 0, 2)) << QStringList {u"|bob|SHA1|6|k1"_s};
        QTest::newRow("issuer split from the name")
            << single(entry("k1", "Acme:bob")) << QStringList {u"Acme|bob|SHA1|6|k1"_s};
        QTest::newRow("split keeps the issuer's space, trims the name")
            << single(entry("k1", "Acme : \tbob ")) << QStringList {u"Acme |bob|SHA1|6|k1"_s};
        QTest::newRow("split at the first colon") << single(entry("k1", "a:b:c")) << QStringList {u"a|b:c|SHA1|6|k1"_s};
        QTest::newRow("name kept under an issuer")
            << single(entry("k1", "Acme:bob", "Acme")) << QStringList {u"Acme|Acme:bob|SHA1|6|k1"_s};
        QTest::newRow("counter-based skipped") << single(with(entry("k1", "bob"), {}, {}, 1)) << QStringList();
        QTest::newRow("type 0 skipped") << single(with(entry("k1", "bob"), {}, {}, 0)) << QStringList();
        QTest::newRow("empty secret skipped") << single(entry("", "bob")) << QStringList();
        QTest::newRow("missing secret skipped") << single(entry({}, "bob")) << QStringList();
        QTest::newRow("empty entry skipped") << migrationPayload({QByteArray()}) << QStringList();
        QTest::newRow("varints of 2^63 and more do not stop the rest")
            << migrationPayload({with(entry("k1", "a"), twoTo63 + 2, twoTo63 + 2, 2).encoded(),
                   with(entry("k2", "b"), {}, {}, twoTo63 + 2).encoded(),
                   with(entry("k3", "c"), ~quint64(0), ~quint64(0), 2).encoded()})
            << QStringList {u"|a|SHA1|6|k1"_s, u"|c|SHA1|6|k3"_s};
        QTest::newRow("order kept, skipped entries in between") << migrationPayload(
            {entry("k1", "one").encoded(), with(entry("k2", "two"), {}, {}, 1).encoded(),
                entry("k3", "three").encoded()}) << QStringList {u"|one|SHA1|6|k1"_s, u"|three|SHA1|6|k3"_s};
        QTest::newRow("last occurrence wins") << migrationPayload({ProtoWriter()
                                                                       .bytes(1, "old")
                                                                       .bytes(2, "first")
                                                                       .varint(4, 3)
                                                                       .bytes(1, "new")
                                                                       .bytes(2, "second")
                                                                       .varint(4, 2)
                                                                       .result()})
                                              << QStringList {u"|second|SHA256|6|new"_s};
        QTest::newRow("wrong wire kinds ignored") << migrationPayload(
            {ProtoWriter().bytes(1, "k1").varint(2, 5).bytes(4, "\x03").bytes(6, "\x01").varint(1, 7).result()})
                                                  << QStringList {u"||SHA1|6|k1"_s};
        QTest::newRow("secret as a varint only: skipped")
            << migrationPayload({ProtoWriter().varint(1, 7).bytes(2, "bob").result()}) << QStringList();
        QTest::newRow("unknown fields skipped")
            << migrationPayload({ProtoWriter().fixed32(9, 1).bytes(1, "k1").varint(7, 42).bytes(2, "bob").result()})
            << QStringList {u"|bob|SHA1|6|k1"_s};
        QTest::newRow("top-level field 1 as a varint ignored, field 9 fixed32 skipped")
            << ProtoWriter().varint(1, 5).fixed32(9, 0xdeadbeef).bytes(1, entry("k1", "bob").encoded()).result()
            << QStringList {u"|bob|SHA1|6|k1"_s};
        QTest::newRow("non-ASCII text") << single(entry("k1", "jörg 🔐", "Ünïcødé 東京"))
                                        << QStringList {u"Ünïcødé 東京|jörg 🔐|SHA1|6|k1"_s};
        QTest::newRow("invalid UTF-8 replaced")
            << single(entry("k1", "b\xffo\xc3", "A\x80")) << QStringList {u"A\uFFFD|b\uFFFDo\uFFFD|SHA1|6|k1"_s};
        QTest::newRow("no entries") << migrationPayload({}) << QStringList();
        QTest::newRow("empty payload") << QByteArray() << QStringList();
    }

    void entries()
    {
        QFETCH(QByteArray, payload);
        const QList<ParsedAccount> accounts = Importer::migration(migrationLink(payload));
        QTEST(described(accounts), "expected");
        for (const ParsedAccount &parsed : accounts) {
            QCOMPARE(parsed.account.period, qint64(30));
            QVERIFY(parsed.codes.isEmpty());
            QVERIFY(!parsed.account.id.isNull());
        }
    }

    void truncatedThirdEntry()
    {
        const QByteArray full = migrationPayload(
            {entry("k1", "one").encoded(), entry("k2", "two").encoded(), entry("k3", "three", "Acme").encoded()});
        const QByteArray third = ProtoWriter().bytes(1, entry("k3", "three", "Acme").encoded()).result();
        const qsizetype thirdStart = full.indexOf(third);
        QVERIFY(thirdStart > 0);
        for (qsizetype cut = thirdStart + 1; cut < thirdStart + third.size(); ++cut) {
            const QList<ParsedAccount> accounts = Importer::migration(migrationLink(full.first(cut)));
            QCOMPARE(described(accounts), (QStringList {u"|one|SHA1|6|k1"_s, u"|two|SHA1|6|k2"_s}));
        }
    }

    void freshIdentities()
    {
        const QString link = migrationLink(migrationPayload({entry("k1", "bob").encoded()}));
        const QList<ParsedAccount> first = Importer::migration(link);
        const QList<ParsedAccount> second = Importer::migration(link);
        QCOMPARE(first.size(), 1);
        QCOMPARE(second.size(), 1);
        QVERIFY(first[0].account.id != second[0].account.id);
    }

    void deepNesting()
    {
        // Ten messages inside each other: only the top level and one entry level are read, so the
        // inner levels are just the bytes of the entry's secret.
        QByteArray inner = entry("k", "bob").encoded();
        for (int level = 0; level < 10; ++level)
            inner = ProtoWriter().bytes(1, inner).result();
        const QList<ParsedAccount> accounts = Importer::migration(migrationLink(migrationPayload({inner})));
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts[0].secret, std::get<QByteArray>(Proto::fields(inner).first().value));
        QVERIFY(accounts[0].account.name.isEmpty());
    }

    void dataText_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("count");

        // Key bytes chosen so the Base64 text holds "+", "/" and padding.
        const QByteArray payload = migrationPayload({entry("\xff\xbe\xfe\xfe", "bob").encoded()});
        const QString base64 = QString::fromLatin1(payload.toBase64());
        QVERIFY(base64.contains(u'+') && base64.contains(u'/') && base64.endsWith(u'='));
        const QString prefix = u"otpauth-migration://offline?data="_s;
        auto escaped = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
        QString withoutPadding = base64;
        while (withoutPadding.endsWith(u'='))
            withoutPadding.chop(1);

        QTest::newRow("escaped") << prefix + escaped(base64) << 1;
        QTest::newRow("raw slashes and plus") << prefix + base64 << 1;
        QTest::newRow("padding stripped") << prefix + escaped(withoutPadding) << 1;
        QTest::newRow("plus arrived as a space") << prefix + escaped(QString(base64).replace(u'+', u' ')) << 1;
        QTest::newRow("other parameters around")
            << u"otpauth-migration://offline?x=1&data="_s + escaped(base64) + u"&data=AAAA#frag"_s << 1;
        QTest::newRow("URL-safe alphabet")
            << prefix + QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding)) << 0;
        QTest::newRow("line break inside") << prefix + escaped(base64.left(8) + u'\n' + base64.mid(8)) << 0;
        QTest::newRow("name is case-sensitive") << u"otpauth-migration://offline?DATA="_s + escaped(base64) << 0;
        QTest::newRow("no data") << u"otpauth-migration://offline?version=1"_s << 0;
        QTest::newRow("empty data") << prefix << 0;
        QTest::newRow("data without a value") << u"otpauth-migration://offline?data"_s << 0;
        QTest::newRow("not Base64") << prefix + u"%C3%A9t%C3%A9"_s << 0;
        QTest::newRow("unparseable") << u"otpauth-migration://offline:port?data="_s + escaped(base64) << 0;
        // Read under RFC 3986, like otpauth links.
        QTest::newRow("sub-delimiters and slashes around") << prefix + base64 + u"&x=/?:@!$'()*,;"_s << 1;
        QTest::newRow("invalid escape elsewhere") << prefix + escaped(base64) + u"&x=%ZZ"_s << 0;
        QTest::newRow("invalid escape in the data") << prefix + base64.left(4) + u"%G" + base64.mid(4) << 0;
        QTest::newRow("bar and braces") << prefix + escaped(base64) + u"&x=a|b{c}"_s << 0;
        QTest::newRow("raw space") << prefix + QString(base64).replace(u'+', u' ') << 0;
        QTest::newRow("raw non-ASCII") << prefix + escaped(base64) + u"&name=jörg"_s << 0;
        QTest::newRow("brackets in the query") << prefix + escaped(base64) + u"&x=[1]"_s << 0;
    }

    void dataText()
    {
        QFETCH(QString, link);
        QFETCH(int, count);
        const QList<ParsedAccount> accounts = Importer::migration(link);
        QCOMPARE(accounts.size(), count);
        if (count)
            QCOMPARE(accounts[0].secret, "\xff\xbe\xfe\xfe"_ba);
    }
};

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
