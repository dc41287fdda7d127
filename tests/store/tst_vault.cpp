#include "core/json.h"
#include "core/vault.h"
#include "faultysecretstore.h"
#include "privatekeyring.h"
#include "system/linux/libsecretstore.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QUuid idA = QUuid::fromString(u"6f1d2c4e-8a7b-4c3d-9e5f-0a1b2c3d4e5f"_s);
const QUuid idB = QUuid::fromString(u"00000000-1111-2222-3333-444455556666"_s);

QByteArray key(qsizetype length, char seed = 'k')
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        bytes[i] = char(seed + i * 37);
    return bytes;
}

// Output of a command; the test fails when it does not finish cleanly.
QByteArray run(const QString &program, const QStringList &arguments, const QByteArray &input = {},
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return "not started";
    process.write(input);
    process.closeWriteChannel();
    // Only a guard against a hang; the answer is expected at once.
    if (!process.waitForFinished(60000))
        process.kill();
    return process.readAllStandardOutput();
}

} // namespace

class TestVault : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void missingItemsLoadEmpty();
    void roundTrip_data();
    void roundTrip();
    void itemDataIsCompactJsonWithUpperCaseIds();
    void emptyKeyIsWrittenAndDroppedOnLoad();
    void firstSaveCreatesSecondUpdatesInPlace();
    void damagedSecrets_data();
    void damagedSecrets();
    void keptCopiesAreNeverOverwritten();
    void damagedItemIsReplacedByNextSave();
    void codesRoundTripAndEmptyListsLeftOut();
    void damagedCodeRecordCostsOnlyItself();
    void itemsWrittenBySecretToolAreRead();
    void itemsAreIndependent();
    void failedWriteReportsNo();
    void unreachableService_data();
    void unreachableService();
    void lockedKeyring_data();
    void lockedKeyring();

private:
    QByteArray rawItem(const QString &account) { return m_keyring->real().read(account).data; }
    int itemCount(const QString &account);

    std::unique_ptr<FaultySecretStore> m_keyring;
    std::unique_ptr<Vault> m_vault;
};

void TestVault::init()
{
    // A service of its own per test: nothing left by an earlier test is visible.
    m_keyring = std::make_unique<FaultySecretStore>();
    m_vault = std::make_unique<Vault>(*m_keyring);
}

void TestVault::cleanup()
{
    m_vault.reset();
    m_keyring.reset();
}

int TestVault::itemCount(const QString &account)
{
    const QByteArray out
        = run(u"secret-tool"_s, {u"search"_s, u"--all"_s, u"service"_s, m_keyring->service(), u"account"_s, account});
    return int(out.count("\nlabel = ") + (out.startsWith("label = ") ? 1 : 0));
}

void TestVault::missingItemsLoadEmpty()
{
    QVERIFY(m_vault->load().isEmpty());
    QCOMPARE(m_vault->lastReadStatus(), SecretStore::Status::notFound);
    QVERIFY(m_vault->loadCodes().isEmpty());
}

void TestVault::roundTrip_data()
{
    QTest::addColumn<int>("length");
    // Base32 has no padding: lengths that are not multiples of 5 must come back unchanged.
    for (int length : {1, 2, 3, 4, 5, 9, 10, 16, 20, 32, 64, 100})
        QTest::addRow("%d bytes", length) << length;
}

void TestVault::roundTrip()
{
    QFETCH(int, length);
    const QHash<QUuid, QByteArray> secrets {{idA, key(length)}, {idB, key(length + 1, '\x01')}};
    QVERIFY(m_vault->save(secrets));
    QCOMPARE(m_vault->load(), secrets);
    QCOMPARE(m_vault->lastReadStatus(), SecretStore::Status::ok);
}

void TestVault::itemDataIsCompactJsonWithUpperCaseIds()
{
    QVERIFY(m_vault->save({{idA, QByteArray("Hello!\xde\xad\xbe\xef", 10)}}));
    QCOMPARE(rawItem(u"secrets"_s), QByteArray(R"({"6F1D2C4E-8A7B-4C3D-9E5F-0A1B2C3D4E5F":"JBSWY3DPEHPK3PXP"})"));

    QVERIFY(m_vault->save({}));
    QCOMPARE(rawItem(u"secrets"_s), QByteArray("{}"));
}

