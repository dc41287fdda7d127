#include "core/account.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(OTPAlgorithm)

namespace {

QJsonValue parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

const QByteArray validJson = R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","issuer":"Acme","name":"bob",)"
                             R"("algorithm":"SHA256","digits":8,"period":60,"added":700000000.5})";

} // namespace

class TestAccount : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void algorithmRawValues();
    void initial_data();
    void initial();
    void matches_data();
    void matches();
    void encodesMembersInOrder();
    void roundTrips_data();
    void roundTrips();
    void decodesLenientNumberForms();
    void keepsFractionsOfAdded_data();
    void keepsFractionsOfAdded();
    void rejectsMalformed_data();
    void rejectsMalformed();
};

void TestAccount::algorithmRawValues()
{
    for (const OTPAlgorithm algorithm : allOTPAlgorithms) {
        const std::optional<OTPAlgorithm> decoded = otpAlgorithmFromRawValue(rawValue(algorithm));
        QVERIFY(decoded);
        QVERIFY(*decoded == algorithm);
    }
    QCOMPARE(rawValue(OTPAlgorithm::sha256), u"SHA256"_s);
    // Raw values are exact: files and links carry them verbatim.
    QVERIFY(!otpAlgorithmFromRawValue(u"sha1"_s));
    QVERIFY(!otpAlgorithmFromRawValue(u"SHA-1"_s));
    QVERIFY(!otpAlgorithmFromRawValue(QString()));
}

void TestAccount::initial_data()
{
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("issuer first") << u"acme"_s << u"bob"_s << u"A"_s;
    QTest::newRow("empty issuer uses name") << QString() << u"alice"_s << u"A"_s;
    QTest::newRow("spaces-only issuer does not fall back") << u"   "_s << u"alice"_s << QString();
    QTest::newRow("spaces and tabs trimmed") << u" \t github\t "_s << QString() << u"G"_s;
    QTest::newRow("line break not trimmed") << u"\nacme"_s << QString() << u"\n"_s;
    QTest::newRow("both empty") << QString() << QString() << QString();
    QTest::newRow("non-ASCII letter") << u"\u00F6mer"_s << QString() << u"\u00D6"_s;
    QTest::newRow("combining accent stays with its letter") << u"e\u0301tude"_s << QString() << u"E\u0301"_s;
    QTest::newRow("surrogate pair kept whole") << u"\U0001F600x"_s << QString() << u"\U0001F600"_s;
}

void TestAccount::initial()
{
    QFETCH(QString, issuer);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Account account;
    account.issuer = issuer;
    account.name = name;
    QCOMPARE(account.initial(), expected);
}

