#include "import/importer.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "Hello!\xDE\xAD\xBE\xEF" in the three spellings the fixtures need.
const QString key = u"JBSWY3DPEHPK3PXP"_s;
const QString signedBytes = u"[72,101,108,108,111,33,-34,-83,-66,-17]"_s;
const QByteArray keyBytes = "Hello!\xDE\xAD\xBE\xEF"_ba;

constexpr int ok = -1; // "error" column value of a successful import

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

/// `%K` is the Base32 key, `%B` the same key as FreeOTP+'s signed bytes, and `^^` stands for "//":
/// moc takes "//" inside a raw string for a comment and loses the class.
QString fixture(QString text)
{
    return text.replace(u"%K"_s, key).replace(u"%B"_s, signedBytes).replace(u"^^"_s, u"//"_s);
}

const QString csvHeader
    = u"folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp\n"_s;

} // namespace

class TestAppFormats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every reader: the accounts it stages in order, and what it leaves out, by why.
    void formats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("accounts"); // or, for `encrypted`, the application's name
        QTest::addColumn<QList<int>>("skips"); // counter, Steam, unsupported, damaged

        const int hotp = int(ImportError::Kind::hotp);
        const int encrypted = int(ImportError::Kind::encrypted);
        const int nothingUsable = int(ImportError::Kind::nothingUsable);
        const int nothing = int(ImportError::Kind::nothingFound);
        const QList<int> none {0, 0, 0, 0};

        // andOTP: a bare array.
        QTest::newRow("andOTP") << fixture(uR"([
                {"secret":"%K","issuer":"Acme","label":"bob","digits":8,"type":"TOTP","algorithm":"SHA256",
                 "thumbnail":"Default","last_used":1,"used_frequency":0,"period":60,"tags":["work"]},
                {"secret":"%K","label":"Old - alice - home","type":"TOTP"},
                {"secret":"%K","label":"plain","type":"totp","algorithm":"sha512"},
                {"secret":"%K","issuer":"","label":"Keeps - dash"}])"_s)
                                << ok
                                << QStringList {u"Acme|bob|SHA256|8|60"_s, u"Old|alice - home|SHA1|6|30"_s,
                                       u"|plain|SHA512|6|30"_s, u"|Keeps - dash|SHA1|6|30"_s}
                                << none;
        QTest::newRow("andOTP wrong types fall back")
            << fixture(uR"([{"secret":"%K","issuer":5,"label":"X - y","digits":"8","period":30.5,"algorithm":7}])"_s)
            << ok << QStringList {u"X|y|SHA1|6|30"_s} << none;
        QTest::newRow("andOTP left out") << fixture(uR"([{"secret":"%K","label":"ok","type":"TOTP"},
                {"secret":"%K","type":"HOTP","counter":4},{"secret":"%K","type":"STEAM","digits":5},
                {"secret":"%K","type":"TOTP","algorithm":"MD5"},{"secret":"1x!","type":"TOTP"},
                {"type":"TOTP","label":"no key"},{"secret":7,"type":"TOTP"}])"_s)
                                         << ok << QStringList {u"|ok|SHA1|6|30"_s} << QList<int> {1, 1, 1, 3};
        QTest::newRow("andOTP all left out")
            << fixture(uR"([{"secret":"%K","type":"HOTP"},{"secret":"?","type":"TOTP"}])"_s) << nothingUsable
            << QStringList() << QList<int> {1, 0, 0, 1};
        QTest::newRow("andOTP only counter-based")
            << fixture(uR"([{"secret":"%K","type":"HOTP"}])"_s) << hotp << QStringList() << QList<int> {1, 0, 0, 0};
        QTest::newRow("array of objects without keys is read as text")
            << fixture(uR"([{"uri":"otpauth:^^totp/Acme:bob?secret=%K"}])"_s) << ok
            << QStringList {u"Acme|bob|SHA1|6|30"_s} << none;
        QTest::newRow("empty array") << u"[]"_s << nothing << QStringList() << none;

        // FreeOTP+.
        QTest::newRow("FreeOTP+ in tokenOrder's order")
            << fixture(uR"({"tokenOrder":["Beta:b","Acme:bob"],"tokens":[
                {"algo":"SHA256","counter":0,"digits":8,"issuerExt":"Acme","issuerInt":"Acme","label":"bob",
                 "period":60,"secret":%B,"type":"TOTP"},
                {"label":"unlisted","secret":%B},
                {"issuerExt":"Beta","label":"b","secret":%B,"type":"TOTP"}]})"_s)
            << ok << QStringList {u"Beta|b|SHA1|6|30"_s, u"Acme|bob|SHA256|8|60"_s, u"|unlisted|SHA1|6|30"_s} << none;
        QTest::newRow("FreeOTP+ without tokenOrder keeps the file's order")
            << fixture(uR"({"tokens":[
                {"issuerExt":"B","label":"2","secret":%B},{"issuerExt":"A","label":"1","secret":%B}]})"_s)
            << ok << QStringList {u"B|2|SHA1|6|30"_s, u"A|1|SHA1|6|30"_s} << none;
        QTest::newRow("FreeOTP+ names edited in the app win")
            << fixture(uR"({"tokens":[
                {"issuerExt":"Acme","issuerAlt":"Mine","label":"bob","labelAlt":"robert","secret":%B},
                {"issuerExt":"","issuerInt":"Internal","label":"x","secret":%B}]})"_s)
            << ok << QStringList {u"Mine|robert|SHA1|6|30"_s, u"Internal|x|SHA1|6|30"_s} << none;
        QTest::newRow("FreeOTP+ left out") << fixture(uR"({"tokens":[{"label":"ok","secret":%B},
                {"type":"HOTP","label":"h","secret":%B,"counter":3},{"issuerExt":"Steam","label":"s","secret":%B,"digits":5},
                {"algo":"MD5","label":"m","secret":%B},{"label":"big","secret":[1,300]},
                {"label":"text","secret":"%K"},{"label":"empty","secret":[]},{"label":"fraction","secret":[1.5]}]})"_s)
                                           << ok << QStringList {u"|ok|SHA1|6|30"_s} << QList<int> {1, 1, 1, 4};

        // Bitwarden JSON.
        QTest::newRow("Bitwarden") << fixture(uR"({"encrypted":false,"folders":[],"items":[
                {"id":"1","type":1,"name":"Acme","login":{"username":"bob","password":"pw","totp":"%K"}},
                {"id":"2","type":2,"name":"A note","notes":"text","secureNote":{"type":0}},
                {"id":"3","type":1,"name":"Password only","login":{"username":"x","totp":null}},
                {"id":"4","type":1,"name":"Site","login":{"username":"u",
                 "totp":"otpauth:^^totp/Real:real?secret=%K&issuer=Real&digits=8"}},
                {"id":"5","type":1,"name":"Fallback","login":{"username":"user2",
                 "totp":"otpauth:^^totp/lbl?secret=%K&algorithm=SHA256"}},
                {"id":"6","type":1,"name":"Blank","login":{"totp":"  "}},
                {"id":"7","type":1,"name":"Nameless key","login":{"totp":"%K"}}]})"_s)
                                   << ok
                                   << QStringList {u"Acme|bob|SHA1|6|30"_s, u"Real|real|SHA1|8|30"_s,
                                          u"Fallback|lbl|SHA256|6|30"_s, u"Nameless key||SHA1|6|30"_s}
                                   << none;
        QTest::newRow("Bitwarden left out") << fixture(uR"({"encrypted":false,"items":[
                {"name":"ok","login":{"totp":"%K"}},
                {"name":"steam","login":{"totp":"steam:^^ABCDEFGH"}},
                {"name":"hotp","login":{"totp":"otpauth:^^hotp/H:h?secret=%K&counter=1"}},
                {"name":"yandex","login":{"totp":"otpauth:^^yaotp/Y:y?secret=%K"}},
                {"name":"bad key","login":{"totp":"not a key!"}},
                {"name":"bad link","login":{"totp":"otpauth:^^totp/x?secret=1"}},
                {"name":"bad digits","login":{"totp":"otpauth:^^totp/x?secret=%K&digits=12"}}]})"_s)
                                            << ok << QStringList {u"ok||SHA1|6|30"_s} << QList<int> {1, 1, 1, 3};
        // Its links are found again by the text scan; they are counted once.
        QTest::newRow("Bitwarden all left out")
            << fixture(uR"({"encrypted":false,"items":[{"name":"s","login":{"totp":"steam:^^ABCDEFGH"}},
                {"name":"h","login":{"totp":"otpauth:^^hotp/H:h?secret=%K"}}]})"_s)
            << nothingUsable << QStringList() << QList<int> {1, 1, 0, 0};
        QTest::newRow("Bitwarden without TOTP keys")
            << uR"({"encrypted":false,"items":[{"name":"pw","login":{"username":"x","password":"y"}}]})"_s << nothing
            << QStringList() << none;
        QTest::newRow("Bitwarden encrypted with a password")
            << uR"({"encrypted":true,"passwordProtected":true,"salt":"c2FsdA==","kdfType":0,"kdfIterations":600000,
                   "encKeyValidation_DO_NOT_EDIT":"2.aaa|bbb","data":"2.ccc|ddd"})"_s
            << encrypted << QStringList {u"Bitwarden"_s} << none;
        QTest::newRow("Bitwarden encrypted with the account key")
            << uR"({"encrypted":true,"encKeyValidation_DO_NOT_EDIT":"2.aaa","folders":[],
                   "items":[{"type":1,"name":"2.xx|yy","login":{"totp":"2.zz|ww"}}]})"_s
            << encrypted << QStringList {u"Bitwarden"_s} << none;

        // Bitwarden CSV.
        QTest::newRow("Bitwarden CSV") << csvHeader + fixture(uR"(,,login,Acme,,,0,https:^^acme.example,bob,pw,%K
,,login,No TOTP,,,0,,x,pw,
,,note,A note,"text",,,,,,
,1,login,Site,,,0,,u,pw,otpauth:^^totp/Real:real?secret=%K&period=45
)"_s) << ok << QStringList {u"Acme|bob|SHA1|6|30"_s, u"Real|real|SHA1|6|45"_s}
                                       << none;
        QTest::newRow("CSV quoted commas, quotes and line breaks")
            << csvHeader
                + fixture(
                    u",,login,\"Comma, Inc.\",\"first line\nsecond, \"\"quoted\"\" line\n\",,0,,\"al,ice\",pw,%K\n"
                    ",,login,\"Say \"\"hi\"\"\",,,0,,\"\",pw,\"%K\"\n"
                    ",,login,\"\n\",,,0,,after,pw,%K\n"_s)
            << ok
            << QStringList {u"Comma, Inc.|al,ice|SHA1|6|30"_s, u"Say \"hi\"||SHA1|6|30"_s, u"\n|after|SHA1|6|30"_s}
            << none;
        QTest::newRow("CSV with CRLF line ends")
            << fixture(u"name,login_username,login_totp\r\nAcme,bob,%K\r\n\"Two\r\nLines\",x,%K\r\n"_s) << ok
            << QStringList {u"Acme|bob|SHA1|6|30"_s, u"Two\r\nLines|x|SHA1|6|30"_s} << none;
        QTest::newRow("CSV columns in another order, short rows")
            << fixture(u"login_totp,login_username,name\n%K,bob,Acme\n%K\n\n%K,,\n"_s) << ok
            << QStringList {u"Acme|bob|SHA1|6|30"_s, u"||SHA1|6|30"_s, u"||SHA1|6|30"_s} << none;
        QTest::newRow("CSV unterminated quote takes the rest")
            << fixture(u"name,login_totp\nAcme,%K\n\"Open,%K\nmore"_s) << ok << QStringList {u"Acme||SHA1|6|30"_s}
            << none;
        QTest::newRow("CSV left out") << csvHeader + fixture(uR"(,,login,ok,,,0,,u,pw,%K
,,login,S,,,0,,u,pw,steam:^^ABCDEFGH
,,login,H,,,0,,u,pw,otpauth:^^hotp/H:h?secret=%K
,,login,D,,,0,,u,pw,"%K, no"
)"_s) << ok << QStringList {u"ok|u|SHA1|6|30"_s}
                                      << QList<int> {1, 1, 0, 1};
        QTest::newRow("CSV all left out, links counted once")
            << csvHeader + fixture(u",,login,H,,,0,,u,pw,otpauth:^^hotp/H:h?secret=%K\n,,login,D,,,0,,u,pw,???\n"_s)
            << nothingUsable << QStringList() << QList<int> {1, 0, 0, 1};
        QTest::newRow("CSV without login_totp is read as text")
            << fixture(u"name,uri\nAcme,otpauth:^^totp/Acme:bob?secret=%K\n"_s) << ok
            << QStringList {u"Acme|bob|SHA1|6|30"_s} << none;

        // Proton Authenticator.
        QTest::newRow("Proton Authenticator")
            << fixture(uR"({"version":1,"entries":[
                {"id":"a","content":{"uri":"otpauth:^^totp/Acme:bob?secret=%K&issuer=Acme&algorithm=SHA256&digits=8&period=15",
                 "entry_type":"Totp","name":"bob"},"note":null},
                {"id":"b","content":{"uri":"otpauth:^^totp/?secret=%K","entry_type":"Totp","name":"named"},"note":"n"},
                {"id":"c","content":{"uri":"steam:^^c3RlYW0=","entry_type":"Steam","name":"Steam"},"note":null}]})"_s)
            << ok << QStringList {u"Acme|bob|SHA256|8|15"_s, u"|named|SHA1|6|30"_s} << QList<int> {0, 1, 0, 0};
        QTest::newRow("Proton Authenticator left out") << fixture(uR"({"version":1,"entries":[
                {"content":{"uri":"otpauth:^^hotp/H:h?secret=%K&counter=2","entry_type":"Totp"}},
                {"content":{"uri":"otpauth:^^totp/x?secret=***","entry_type":"Totp"}},
                {"content":{"entry_type":"Totp"}}]})"_s)
                                                       << nothingUsable << QStringList() << QList<int> {1, 0, 0, 2};
        QTest::newRow("Proton Authenticator encrypted")
            << uR"({"version":1,"salt":"c2FsdHNhbHRzYWx0c2FsdA==","content":"AAECAwQF"})"_s << encrypted
            << QStringList {u"Proton Authenticator"_s} << none;

        // LastPass Authenticator.
        QTest::newRow("LastPass") << fixture(uR"({"deviceId":"","deviceSecret":"","localDeviceId":"","deviceName":"",
                "version":3,"accounts":[
                {"accountID":"","issuerName":"Acme","originalIssuerName":"Orig","userName":"bob",
                 "originalUserName":"bobby","pushNotification":false,"secret":"%K","timeStep":60,"digits":8,
                 "creationTimestamp":1,"isFavorite":false,"algorithm":"SHA512","folderData":{"folderId":0,"position":0}},
                {"originalIssuerName":"Orig","originalUserName":"o","secret":"%K"},
                {"issuerName":"","originalIssuerName":"Cleared","secret":"%K","timeStep":"60"}],"folders":[]})"_s)
                                  << ok
                                  << QStringList {u"Acme|bob|SHA512|8|60"_s, u"Orig|o|SHA1|6|30"_s, u"||SHA1|6|30"_s}
                                  << none;
        QTest::newRow("LastPass left out") << fixture(uR"({"version":3,"accounts":[{"secret":"%K","issuerName":"ok"},
                {"secret":"%K","algorithm":"md5"},{"secret":"1!"},{"issuerName":"no key"}]})"_s)
                                           << ok << QStringList {u"ok||SHA1|6|30"_s} << QList<int> {0, 0, 1, 2};

        // Authenticator Pro.
        QTest::newRow("Authenticator Pro") << fixture(uR"({"Authenticators":[
                {"Type":2,"Icon":"acme","Issuer":"Acme","Username":"bob","Secret":"%K","Pin":null,"Algorithm":1,
                 "Digits":8,"Period":60,"Counter":0,"Ranking":0,"CopyCount":3},
                {"Issuer":"Defaults","Secret":"%K"},
                {"Type":2,"Issuer":"Sha512","Secret":"%K","Algorithm":2},
                {"Type":"4","Issuer":"Quoted","Secret":"%K","Algorithm":"1","Digits":8.5,"Username":7}],
                "Categories":[],"AuthenticatorCategories":[],"CustomIcons":[]})"_s)
                                           << ok
                                           << QStringList {u"Acme|bob|SHA256|8|60"_s, u"Defaults||SHA1|6|30"_s,
                                                  u"Sha512||SHA512|6|30"_s, u"Quoted||SHA1|6|30"_s}
                                           << none;
        QTest::newRow("Authenticator Pro in Ranking's order")
            << fixture(uR"({"Authenticators":[
                {"Issuer":"Third","Secret":"%K","Ranking":2},{"Issuer":"Unranked","Secret":"%K"},
                {"Issuer":"First","Secret":"%K","Ranking":0},{"Issuer":"Second","Secret":"%K","Ranking":1},
                {"Issuer":"Tied second","Secret":"%K","Ranking":1}]})"_s)
            << ok
            << QStringList {u"First||SHA1|6|30"_s, u"Second||SHA1|6|30"_s, u"Tied second||SHA1|6|30"_s,
                   u"Third||SHA1|6|30"_s, u"Unranked||SHA1|6|30"_s}
            << none;
        QTest::newRow("Authenticator Pro left out") << fixture(uR"({"Authenticators":[{"Type":2,"Secret":"%K"},
                {"Type":1,"Secret":"%K","Counter":5},{"Type":3,"Secret":"abcdef0123456789","Pin":"1234"},
                {"Type":4,"Secret":"%K","Digits":5},{"Type":5,"Secret":"%K"},{"Type":9,"Secret":"%K"},
                {"Type":2,"Secret":"%K","Algorithm":3},{"Type":2,"Secret":"%K","Algorithm":-1},
                {"Type":2,"Secret":"@@"}]})"_s) << ok
                                                    << QStringList {u"||SHA1|6|30"_s} << QList<int> {1, 1, 5, 1};
    }

    void formats()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(QStringList, accounts);
        QFETCH(QList<int>, skips);

        const ImportResult result = Importer::parse(text);
        if (error == ok) {
            QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message()));
            QCOMPARE(described(result.accounts()), accounts);
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(int(result.error().kind), error);
            QCOMPARE(result.error().appName, accounts.value(0));
        }
        const ImportSkips counted = result.ok() ? result.skips() : result.error().skips;
        if (error != int(ImportError::Kind::hotp))
            QCOMPARE((QList<int> {counted.counter, counted.steam, counted.unsupported, counted.damaged}), skips);
    }

    // The key bytes each format carries, and every account staged fresh: duplicates kept, new ids, no codes.
    void keysAndFreshAccounts_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("andOTP") << fixture(uR"([{"secret":"%K","label":"a"},{"secret":"%K","label":"a"}])"_s);
        QTest::newRow("FreeOTP+ signed bytes")
            << fixture(uR"({"tokenOrder":["a","a"],"tokens":[{"label":"a","secret":%B},{"label":"a","secret":%B}]})"_s);
        QTest::newRow("FreeOTP+ unsigned bytes")
            << uR"({"tokens":[{"label":"a","secret":[72,101,108,108,111,33,222,173,190,239]},
                {"label":"a","secret":[72,101,108,108,111,33,222,173,190,239]}]})"_s;
        QTest::newRow("Bitwarden key with spaces, lower case")
            << uR"({"encrypted":false,"items":[{"name":"a","login":{"totp":"jbsw y3dp ehpk 3pxp"}},
                   {"name":"a","login":{"totp":" JBSWY3DPEHPK3PXP "}}]})"_s;
        QTest::newRow("Bitwarden CSV") << fixture(u"name,login_totp\na,%K\na,\"%K\"\n"_s);
        QTest::newRow("Proton Authenticator")
            << fixture(uR"({"version":1,"entries":[{"content":{"uri":"otpauth:^^totp/a?secret=%K","entry_type":"Totp"}},
                   {"content":{"uri":"otpauth:^^totp/a?secret=%K","entry_type":"Totp"}}]})"_s);
        QTest::newRow("LastPass") << fixture(uR"({"accounts":[{"secret":"%K"},{"secret":"%K"}]})"_s);
        QTest::newRow("Authenticator Pro")
            << fixture(uR"({"Authenticators":[{"Type":2,"Secret":"%K"},{"Type":2,"Secret":"%K"}]})"_s);
    }

    void keysAndFreshAccounts()
    {
        QFETCH(QString, text);
        const ImportResult result = Importer::parse(text);
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message()));
        QCOMPARE(result.accounts().size(), 2);
        QSet<QUuid> ids;
        for (const ParsedAccount &parsed : result.accounts()) {
            QCOMPARE(parsed.secret, keyBytes);
            QVERIFY(parsed.codes.isEmpty());
            QVERIFY(!parsed.account.id.isNull());
            ids.insert(parsed.account.id);
        }
        QCOMPARE(ids.size(), 2);
    }

    void encryptedMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("Bitwarden") << uR"({"encrypted":true,"data":"x"})"_s
                                   << u"Bitwarden yedeği şifreli. Uygulamadan şifresiz dışa aktar ve yeniden dene; "
                                      "dosyayı işin bitince sil."_s;
        QTest::newRow("Proton Authenticator")
            << uR"({"version":1,"salt":"x","content":"y"})"_s
            << u"Proton Authenticator yedeği şifreli. Uygulamadan şifresiz dışa aktar ve yeniden dene; dosyayı işin "
               "bitince sil."_s;
    }

    void encryptedMessages()
    {
        QFETCH(QString, text);
        const ImportResult result = Importer::parse(text);
        QVERIFY(!result.ok());
        QTEST(result.error().message(), "message");
    }
};

QTEST_GUILESS_MAIN(TestAppFormats)
#include "tst_appformats.moc"