void TestVault::emptyKeyIsWrittenAndDroppedOnLoad()
{
    QVERIFY(m_vault->save({{idA, key(20)}, {idB, QByteArray()}}));
    const QJsonObject item = QJsonDocument::fromJson(rawItem(u"secrets"_s)).object();
    QCOMPARE(item.value(Json::uuidText(idB)).toString(u"missing"_s), QString());
    QCOMPARE(m_vault->load(), (QHash<QUuid, QByteArray> {{idA, key(20)}}));
}

void TestVault::firstSaveCreatesSecondUpdatesInPlace()
{
    QCOMPARE(m_keyring->real().update(u"secrets"_s, "{}"), SecretStore::Status::notFound);
    QVERIFY(m_vault->save({{idA, key(20)}, {idB, key(10)}}));
    QCOMPARE(itemCount(u"secrets"_s), 1);

    QVERIFY(m_vault->save({{idB, key(16)}}));
    QCOMPARE(itemCount(u"secrets"_s), 1);
    QCOMPARE(m_vault->load(), (QHash<QUuid, QByteArray> {{idB, key(16)}}));

    // Label and description are set on creation and survive updates.
    const QByteArray listing = run(u"secret-tool"_s,
        {u"search"_s, u"--all"_s, u"service"_s, m_keyring->service(), u"account"_s, u"secrets"_s, u"description"_s,
            u"Quillmint 2FA secrets"_s});
    QVERIFY2(
        listing.startsWith("label = Quillmint\n") || listing.contains("\nlabel = Quillmint\n"), listing.constData());
}

void TestVault::damagedSecrets_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("expectedIds");
    QTest::addColumn<bool>("damaged");

    const QByteArray a = Json::uuidText(idA).toUtf8();
    const QByteArray b = Json::uuidText(idB).toUtf8();
    QTest::newRow("not JSON") << QByteArray("\x00\xff garbage", 10) << QStringList {} << true;
    QTest::newRow("empty") << QByteArray() << QStringList {} << false;
    QTest::newRow("array") << QByteArray("[\"JBSWY3DP\"]") << QStringList {} << true;
    QTest::newRow("truncated") << "{\"" + a + "\":\"JBSW" << QStringList {} << true;
    QTest::newRow("value of another type")
        << "{\"" + a + "\":\"JBSWY3DP\",\"" + b + "\":5}" << QStringList {Json::uuidText(idA)} << true;
    QTest::newRow("member name not a UUID")
        << "{\"github\":\"JBSWY3DP\",\"" + b + "\":\"JBSWY3DP\"}" << QStringList {Json::uuidText(idB)} << true;
    QTest::newRow("braced UUID is not canonical") << "{\"{" + a + "}\":\"JBSWY3DP\"}" << QStringList {} << true;
    QTest::newRow("lower-case UUID accepted")
        << "{\"" + a.toLower() + "\":\"JBSWY3DP\"}" << QStringList {Json::uuidText(idA)} << false;
    QTest::newRow("bad Base32 member skipped")
        << "{\"" + a + "\":\"JBSW1!\",\"" + b + "\":\"jbsw y3dp\"}" << QStringList {Json::uuidText(idB)} << true;
    QTest::newRow("empty key is no damage")
        << "{\"" + a + "\":\"\",\"" + b + "\":\"JBSWY3DP\"}" << QStringList {Json::uuidText(idB)} << false;
}

