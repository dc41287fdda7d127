#include "import/backup.h"
#include "import/importer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ParsedAccount)
Q_DECLARE_METATYPE(Backup::PasswordForm::Hint)

char *toString(const ImportError &error)
{
    return qstrdup(error.message().toUtf8().constData());
}

namespace {

const QString python = u"/usr/bin/python3"_s;
const QString interopScript = QStringLiteral(QUILLMINT_FIXTURES "/backup/backup_interop.py");
const QString password = u"doğru parola 42"_s;

QByteArray bytesOf(int length, int seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char((seed + i * 37) & 0xff);
    return bytes;
}

ParsedAccount parsed(const QString &issuer, const QString &name, OTPAlgorithm algorithm, qint64 digits, qint64 period,
    const QByteArray &secret, const QList<std::pair<QString, bool>> &codes = {})
{
    ParsedAccount result;
    result.account.issuer = issuer;
    result.account.name = name;
    result.account.algorithm = algorithm;
    result.account.digits = digits;
    result.account.period = period;
    result.secret = secret;
    for (const auto &[code, used] : codes)
        result.codes.append(BackupCode {QUuid::createUuid(), code, used});
    return result;
}

/// Deliberately out of alphabetical order, so a reader that sorted would show.
QList<ParsedAccount> sampleAccounts()
{
    return {
        parsed(u"Zeta Bank"_s, u"octo@example.com"_s, OTPAlgorithm::sha1, 6, 30, bytesOf(10, 1)),
        parsed(u"Şirket Çalışma"_s, u"ayşe.öz"_s, OTPAlgorithm::sha256, 8, 60, bytesOf(32, 2),
            {{u"1234-5678"_s, false}, {u"ABCD EFGH"_s, true}, {u"çğ9"_s, false}}),
        parsed(QString(), u"bare name"_s, OTPAlgorithm::sha512, 7, 15, bytesOf(64, 3), {{u"x"_s, true}}),
        parsed(u"日本"_s, u"名前 テスト"_s, OTPAlgorithm::sha1, 6, 1, bytesOf(1, 4)),
        parsed(u"Alpha"_s, u"alpha"_s, OTPAlgorithm::sha256, 7, 90, bytesOf(20, 5)),
    };
}

QByteArray plaintextOf(const QList<ParsedAccount> &accounts)
{
    QStringList links;
    for (const ParsedAccount &account : accounts)
        links.append(Importer::link(account.account, account.secret, account.codes));
    return links.join(u'\n').toUtf8();
}

QJsonObject objectOf(const QByteArray &file)
{
    return QJsonDocument::fromJson(file).object();
}

QByteArray edited(const QByteArray &file, const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject object = objectOf(file);
    edit(object);
    return QJsonDocument(object).toJson();
}

/// The file with its box decoded, changed and encoded again.
QByteArray withBox(const QByteArray &file, const std::function<void(QByteArray &)> &edit)
{
    return edited(file, [&](QJsonObject &object) {
        QByteArray box = QByteArray::fromBase64(object.value(u"box"_s).toString().toLatin1());
        edit(box);
        object.insert(u"box"_s, QString::fromLatin1(box.toBase64()));
    });
}

struct PythonRun {
    bool finished = false;
    int status = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs the independent implementation; a missing interpreter or package is reported, never skipped.
PythonRun runInterop(const QString &command, const QString &file, const QByteArray &input)
{
    PythonRun run;
    if (!QFileInfo(python).isExecutable()) {
        run.err = "/usr/bin/python3 is missing (install python3 and python3-cryptography)";
        return run;
    }
    QProcess process;
    process.start(python, {interopScript, command, file});
    if (!process.waitForStarted()) {
        run.err = process.errorString().toUtf8();
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    run.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

void compareAccounts(const QList<ParsedAccount> &actual, const QList<ParsedAccount> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ParsedAccount &got = actual[i];
        const ParsedAccount &want = expected[i];
        QCOMPARE(got.account.issuer, want.account.issuer);
        QCOMPARE(got.account.name, want.account.name);
        QCOMPARE(got.account.algorithm, want.account.algorithm);
        QCOMPARE(got.account.digits, want.account.digits);
        QCOMPARE(got.account.period, want.account.period);
        QCOMPARE(got.secret, want.secret);
        QVERIFY(got.account.id != want.account.id);
        QCOMPARE(got.codes.size(), want.codes.size());
        for (qsizetype c = 0; c < want.codes.size(); ++c) {
            QCOMPARE(got.codes[c].code, want.codes[c].code);
            QCOMPARE(got.codes[c].used, want.codes[c].used);
        }
    }
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void roundTrip_data();
    void roundTrip();
    void outerBlanksSurvive_data();
    void outerBlanksSurvive();
    void sealedFileLayout();
    void freshSaltAndNonce();
    void emptyBackupFindsNothing();

    void readerIgnoresFormatAndVersion_data();
    void readerIgnoresFormatAndVersion();
    void badFile_data();
    void badFile();
    void wrongPassword_data();
    void wrongPassword();
    void storedFixtureOpens();

    void independentReaderOpensSealedFile_data();
    void independentReaderOpensSealedFile();
    void independentWriterFileOpens_data();
    void independentWriterFileOpens();

    void passwordForm_data();
    void passwordForm();

private:
    QList<ParsedAccount> m_accounts;
    QByteArray m_sealed;
};

void TestBackup::initTestCase()
{
    m_accounts = sampleAccounts();
    const std::optional<QByteArray> sealed = Backup::seal(m_accounts, password);
    QVERIFY(sealed);
    m_sealed = *sealed;
}

void TestBackup::roundTrip_data()
{
    QTest::addColumn<QList<ParsedAccount>>("accounts");
    QTest::addColumn<QString>("password");

    QTest::newRow("mixed accounts, codes, order") << sampleAccounts() << u"correct horse"_s;
    QTest::newRow("non-ASCII password") << sampleAccounts().mid(1, 1) << u"çğüşöıİé"_s;
    QTest::newRow("empty password") << sampleAccounts().mid(0, 1) << QString();
}

void TestBackup::roundTrip()
{
    QFETCH(QList<ParsedAccount>, accounts);
    QFETCH(QString, password);

    const std::optional<QByteArray> sealed = Backup::seal(accounts, password);
    QVERIFY(sealed);
    const ImportResult opened = Backup::open(*sealed, password);
    QVERIFY2(opened.ok(), opened.ok() ? "" : qPrintable(opened.error().message()));
    compareAccounts(opened.accounts(), accounts);
}

void TestBackup::outerBlanksSurvive_data()
{
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("name");

    QTest::newRow("leading space in the name") << u"Acme"_s << u" bob"_s;
    QTest::newRow("trailing space in the name") << u"Acme"_s << u"bob "_s;
    QTest::newRow("spaces and tabs around the name") << u"Acme"_s << u" \t bob\t "_s;
    QTest::newRow("name of spaces only") << u"Acme"_s << u"   "_s;
    QTest::newRow("spaces around the issuer") << u" Acme "_s << u"bob"_s;
    QTest::newRow("issuer of spaces only") << u"  "_s << u"bob"_s;
    QTest::newRow("no issuer") << QString() << u" bob "_s;
    QTest::newRow("no issuer, a colon in the name") << QString() << u" work:bob "_s;
    QTest::newRow("issuer, a colon in the name") << u" Acme"_s << u" a:b "_s;
}

void TestBackup::outerBlanksSurvive()
{
    QFETCH(QString, issuer);
    QFETCH(QString, name);
    const QList<ParsedAccount> accounts {parsed(issuer, name, OTPAlgorithm::sha1, 6, 30, bytesOf(10, 7))};

    const std::optional<QByteArray> sealed = Backup::seal(accounts, password);
    QVERIFY(sealed);
    const ImportResult opened = Backup::open(*sealed, password);
    QVERIFY2(opened.ok(), opened.ok() ? "" : qPrintable(opened.error().message()));
    compareAccounts(opened.accounts(), accounts);
}

void TestBackup::sealedFileLayout()
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_sealed, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject object = document.object();
    QCOMPARE(object.keys(), QStringList({u"box"_s, u"format"_s, u"salt"_s, u"version"_s}));
    QCOMPARE(object.value(u"format"_s).toString(), u"quillmint-backup"_s);

    // Pretty-printed, members in sorted order, version an integer literal.
    const QList<QByteArray> lines = m_sealed.trimmed().split('\n');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.first(), QByteArray("{"));
    QVERIFY(lines[1].trimmed().startsWith("\"box\":"));
    QVERIFY(lines[2].trimmed().startsWith("\"format\":"));
    QVERIFY(lines[3].trimmed().startsWith("\"salt\":"));
    QCOMPARE(lines[4].trimmed(), QByteArray("\"version\": 1"));
    QCOMPARE(lines.last(), QByteArray("}"));

