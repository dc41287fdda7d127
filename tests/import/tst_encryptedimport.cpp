#include "encryptedwriter.h"
#include "import/importer.h"
#include "import/importer_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace EncryptedWriter;

Q_DECLARE_METATYPE(ImportError::Kind)
Q_DECLARE_METATYPE(ImportError)
Q_DECLARE_METATYPE(EncryptedWriter::AegisSlot)
Q_DECLARE_METATYPE(EncryptedWriter::TwoFASOptions)

namespace {

const QString password = u"şifreli kasa 42"_s;

QJsonObject aegisEntry(const QString &type, const QString &issuer, const QString &secret)
{
    return {
        {u"type"_s, type},
        {u"uuid"_s, u"0c6b5a0e-1d2f-4e3a-9b8c-7d6e5f4a3b2c"_s},
        {u"name"_s, u"ada@example.com"_s},
        {u"issuer"_s, issuer},
        {u"info"_s, QJsonObject {{u"secret"_s, secret}, {u"algo"_s, u"SHA256"_s}, {u"digits"_s, 8}, {u"period"_s, 60}}},
    };
}

/// Two TOTP entries, one counter-based and one Steam: two accounts and two skips for the plain reader.
QJsonObject aegisContent()
{
    return {
        {u"version"_s, 3},
        {u"entries"_s,
            QJsonArray {
                aegisEntry(u"totp"_s, u"GitHub"_s, u"JBSWY3DPEHPK3PXP"_s),
                aegisEntry(u"hotp"_s, u"Bank"_s, u"JBSWY3DPEHPK3PXQ"_s),
                aegisEntry(u"totp"_s, u"Mail"_s, u"GEZDGNBVGY3TQOJQ"_s),
                aegisEntry(u"steam"_s, u"Steam"_s, u"JBSWY3DPEHPK3PXR"_s),
            }},
        {u"groups"_s, QJsonArray()},
    };
}

QJsonArray twoFASServices()
{
    const auto service = [](const QString &name, const QString &type, const QString &secret) {
        return QJsonObject {
            {u"name"_s, name},
            {u"secret"_s, secret},
            {u"otp"_s,
                QJsonObject {{u"account"_s, u"ada"_s}, {u"digits"_s, 6}, {u"period"_s, 30}, {u"algorithm"_s, u"SHA1"_s},
                    {u"tokenType"_s, type}}},
            {u"order"_s, QJsonObject {{u"position"_s, 0}}},
        };
    };
    return {service(u"Dropbox"_s, u"TOTP"_s, u"JBSWY3DPEHPK3PXP"_s),
        service(u"Bank"_s, u"HOTP"_s, u"GEZDGNBVGY3TQOJQ"_s), service(u"Slack"_s, u"TOTP"_s, u"GEZDGNBVGY3TQOJQ"_s)};
}

/// What the plain reader makes of the same content: what a decrypted export must give as well.
ImportResult plainAegis()
{
    return Importer::parse(
        QString::fromUtf8(toJson({{u"version"_s, 1}, {u"header"_s, QJsonObject {}}, {u"db"_s, aegisContent()}})));
}

ImportResult plainTwoFAS()
{
    return Importer::parse(QString::fromUtf8(toJson({{u"services"_s, twoFASServices()}, {u"schemaVersion"_s, 4}})));
}

ImportResult parseObject(const QJsonObject &object, const QString &with = password)
{
    return Importer::parse(QString::fromUtf8(toJson(object)), with);
}

/// Every field a reader fills, key included; ids and dates are made fresh by each reading.
QStringList described(const QList<ParsedAccount> &accounts)
{
    QStringList out;
    for (const ParsedAccount &parsed : accounts) {
        out << parsed.account.issuer + u'|' + parsed.account.name + u'|' + rawValue(parsed.account.algorithm) + u'|'
                + QString::number(parsed.account.digits) + u'|' + QString::number(parsed.account.period) + u'|'
                + QString::fromLatin1(parsed.secret.toHex());
    }
    return out;
}

void compareResults(const ImportResult &actual, const ImportResult &expected)
{
    QVERIFY2(actual.ok(), qPrintable(actual.ok() ? QString() : actual.error().message()));
    QVERIFY(expected.ok());
    QVERIFY(!expected.accounts().isEmpty());
    QCOMPARE(described(actual.accounts()), described(expected.accounts()));
    QCOMPARE(actual.skips(), expected.skips());
}

void compareError(const ImportResult &actual, ImportError::Kind kind)
{
    QVERIFY(!actual.ok());
    QCOMPARE(actual.error().kind, kind);
}

/// A copy of `object` with the member at `path` ("header/params/tag", "header/slots/0/n") replaced.
QJsonValue replaced(const QJsonValue &value, QStringList path, const std::function<QJsonValue(QJsonValue)> &change)
{
    if (path.isEmpty())
        return change(value);
    const QString head = path.takeFirst();
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const int index = head.toInt();
        array[index] = replaced(array[index], path, change);
        return array;
    }
    QJsonObject object = value.toObject();
    object[head] = replaced(object.value(head), path, change);
    return object;
}