void TestAccount::matches_data()
{
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("expected");

    QTest::newRow("label equals issuer") << u"Acme"_s << QString() << u"acme.com"_s << true;
    QTest::newRow("www skipped") << u"Acme"_s << QString() << u"www.acme.com"_s << true;
    QTest::newRow("login skipped, unknown tld") << u"Acme"_s << QString() << u"login.acme.test"_s << true;
    QTest::newRow("empty labels dropped") << u"Acme"_s << QString() << u"..acme..com."_s << true;
    QTest::newRow("label starts with 4-letter key") << u"Acme"_s << QString() << u"acmecorp.com"_s << true;
    QTest::newRow("key starts with 4-letter label") << u"Acme Cloud Services"_s << QString() << u"cloud.acme"_s << true;
    QTest::newRow("3-letter key, no prefix match") << u"ABC"_s << QString() << u"abcapps.com"_s << false;
    QTest::newRow("3-letter key, equal label") << u"ABC"_s << QString() << u"abc.com"_s << true;
    QTest::newRow("3-letter label is no prefix") << u"Acme"_s << QString() << u"acm.com"_s << false;
    QTest::newRow("one-letter issuer never") << u"X"_s << QString() << u"x.com"_s << false;
    QTest::newRow("punctuation dropped from both") << u"Acme-Co."_s << QString() << u"acme-co.io"_s << true;
    QTest::newRow("only ignored labels") << u"Login"_s << QString() << u"login.com"_s << false;
    QTest::newRow("ignored label after matching form") << u"Auth"_s << QString() << u"a-u-t-h.com"_s << false;
    QTest::newRow("unicode letters kept")
        << u"T\u00FCrk Telekom"_s << QString() << u"t\u00FCrktelekom.com.tr"_s << true;
    QTest::newRow("unicode letters not folded")
        << u"T\u00FCrk Telekom"_s << QString() << u"turktelekom.com.tr"_s << false;
    QTest::newRow("empty issuer uses name") << QString() << u"GitHub"_s << u"github.com"_s << true;
    QTest::newRow("unrelated") << u"Acme"_s << u"bob"_s << u"example.com"_s << false;

    const QString user = u"bob@Example.ORG"_s;
    QTest::newRow("mail domain equals host") << u"Corp SSO"_s << user << u"example.org"_s << true;
    QTest::newRow("host under mail domain") << u"Corp SSO"_s << user << u"sso.example.org"_s << true;
    QTest::newRow("host ends with domain without dot") << u"Corp SSO"_s << user << u"badexample.org"_s << false;
    QTest::newRow("host compared as passed") << u"Corp SSO"_s << user << u"Example.org"_s << false;
    QTest::newRow("domain after first @") << u"Corp SSO"_s << u"a@b@example.org"_s << u"b@example.org"_s << true;
    QTest::newRow("name without domain") << u"Corp SSO"_s << u"bob@"_s << u"example."_s << false;
    QTest::newRow("empty host") << u"Corp SSO"_s << u"bob@"_s << QString() << false;
}

void TestAccount::matches()
{
    QFETCH(QString, issuer);
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(bool, expected);
    Account account;
    account.issuer = issuer;
    account.name = name;
    QCOMPARE(account.matches(host), expected);
}

void TestAccount::encodesMembersInOrder()
{
    Account account;
    account.id = QUuid(u"{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"_s);
    account.issuer = u"Acme"_s;
    account.name = u"bob"_s;
    account.algorithm = OTPAlgorithm::sha256;
    account.digits = 8;
    account.period = 60;
    account.added = QDateTime(QDate(2023, 3, 8), QTime(20, 26, 40, 500), Qt::UTC);
    QCOMPARE(account.toJson(), validJson);
}

void TestAccount::roundTrips_data()
{
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<OTPAlgorithm>("algorithm");
    QTest::addColumn<qint64>("digits");
    QTest::addColumn<qint64>("period");
    QTest::addColumn<QDateTime>("added");

    QTest::newRow("plain") << u"Acme"_s << u"bob@example.com"_s << OTPAlgorithm::sha1 << qint64(6) << qint64(30)
                           << QDateTime::currentDateTimeUtc();
    QTest::newRow("non-ASCII and escapes")
        << u"\u015Eirket \u2713 \U0001F600"_s << u"ay\u015Fe \"q\" \\ \n\t"_s << OTPAlgorithm::sha512 << qint64(12)
        << qint64(-30) << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 1), Qt::UTC);
    QTest::newRow("empty texts, extreme numbers")
        << QString() << QString() << OTPAlgorithm::sha256 << std::numeric_limits<qint64>::min()
        << std::numeric_limits<qint64>::max() << QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
}