    const QString salt = object.value(u"salt"_s).toString();
    const QString box = object.value(u"box"_s).toString();
    QCOMPARE(QByteArray::fromBase64(salt.toLatin1()).size(), 16);
    QCOMPARE(QByteArray::fromBase64(salt.toLatin1()).toBase64(), salt.toLatin1());
    // nonce + ciphertext of exactly the plaintext's length + tag
    QCOMPARE(QByteArray::fromBase64(box.toLatin1()).size(), 12 + plaintextOf(m_accounts).size() + 16);
    QCOMPARE(QByteArray::fromBase64(box.toLatin1()).toBase64(), box.toLatin1());
}

void TestBackup::freshSaltAndNonce()
{
    const std::optional<QByteArray> again = Backup::seal(m_accounts, password);
    QVERIFY(again);
    const QJsonObject first = objectOf(m_sealed);
    const QJsonObject second = objectOf(*again);
    QVERIFY(first.value(u"salt"_s) != second.value(u"salt"_s));
    QVERIFY(first.value(u"box"_s) != second.value(u"box"_s));
    const QByteArray firstBox = QByteArray::fromBase64(first.value(u"box"_s).toString().toLatin1());
    const QByteArray secondBox = QByteArray::fromBase64(second.value(u"box"_s).toString().toLatin1());
    QVERIFY(firstBox.left(12) != secondBox.left(12));
}

void TestBackup::emptyBackupFindsNothing()
{
    const std::optional<QByteArray> sealed = Backup::seal({}, password);
    QVERIFY(sealed);
    QCOMPARE(QByteArray::fromBase64(objectOf(*sealed).value(u"box"_s).toString().toLatin1()).size(), 28);
    const ImportResult opened = Backup::open(*sealed, password);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error(), ImportError::nothingFound());
}

