// Transfer codes written for another authenticator, read back by this program's own transfer reader.
#include "import/importer.h"
#include "import/proto.h"
#include "import/qrencode.h"
#include "import/qrscanner.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

ParsedAccount account(const QString &issuer, const QString &name, const QByteArray &secret,
    OTPAlgorithm algorithm = OTPAlgorithm::sha1, qint64 digits = 6, qint64 period = 30)
{
    ParsedAccount parsed;
    parsed.account.issuer = issuer;
    parsed.account.name = name;
    parsed.account.algorithm = algorithm;
    parsed.account.digits = digits;
    parsed.account.period = period;
    parsed.secret = secret;
    return parsed;
}

QList<ParsedAccount> numbered(int count, const QString &stem = u"Site"_s, int secretSize = 10)
{
    QList<ParsedAccount> accounts;
    for (int i = 0; i < count; ++i) {
        QByteArray secret(secretSize, char('A' + i % 26));
        secret[0] = char(i); // every key differs
        accounts.append(account(stem + QString::number(i), u"user"_s + QString::number(i), secret));
    }
    return accounts;
}

/// What a round trip must keep: "issuer|name|algorithm|digits|period|secret in hex".
QStringList described(const QList<ParsedAccount> &accounts)
{
    QStringList out;
    for (const ParsedAccount &parsed : accounts) {
        const Account &a = parsed.account;
        out << a.issuer + u'|' + a.name + u'|' + rawValue(a.algorithm) + u'|' + QString::number(a.digits) + u'|'
                + QString::number(a.period) + u'|' + QString::fromLatin1(parsed.secret.toHex());
    }
    return out;
}

/// The top-level varint fields of a link's payload, by number; the account entries counted under 1.
QMap<quint64, quint64> topFields(const QString &link)
{
    const QString data = QUrlQuery(QUrl(link)).queryItemValue(u"data"_s, QUrl::FullyDecoded);
    const auto decoded = QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QMap<quint64, quint64> fields;
    if (!decoded)
        return fields;
    for (const Proto::Field &field : Proto::fields(*decoded)) {
        if (const auto *varint = std::get_if<Proto::Varint>(&field.value))
            fields[field.number] = varint->value;
        else if (field.number == 1)
            ++fields[1];
    }
    return fields;
}

} // namespace

class TestMigrationWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every account the format carries comes back through the reader, in order, across pages whose
    // batch fields agree; those it cannot carry are counted, not sent changed.
    void roundTrip_data()
    {
        QTest::addColumn<QList<ParsedAccount>>("accounts");
        QTest::addColumn<qsizetype>("leftOut");
        // Pages when the account count decides; 0 when the link length must (more than the count says).
        QTest::addColumn<qsizetype>("pages");

        QTest::newRow("one") << numbered(1) << qsizetype(0) << qsizetype(1);
        QTest::newRow("ten fill one code") << numbered(10) << qsizetype(0) << qsizetype(1);
        QTest::newRow("eleven need two") << numbered(11) << qsizetype(0) << qsizetype(2);
        QTest::newRow("twenty-five need three") << numbered(25) << qsizetype(0) << qsizetype(3);
        QTest::newRow("long names cut pages by length")
            << numbered(12, u"A company with a rather long name, Inc. "_s.repeated(2), 32) << qsizetype(0)
            << qsizetype(0);
        QTest::newRow("digits, algorithms and non-ASCII names")
            << QList<ParsedAccount> {account(u"Şirket"_s, u"ayşe@örnek.com.tr"_s, QByteArray::fromHex("00ff10206b6579"),
                                         OTPAlgorithm::sha256, 8),
                   account(QString(), u"plain"_s, QByteArray(64, '\x7f'), OTPAlgorithm::sha512, 6),
                   account(u"Acme"_s, u"Acme:bob"_s, "k", OTPAlgorithm::sha1, 8)}
            << qsizetype(0) << qsizetype(1);
        QTest::newRow("what the format cannot carry is left out")
            << QList<ParsedAccount> {account(u"Sixty"_s, u"a"_s, "k1", OTPAlgorithm::sha1, 6, 60),
                   account(u"Kept"_s, u"b"_s, "k2"), account(u"Seven"_s, u"c"_s, "k3", OTPAlgorithm::sha1, 7),
                   account(u"NoKey"_s, u"d"_s, QByteArray()), account(u"Huge"_s, u"x"_s.repeated(800), "k5"),
                   account(u"Kept too"_s, u"e"_s, "k6", OTPAlgorithm::sha512, 8)}
            << qsizetype(4) << qsizetype(1);
        QTest::newRow("nothing carried") << QList<ParsedAccount> {account(u"Sixty"_s, u"a"_s, "k", OTPAlgorithm::sha1,
            6, 60)} << qsizetype(1) << qsizetype(0);
    }
    void roundTrip()
    {
        QFETCH(QList<ParsedAccount>, accounts);
        QFETCH(qsizetype, leftOut);
        QFETCH(qsizetype, pages);

        QList<ParsedAccount> carriable;
        for (const ParsedAccount &parsed : accounts) {
            if (Importer::migrationCarries(parsed.account) && !parsed.secret.isEmpty()
                && parsed.account.name.size() < 500)
                carriable.append(parsed);
        }
        const Importer::MigrationTransfer transfer = Importer::migrationLinks(accounts);
        QCOMPARE(transfer.leftOut, leftOut);
        QCOMPARE(transfer.carried, carriable.size());
        if (pages > 0 || carriable.isEmpty())
            QCOMPARE(transfer.links.size(), pages);
        else
            QVERIFY(transfer.links.size()
                > (carriable.size() + Importer::migrationAccountsPerCode - 1) / Importer::migrationAccountsPerCode);

        QList<ParsedAccount> read;
        std::optional<quint64> batchId;
        for (qsizetype index = 0; index < transfer.links.size(); ++index) {
            const QString &link = transfer.links[index];
            QVERIFY(link.startsWith(u"otpauth-migration://offline?data="_s));
            QVERIFY2(link.size() <= Importer::migrationLinkLimit, qPrintable(QString::number(link.size())));
            ImportSkips skips;
            const QList<ParsedAccount> page = Importer::migration(link, &skips);
            QVERIFY(!skips.any());
            QVERIFY(!page.isEmpty() && page.size() <= Importer::migrationAccountsPerCode);
            read += page;

            const QMap<quint64, quint64> fields = topFields(link);
            QCOMPARE(fields.value(1), quint64(page.size()));
            QCOMPARE(fields.value(2), quint64(1)); // version
            QCOMPARE(fields.value(3), quint64(transfer.links.size()));
            QCOMPARE(fields.value(4), quint64(index));
            QVERIFY(fields.value(5) > 0 && fields.value(5) <= quint64(std::numeric_limits<qint32>::max()));
            if (batchId)
                QCOMPARE(fields.value(5), *batchId);
            batchId = fields.value(5);
        }
        // The reader splits an issuer-less "Acme:bob"; with an issuer the name stays whole.
        QCOMPARE(described(read), described(carriable));
    }

    // A full page still makes a code of version 20 or less at medium error correction (97 modules a
    // side), and the drawn code, quiet zone included, reads back as the same link.
    void fullPageFitsVersionTwenty()
    {
        const Importer::MigrationTransfer transfer
            = Importer::migrationLinks(numbered(30, u"A company with a long name "_s, 20));
        QVERIFY(transfer.links.size() >= 3);
        for (const QString &link : transfer.links) {
            const QImage code = QREncoder::modules(link);
            QVERIFY(!code.isNull());
            QVERIFY2(code.width() <= 97, qPrintable(QString::number(code.width())));
            QCOMPARE(QRScanner::read(QREncoder::render(link, 3)), QStringList {link});
        }
        // A link longer than the limit would need a larger code: the limit is the measure of version 20.
        QVERIFY(QREncoder::modules(u"x"_s.repeated(Importer::migrationLinkLimit + 1)).width() > 97);
        QCOMPARE(QREncoder::modules(u"x"_s.repeated(Importer::migrationLinkLimit)).width(), 97);
    }

    void noAccountsNoCodes()
    {
        const Importer::MigrationTransfer transfer = Importer::migrationLinks({});
        QVERIFY(transfer.links.isEmpty());
        QCOMPARE(transfer.carried, 0);
    }
};

QTEST_GUILESS_MAIN(TestMigrationWriter)
#include "tst_migrationwriter.moc"