void TestVault::damagedSecrets()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, expectedIds);
    QFETCH(bool, damaged);

    QCOMPARE(m_keyring->real().add(u"secrets"_s, data, u"x"_s, u"x"_s), SecretStore::Status::ok);
    QCOMPARE(rawItem(u"secrets"_s), data); // the data goes through the keyring byte for byte

    const QHash<QUuid, QByteArray> loaded = m_vault->load();
    QStringList ids;
    for (const QUuid &id : loaded.keys())
        ids.append(Json::uuidText(id));
    ids.sort();
    QCOMPARE(ids, expectedIds);
    for (const QByteArray &value : loaded)
        QCOMPARE(value, QByteArray("Hello"));
    QCOMPARE(m_vault->lastReadStatus(), SecretStore::Status::ok);
    QCOMPARE(m_vault->lastReadDamaged(), damaged);
    // What the next save would drop is kept, byte for byte, in an item of its own.
    QCOMPARE(m_vault->keptAside(), damaged ? u"secrets.damaged"_s : QString());
    const SecretStore::Item copy = m_keyring->real().read(u"secrets.damaged"_s);
    QCOMPARE(copy.status, damaged ? SecretStore::Status::ok : SecretStore::Status::notFound);
    QCOMPARE(copy.data, damaged ? data : QByteArray());
}

void TestVault::keptCopiesAreNeverOverwritten()
{
    const QByteArray first = "{\"note\":1}";
    const QByteArray second = "{\"note\":2}";
    QCOMPARE(m_keyring->real().add(u"secrets"_s, first, u"x"_s, u"x"_s), SecretStore::Status::ok);
    (void)m_vault->load();
    (void)m_vault->load(); // the copy is there already: no second one
    QCOMPARE(m_keyring->real().update(u"secrets"_s, second), SecretStore::Status::ok);
    (void)m_vault->load();
    QCOMPARE(m_vault->keptAside(), u"secrets.damaged-2"_s);
    QCOMPARE(rawItem(u"secrets.damaged"_s), first);
    QCOMPARE(rawItem(u"secrets.damaged-2"_s), second);
    QCOMPARE(m_keyring->real().read(u"secrets.damaged-3"_s).status, SecretStore::Status::notFound);
    QCOMPARE(itemCount(u"secrets.damaged"_s), 1);

    // Without a copy the read does not count as clean, so that no save goes over the item unread.
    QCOMPARE(m_keyring->real().update(u"secrets"_s, "{\"note\":3}"), SecretStore::Status::ok);
    m_keyring->failWrites = true;
    (void)m_vault->load();
    QVERIFY(m_vault->lastReadDamaged());
    QCOMPARE(m_vault->keptAside(), QString());
    QCOMPARE(m_vault->lastReadStatus(), SecretStore::Status::failed);
}

void TestVault::damagedItemIsReplacedByNextSave()
{
    QCOMPARE(m_keyring->real().add(u"secrets"_s, "not json", u"x"_s, u"x"_s), SecretStore::Status::ok);
    QVERIFY(m_vault->load().isEmpty());
    QVERIFY(m_vault->save({{idA, key(20)}}));
    QCOMPARE(itemCount(u"secrets"_s), 1);
    QCOMPARE(m_vault->load(), (QHash<QUuid, QByteArray> {{idA, key(20)}}));
}

void TestVault::codesRoundTripAndEmptyListsLeftOut()
{
    const QList<BackupCode> list {
        {QUuid::createUuid(), u"1234-5678"_s, true}, {QUuid::createUuid(), u"çğü \"q\""_s, false}};
    QVERIFY(m_vault->saveCodes({{idA, list}, {idB, {}}}));
    QCOMPARE(m_vault->loadCodes(), (QHash<QUuid, QList<BackupCode>> {{idA, list}}));
    const QJsonObject item = QJsonDocument::fromJson(rawItem(u"backup-codes"_s)).object();
    QCOMPARE(item.keys(), QStringList {Json::uuidText(idA)});

    QVERIFY(m_vault->saveCodes({{idB, {}}}));
    QCOMPARE(rawItem(u"backup-codes"_s), QByteArray("{}"));
    QVERIFY(m_vault->loadCodes().isEmpty());
}