void TestBackup::readerIgnoresFormatAndVersion_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("version 2") << edited(m_sealed, [](QJsonObject &o) { o.insert(u"version"_s, 2); });
    QTest::newRow("version 2.0") << edited(m_sealed, [](QJsonObject &o) { o.insert(u"version"_s, 2.0); });
    QTest::newRow("version -7") << edited(m_sealed, [](QJsonObject &o) { o.insert(u"version"_s, -7); });
    QTest::newRow("other format name") << edited(
        m_sealed, [](QJsonObject &o) { o.insert(u"format"_s, u"something-else"_s); });
    QTest::newRow("extra members") << edited(m_sealed, [](QJsonObject &o) {
        o.insert(u"comment"_s, u"ignored"_s);
        o.insert(u"iterations"_s, 1);
    });
    QTest::newRow("compact spacing") << QJsonDocument(objectOf(m_sealed)).toJson(QJsonDocument::Compact);
}

void TestBackup::readerIgnoresFormatAndVersion()
{
    QFETCH(QByteArray, file);
    const ImportResult opened = Backup::open(file, password);
    QVERIFY2(opened.ok(), opened.ok() ? "" : qPrintable(opened.error().message()));
    compareAccounts(opened.accounts(), m_accounts);
}

void TestBackup::badFile_data()
{
    QTest::addColumn<QByteArray>("file");

    const auto set = [this](const QString &key, const QJsonValue &value) {
        return edited(m_sealed, [&](QJsonObject &o) { o.insert(key, value); });
    };
    const auto drop = [this](const QString &key) { return edited(m_sealed, [&](QJsonObject &o) { o.remove(key); }); };
    const QString salt = objectOf(m_sealed).value(u"salt"_s).toString();
    const QString box = objectOf(m_sealed).value(u"box"_s).toString();

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("quillmint-backup");
    QTest::newRow("cut-off JSON") << m_sealed.left(m_sealed.size() / 2);
    QTest::newRow("JSON array") << QJsonDocument(QJsonArray {objectOf(m_sealed)}).toJson();
    QTest::newRow("version missing") << drop(u"version"_s);
    QTest::newRow("version as text") << set(u"version"_s, u"1"_s);
    QTest::newRow("version fractional") << set(u"version"_s, 1.5);
    QTest::newRow("version null") << set(u"version"_s, QJsonValue::Null);
    QTest::newRow("format missing") << drop(u"format"_s);
    QTest::newRow("format a number") << set(u"format"_s, 1);
    QTest::newRow("salt missing") << drop(u"salt"_s);
    QTest::newRow("salt a number") << set(u"salt"_s, 16);
    QTest::newRow("salt with a line break") << set(u"salt"_s, QString(salt).insert(8, u'\n'));
    QTest::newRow("salt with a space") << set(u"salt"_s, QString(salt).insert(4, u' '));
    QTest::newRow("salt without padding") << set(u"salt"_s, QString(salt).remove(u'='));
    QTest::newRow("salt in URL-safe alphabet") << set(u"salt"_s, u"ab-_cdefghijklmnopqrstuv"_s);
    QTest::newRow("box missing") << drop(u"box"_s);
    QTest::newRow("box with a trailing space") << set(u"box"_s, QString(box + u' '));
    QTest::newRow("box with a stray character") << set(u"box"_s, QString(box).replace(5, 1, u'*'));
    QTest::newRow("box an array") << set(u"box"_s, QJsonArray {box});
}

