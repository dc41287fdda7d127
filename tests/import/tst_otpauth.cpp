#include "core/base32.h"
#include "import/importer.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(OTPAlgorithm)

namespace {

const QString key = u"JBSWY3DPEHPK3PXP"_s; // "Hello!\xDE\xAD\xBE\xEF"

QString withKey(const QString &link)
{
    QString text = link;
    return text.replace(u"KEY"_s, key);
}

/// "code" or "~code" per entry, the way a table row writes them.
QStringList described(const QList<BackupCode> &codes)
{
    QStringList out;
    for (const BackupCode &code : codes)
        out << (code.used ? u"~"_s : QString()) + code.code;
    return out;
}

QList<BackupCode> codesFrom(const QStringList &described)
{
    QList<BackupCode> codes;
    for (const QString &text : described) {
        BackupCode code;
        code.used = text.startsWith(u'~');
        code.code = code.used ? text.sliced(1) : text;
        codes << code;
    }
    return codes;
}

} // namespace

class TestOtpauth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<OTPAlgorithm>("algorithm");
        QTest::addColumn<qint64>("digits");
        QTest::addColumn<qint64>("period");

        const auto sha1 = OTPAlgorithm::sha1;
        auto row = [](const char *tag, const QString &link, const QString &issuer, const QString &name,
                       OTPAlgorithm algorithm = OTPAlgorithm::sha1, qint64 digits = 6, qint64 period = 30) {
            QTest::newRow(tag) << withKey(link) << true << issuer << name << algorithm << digits << period;
        };
        auto rejected = [](const char *tag, const QString &link) {
            QTest::newRow(tag) << withKey(link) << false << QString() << QString() << OTPAlgorithm::sha1 << qint64(0)
                               << qint64(0);
        };

        row("full link",
            u"otpauth://totp/Acme:bob@example.com?secret=KEY&issuer=Acme&algorithm=SHA256&digits=8&period=60"_s,
            u"Acme"_s, u"bob@example.com"_s, OTPAlgorithm::sha256, 8, 60);
        row("upper-case scheme, host and names", u"OTPAUTH://TOTP/Acme:bob?SECRET=KEY&ISSUER=Acme&DIGITS=7"_s,
            u"Acme"_s, u"bob"_s, sha1, 7);
        row("escaped label trimmed", u"otpauth://totp/Acme%20Corp:%20bob?secret=KEY"_s, u"Acme Corp"_s, u"bob"_s);
        row("label without colon", u"otpauth://totp/bob?secret=KEY"_s, QString(), u"bob"_s);
        row("label without colon is not trimmed", u"otpauth://totp/%20bob%20?secret=KEY"_s, QString(), u" bob "_s);
        row("issuer parameter wins", u"otpauth://totp/Old:bob?secret=KEY&issuer=New"_s, u"New"_s, u"bob"_s);
        row("empty issuer parameter falls back to label", u"otpauth://totp/Old:bob?secret=KEY&issuer="_s, u"Old"_s,
            u"bob"_s);
        row("issuer parameter without a colon label", u"otpauth://totp/bob?secret=KEY&issuer=Acme"_s, u"Acme"_s,
            u"bob"_s);
        row("label decoded twice", u"otpauth://totp/%2541?secret=KEY"_s, QString(), u"A"_s);
        row("stray percent after the first decoding keeps it", u"otpauth://totp/%2541%25?secret=KEY"_s, QString(),
            u"%41%"_s);
        row("second decoding to invalid UTF-8 keeps the first", u"otpauth://totp/%25FF?secret=KEY"_s, QString(),
            u"%FF"_s);
        row("blanks escaped twice are kept", u"otpauth://totp/%2520Acme%09:%2520bob%2509?secret=KEY"_s, u" Acme"_s,
            u" bob\t"_s);
        row("tabs trimmed, line feed kept", u"otpauth://totp/Acme%09:%09%0Abob?secret=KEY"_s, u"Acme"_s, u"\nbob"_s);
        row("split at the first colon only", u"otpauth://totp/Acme:bob:2?secret=KEY"_s, u"Acme"_s, u"bob:2"_s);
        row("no path gives an empty name", u"otpauth://totp?secret=KEY"_s, QString(), QString());
        row("issuer and an empty name", u"otpauth://totp/Acme:?secret=KEY"_s, u"Acme"_s, QString());
        row("non-ASCII label and issuer",
            u"otpauth://totp/%C3%9Cn%C3%AFc%C3%B8d%C3%A9%20%E6%9D%B1%E4%BA%AC:j%C3%B6rg?secret=KEY"_s,
            u"Ünïcødé 東京"_s, u"jörg"_s);
        row("plus in a value is not a space", u"otpauth://totp/bob?secret=KEY&issuer=A+B%2BC"_s, u"A+B+C"_s, u"bob"_s);
        row("lower-case algorithm", u"otpauth://totp/bob?secret=KEY&algorithm=sha256"_s, QString(), u"bob"_s,
            OTPAlgorithm::sha256);
        row("SHA512", u"otpauth://totp/bob?secret=KEY&algorithm=SHA512"_s, QString(), u"bob"_s, OTPAlgorithm::sha512);
        row("unknown algorithm means SHA-1", u"otpauth://totp/bob?secret=KEY&algorithm=MD5"_s, QString(), u"bob"_s);
        row("first of two algorithms", u"otpauth://totp/bob?secret=KEY&algorithm=SHA512&Algorithm=SHA256"_s, QString(),
            u"bob"_s, OTPAlgorithm::sha512);
        row("non-numeric digits default", u"otpauth://totp/bob?secret=KEY&digits=abc"_s, QString(), u"bob"_s);
        row("empty period defaults", u"otpauth://totp/bob?secret=KEY&period="_s, QString(), u"bob"_s);
        row("period without a value defaults", u"otpauth://totp/bob?secret=KEY&period"_s, QString(), u"bob"_s);
        row("digits with plus sign", u"otpauth://totp/bob?secret=KEY&digits=%2B7"_s, QString(), u"bob"_s, sha1, 7);
        row("digits with a space default", u"otpauth://totp/bob?secret=KEY&digits=%208"_s, QString(), u"bob"_s);
        row("digits in other scripts default", u"otpauth://totp/bob?secret=KEY&digits=%D9%A8"_s, QString(), u"bob"_s);
        row("digits beyond 64 bits default", u"otpauth://totp/bob?secret=KEY&digits=99999999999999999999"_s, QString(),
            u"bob"_s);
        row("huge period", u"otpauth://totp/bob?secret=KEY&period=9223372036854775807"_s, QString(), u"bob"_s, sha1, 6,
            Q_INT64_C(9223372036854775807));
        row("unknown parameters ignored", u"otpauth://totp/bob?secret=KEY&image=x&counter=3"_s, QString(), u"bob"_s);
        row("secret with spaces and lower case", u"otpauth://totp/bob?secret=jbsw%20y3dp-ehpk3pxp"_s, QString(),
            u"bob"_s);

        // Read under RFC 3986: what a URI may hold is accepted as written, anything else only escaped.
        row("every character a path and query may hold",
            u"otpauth://totp/Acme:a-b._~!$&'()*+,;=@/?secret=KEY&issuer=Acme&x=/?:@!$'()*,;#frag"_s, u"Acme"_s,
            u"a-b._~!$&'()*+,;=@/"_s);
        row("forbidden characters escaped", u"otpauth://totp/a%7Cb%7Bc%7D%20%5B%22%5C%5E%60?secret=KEY"_s, QString(),
            u"a|b{c} [\"\\^`"_s);
        row("lower-case escapes", u"otpauth://totp/%c3%9c?secret=KEY"_s, QString(), u"Ü"_s);
        rejected("invalid escape in the label", u"otpauth://totp/a%ZZb?secret=KEY"_s);
        rejected("stray percent in the label", u"otpauth://totp/100%?secret=KEY"_s);
        rejected("invalid escape in a value", u"otpauth://totp/bob?secret=KEY&issuer=%G1"_s);
        rejected("truncated escape at the end", u"otpauth://totp/bob?secret=KEY&issuer=%4"_s);
        rejected("bar and braces", u"otpauth://totp/a|b{c}?secret=KEY"_s);
        rejected("raw space", u"otpauth://totp/Acme Corp:bob?secret=KEY"_s);
        rejected("raw tab", u"otpauth://totp/bob\t?secret=KEY"_s);
        rejected("quote, backslash, caret, backtick", u"otpauth://totp/a\"b\\c^d`?secret=KEY"_s);
        rejected("angle brackets in a value", u"otpauth://totp/bob?secret=KEY&issuer=<b>"_s);
        rejected("raw non-ASCII", u"otpauth://totp/Ünïcødé:jörg?secret=KEY"_s);
        rejected("brackets outside the host", u"otpauth://totp/a[1]?secret=KEY"_s);
        rejected("forbidden character in the fragment", u"otpauth://totp/bob?secret=KEY#a|b"_s);
        rejected("second number sign", u"otpauth://totp/bob?secret=KEY#a#b"_s);

        rejected("hotp", u"otpauth://hotp/bob?secret=KEY&counter=1"_s);
        rejected("other host", u"otpauth://steam/bob?secret=KEY"_s);
        rejected("other scheme", u"https://totp/bob?secret=KEY"_s);
        rejected("unparseable", u"otpauth://totp:port/bob?secret=KEY"_s);
        rejected("not a URL", u"hello"_s);
        rejected("missing secret", u"otpauth://totp/bob?issuer=Acme"_s);
        rejected("empty secret", u"otpauth://totp/bob?secret="_s);
        rejected("one-character secret", u"otpauth://totp/bob?secret=A"_s);
        rejected("secret outside the alphabet", u"otpauth://totp/bob?secret=JBSW1Y3DP"_s);
        rejected("digits 9", u"otpauth://totp/bob?secret=KEY&digits=9"_s);
        rejected("digits 5", u"otpauth://totp/bob?secret=KEY&digits=5"_s);
        rejected("digits -6", u"otpauth://totp/bob?secret=KEY&digits=-6"_s);
        rejected("period 0", u"otpauth://totp/bob?secret=KEY&period=0"_s);
        rejected("period -30", u"otpauth://totp/bob?secret=KEY&period=-30"_s);
    }

    void read()
    {
        QFETCH(QString, link);
        QFETCH(bool, accepted);

        const std::optional<ParsedAccount> parsed = Importer::otpauth(link);
        QCOMPARE(parsed.has_value(), accepted);
        if (!accepted)
            return;
        QTEST(parsed->account.issuer, "issuer");
        QTEST(parsed->account.name, "name");
        QTEST(parsed->account.algorithm, "algorithm");
        QTEST(parsed->account.digits, "digits");
        QTEST(parsed->account.period, "period");
        QCOMPARE(parsed->secret, "Hello!\xDE\xAD\xBE\xEF"_ba);
        QVERIFY(parsed->codes.isEmpty());
    }

    void firstSecretWins()
    {
        const auto parsed = Importer::otpauth(u"otpauth://totp/bob?Secret=MFRGG&secret=KEY"_s);
        QVERIFY(parsed);
        QCOMPARE(parsed->secret, "abc"_ba);
    }

    void freshIdentity()
    {
        const QString link = withKey(u"otpauth://totp/bob?secret=KEY&quillmint-codes=1,2"_s);
        const auto first = Importer::otpauth(link);
        const auto second = Importer::otpauth(link);
        QVERIFY(first && second);
        QVERIFY(!first->account.id.isNull());
        QVERIFY(first->account.id != second->account.id);
        QVERIFY(first->codes[0].id != first->codes[1].id);
        QVERIFY(qAbs(first->account.added.toDateTime().secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }

    void codes_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QStringList>("codes");

        QTest::newRow("missing") << QString() << QStringList();
        QTest::newRow("empty") << u"&quillmint-codes="_s << QStringList();
        QTest::newRow("empty piece dropped, used flag")
            << u"&quillmint-codes=1111,~2222,,3333"_s << QStringList {u"1111"_s, u"~2222"_s, u"3333"_s};
        QTest::newRow("tilde alone is a used empty code") << u"&quillmint-codes=~"_s << QStringList {u"~"_s};
        QTest::newRow("not trimmed") << u"&quillmint-codes=%20a%20,b"_s << QStringList {u" a "_s, u"b"_s};
        QTest::newRow("only the first tilde marks") << u"&quillmint-codes=~~x"_s << QStringList {u"~~x"_s};
        QTest::newRow("encoded separators") << u"&QUILLMINT-CODES=a%2Cb"_s << QStringList {u"a"_s, u"b"_s};
    }

    void codes()
    {
        QFETCH(QString, parameter);
        const auto parsed = Importer::otpauth(withKey(u"otpauth://totp/bob?secret=KEY"_s) + parameter);
        QVERIFY(parsed);
        QTEST(described(parsed->codes), "codes");
    }

    void linkText_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << u"Acme"_s << u"bob@example.com"_s << QStringList()
                               << u"otpauth://totp/Acme:bob@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Acme"
                                  "&algorithm=SHA1&digits=6&period=30"_s;
        QTest::newRow("empty issuer still written") << QString() << u"bob"_s << QStringList()
                                                    << u"otpauth://totp/bob?secret=JBSWY3DPEHPK3PXP&issuer="
                                                       "&algorithm=SHA1&digits=6&period=30"_s;
        QTest::newRow("codes") << u"Acme"_s << u"bob"_s << QStringList {u"123 456"_s, u"~789"_s}
                               << u"otpauth://totp/Acme:bob?secret=JBSWY3DPEHPK3PXP&issuer=Acme"
                                  "&algorithm=SHA1&digits=6&period=30&quillmint-codes=123%20456%2C~789"_s;
        // Read as every reader of the format reads it, the name is "bob"; this reader keeps its blanks.
        QTest::newRow("outer blanks of the name escaped twice")
            << u"Acme"_s << u" bob\t"_s << QStringList()
            << u"otpauth://totp/Acme:%2520bob%2509?secret=JBSWY3DPEHPK3PXP&issuer=Acme&algorithm=SHA1&digits=6"
               "&period=30"_s;
        QTest::newRow("delimiters escaped")
            << u"A+B&C=D#E"_s << u"x?y"_s << QStringList()
            << u"otpauth://totp/A%2BB%26C%3DD%23E:x%3Fy?secret=JBSWY3DPEHPK3PXP&issuer=A%2BB%26C%3DD%23E"
               "&algorithm=SHA1&digits=6&period=30"_s;
    }

    void linkText()
    {
        QFETCH(QString, issuer);
        QFETCH(QString, name);
        QFETCH(QStringList, codes);
        Account account;
        account.issuer = issuer;
        account.name = name;
        QTEST(Importer::link(account, "Hello!\xDE\xAD\xBE\xEF"_ba, codesFrom(codes)), "expected");
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<OTPAlgorithm>("algorithm");
        QTest::addColumn<qint64>("digits");
        QTest::addColumn<qint64>("period");
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QStringList>("codes");

        QTest::newRow("plain") << u"Acme"_s << u"bob"_s << OTPAlgorithm::sha1 << qint64(6) << qint64(30)
                               << "12345678901234567890"_ba << QStringList();
        QTest::newRow("SHA512, 8 digits, 60 s, one-byte key")
            << u"Acme"_s << u"bob"_s << OTPAlgorithm::sha512 << qint64(8) << qint64(60) << "\x01"_ba << QStringList();
        QTest::newRow("SHA256, 7 digits, long period") << QString() << u"bob"_s << OTPAlgorithm::sha256 << qint64(7)
                                                       << qint64(86400) << QByteArray(64, '\xff') << QStringList();
        QTest::newRow("non-ASCII and emoji") << u"Ünïcødé 東京"_s << u"jörg 🔐 ñ"_s << OTPAlgorithm::sha1 << qint64(6)
                                             << qint64(30) << "k"_ba << QStringList {u"çöğ-1"_s, u"~東京"_s};
        QTest::newRow("URL delimiters everywhere")
            << u"A+B & C=D #1 :x: 50%"_s << u"x?y#z/w&v=u+t %41 100%"_s << OTPAlgorithm::sha1 << qint64(6) << qint64(30)
            << "key"_ba << QStringList {u"a+b"_s, u"~c&d=e#f"_s, u"%41%"_s, u"g h"_s};
        QTest::newRow("name with a colon and no issuer")
            << QString() << u"work:bob"_s << OTPAlgorithm::sha1 << qint64(6) << qint64(30) << "key"_ba << QStringList();
        QTest::newRow("name with a colon under an issuer")
            << u"Acme"_s << u"a:b"_s << OTPAlgorithm::sha1 << qint64(6) << qint64(30) << "key"_ba << QStringList();
        QTest::newRow("empty issuer and name") << QString() << QString() << OTPAlgorithm::sha1 << qint64(6)
                                               << qint64(30) << "key"_ba << QStringList {u"~"_s};
        QTest::newRow("outer blanks") << u" Acme\t"_s << u"  bob "_s << OTPAlgorithm::sha1 << qint64(6) << qint64(30)
                                      << "key"_ba << QStringList();
        QTest::newRow("outer blanks around a name with a colon")
            << QString() << u" a:b\t"_s << OTPAlgorithm::sha1 << qint64(6) << qint64(30) << "key"_ba << QStringList();
        QTest::newRow("line feed in the name") << u"Acme"_s << u"two\nlines"_s << OTPAlgorithm::sha1 << qint64(6)
                                               << qint64(30) << "key"_ba << QStringList();
    }

    void roundTrip()
    {
        QFETCH(QString, issuer);
        QFETCH(QString, name);
        QFETCH(OTPAlgorithm, algorithm);
        QFETCH(qint64, digits);
        QFETCH(qint64, period);
        QFETCH(QByteArray, secret);
        QFETCH(QStringList, codes);

        Account account;
        account.issuer = issuer;
        account.name = name;
        account.algorithm = algorithm;
        account.digits = digits;
        account.period = period;
        const QString link = Importer::link(account, secret, codesFrom(codes));

        // Plain ASCII with nothing left that a URL must escape.
        static const QRegularExpression plain(u"\\A[A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]+\\z"_s);
        QVERIFY2(plain.match(link).hasMatch(), qPrintable(link));
        QCOMPARE(QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode).isValid(), true);

        const std::optional<ParsedAccount> parsed = Importer::otpauth(link);
        QVERIFY2(parsed, qPrintable(link));
        QCOMPARE(parsed->account.issuer, issuer);
        QCOMPARE(parsed->account.name, name);
        QCOMPARE(parsed->account.algorithm, algorithm);
        QCOMPARE(parsed->account.digits, digits);
        QCOMPARE(parsed->account.period, period);
        QCOMPARE(parsed->secret, secret);
        QCOMPARE(described(parsed->codes), codes);
        QVERIFY(parsed->account.id != account.id);

        // The text scanner finds the whole link again, too.
        const ImportResult scanned = Importer::parse(u"<a href=\""_s + link + u"\">"_s);
        QVERIFY(scanned.ok());
        QCOMPARE(scanned.accounts().size(), 1);
        QCOMPARE(scanned.accounts()[0].account.name, name);
    }
};

QTEST_GUILESS_MAIN(TestOtpauth)
#include "tst_otpauth.moc"