void TestVault::damagedCodeRecordCostsOnlyItself()
{
    const BackupCode good {QUuid::createUuid(), u"1111"_s, false};
    const BackupCode other {QUuid::createUuid(), u"3333"_s, true};
    const QByteArray data = "{\"" + Json::uuidText(idA).toUtf8() + "\":[" + good.toJson() + "],\""
        + Json::uuidText(idB).toUtf8() + R"(":[{"id":"6F1D2C4E-8A7B-4C3D-9E5F-0A1B2C3D4E5F","code":"2222"},)"
        + other.toJson() + "],\"note\":5}";
    QCOMPARE(m_keyring->real().add(u"backup-codes"_s, data, u"x"_s, u"x"_s), SecretStore::Status::ok);
    QCOMPARE(m_vault->loadCodes(), (QHash<QUuid, QList<BackupCode>> {{idA, {good}}, {idB, {other}}}));
    QVERIFY(m_vault->lastReadDamaged());
    QCOMPARE(rawItem(u"backup-codes.damaged"_s), data);
}

void TestVault::itemsWrittenBySecretToolAreRead()
{
    const QByteArray data = "{\"" + Json::uuidText(idA).toUtf8() + "\":\"JBSWY3DP\"}";
    run(u"secret-tool"_s,
        {u"store"_s, u"--label"_s, u"x"_s, u"service"_s, m_keyring->service(), u"account"_s, u"secrets"_s}, data);
    QCOMPARE(m_vault->load(), (QHash<QUuid, QByteArray> {{idA, QByteArray("Hello")}}));

    // And the update reaches that same item instead of adding a second one.
    QVERIFY(m_vault->save({{idB, key(20)}}));
    QCOMPARE(itemCount(u"secrets"_s), 1);
    const QByteArray lookedUp
        = run(u"secret-tool"_s, {u"lookup"_s, u"service"_s, m_keyring->service(), u"account"_s, u"secrets"_s});
    QCOMPARE(lookedUp, Vault::secretsJson({{idB, key(20)}}));
}

void TestVault::itemsAreIndependent()
{
    const QList<BackupCode> list {{QUuid::createUuid(), u"abcd-efgh"_s, false}};
    QVERIFY(m_vault->save({{idA, key(20)}}));
    QVERIFY(m_vault->saveCodes({{idA, list}}));
    QVERIFY(m_vault->save({{idB, key(10)}}));
    QCOMPARE(m_vault->loadCodes(), (QHash<QUuid, QList<BackupCode>> {{idA, list}}));
    QVERIFY(m_vault->saveCodes({}));
    QCOMPARE(m_vault->load(), (QHash<QUuid, QByteArray> {{idB, key(10)}}));
    QCOMPARE(itemCount(u"secrets"_s), 1);
    QCOMPARE(itemCount(u"backup-codes"_s), 1);

    // Another service's items with the same account names are someone else's.
    FaultySecretStore other;
    QVERIFY(Vault(other).load().isEmpty());
}

void TestVault::failedWriteReportsNo()
{
    QVERIFY(m_vault->save({{idA, key(20)}}));
    m_keyring->failWrites = true;
    QVERIFY(!m_vault->save({{idB, key(20)}}));
    QVERIFY(!m_vault->saveCodes({{idB, {BackupCode {}}}}));
    QCOMPARE(m_vault->load(), (QHash<QUuid, QByteArray> {{idA, key(20)}}));
}

void TestVault::unreachableService_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("no session bus configured") << u"none"_s;
    QTest::newRow("bus address that leads nowhere") << u"dead"_s;
    QTest::newRow("bus without a keyring daemon") << u"bare"_s;
}