void TestBackup::badFile()
{
    QFETCH(QByteArray, file);
    const ImportResult opened = Backup::open(file, password);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error(), ImportError::badFile());
}

void TestBackup::wrongPassword_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("password");

    const qsizetype boxSize = 12 + plaintextOf(m_accounts).size() + 16;
    const auto flip = [](qsizetype at) { return [at](QByteArray &box) { box[at] = char(box[at] ^ 0x01); }; };

    QTest::newRow("wrong password") << m_sealed << u"doğru parola 43"_s;
    QTest::newRow("password in other case") << m_sealed << password.toUpper();
    QTest::newRow("nonce changed") << withBox(m_sealed, flip(3)) << password;
    QTest::newRow("ciphertext changed") << withBox(m_sealed, flip(boxSize / 2)) << password;
    QTest::newRow("tag changed") << withBox(m_sealed, flip(boxSize - 1)) << password;
    QTest::newRow("salt changed") << edited(m_sealed, [](QJsonObject &o) {
        QByteArray salt = QByteArray::fromBase64(o.value(u"salt"_s).toString().toLatin1());
        salt[0] = char(salt[0] ^ 0x80);
        o.insert(u"salt"_s, QString::fromLatin1(salt.toBase64()));
    }) << password;
    QTest::newRow("last byte cut off") << withBox(m_sealed, [](QByteArray &box) { box.chop(1); }) << password;
    QTest::newRow("27 bytes") << withBox(m_sealed, [](QByteArray &box) { box.truncate(27); }) << password;
    QTest::newRow("empty box") << withBox(m_sealed, [](QByteArray &box) { box.clear(); }) << password;
}

void TestBackup::wrongPassword()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, password);
    const ImportResult opened = Backup::open(file, password);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error(), ImportError::wrongPassword());
}

void TestBackup::storedFixtureOpens()
{
    // Written once by backup_interop.py; it must keep opening as the code changes.
    QFile file(QStringLiteral(QUILLMINT_FIXTURES "/backup/sample.quillmint"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ImportResult opened = Backup::open(file.readAll(), u"Yedek parolası 2024"_s);
    QVERIFY2(opened.ok(), opened.ok() ? "" : qPrintable(opened.error().message()));
    compareAccounts(opened.accounts(),
        {
            parsed(u"Acme Corp"_s, u"alice@example.com"_s, OTPAlgorithm::sha1, 6, 30,
                QByteArray::fromHex("48656c6c6f21deadbeef")),
            parsed(u"Şirket"_s, u"ayşe"_s, OTPAlgorithm::sha256, 8, 60,
                "1234567890"
                "1234567890",
                {{u"1111-2222"_s, false}, {u"3333-4444"_s, true}}),
        });
}

void TestBackup::independentReaderOpensSealedFile_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ASCII password") << u"correct horse battery"_s;
    QTest::newRow("non-ASCII password") << u"çğüşöıİé"_s;
}

void TestBackup::independentReaderOpensSealedFile()
{
    QFETCH(QString, password);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"ours.quillmint"_s);
    const std::optional<QByteArray> sealed = Backup::seal(m_accounts, password);
    QVERIFY(sealed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(*sealed), sealed->size());
    file.close();

    const PythonRun run = runInterop(u"open"_s, path, password.toUtf8());
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    QCOMPARE(run.out, plaintextOf(m_accounts));
}