void TestAccount::roundTrips()
{
    Account account;
    QFETCH(QString, issuer);
    QFETCH(QString, name);
    QFETCH(OTPAlgorithm, algorithm);
    QFETCH(qint64, digits);
    QFETCH(qint64, period);
    QFETCH(QDateTime, added);
    account.issuer = issuer;
    account.name = name;
    account.algorithm = algorithm;
    account.digits = digits;
    account.period = period;
    account.added = added;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(account.toJson(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const std::optional<Account> decoded = Account::fromJson(document.object());
    QVERIFY(decoded);
    QCOMPARE(decoded->issuer, issuer);
    QCOMPARE(decoded->name, name);
    QCOMPARE(decoded->added, added);
    QVERIFY(*decoded == account);
    QVERIFY(document.object().value("id"_L1).toString().contains(u"-"_s));
    QCOMPARE(document.object().value("id"_L1).toString(), account.id.toString(QUuid::WithoutBraces).toUpper());
}

void TestAccount::decodesLenientNumberForms()
{
    // Lower-case UUID text and integral numbers in other spellings are still the same values.
    const QJsonValue value = parse(R"({"id":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","issuer":"","name":"",)"
                                   R"("algorithm":"SHA1","digits":6.0,"period":3e1,"added":-978307200})");
    const std::optional<Account> account = Account::fromJson(value);
    QVERIFY(account);
    QCOMPARE(account->id, QUuid(u"{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}"_s));
    QCOMPARE(account->digits, qint64(6));
    QCOMPARE(account->period, qint64(30));
    QCOMPARE(account->added, QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
}

void TestAccount::keepsFractionsOfAdded_data()
{
    QTest::addColumn<QByteArray>("added"); // JSON number text

    QTest::newRow("nanoseconds") << QByteArray("736257600.123456789");
    QTest::newRow("microseconds before 1970") << QByteArray("-978307200.000001");
    QTest::newRow("not a binary fraction") << QByteArray("0.1");
    QTest::newRow("tiny") << QByteArray("1e-7");
    QTest::newRow("smallest double") << QByteArray("5e-324");
    QTest::newRow("seventeen digits") << QByteArray("790123456.78901234");
}

void TestAccount::keepsFractionsOfAdded()
{
    QFETCH(QByteArray, added);
    QByteArray json = validJson;
    json.replace("700000000.5", added);
    const double read = QJsonDocument::fromJson(json).object().value("added"_L1).toDouble();

    const std::optional<Account> account = Account::fromJson(parse(json));
    QVERIFY(account);
    const double written = QJsonDocument::fromJson(account->toJson()).object().value("added"_L1).toDouble();
    // Bit for bit: the shortest text of each number names exactly one double.
    QCOMPARE(QString::number(written, 'g', QLocale::FloatingPointShortest),
        QString::number(read, 'g', QLocale::FloatingPointShortest));
}

void TestAccount::rejectsMalformed_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("replacement"); // JSON text of the member's value; empty removes it

    QTest::newRow("missing added") << u"added"_s << QByteArray();
    QTest::newRow("missing id") << u"id"_s << QByteArray();
    QTest::newRow("missing issuer") << u"issuer"_s << QByteArray();
    QTest::newRow("missing name") << u"name"_s << QByteArray();
    QTest::newRow("missing period") << u"period"_s << QByteArray();
    QTest::newRow("unknown algorithm") << u"algorithm"_s << QByteArray(R"("MD5")");
    QTest::newRow("lower-case algorithm") << u"algorithm"_s << QByteArray(R"("sha1")");
    QTest::newRow("digits as string") << u"digits"_s << QByteArray(R"("6")");
    QTest::newRow("fractional digits") << u"digits"_s << QByteArray("6.5");
    QTest::newRow("period beyond 64 bits") << u"period"_s << QByteArray("1e19");
    QTest::newRow("null issuer") << u"issuer"_s << QByteArray("null");
    QTest::newRow("numeric name") << u"name"_s << QByteArray("7");
    QTest::newRow("added as text") << u"added"_s << QByteArray(R"("2024-01-01T00:00:00Z")");
    QTest::newRow("absurd added") << u"added"_s << QByteArray("1e300");
    QTest::newRow("id not a UUID") << u"id"_s << QByteArray(R"("acme")");
    QTest::newRow("id in braces") << u"id"_s << QByteArray(R"("{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}")");
    QTest::newRow("id as number") << u"id"_s << QByteArray("1");
}

void TestAccount::rejectsMalformed()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, replacement);

    QJsonObject object = QJsonDocument::fromJson(validJson).object();
    QVERIFY(Account::fromJson(object));
    if (replacement.isEmpty())
        object.remove(key);
    else
        object.insert(key, QJsonDocument::fromJson("[" + replacement + "]").array().first());
    QVERIFY(!Account::fromJson(object));
}

QTEST_GUILESS_MAIN(TestAccount)
#include "tst_account.moc"