void TestVault::unreachableService()
{
    QFETCH(QString, setting);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, dir.path()); // holds no "bus" socket
    QProcess bus;
    if (setting == u"none") {
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    } else if (setting == u"dead") {
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + dir.path() + u"/missing"_s);
    } else {
        // A private bus that knows no services, so nothing can be started on demand either.
        QFile config(dir.filePath(u"bus.conf"_s));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                     "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type>"
                     "<listen>unix:dir="
            + dir.path().toUtf8()
            + "</listen><policy context=\"default\"><allow user=\"*\"/>"
              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
              "</policy></busconfig>\n");
        config.close();
        bus.start(u"dbus-daemon"_s, {u"--nofork"_s, u"--print-address"_s, u"--config-file="_s + config.fileName()});
        QVERIFY(bus.waitForStarted());
        QVERIFY(bus.waitForReadyRead(10000));
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, QString::fromUtf8(bus.readLine().trimmed()));
    }

    const QByteArray answer
        = run(QCoreApplication::applicationFilePath(), {u"--probe-keyring"_s, u"500"_s}, {}, environment);
    if (bus.state() != QProcess::NotRunning) {
        bus.kill();
        bus.waitForFinished();
    }
    QCOMPARE(answer, QByteArray("read=unavailable update=unavailable add=unavailable save=no"));
}

void TestVault::lockedKeyring_data()
{
    QTest::addColumn<bool>("promptHangs");
    QTest::newRow("no prompt can be shown") << false;
    QTest::newRow("prompt never answered") << true;
}

void TestVault::lockedKeyring()
{
    QFETCH(bool, promptHangs);

    PrivateKeyring keyring(promptHangs ? PrivateKeyring::Prompt::hangs : PrivateKeyring::Prompt::none);
    QVERIFY2(keyring.error().isEmpty(), qPrintable(keyring.error()));
    const QString service(LibSecretStore::defaultService);
    const QByteArray held = Vault::secretsJson({{idA, key(20)}});
    QVERIFY(keyring.store(service, u"secrets"_s, held));
    QVERIFY(keyring.lock());

    QElapsedTimer elapsed;
    elapsed.start();
    const PrivateKeyring::Result probe
        = keyring.run(QCoreApplication::applicationFilePath(), {u"--probe-keyring"_s, u"1000"_s, u"1000"_s});
    qInfo("four requests to the locked keyring ended after %lld ms", elapsed.elapsed());
    // Every request ended and none went through. gnome-keyring may not survive the dismissal of a
    // prompt that never opened, so there only the first answer is certain.
    QVERIFY2(probe.out.startsWith("read=locked ") && probe.out.endsWith(" save=no") && !probe.out.contains("=ok")
            && !probe.out.contains("=notFound"),
        probe.out.constData());
    if (!promptHangs)
        QCOMPARE(probe.out, QByteArray("read=locked update=locked add=locked save=no"));

    // Nothing was written: opened with its password, the keyring holds the one item as it was.
    QVERIFY2(keyring.restartUnlocked(), qPrintable(keyring.error()));
    QCOMPARE(keyring.lookup(service, u"secrets"_s), held);
    QCOMPARE(keyring.count(service, u"secrets"_s), 1);
}

// Run in a child with a changed environment: what the keyring backend answers there.
static int probeKeyring(int timeoutMs, int unlockTimeoutMs)
{
    LibSecretStore store(QString(LibSecretStore::defaultService), std::chrono::milliseconds(timeoutMs),
        std::chrono::milliseconds(unlockTimeoutMs));
    const auto name = [](SecretStore::Status status) {
        switch (status) {
        case SecretStore::Status::ok:
            return "ok";
        case SecretStore::Status::notFound:
            return "notFound";
        case SecretStore::Status::failed:
            return "failed";
        case SecretStore::Status::unavailable:
            return "unavailable";
        case SecretStore::Status::locked:
            return "locked";
        }
        return "?";
    };
    const char *read = name(store.read(u"secrets"_s).status);
    const char *update = name(store.update(u"secrets"_s, "{}"));
    const char *add = name(store.add(u"secrets"_s, "{}", u"Quillmint"_s, u"Quillmint 2FA secrets"_s));
    Vault vault(store);
    const bool saved = vault.save({});
    std::printf("read=%s update=%s add=%s save=%s", read, update, add, saved ? "yes" : "no");
    std::fflush(stdout);
    return 0;
}

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--probe-keyring") == 0)
        return probeKeyring(QByteArray(argv[2]).toInt(), argc >= 4 ? QByteArray(argv[3]).toInt() : 120000);
    QCoreApplication app(argc, argv);
    TestVault test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vault.moc"