void TestBackup::independentWriterFileOpens_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("plaintext");
    QTest::addColumn<QList<ParsedAccount>>("expected");

    const QByteArray acme = "otpauth://totp/Acme:bob?secret=JBSWY3DPEHPK3PXP&issuer=Acme&algorithm=SHA512&digits=7"
                            "&period=45&quillmint-codes=~used,fresh";
    const QList<ParsedAccount> acmeAccount {
        parsed(u"Acme"_s, u"bob"_s, OTPAlgorithm::sha512, 7, 45, QByteArray::fromHex("48656c6c6f21deadbeef"),
            {{u"used"_s, true}, {u"fresh"_s, false}}),
    };
    const QByteArray other = "otpauth://totp/%C4%B0zmir:%C3%A7i%C4%9Fdem?secret=GEZDGNBVGY3TQOJQ";
    const ParsedAccount otherAccount = parsed(u"İzmir"_s, u"çiğdem"_s, OTPAlgorithm::sha1, 6, 30, "1234567890");

    QTest::newRow("ASCII password") << u"correct horse battery"_s << acme << acmeAccount;
    QTest::newRow("non-ASCII password") << u"çğüşöıİé"_s << acme + '\n' + other
                                        << (QList<ParsedAccount>(acmeAccount) << otherAccount);
    // Invalid UTF-8 turns into replacement characters and the links around it still read.
    QTest::newRow("invalid UTF-8 beside links")
        << u"parola12"_s << QByteArray("\xff\xfe\n") + other + "\n\xc3\x28 " + acme + "\n\xe2\x82"
        << (QList<ParsedAccount> {otherAccount} + acmeAccount);
}

void TestBackup::independentWriterFileOpens()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, plaintext);
    QFETCH(QList<ParsedAccount>, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"theirs.quillmint"_s);
    const PythonRun run = runInterop(u"seal"_s, path, password.toUtf8() + '\n' + plaintext);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ImportResult opened = Backup::open(file.readAll(), password);
    QVERIFY2(opened.ok(), opened.ok() ? "" : qPrintable(opened.error().message()));
    compareAccounts(opened.accounts(), expected);
}

void TestBackup::passwordForm_data()
{
    using Hint = Backup::PasswordForm::Hint;
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<int>("accounts");
    QTest::addColumn<bool>("canSave");
    QTest::addColumn<Hint>("hint");
    QTest::addColumn<QString>("hintText");

    const QString tooShort = u"En az 8 karakter"_s;
    const QString mismatch = u"Parolalar aynı değil"_s;
    const QString turkish = u"çğüşöıİé"_s; // 8 letters, 16 UTF-8 bytes
    const QString combined = u"abcdefge\u0301"_s; // 9 code units, 8 characters
    const QString sevenCombined = u"abcdefe\u0301"_s; // 8 code units, 7 characters
    const QString emoji = u"1234567\U0001F642"_s; // 9 code units, 8 characters
    const QString sixAndEmoji = u"123456\U0001F642"_s; // 8 code units, 7 characters

    QTest::newRow("both empty") << QString() << QString() << 1 << false << Hint::none << QString();
    QTest::newRow("7 characters") << u"abcdefg"_s << u"abcdefg"_s << 1 << false << Hint::tooShort << tooShort;
    QTest::newRow("8 characters") << u"abcdefgh"_s << u"abcdefgh"_s << 1 << true << Hint::none << QString();
    QTest::newRow("8 non-ASCII letters") << turkish << turkish << 3 << true << Hint::none << QString();
    QTest::newRow("combining accent is one character") << combined << combined << 1 << true << Hint::none << QString();
    QTest::newRow("7 characters in 8 code units")
        << sevenCombined << sevenCombined << 1 << false << Hint::tooShort << tooShort;
    QTest::newRow("emoji is one character") << emoji << emoji << 1 << true << Hint::none << QString();
    QTest::newRow("emoji, 7 characters") << sixAndEmoji << sixAndEmoji << 1 << false << Hint::tooShort << tooShort;
    QTest::newRow("mismatch") << u"abcdefgh"_s << u"abcdefgH"_s << 1 << false << Hint::mismatch << mismatch;
    QTest::newRow("repeat not typed yet") << u"abcdefgh"_s << QString() << 1 << false << Hint::none << QString();
    QTest::newRow("repeat typed first") << QString() << u"abc"_s << 1 << false << Hint::mismatch << mismatch;
    QTest::newRow("short wins over mismatch") << u"abc"_s << u"abd"_s << 1 << false << Hint::tooShort << tooShort;
    QTest::newRow("no accounts") << u"abcdefgh"_s << u"abcdefgh"_s << 0 << false << Hint::none << QString();
    QTest::newRow("precomposed and combining spellings agree")
        << u"parola\u00e9!"_s << u"parolae\u0301!"_s << 1 << true << Hint::none << QString();
}

void TestBackup::passwordForm()
{
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    QFETCH(int, accounts);
    QFETCH(bool, canSave);
    QFETCH(Backup::PasswordForm::Hint, hint);
    QFETCH(QString, hintText);

    const Backup::PasswordForm form {password, repeat, accounts};
    QCOMPARE(form.canSave(), canSave);
    QCOMPARE(form.hint(), hint);
    QCOMPARE(form.hintText(), hintText);
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
