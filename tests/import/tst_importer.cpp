#include "import/backup.h"
#include "import/importer.h"
#include "protowriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ImportError::Kind)

namespace {

const QString key = u"JBSWY3DPEHPK3PXP"_s;
constexpr int ok = -1; // "error" column value of a successful import

QString totp(const QString &label, const QString &extra = {})
{
    return u"otpauth://totp/"_s + label + u"?secret="_s + key + extra;
}

/// "issuer|name|algorithm|digits|period" per account.
QStringList described(const QList<ParsedAccount> &accounts)
{
    QStringList out;
    for (const ParsedAccount &parsed : accounts) {
        out << parsed.account.issuer + u'|' + parsed.account.name + u'|' + rawValue(parsed.account.algorithm) + u'|'
                + QString::number(parsed.account.digits) + u'|' + QString::number(parsed.account.period);
    }
    return out;
}

QString migration(const QList<QByteArray> &names)
{
    QList<QByteArray> entries;
    for (const QByteArray &name : names) {
        MigrationEntry entry;
        entry.secret = "key";
        entry.name = name;
        entries << entry.encoded();
    }
    return migrationLink(migrationPayload(entries));
}

} // namespace

class TestImporter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("accounts");

        const int nothing = int(ImportError::Kind::nothingFound);
        const int hotp = int(ImportError::Kind::hotp);
        const int encrypted = int(ImportError::Kind::encrypted);
        const int nothingUsable = int(ImportError::Kind::nothingUsable);
        const QString bob = u"Acme|bob|SHA1|6|30"_s;

        // Links in text.
        QTest::newRow("one link, surrounding white space")
            << u"\n\t "_s + totp(u"Acme:bob"_s) + u" \n"_s << ok << QStringList {bob};
        QTest::newRow("links in prose") << u"first "_s + totp(u"A:one"_s) + u"\nthen\t"_s + totp(u"B:two"_s)
                + u"\ndone"_s << ok << QStringList {u"A|one|SHA1|6|30"_s, u"B|two|SHA1|6|30"_s};
        QTest::newRow("HTML double quotes")
            << u"<a href=\""_s + totp(u"Acme:bob"_s) + u"\">set up</a>"_s << ok << QStringList {bob};
        QTest::newRow("single quotes and angle brackets") << u"'"_s + totp(u"Acme:bob"_s) + u"'<"_s + totp(u"B:x"_s)
                + u">"_s << ok << QStringList {bob, u"B|x|SHA1|6|30"_s};
        QTest::newRow("no-break space ends a link") << totp(u"Acme:bob"_s) + u"\u00a0more"_s << ok << QStringList {bob};
        QTest::newRow("upper-case scheme is not found")
            << totp(u"Acme:bob"_s).replace(u"otpauth"_s, u"OTPAUTH"_s) << nothing << QStringList();
        QTest::newRow("rejected link skipped")
            << totp(u"A:bad"_s, u"&digits=9"_s) + u" "_s + totp(u"Acme:bob"_s) << ok << QStringList {bob};
        QTest::newRow("only rejected links") << totp(u"A:bad"_s, u"&digits=9"_s) << nothingUsable << QStringList();
        QTest::newRow("only hotp") << u"otpauth://hotp/A:b?secret="_s + key + u"&counter=1"_s << hotp << QStringList();
        QTest::newRow("hotp any case") << u"otpauth://HOTP/A:b?secret="_s + key << hotp << QStringList();
        QTest::newRow("hotp and a rejected totp")
            << u"otpauth://hotp/A:b?secret="_s + key + u" "_s + totp(u"A:bad"_s, u"&period=0"_s) << hotp
            << QStringList();
        QTest::newRow("hotp and totp mixed") << u"otpauth://hotp/A:b?secret="_s + key + u"\n"_s + totp(u"Acme:bob"_s)
                + u"\notpauth://hotp/C:d?secret="_s
                + key << ok << QStringList {bob};
        QTest::newRow("migration first, then links")
            << migration({"M:one", "M:two"}) + u"\n"_s + totp(u"A:x"_s) + u"\n"_s + totp(u"B:y"_s) << ok
            << QStringList {u"M|one|SHA1|6|30"_s, u"M|two|SHA1|6|30"_s, u"A|x|SHA1|6|30"_s, u"B|y|SHA1|6|30"_s};
        QTest::newRow("links around a migration") << totp(u"A:x"_s) + u" "_s + migration({"M:one"}) + u" "_s
                + totp(u"B:y"_s) << ok << QStringList {u"A|x|SHA1|6|30"_s, u"M|one|SHA1|6|30"_s, u"B|y|SHA1|6|30"_s};
        QTest::newRow("empty migration") << migration({}) << nothing << QStringList();
        QTest::newRow("duplicates kept") << totp(u"Acme:bob"_s) + u" "_s + totp(u"Acme:bob"_s) << ok
                                         << QStringList {bob, bob};
        QTest::newRow("empty") << QString() << nothing << QStringList();
        QTest::newRow("white space only") << u" \n\t "_s << nothing << QStringList();
        QTest::newRow("a bare key is no link") << key << nothing << QStringList();

        // JSON.
        QTest::newRow("2FAS")
            << uR"({"services":[{"name":"Svc","secret":"JBSWY3DPEHPK3PXP","otp":{"issuer":"Acme","account":"bob",
                   "algorithm":"sha256","digits":8,"period":60,"tokenType":"totp"}},
                   {"name":"Svc2","secret":"JBSWY3DPEHPK3PXP","otp":{"label":"lbl"}},
                   {"secret":"JBSWY3DPEHPK3PXP"}],"schemaVersion":4})"_s
            << ok << QStringList {u"Acme|bob|SHA256|8|60"_s, u"Svc2|lbl|SHA1|6|30"_s, u"||SHA1|6|30"_s};
        QTest::newRow("2FAS otp issuer empty wins over name")
            << uR"({"services":[{"name":"Acme","secret":"JBSWY3DPEHPK3PXP","otp":{"issuer":"","account":"bob"}}]})"_s
            << ok << QStringList {u"|bob|SHA1|6|30"_s};
        QTest::newRow("2FAS wrong types fall back")
            << uR"({"services":[{"name":7,"secret":"JBSWY3DPEHPK3PXP","otp":{"issuer":1,"account":null,"label":"x",
                   "digits":"8","period":30.5,"algorithm":"MD5","tokenType":5}}]})"_s
            << ok << QStringList {u"|x|SHA1|6|30"_s};
        QTest::newRow("2FAS exact integers from floating point, unchecked range")
            << uR"({"services":[{"secret":"JBSWY3DPEHPK3PXP","otp":{"digits":4.0,"period":-1}}]})"_s << ok
            << QStringList {u"||SHA1|4|-1"_s};
        QTest::newRow("2FAS bad services skipped")
            << uR"({"services":[{"secret":"JBSW1"},{"name":"x"},{"secret":"JBSWY3DPEHPK3PXP","otp":{"tokenType":"HOTP"}},
                   {"secret":"JBSWY3DPEHPK3PXP","name":"ok"}]})"_s
            << ok << QStringList {u"ok||SHA1|6|30"_s};
        QTest::newRow("2FAS only hotp says so")
            << uR"({"services":[{"secret":"JBSWY3DPEHPK3PXP","otp":{"tokenType":"HOTP"}}]})"_s << hotp << QStringList();
        QTest::newRow("2FAS hotp and steam only")
            << uR"({"services":[{"secret":"JBSWY3DPEHPK3PXP","otp":{"tokenType":"HOTP"}},
                   {"secret":"JBSWY3DPEHPK3PXP","otp":{"tokenType":"STEAM"}}]})"_s
            << nothingUsable << QStringList();
        QTest::newRow("2FAS encrypted") << uR"({"services":[],"servicesEncrypted":"abc=="})"_s << encrypted
                                        << QStringList {u"2FAS"_s};
        QTest::newRow("2FAS encrypted without services")
            << uR"({"servicesEncrypted":"abc=="})"_s << encrypted << QStringList {u"2FAS"_s};
        QTest::newRow("2FAS encrypted with services of the wrong type")
            << uR"({"servicesEncrypted":"x","services":{}})"_s << encrypted << QStringList {u"2FAS"_s};
        QTest::newRow("2FAS encrypted flag with plain services")
            << uR"({"servicesEncrypted":"x","services":[{"secret":"JBSWY3DPEHPK3PXP","name":"Acme"}]})"_s << ok
            << QStringList {u"Acme||SHA1|6|30"_s};
        QTest::newRow("2FAS empty services") << uR"({"services":[]})"_s << nothing << QStringList();
        QTest::newRow("Aegis") << uR"({"version":1,"header":{"slots":null},"db":{"version":2,"entries":[
                   {"type":"totp","issuer":"Acme","name":"bob","info":{"secret":"JBSWY3DPEHPK3PXP","algo":"SHA512","digits":7,"period":45}},
                   {"type":"hotp","issuer":"H","name":"h","info":{"secret":"JBSWY3DPEHPK3PXP","counter":1}},
                   {"type":"steam","issuer":"S","name":"s","info":{"secret":"JBSWY3DPEHPK3PXP"}},
                   {"type":"TOTP","name":"upper","info":{"secret":"jbswy3dpehpk3pxp"}},
                   {"issuer":"NoType","info":{"secret":"JBSWY3DPEHPK3PXP","algo":"sha256"}},
                   {"type":"totp","issuer":"NoSecret","info":{}}]}})"_s
                               << ok
                               << QStringList {
                                      u"Acme|bob|SHA512|7|45"_s, u"|upper|SHA1|6|30"_s, u"NoType||SHA256|6|30"_s};
        QTest::newRow("Aegis encrypted") << uR"({"header":{"slots":[]},"db":"c2VjcmV0"})"_s << encrypted
                                         << QStringList {u"Aegis"_s};
        QTest::newRow("Aegis without entries") << uR"({"db":{"version":2}})"_s << encrypted << QStringList {u"Aegis"_s};
        QTest::newRow("Aegis empty entries") << uR"({"db":{"entries":[]}})"_s << nothing << QStringList();
        QTest::newRow("another app's JSON with links")
            << u"{\"items\":[{\"uri\":\""_s + totp(u"Acme:bob"_s) + u"\"}]}"_s << ok << QStringList {bob};
        QTest::newRow("escaped slashes are not found")
            << u"{\"uri\":\"otpauth:\\/\\/totp\\/Acme:bob?secret="_s + key + u"\"}"_s << nothing << QStringList();
        QTest::newRow("malformed JSON read as text")
            << u"{ \"broken\": "_s + totp(u"Acme:bob"_s) << ok << QStringList {bob};
        QTest::newRow("JSON array read as text")
            << u"[\""_s + totp(u"Acme:bob"_s) + u"\"]"_s << ok << QStringList {bob};
        QTest::newRow("2FAS with no accounts, links in it")
            << u"{\"services\":[], \"note\":\""_s + totp(u"Acme:bob"_s) + u"\"}"_s << ok << QStringList {bob};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(QStringList, accounts);

        const ImportResult result = Importer::parse(text);
        if (error == ok) {
            QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message()));
            QCOMPARE(described(result.accounts()), accounts);
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(int(result.error().kind), error);
            QCOMPARE(result.error().appName, accounts.value(0));
        }
    }

    // Whatever a reader leaves out is counted by why, beside the accounts it keeps.
    void skipped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QList<int>>("skips"); // counter, Steam, unsupported, damaged

        QTest::newRow("2FAS") << uR"({"services":[{"secret":"JBSWY3DPEHPK3PXP","name":"ok"},
                   {"secret":"JBSWY3DPEHPK3PXP","otp":{"tokenType":"HOTP"}},
                   {"secret":"JBSWY3DPEHPK3PXP","otp":{"tokenType":"STEAM"}},
                   {"secret":"JBSWY3DPEHPK3PXP","otp":{"tokenType":"hotp"}},
                   {"secret":"not base32!","name":"bad"},{"name":"no key"}]})"_s
                              << 1 << QList<int> {2, 1, 0, 2};
        QTest::newRow("Aegis") << uR"({"db":{"entries":[
                   {"type":"totp","info":{"secret":"JBSWY3DPEHPK3PXP"}},
                   {"type":"hotp","info":{"secret":"JBSWY3DPEHPK3PXP","counter":3}},
                   {"type":"steam","info":{"secret":"JBSWY3DPEHPK3PXP"}},
                   {"type":"motp","info":{"secret":"JBSWY3DPEHPK3PXP"}},
                   {"type":"yandex","info":{"secret":"JBSWY3DPEHPK3PXP"}},
                   {"type":"totp","info":{}}]}})"_s
                               << 1 << QList<int> {1, 1, 2, 1};
        QTest::newRow("links") << totp(u"A:ok"_s) + u" otpauth://hotp/H:h?secret="_s + key
                + u" otpauth://steam/S:s?secret="_s + key + u" "_s + totp(u"A:bad"_s, u"&digits=9"_s)
                               << 1 << QList<int> {1, 1, 0, 1};
        {
            MigrationEntry counter;
            counter.secret = "key";
            counter.type = 1;
            MigrationEntry other;
            other.secret = "key";
            other.type = 7;
            MigrationEntry keyless;
            keyless.name = "x";
            MigrationEntry fine;
            fine.secret = "key";
            QTest::newRow("transfer payload") << migrationLink(
                migrationPayload({counter.encoded(), other.encoded(), keyless.encoded(), fine.encoded()}))
                                              << 1 << QList<int> {1, 0, 1, 1};
        }
        QTest::newRow("nothing left out") << totp(u"A:ok"_s) << 1 << QList<int> {0, 0, 0, 0};
        QTest::newRow("all left out") << uR"({"db":{"entries":[{"type":"steam","info":{"secret":"JBSWY3DPEHPK3PXP"}},
                   {"type":"totp","info":{"secret":"?"}}]}})"_s
                                      << 0 << QList<int> {0, 1, 0, 1};
    }

    void skipped()
    {
        QFETCH(QString, text);
        QFETCH(int, kept);
        QFETCH(QList<int>, skips);

        const ImportResult result = Importer::parse(text);
        const ImportSkips counted = result.ok() ? result.skips() : result.error().skips;
        QCOMPARE(result.ok() ? int(result.accounts().size()) : 0, kept);
        QCOMPARE((QList<int> {counted.counter, counted.steam, counted.unsupported, counted.damaged}), skips);
        if (!result.ok()) {
            QCOMPARE(result.error().kind, ImportError::Kind::nothingUsable);
            // The failure names what was left out instead of claiming there was nothing.
            QVERIFY2(result.error().message().endsWith(counted.message()), qPrintable(result.error().message()));
        }
    }

    void skippedLine_data()
    {
        QTest::addColumn<QList<int>>("skips");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QList<int> {0, 0, 0, 0} << QString();
        QTest::newRow("one reason") << QList<int> {0, 0, 0, 1} << u"1 hesap alınmadı: 1 bozuk."_s;
        QTest::newRow("every reason, in order") << QList<int> {
            2, 1, 3, 1} << u"7 hesap alınmadı: 2 sayaç tabanlı (HOTP), 1 Steam, 3 desteklenmeyen türde, 1 bozuk."_s;
    }

    void skippedLine()
    {
        QFETCH(QList<int>, skips);
        QFETCH(QString, line);
        QCOMPARE((ImportSkips {skips[0], skips[1], skips[2], skips[3]}.message()), line);
    }

    void unicodeThroughJSON()
    {
        const QString text = uR"({"db":{"entries":[{"issuer":"Ünïcødé 東京","name":"jörg 🔐",
                                   "info":{"secret":"JBSWY3DPEHPK3PXP"}}]}})"_s;
        const ImportResult result = Importer::parse(text);
        QVERIFY(result.ok());
        QCOMPARE(result.accounts()[0].account.issuer, u"Ünïcødé 東京"_s);
        QCOMPARE(result.accounts()[0].account.name, u"jörg 🔐"_s);
        QCOMPARE(result.accounts()[0].secret, "Hello!\xDE\xAD\xBE\xEF"_ba);
    }

    void parseJSONKinds()
    {
        QVERIFY(!Importer::parseJSON(QJsonObject {{u"other"_s, 1}}));
        const auto empty = Importer::parseJSON(QJsonObject {{u"services"_s, QJsonArray()}});
        QVERIFY(empty && empty->ok() && empty->accounts().isEmpty());
        // An array holding anything but objects is no 2FAS export.
        QVERIFY(!Importer::parseJSON(QJsonObject {{u"services"_s, QJsonArray {1}}}));
    }

    void garbage()
    {
        QByteArray bytes(1 << 20, Qt::Uninitialized);
        QRandomGenerator generator(20240501);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        const ImportResult random = Importer::parse(QString::fromUtf8(bytes));
        QVERIFY(!random.ok());
        QCOMPARE(random.error().kind, ImportError::Kind::nothingFound);

        // A megabyte of link openings that never become accounts.
        const ImportResult openings
            = Importer::parse(u"otpauth://totp/x?secret=1 otpauth-migration://a?data=%% "_s.repeated(20000));
        QVERIFY(!openings.ok());
        QCOMPARE(openings.error().kind, ImportError::Kind::nothingUsable);
        QCOMPARE(openings.error().skips.damaged, 40000);

        const ImportResult braces = Importer::parse(QString(100000, u'{'));
        QVERIFY(!braces.ok());
    }

    void messages_data()
    {
        QTest::addColumn<ImportError>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("encrypted 2FAS")
            << ImportError::encrypted(u"2FAS"_s)
            << u"2FAS yedeği şifreli. Uygulamadan şifresiz dışa aktar ve yeniden dene; dosyayı işin bitince sil."_s;
        QTest::newRow("encrypted Aegis")
            << ImportError::encrypted(u"Aegis"_s)
            << u"Aegis yedeği şifreli. Uygulamadan şifresiz dışa aktar ve yeniden dene; dosyayı işin bitince sil."_s;
        QTest::newRow("nothingFound") << ImportError::nothingFound()
                                      << u"Bu içerikte iki adımlı doğrulama hesabı bulunamadı."_s;
        QTest::newRow("hotp")
            << ImportError::hotp()
            << u"Sayaç tabanlı (HOTP) hesaplar desteklenmiyor. Yalnız zaman tabanlı (TOTP) kodlar eklenir."_s;
        QTest::newRow("wrongPassword") << ImportError::wrongPassword() << u"Parola yanlış ya da dosya bozuk."_s;
        QTest::newRow("badFile") << ImportError::badFile() << u"Dosya okunamadı."_s;
    }

    void messages()
    {
        QFETCH(ImportError, error);
        QTEST(error.message(), "message");
    }

    void fromPayloads()
    {
        const QStringList payloads {totp(u"A:one"_s), u"https://example.com"_s, migration({"M:two", "M:three"}),
            u"otpauth://hotp/H:x?secret="_s + key, totp(u"A:one"_s)};
        QCOMPARE(described(Importer::fromPayloads(payloads)),
            (QStringList {u"A|one|SHA1|6|30"_s, u"M|two|SHA1|6|30"_s, u"M|three|SHA1|6|30"_s, u"A|one|SHA1|6|30"_s}));
        QVERIFY(Importer::fromPayloads({}).isEmpty());
    }

    void isOwnBackup_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("own");
        QTest::newRow("lower") << u"/tmp/x.quillmint"_s << true;
        QTest::newRow("upper") << u"/tmp/x.QUILLMINT"_s << true;
        QTest::newRow("mixed") << u"x.QuillMint"_s << true;
        QTest::newRow("another extension after it") << u"x.quillmint.txt"_s << false;
        QTest::newRow("name only") << u"/tmp/quillmint"_s << false;
        QTest::newRow("folder with the extension") << u"/tmp/a.quillmint/b.txt"_s << false;
    }

    void isOwnBackup()
    {
        QFETCH(QString, path);
        QTEST(Importer::isOwnBackup(path), "own");
    }

    void loadFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("count");

        const QByteArray link = totp(u"Acme:bob"_s).toUtf8();
        const int badFile = int(ImportError::Kind::badFile);
        QTest::newRow("text with a link") << u"links.txt"_s << "# export\n" + link + "\n" << ok << 1;
        QTest::newRow("no extension") << u"links"_s << link << ok << 1;
        QTest::newRow("UTF-8 names") << u"a.txt"_s << totp(u"%C3%9C:j%C3%B6rg"_s).toUtf8() + " Ünï 東京" << ok << 1;
        QTest::newRow("byte order mark before JSON")
            << u"2fas.json"_s << "\xEF\xBB\xBF{\"services\":[{\"secret\":\"JBSWY3DPEHPK3PXP\"}]}"_ba << ok << 1;
        QTest::newRow("invalid UTF-8") << u"bad.txt"_s << link + "\n\xff\xfe" << badFile << 0;
        QTest::newRow("overlong encoding") << u"bad.txt"_s << link + " \xc0\xaf" << badFile << 0;
        QTest::newRow("cut inside a character") << u"bad.txt"_s << link + " \xe6\x9d" << badFile << 0;
        QTest::newRow("UTF-16") << u"utf16.txt"_s
                                << QByteArray("\xff\xfe", 2)
                + QByteArray(reinterpret_cast<const char *>(totp(u"A"_s).utf16()), totp(u"A"_s).size() * 2)
                                << badFile << 0;
        QTest::newRow("empty file") << u"empty.txt"_s << QByteArray() << int(ImportError::Kind::nothingFound) << 0;
        QTest::newRow("own backup that is not one") << u"x.quillmint"_s << link << ok << -1;
    }

    void loadFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(int, count);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        const ImportResult result = Importer::loadFile(file.fileName(), QString());
        if (count < 0) {
            // Own backups never reach the text parser: a link in such a file is not an account.
            QVERIFY(!result.ok());
            QVERIFY(result.error().kind == ImportError::Kind::badFile
                || result.error().kind == ImportError::Kind::wrongPassword);
        } else if (error == ok) {
            QVERIFY(result.ok());
            QCOMPARE(result.accounts().size(), count);
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(int(result.error().kind), error);
        }
    }

    void loadFileUnreadable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString &path : {dir.filePath(u"missing.txt"_s), dir.path(), dir.filePath(u"missing.quillmint"_s)}) {
            const ImportResult result = Importer::loadFile(path, u"password"_s);
            QVERIFY2(!result.ok(), qPrintable(path));
            QCOMPARE(result.error().kind, ImportError::Kind::badFile);
        }
    }

    void load_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("accounts");

        const QString password = u"correct horse"_s;
        ParsedAccount sealed {{}, "Hello!\xDE\xAD\xBE\xEF"_ba, {}};
        sealed.account.issuer = u"Sealed"_s;
        sealed.account.name = u"bob"_s;
        const QByteArray backup = Backup::seal({sealed}, password).value();
        const QStringList opened {u"Sealed|bob|SHA1|6|30"_s};
        const QByteArray link = totp(u"Acme:bob"_s).toUtf8();
        const int badFile = int(ImportError::Kind::badFile);
        const int wrongPassword = int(ImportError::Kind::wrongPassword);
        const int nothing = int(ImportError::Kind::nothingFound);

        // Standard input has no name: a backup is known by its content.
        QTest::newRow("text without a name") << QString() << "\n" + link + "\n"
                                             << QString() << ok << QStringList {u"Acme|bob|SHA1|6|30"_s};
        QTest::newRow("backup without a name") << QString() << backup << password << ok << opened;
        QTest::newRow("backup without a name, wrong password")
            << QString() << backup << u"wrong"_s << wrongPassword << QStringList();
        QTest::newRow("backup with spacing around it") << QString() << " \n" + backup + "\n"
                                                       << password << ok << opened;
        QTest::newRow("backup under another name") << u"restore.json"_s << backup << password << ok << opened;
        QTest::newRow("named backup") << u"Backup.QUILLMINT"_s << backup << password << ok << opened;
        // Recognised by salt and box; the backup reader then judges the other members.
        QTest::newRow("backup content without version")
            << QString() << QByteArray(R"({"format":"quillmint-backup","salt":"AAAA","box":"AAAA"})") << password
            << badFile << QStringList();
        QTest::newRow("JSON with only a salt is text")
            << QString() << QByteArray(R"({"salt":"AAAA","note":")" + link + R"("})") << QString() << ok
            << QStringList {u"Acme|bob|SHA1|6|30"_s};
        QTest::newRow("JSON array holding a backup is text")
            << QString() << "[" + backup + "]" << password << nothing << QStringList();
        QTest::newRow("invalid UTF-8 without a name")
            << QString() << link + "\xff" << QString() << badFile << QStringList();
    }

    void load()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        QFETCH(int, error);
        QFETCH(QStringList, accounts);

        const ImportResult result = Importer::load(bytes, fileName, password);
        if (error == ok) {
            QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message()));
            QCOMPARE(described(result.accounts()), accounts);
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(int(result.error().kind), error);
        }
    }

    void loadFileStopsAtTheLimit()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A sparse file one byte over the limit costs no disk space.
        QFile large(dir.filePath(u"large.txt"_s));
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(Importer::maxInputSize + 1));
        large.close();
        for (const QString &path : {large.fileName(), u"/dev/zero"_s}) {
            const ImportResult result = Importer::loadFile(path, QString());
            QVERIFY2(!result.ok(), qPrintable(path));
            QCOMPARE(result.error().kind, ImportError::Kind::badFile);
        }
    }

    void loadOwnBackup()
    {
        ParsedAccount account {{}, "Hello!\xDE\xAD\xBE\xEF"_ba, {}};
        account.account.issuer = u"Ünïcødé"_s;
        account.account.name = u"bob"_s;
        const std::optional<QByteArray> sealed = Backup::seal({account}, u"correct horse"_s);
        QVERIFY(sealed);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(u"Backup.QUILLMINT"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*sealed);
        file.close();

        const ImportResult opened = Importer::loadFile(file.fileName(), u"correct horse"_s);
        QVERIFY(opened.ok());
        QCOMPARE(opened.accounts().size(), 1);
        QCOMPARE(opened.accounts()[0].account.issuer, u"Ünïcødé"_s);
        QCOMPARE(opened.accounts()[0].secret, account.secret);

        const ImportResult wrong = Importer::loadFile(file.fileName(), u"wrong"_s);
        QVERIFY(!wrong.ok());
        QCOMPARE(wrong.error().kind, ImportError::Kind::wrongPassword);
    }
};

QTEST_GUILESS_MAIN(TestImporter)
#include "tst_importer.moc"