QJsonObject with(const QJsonObject &object, const QString &path, const std::function<QJsonValue(QJsonValue)> &change)
{
    return replaced(object, path.split(u'/'), change).toObject();
}

/// The text with its first character swapped for another of the same alphabet.
QJsonValue flipFirst(const QJsonValue &value)
{
    QString text = value.toString();
    text[0] = text[0] == u'0' ? u'1' : u'0';
    return QJsonValue(text);
}

using Change = std::function<QJsonValue(QJsonValue)>;

Change constant(const QJsonValue &replacement)
{
    return [replacement](const QJsonValue &) { return replacement; };
}

/// One byte of the Base64 payload changed: still Base64, no longer what was sealed.
Change flipBase64Byte(qsizetype index)
{
    return [index](const QJsonValue &value) {
        QByteArray bytes = QByteArray::fromBase64(value.toString().toLatin1());
        bytes[index] = char(bytes[index] ^ 0x01);
        return QJsonValue(QString::fromLatin1(bytes.toBase64()));
    };
}

/// A part of a 2FAS "ciphertext+tag:salt:iv" replaced.
Change changePart(int part, const std::function<QString(QString)> &change)
{
    return [part, change](const QJsonValue &value) {
        QStringList parts = value.toString().split(u':');
        parts[part] = change(parts[part]);
        return QJsonValue(parts.join(u':'));
    };
}

} // namespace

class TestEncryptedImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aegisOpens_data()
    {
        QTest::addColumn<QList<AegisSlot>>("slots");
        QTest::addColumn<QString>("password");

        const AegisSlot mine {1, password, {}};
        QTest::newRow("one password slot") << QList {mine} << password;
        QTest::newRow("biometric and raw slots are passed over")
            << QList {AegisSlot {2, {}, {}}, AegisSlot {0, {}, {}}, mine} << password;
        QTest::newRow("the second password slot opens")
            << QList {AegisSlot {1, u"another one"_s, {}}, mine} << password;
        QTest::newRow("the first of two opens") << QList {mine, AegisSlot {1, u"another one"_s, {}}} << password;
        QTest::newRow("own parameters per slot")
            << QList {AegisSlot {1, u"x"_s, {1 << 4, 1, 3}}, AegisSlot {1, password, {1 << 6, 2, 2}}} << password;
        QTest::newRow("non-ASCII password") << QList {AegisSlot {1, u"Ğ😀"_s, {}}} << u"Ğ😀"_s;
        // The vault as Aegis writes it by default; derivation is the whole cost here.
        QTest::newRow("default parameters") << QList {AegisSlot {1, password, {1 << 15, 8, 1}}} << password;
    }

    void aegisOpens()
    {
        QFETCH(QList<AegisSlot>, slots);
        QFETCH(QString, password);
        const QJsonObject vault = aegisVault(aegisContent(), slots);
        compareResults(parseObject(vault, password), plainAegis());
        // The same through the file loader, whatever the file's name.
        QTemporaryDir dir;
        QFile file(dir.filePath(u"aegis-export.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(toJson(vault));
        file.close();
        compareResults(Importer::loadFile(file.fileName(), password), plainAegis());
    }

    void twoFASOpens_data()
    {
        QTest::addColumn<TwoFASOptions>("options");
        QTest::newRow("schema 4") << TwoFASOptions::make(4);
        QTest::newRow("schema 3") << TwoFASOptions::make(3);
        QTest::newRow("no reference") << TwoFASOptions::make(4, QByteArray());
        // 2FAS itself only asks that the reference authenticates, not what it says.
        QTest::newRow("reference with another text") << TwoFASOptions::make(4, "something else entirely");
        QTest::newRow("reference with its own salt") << TwoFASOptions::make(4, "text", QString(), true);
    }

    void twoFASOpens()
    {
        QFETCH(TwoFASOptions, options);
        compareResults(parseObject(twoFASBackup(twoFASServices(), password, options)), plainTwoFAS());
        compareResults(Importer::load(toJson(twoFASBackup(twoFASServices(), password, options)), u"x.2fas"_s, password),
            plainTwoFAS());
    }

    void withoutPasswordGivesAdvice_data()
    {
        QTest::addColumn<QJsonObject>("file");
        QTest::addColumn<QString>("app");
        QTest::newRow("Aegis") << aegisVault(aegisContent(), {AegisSlot {1, password, {}}}) << u"Aegis"_s;
        QTest::newRow("2FAS") << twoFASBackup(twoFASServices(), password) << u"2FAS"_s;
    }

    void withoutPasswordGivesAdvice()
    {
        QFETCH(QJsonObject, file);
        QFETCH(QString, app);
        const ImportResult result = parseObject(file, QString());
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), ImportError::encrypted(app));
        QVERIFY(result.error().passwordCanOpen());
        QCOMPARE(Importer::load(toJson(file), u"export.json"_s, QString()).error(), ImportError::encrypted(app));
    }

    void passwordCanOpen_data()
    {
        QTest::addColumn<ImportError>("error");
        QTest::addColumn<bool>("canOpen");
        QTest::newRow("Aegis") << ImportError::encrypted(u"Aegis"_s) << true;
        QTest::newRow("2FAS") << ImportError::encrypted(u"2FAS"_s) << true;
        QTest::newRow("another application") << ImportError::encrypted(u"Ente"_s) << false;
        QTest::newRow("wrong password") << ImportError::wrongPassword() << false;
        QTest::newRow("bad file") << ImportError::badFile() << false;
    }

    void passwordCanOpen()
    {
        QFETCH(ImportError, error);
        QFETCH(bool, canOpen);
        QCOMPARE(error.passwordCanOpen(), canOpen);
    }

    void plainExportIgnoresPassword()
    {
        compareResults(
            Importer::parse(QString::fromUtf8(toJson({{u"services"_s, twoFASServices()}})), password), plainTwoFAS());
    }

    // Anything damaged or foreign fails as a whole; nothing of the vault is staged.
    void damaged_data()
    {
        QTest::addColumn<QJsonObject>("file");
        QTest::addColumn<ImportError::Kind>("kind");

        const auto wrong = ImportError::Kind::wrongPassword;
        const auto bad = ImportError::Kind::badFile;
        const QJsonObject vault = aegisVault(aegisContent(), {AegisSlot {2, {}, {}}, AegisSlot {1, password, {}}});
        const QJsonObject other = aegisVault(aegisContent(), {AegisSlot {1, u"not this one"_s, {}}});
        QTest::newRow("Aegis: wrong password") << other << wrong;
        QTest::newRow("Aegis: vault ciphertext changed") << with(vault, u"db"_s, flipBase64Byte(3)) << wrong;
        QTest::newRow("Aegis: vault tag changed") << with(vault, u"header/params/tag"_s, flipFirst) << wrong;
        QTest::newRow("Aegis: vault nonce changed") << with(vault, u"header/params/nonce"_s, flipFirst) << wrong;
        QTest::newRow("Aegis: wrapped key changed") << with(vault, u"header/slots/1/key"_s, flipFirst) << wrong;
        QTest::newRow("Aegis: salt changed") << with(vault, u"header/slots/1/salt"_s, flipFirst) << wrong;
        QTest::newRow("Aegis: slot tag changed") << with(vault, u"header/slots/1/key_params/tag"_s, flipFirst) << wrong;
        QTest::newRow("Aegis: vault of another vault's key")
            << with(vault, u"db"_s, constant(other.value(u"db"_s))) << wrong;
        QTest::newRow("Aegis: db not Base64") << with(vault, u"db"_s, constant(u"not*base64"_s)) << bad;
        QTest::newRow("Aegis: db a number") << with(vault, u"db"_s, constant(7)) << bad;
        QTest::newRow("Aegis: nonce not hex")
            << with(vault, u"header/params/nonce"_s, constant(u"zz0123456789abcdef012345"_s)) << bad;
        QTest::newRow("Aegis: nonce of 8 bytes")
            << with(vault, u"header/params/nonce"_s, constant(u"0123456789abcdef"_s)) << bad;
        QTest::newRow("Aegis: tag cut short") << with(vault, u"header/params/tag"_s, [](const QJsonValue &v) {
            return QJsonValue(v.toString().left(30));
        }) << bad;
        QTest::newRow("Aegis: odd hex salt") << with(vault, u"header/slots/1/salt"_s, [](const QJsonValue &v) {
            return QJsonValue(v.toString().mid(1));
        }) << bad;
        QTest::newRow("Aegis: wrapped key of 16 bytes") << with(
            vault, u"header/slots/1/key"_s, [](const QJsonValue &v) { return QJsonValue(v.toString().left(32)); })
                                                        << bad;
        QTest::newRow("Aegis: no params") << with(vault, u"header/params"_s, constant(QJsonValue())) << bad;
        QTest::newRow("Aegis: no header") << with(vault, u"header"_s, constant(QJsonValue())) << bad;
        QTest::newRow("Aegis: no password slot")
            << with(vault, u"header/slots"_s, constant(QJsonArray {vault.value(u"header"_s)[u"slots"_s][0]})) << bad;

        const QJsonObject backup = twoFASBackup(twoFASServices(), password);
        const auto firstCharacter
            = [](const QString &text) { return QString((text[0] == u'A' ? u"B"_s : u"A"_s) + text.mid(1)); };
        QTest::newRow("2FAS: wrong password") << twoFASBackup(twoFASServices(), u"not this one"_s) << wrong;
        QTest::newRow("2FAS: reference under another password")
            << twoFASBackup(twoFASServices(), password, TwoFASOptions::make(4, "text", u"not this one"_s)) << wrong;
        QTest::newRow("2FAS: ciphertext changed")
            << with(backup, u"servicesEncrypted"_s, changePart(0, firstCharacter)) << wrong;
        QTest::newRow("2FAS: iv changed")
            << with(backup, u"servicesEncrypted"_s, changePart(2, firstCharacter)) << wrong;
        QTest::newRow("2FAS: salt changed")
            << with(backup, u"servicesEncrypted"_s, changePart(1, firstCharacter)) << wrong;
        QTest::newRow("2FAS: reference changed")
            << with(backup, u"reference"_s, changePart(0, firstCharacter)) << wrong;
        QTest::newRow("2FAS: two parts") << with(backup, u"servicesEncrypted"_s, [](const QJsonValue &v) {
            return QJsonValue(v.toString().section(u':', 0, 1));
        }) << bad;
        QTest::newRow("2FAS: four parts") << with(backup, u"servicesEncrypted"_s, [](const QJsonValue &v) {
            return QJsonValue(v.toString() + u":AAAA"_s);
        }) << bad;
        QTest::newRow("2FAS: not Base64")
            << with(backup, u"servicesEncrypted"_s, changePart(0, [](const QString &) { return u"@@@@"_s; })) << bad;
        QTest::newRow("2FAS: shorter than a tag")
            << with(backup, u"servicesEncrypted"_s, changePart(0, [](const QString &) { return u"AAAAAAAA"_s; }))
            << bad;
        QTest::newRow("2FAS: iv of 16 bytes") << with(backup, u"servicesEncrypted"_s,
            changePart(2, [](const QString &) { return QString::fromLatin1(QByteArray(16, 'i').toBase64()); }))
                                              << bad;
        QTest::newRow("2FAS: reference malformed") << with(backup, u"reference"_s, constant(u"only:two"_s)) << bad;
        QTest::newRow("2FAS: services a number") << with(backup, u"servicesEncrypted"_s, constant(3)) << bad;
    }

    void damaged()
    {
        QFETCH(QJsonObject, file);
        QFETCH(ImportError::Kind, kind);
        compareError(parseObject(file), kind);
    }

    // Decrypted content the plain readers cannot use is a damaged file, not an empty import.
    void decryptedContentNotAnExport_data()
    {
        QTest::addColumn<QJsonObject>("file");
        const QJsonObject vault = aegisVault({{u"version"_s, 3}}, {AegisSlot {1, password, {}}});
        QTest::newRow("Aegis content without entries") << vault;
        QTest::newRow("2FAS services not objects") << twoFASBackup(QJsonArray {1, 2}, password);
    }

    void decryptedContentNotAnExport()
    {
        QFETCH(QJsonObject, file);
        compareError(parseObject(file), ImportError::Kind::badFile);
    }

    // Parameters from the file are refused before anything is derived: a slot the password would open
    // sits beside each hostile one, and a derivation with these would exhaust memory (ASan aborts on
    // such an allocation) or run for hours.
    void hostileScryptParameters_data()
    {
        QTest::addColumn<QJsonValue>("n");
        QTest::addColumn<QJsonValue>("r");
        QTest::addColumn<QJsonValue>("p");
        QTest::newRow("N = 2^40") << QJsonValue(qint64(1) << 40) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("N = 2^62") << QJsonValue(qint64(1) << 62) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("r huge") << QJsonValue(1 << 14) << QJsonValue(qint64(1) << 31) << QJsonValue(1);
        QTest::newRow("p huge") << QJsonValue(1 << 14) << QJsonValue(8) << QJsonValue(qint64(1) << 40);
        QTest::newRow("p beyond memory with a small N") << QJsonValue(2) << QJsonValue(1) << QJsonValue(1 << 20);
        QTest::newRow("memory 128 MiB") << QJsonValue(1 << 17) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("memory just over 64 MiB") << QJsonValue(1 << 16) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("work over the bound") << QJsonValue(1 << 14) << QJsonValue(8) << QJsonValue(64);
        QTest::newRow("N not a power of two") << QJsonValue(1000) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("N = 1") << QJsonValue(1) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("N = 0") << QJsonValue(0) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("N negative") << QJsonValue(-32768) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("N fractional") << QJsonValue(32768.5) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("N text") << QJsonValue(u"32768"_s) << QJsonValue(8) << QJsonValue(1);
        QTest::newRow("r = 0") << QJsonValue(1 << 10) << QJsonValue(0) << QJsonValue(1);
        QTest::newRow("p = 0") << QJsonValue(1 << 10) << QJsonValue(8) << QJsonValue(0);
        QTest::newRow("N at or over 2^(16r)") << QJsonValue(1 << 16) << QJsonValue(1) << QJsonValue(1);
        QTest::newRow("N = 2^64 as a double") << QJsonValue(18446744073709551616.0) << QJsonValue(8) << QJsonValue(1);
    }

    void hostileScryptParameters()
    {
        QFETCH(QJsonValue, n);
        QFETCH(QJsonValue, r);
        QFETCH(QJsonValue, p);
        const QJsonObject vault
            = aegisVault(aegisContent(), {AegisSlot {1, password, {}}, AegisSlot {1, u"hostile"_s, {}}});
        QJsonObject hostile = with(vault, u"header/slots/1/n"_s, constant(n));
        hostile = with(hostile, u"header/slots/1/r"_s, constant(r));
        hostile = with(hostile, u"header/slots/1/p"_s, constant(p));
        compareError(parseObject(hostile), ImportError::Kind::badFile);
    }

    void hostileParametersOutsidePasswordSlotsAreIgnored()
    {
        const QJsonObject vault = aegisVault(aegisContent(), {AegisSlot {2, {}, {}}, AegisSlot {1, password, {}}});
        const QJsonObject odd = with(vault, u"header/slots/0"_s, [](const QJsonValue &slot) {
            QJsonObject object = slot.toObject();
            object.insert(u"n"_s, qint64(1) << 40);
            object.insert(u"r"_s, qint64(1) << 31);
            return object;
        });
        compareResults(parseObject(odd), plainAegis());
    }

    // Each slot is within bounds; their sum is not. Seventeen default slots would take seconds each.
    void slotsWorkIsBoundedTogether()
    {
        const QJsonObject vault = aegisVault(aegisContent(), {AegisSlot {1, password, {}}});
        QJsonObject slot = vault.value(u"header"_s)[u"slots"_s][0].toObject();
        slot.insert(u"n"_s, 1 << 15);
        QJsonArray slots;
        for (int i = 0; i < 17; ++i)
            slots.append(slot);
        compareError(parseObject(with(vault, u"header/slots"_s, constant(slots))), ImportError::Kind::badFile);
        // Sixteen fit: all are tried (none opens, their parameters no longer match the key).
        slots.removeLast();
        compareError(parseObject(with(vault, u"header/slots"_s, constant(slots))), ImportError::Kind::wrongPassword);
    }

    // The bound is a parameter, so a caller (the fuzzer) can set a tighter one.
    void limitsAreTheCallers()
    {
        const QJsonObject vault = aegisVault(aegisContent(), {AegisSlot {1, password, {1 << 10, 8, 1}}});
        const auto opened = Importer::detail::openAegisVault(vault, password, {2 << 20, 1 << 13});
        QVERIFY(std::holds_alternative<QJsonObject>(opened));
        const auto refused = Importer::detail::openAegisVault(vault, password, {2 << 20, 1 << 12});
        QVERIFY(std::holds_alternative<ImportError>(refused));
        QCOMPARE(std::get<ImportError>(refused), ImportError::badFile());
        const auto tooMuchMemory = Importer::detail::openAegisVault(vault, password, {1 << 20, 1 << 22});
        QVERIFY(std::holds_alternative<ImportError>(tooMuchMemory));
    }
};

QTEST_GUILESS_MAIN(TestEncryptedImport)
#include "tst_encryptedimport.moc"
