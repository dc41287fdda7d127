#include "../system/fakeauthenticator.h"
#include "core/base32.h"
#include "core/json.h"
#include "core/totp.h"
#include "faultysecretstore.h"
#include "import/backup.h"
#include "store/store.h"
#include "system/applock.h"
#include "toastlog.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Preferences)
Q_DECLARE_METATYPE(SecretStore::Status)

namespace {

enum class BadTarget { missingFolder, fifo, directory };
enum class Sequence { addThenRemoveIt, addThenRemoveAnother, codesThenRemove, removeThenAddAgain };

const QDateTime start(QDate(2025, 6, 1), QTime(9, 30, 5), Qt::UTC);
const QString keyringFailure = u"Anahtarlığa yazılamadı. Hesap eklenmedi."_s;

ParsedAccount parsed(
    const QString &issuer, const QString &name, const QByteArray &secret, const QList<BackupCode> &codes = {})
{
    ParsedAccount result;
    result.account.issuer = issuer;
    result.account.name = name;
    result.account.added = start;
    result.secret = secret;
    result.codes = codes;
    return result;
}

QByteArray randomKey(qsizetype length = 20)
{
    QByteArray key(length, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(key.data()), length / 4);
    for (qsizetype i = length / 4 * 4; i < length; ++i)
        key[i] = char(QRandomGenerator::global()->generate());
    return key;
}

QStringList labels(const QList<Account> &accounts)
{
    QStringList result;
    for (const Account &account : accounts)
        result.append(account.label());
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The POSIX mode bits, which is what other users of the machine meet.
int mode(const QString &path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Waits until a store that works in the background has read the keyring and written everything asked.
bool settled(const Store &store)
{
    return QTest::qWaitFor([&store] { return !store.keyringLoading() && !store.busy(); }, 30000);
}

QString keptNotice(const QString &keptPath)
{
    return u"Hesap dosyası okunamadı. Eski dosya %1 olarak saklandı."_s.arg(keptPath);
}

// Two accounts that decode, then one with a flaw; `flaw` replaces the members of the last record.
QByteArray accountsWith(const QByteArray &flaw)
{
    return R"([{"id":"6F1D2C4E-8A7B-4C3D-9E5F-0A1B2C3D4E5F","issuer":"Keep","name":"me","algorithm":"SHA1","digits":6,"period":30,"added":1},)"
           R"({"id":"7A1D2C4E-8A7B-4C3D-9E5F-0A1B2C3D4E5F","issuer":"Also","name":"me","algorithm":"SHA1","digits":6,"period":30,"added":2},)"
           R"({"id":"8B1D2C4E-8A7B-4C3D-9E5F-0A1B2C3D4E5F","issuer":"Flawed","name":"me","algorithm":"SHA1",)"
        + flaw + "}]";
}

} // namespace

Q_DECLARE_METATYPE(BadTarget)
Q_DECLARE_METATYPE(Sequence)

class TestStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartCreatesPrivateFolderAndWritesNothing();
    void addStoresAndPersists();
    void duplicates();
    void confirmPendingToasts();
    void confirmChecksTheBatchAgainstEveryStoredKey_data();
    void confirmChecksTheBatchAgainstEveryStoredKey();
    void keyringFailureStoresNothing();
    void noKeyringAtAll();
    void unreadableKeyringIsNeverOverwritten_data();
    void unreadableKeyringIsNeverOverwritten();
    void sortedOrder();
    void codeFollowsTheInjectedClock();
    void placeholderForMissingKey();
    void toastKeepsItsOwnTime();
    void sameToastTwiceClearedByFirstTimer();
    void updateReplacesInPlaceAndIgnoresUnknownIds();
    void removeRewritesWhatItTouched();
    void damagedAccountsFileStartsEmptyAndIsReplaced();
    void damagedAccountsFileIsKeptOnFirstSave_data();
    void damagedAccountsFileIsKeptOnFirstSave();
    void keptCopiesAreNeverOverwritten();
    void goodOrMissingAccountsFileKeepsNothing_data();
    void goodOrMissingAccountsFileKeepsNothing();
    void accountsFileFormat();
    void filesArePrivate();
    void noSecretInAnyFile();
    void prefsChangeRule();
    void prefsLoading_data();
    void prefsLoading();
    void setCodes();
    void allParsedInDisplayOrderWithKeysOnly();
    void exportBackup();
    void exportBackupWriteError_data();
    void exportBackupWriteError();
    void firstMatch_data();
    void firstMatch();
    void demoModeTouchesNothing();
    void startUpSeams();
    void rowSignalsNameTheAccount();
    void copyHandsTheCodeToTheClipboardSeam();
    void copyWhileLockedWaitsForTheOwner();
    void backgroundReadDeliversKeysAndLosesNone();
    void heldReadWaitsForItsStart_data();
    void heldReadWaitsForItsStart();
    void backgroundWritesApplyWhenTheyEnd();
    void backgroundKeyringFailureKeepsThePending();
    void slowWriteLeavesTheEventLoopRunning();
    void backgroundWritesKeepTheirOrder_data();
    void backgroundWritesKeepTheirOrder();
    void destructionFinishesQueuedWrites();

private:
    std::unique_ptr<Store> open(Store::Options options = {});
    QString path(const QString &name) const { return m_dir->filePath(u"Quillmint/"_s + name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultySecretStore> m_keyring;
    QDateTime m_time;
};

void TestStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_keyring = std::make_unique<FaultySecretStore>();
    m_time = start;
}

void TestStore::cleanup()
{
    m_keyring.reset();
    m_dir.reset();
}

std::unique_ptr<Store> TestStore::open(Store::Options options)
{
    if (options.dataDir.isEmpty())
        options.dataDir = m_dir->filePath(u"Quillmint"_s);
    if (!options.secretStore && !options.demo)
        options.secretStore = m_keyring.get();
    options.clock = [this] { return m_time; };
    return std::make_unique<Store>(std::move(options));
}

void TestStore::firstStartCreatesPrivateFolderAndWritesNothing()
{
    const auto store = open();
    QVERIFY(store->keyringReachable());
    QVERIFY(store->accounts().isEmpty());
    QCOMPARE(store->prefs(), Preferences());
    QCOMPARE(store->now(), start);
    QCOMPARE(mode(store->dataDir()), 0700);
    QCOMPARE(QDir(store->dataDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(m_keyring->writes.isEmpty());
}

void TestStore::addStoresAndPersists()
{
    const QList<BackupCode> codes {{QUuid::createUuid(), u"1111-2222"_s, true}};
    const ParsedAccount github = parsed(u"GitHub"_s, u"ana@example.com"_s, randomKey(), codes);
    const ParsedAccount mail = parsed(QString(), u"mail"_s, randomKey(7));
    {
        const auto store = open();
        QSignalSpy changed(store.get(), &Store::accountsChanged);
        QCOMPARE(store->add({github, mail}), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store->accounts(), (QList<Account> {github.account, mail.account}));
        QCOMPARE(store->secrets().value(mail.account.id), mail.secret);
        QCOMPARE(store->backupCodes(), (QHash<QUuid, QList<BackupCode>> {{github.account.id, codes}}));
    }
    // A new start reads the same from the file and the keyring.
    const auto again = open();
    QCOMPARE(again->accounts(), (QList<Account> {github.account, mail.account}));
    QCOMPARE(again->secrets(),
        (QHash<QUuid, QByteArray> {{github.account.id, github.secret}, {mail.account.id, mail.secret}}));
    QCOMPARE(again->backupCodes(), (QHash<QUuid, QList<BackupCode>> {{github.account.id, codes}}));
}

void TestStore::duplicates()
{
    const auto store = open();
    const QByteArray key = randomKey();
    QCOMPARE(store->add({parsed(u"Caf\u00e9"_s, u"me"_s, key)}), 1);

    // Same issuer (canonically equivalent spelling), name and key: already stored.
    const ParsedAccount decomposed = parsed(u"Cafe\u0301"_s, u"me"_s, key);
    QVERIFY(store->exists(decomposed));
    QCOMPARE(store->add({decomposed}), 0);
    // Case counts, and so does the key.
    QVERIFY(!store->exists(parsed(u"CAF\u00c9"_s, u"me"_s, key)));
    QVERIFY(!store->exists(parsed(u"Caf\u00e9"_s, u"me"_s, randomKey())));
    QCOMPARE(store->add({parsed(u"Caf\u00e9"_s, u"me"_s, randomKey())}), 1);

    // Entries of one batch are checked against what was stored before, not against each other.
    const ParsedAccount twin = parsed(u"Twin"_s, u"x"_s, key);
    QCOMPARE(store->add({twin, twin}), 2);
    QCOMPARE(store->accounts().size(), 4);
}

void TestStore::confirmPendingToasts()
{
    const auto store = open();
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey());
    store->setPending({a, parsed(u"B"_s, u"b"_s, randomKey())});
    store->confirmPending();
    QVERIFY(store->pending().isEmpty());
    QCOMPARE(store->toast(), u"2 hesap eklendi."_s);

    store->setPending({a});
    store->confirmPending();
    QVERIFY(store->pending().isEmpty());
    QCOMPARE(store->toast(), u"Yeni hesap yok, hepsi zaten ekli."_s);

    store->confirmPending();
    QCOMPARE(store->toast(), u"Yeni hesap yok, hepsi zaten ekli."_s);
    QCOMPARE(store->accounts().size(), 2);
}

void TestStore::confirmChecksTheBatchAgainstEveryStoredKey_data()
{
    QTest::addColumn<bool>("background");
    QTest::newRow("in place") << false;
    QTest::newRow("background") << true;
}

// Thousands of staged accounts against thousands stored, some of them sharing one key: every
// stored account with the entry's key is compared, a listed account without a key never counts,
// and equal entries of the batch are all kept, in staged order.
void TestStore::confirmChecksTheBatchAgainstEveryStoredKey()
{
    QFETCH(bool, background);
    const QByteArray shared = randomKey();
    const ParsedAccount keyless = parsed(u"Keyless"_s, u"k"_s, shared);
    {
        // Written next to another keyring: listed below without a key.
        FaultySecretStore elsewhere;
        Store::Options options;
        options.secretStore = &elsewhere;
        QCOMPARE(open(std::move(options))->add({keyless}), 1);
    }
    Store::Options options;
    options.keyringInBackground = background;
    const auto store = open(std::move(options));
    QVERIFY(settled(*store));
    QCOMPARE(store->accounts().size(), 1);
    QVERIFY(store->secrets().isEmpty());

    QList<ParsedAccount> stored {
        parsed(u"A"_s, u"a"_s, shared), parsed(u"B"_s, u"b"_s, shared), parsed(u"C"_s, u"c"_s, shared)};
    for (int i = 0; i < 1500; ++i)
        stored.append(parsed(u"Stored %1"_s.arg(i), u"me"_s, randomKey()));
    store->add(stored);
    QVERIFY(settled(*store));
    QCOMPARE(store->accounts().size(), 1 + stored.size());

    const auto withNewId = [](ParsedAccount account) {
        account.account.id = QUuid::createUuid();
        return account;
    };
    QList<ParsedAccount> staged;
    QList<QUuid> expected;
    for (const ParsedAccount &account : std::as_const(stored))
        staged.append(withNewId(account));
    const ParsedAccount twin = parsed(u"Twin"_s, u"t"_s, randomKey());
    for (const ParsedAccount &account :
        {withNewId(keyless), parsed(u"A"_s, u"other"_s, shared), twin, parsed(u"D"_s, u"d"_s, shared), twin}) {
        staged.append(account);
        expected.append(account.account.id);
    }
    for (int i = 0; i < 1500; ++i) {
        staged.append(parsed(u"New %1"_s.arg(i), u"me"_s, randomKey()));
        expected.append(staged.last().account.id);
    }
    staged.move(staged.size() - 1, 700); // new and stored ones mixed
    expected.move(expected.size() - 1, 0);
    staged.append(withNewId(stored.at(2))); // the last of the accounts sharing a key, at the end

    store->setPending(staged);
    store->confirmPending();
    QVERIFY(settled(*store));
    QVERIFY(store->pending().isEmpty());
    QCOMPARE(store->toast(), u"1505 hesap eklendi."_s);
    QList<QUuid> added;
    for (const Account &account : store->accounts().sliced(1 + stored.size()))
        added.append(account.id);
    QCOMPARE(added, expected);
    const auto reopened = open();
    QCOMPARE(reopened->accounts().size(), 1 + stored.size() + expected.size());
    QCOMPARE(reopened->secrets().value(staged.at(700).account.id), staged.at(700).secret);
}

void TestStore::keyringFailureStoresNothing()
{
    const auto store = open();
    m_keyring->failWrites = true;
    store->setPending({parsed(u"A"_s, u"a"_s, randomKey(), {BackupCode {QUuid::createUuid(), u"abcd"_s, false}})});
    store->confirmPending();
    QVERIFY(store->pending().isEmpty());
    QVERIFY(store->accounts().isEmpty());
    QVERIFY(store->secrets().isEmpty());
    QVERIFY(store->backupCodes().isEmpty());
    QCOMPARE(store->toast(), keyringFailure);
    QVERIFY(!QFile::exists(store->accountsPath()));
}

void TestStore::noKeyringAtAll()
{
    Store::Options options;
    options.dataDir = m_dir->filePath(u"Quillmint"_s);
    Store store(options); // no keyring handed in: like one that does not answer
    QVERIFY(!store.keyringReachable());
    QCOMPARE(store.add({parsed(u"A"_s, u"a"_s, randomKey())}), 0);
    QCOMPARE(store.toast(), keyringFailure);
}

void TestStore::unreadableKeyringIsNeverOverwritten_data()
{
    QTest::addColumn<SecretStore::Status>("fault");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("background");

    const QList<std::pair<const char *, SecretStore::Status>> faults {{"read failed", SecretStore::Status::failed},
        {"no keyring", SecretStore::Status::unavailable}, {"locked", SecretStore::Status::locked}};
    for (const bool background : {false, true}) {
        for (const auto &[name, fault] : faults) {
            for (const char *operation : {"add", "remove", "set codes"})
                QTest::addRow("%s, %s%s", name, operation, background ? ", background" : "")
                    << fault << QString::fromLatin1(operation) << background;
        }
    }
}

void TestStore::unreadableKeyringIsNeverOverwritten()
{
    QFETCH(SecretStore::Status, fault);
    QFETCH(QString, operation);
    QFETCH(bool, background);

    const QList<BackupCode> codesA {{QUuid::createUuid(), u"aaaa-1111"_s, false}};
    const QList<BackupCode> codesK {{QUuid::createUuid(), u"kkkk-2222"_s, true}};
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey(), codesA);
    const ParsedAccount b = parsed(u"B"_s, u"b"_s, randomKey());
    const ParsedAccount k = parsed(u"K"_s, u"k"_s, randomKey(), codesK);
    QCOMPARE(open()->add({a, b, k}), 3);
    const auto keysHeld = [this] { return Vault(m_keyring->real()).load(); };
    const auto codesHeld = [this] { return Vault(m_keyring->real()).loadCodes(); };
    const QHash<QUuid, QByteArray> keys = keysHeld();
    const QHash<QUuid, QList<BackupCode>> codes = codesHeld();
    QCOMPARE(keys.size(), 3);
    QCOMPARE(codes.size(), 2);

    // The store starts while the keyring cannot be read: the accounts are listed without keys.
    m_keyring->readFault = fault;
    m_keyring->writes.clear();
    Store::Options options;
    options.keyringInBackground = background;
    const auto store = open(std::move(options));
    QVERIFY(settled(*store));
    QCOMPARE(store->keyringReachable(), fault == SecretStore::Status::failed);
    QCOMPARE(store->secretsReadStatus(), fault);
    QCOMPARE(store->accounts().size(), 3);
    QVERIFY(store->secrets().isEmpty());

    // Each write first reads the item again; it still cannot be read, so nothing is written.
    const ParsedAccount c = parsed(u"C"_s, u"c"_s, randomKey());
    const QList<BackupCode> codesB {{QUuid::createUuid(), u"bbbb-3333"_s, false}};
    if (operation == u"add") {
        QCOMPARE(store->add({c}), background ? 1 : 0); // in the background the write has not ended yet
        QVERIFY(settled(*store));
        QCOMPARE(store->toast(), keyringFailure);
        QCOMPARE(store->accounts().size(), 3);
    } else if (operation == u"remove") {
        store->remove(a.account);
        // At once, whether or not the keyring write has ended.
        QCOMPARE(store->accounts(), (QList<Account> {b.account, k.account}));
        QVERIFY(!readFile(store->accountsPath()).contains(Json::uuidText(a.account.id).toUtf8()));
        QVERIFY(settled(*store));
    } else {
        store->setCodes(codesB, b.account);
        QVERIFY(settled(*store));
        QCOMPARE(store->toast(), u"Anahtarlığa yazılamadı."_s);
        QVERIFY(!store->backupCodes().contains(b.account.id));
    }
    QVERIFY(m_keyring->writes.isEmpty());
    QCOMPARE(keysHeld(), keys);
    QCOMPARE(codesHeld(), codes);

    // The keyring comes back: the next write merges what it holds, and a key removed in this run
    // stays removed.
    m_keyring->readFault.reset();
    QHash<QUuid, QByteArray> expectedKeys = keys;
    QHash<QUuid, QList<BackupCode>> expectedCodes = codes;
    if (operation == u"add") {
        QCOMPARE(store->add({c}), 1);
        expectedKeys.insert(c.account.id, c.secret);
    } else if (operation == u"remove") {
        store->remove(b.account);
        QCOMPARE(store->accounts(), QList<Account> {k.account});
        expectedKeys.remove(a.account.id);
        expectedKeys.remove(b.account.id);
        expectedCodes.remove(a.account.id);
    } else {
        store->setCodes(codesB, b.account);
        expectedCodes.insert(b.account.id, codesB);
    }
    QVERIFY(settled(*store));
    if (operation == u"add")
        QCOMPARE(store->accounts().size(), 4);
    QCOMPARE(keysHeld(), expectedKeys);
    QCOMPARE(codesHeld(), expectedCodes);
    // Each item is read again only when it is written.
    if (operation != u"set codes") {
        QVERIFY(store->keyringReachable());
        QCOMPARE(store->secrets(), expectedKeys);
    }
    if (operation != u"add")
        QCOMPARE(store->backupCodes(), expectedCodes);
}

void TestStore::sortedOrder()
{
    const auto store = open();
    ParsedAccount byName = parsed(QString(), u"Gamma"_s, randomKey());
    QCOMPARE(store->add({parsed(u"beta"_s, u"1"_s, randomKey()), parsed(u"Alpha"_s, u"2"_s, randomKey()), byName,
                 parsed(u"alpha"_s, u"3"_s, randomKey()), parsed(u"Delta"_s, u"4"_s, randomKey())}),
        5);
    const QList<Account> sorted = store->sorted();
    QCOMPARE(labels(sorted), (QStringList {u"Alpha"_s, u"alpha"_s, u"beta"_s, u"Delta"_s, u"Gamma"_s}));
    QCOMPARE(sorted[0].name, u"2"_s); // equal labels keep the order of addition
    QCOMPARE(sorted[1].name, u"3"_s);
    QCOMPARE(labels(store->accounts()).first(), u"beta"_s); // stored order is untouched
}

void TestStore::codeFollowsTheInjectedClock()
{
    const auto store = open();
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey());
    QCOMPARE(store->add({a}), 1);
    QCOMPARE(store->code(a.account), TOTP::code(a.secret, a.account, start));

    QSignalSpy ticked(store.get(), &Store::nowChanged);
    m_time = start.addSecs(30);
    QCOMPARE(store->now(), start); // the clock is read on the tick only
    store->tick();
    QCOMPARE(ticked.count(), 1);
    QCOMPARE(store->now(), m_time);
    QCOMPARE(store->code(a.account), TOTP::code(a.secret, a.account, m_time));
}

void TestStore::placeholderForMissingKey()
{
    ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey());
    a.account.digits = 8;
    ParsedAccount b = parsed(u"B"_s, u"b"_s, randomKey());
    {
        const auto store = open();
        QCOMPARE(store->add({a, b}), 2);
    }
    // The accounts file stays, the keyring item is someone else's now: the keys are lost.
    m_keyring = std::make_unique<FaultySecretStore>();
    const auto store = open();
    QCOMPARE(store->accounts().size(), 2);
    QCOMPARE(store->code(a.account), QString(8, QChar(0x2013)));
    QCOMPARE(store->code(b.account), u"––––––"_s);
    a.account.digits = -3;
    QCOMPARE(store->code(a.account), QString());
}

void TestStore::toastKeepsItsOwnTime()
{
    Store::Options options;
    options.toastDuration = std::chrono::milliseconds(600);
    const auto store = open(options);
    QElapsedTimer sinceB;
    store->flash(u"A"_s);
    QTest::qWait(300);
    store->flash(u"B"_s);
    sinceB.start();
    QCOMPARE(store->toast(), u"B"_s);
    QVERIFY(QTest::qWaitFor([&] { return !store->toast(); }, 10000));
    // The timer of A ran out about 300 ms after B appeared and left B alone.
    QVERIFY2(sinceB.elapsed() >= 500, QByteArray::number(sinceB.elapsed()).constData());
}

void TestStore::sameToastTwiceClearedByFirstTimer()
{
    Store::Options options;
    options.toastDuration = std::chrono::milliseconds(2000);
    const auto store = open(options);
    QSignalSpy changed(store.get(), &Store::toastChanged);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    store->flash(u"A"_s);
    QTest::qWait(100);
    store->flash(u"A"_s);
    QVERIFY(QTest::qWaitFor([&] { return !store->toast(); }, 10000));
    QVERIFY2(sinceFirst.elapsed() < 2100 + 1000, QByteArray::number(sinceFirst.elapsed()).constData());
    QVERIFY(sinceFirst.elapsed() >= 1900);
    QTest::qWait(300); // the second timer finds nothing of its own to clear
    QCOMPARE(changed.count(), 3);
}

void TestStore::updateReplacesInPlaceAndIgnoresUnknownIds()
{
    const auto store = open();
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey());
    const ParsedAccount b = parsed(u"B"_s, u"b"_s, randomKey());
    QCOMPARE(store->add({a, b}), 2);
    const QByteArray before = readFile(store->accountsPath());
    const QDateTime modified = QFileInfo(store->accountsPath()).lastModified();
    const int keyringWrites = m_keyring->writes.value(u"secrets"_s);

    Account stranger = a.account;
    stranger.id = QUuid::createUuid();
    stranger.name = u"changed"_s;
    QSignalSpy changed(store.get(), &Store::accountsChanged);
    store->update(stranger);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(readFile(store->accountsPath()), before);
    QCOMPARE(QFileInfo(store->accountsPath()).lastModified(), modified);

    Account renamed = a.account;
    renamed.name = u"renamed"_s;
    store->update(renamed);
    QCOMPARE(store->accounts(), (QList<Account> {renamed, b.account}));
    QVERIFY(readFile(store->accountsPath()).contains("\"renamed\""));
    QCOMPARE(store->secrets().value(a.account.id), a.secret);
    QCOMPARE(m_keyring->writes.value(u"secrets"_s), keyringWrites);
}

void TestStore::removeRewritesWhatItTouched()
{
    const auto store = open();
    const ParsedAccount withCodes
        = parsed(u"A"_s, u"a"_s, randomKey(), {BackupCode {QUuid::createUuid(), u"abcd"_s, false}});
    const ParsedAccount plain = parsed(u"B"_s, u"b"_s, randomKey());
    QCOMPARE(store->add({withCodes, plain}), 2);
    m_keyring->writes.clear();

    store->remove(plain.account);
    QCOMPARE(m_keyring->writes, (QHash<QString, int> {{u"secrets"_s, 1}}));
    QCOMPARE(store->accounts(), QList<Account> {withCodes.account});

    store->remove(withCodes.account);
    QCOMPARE(m_keyring->writes, (QHash<QString, int> {{u"secrets"_s, 2}, {u"backup-codes"_s, 1}}));
    QVERIFY(store->accounts().isEmpty());
    QCOMPARE(readFile(store->accountsPath()), QByteArray("[]"));

    // Keyring failures while deleting are not reported: the account goes all the same.
    const ParsedAccount c = parsed(u"C"_s, u"c"_s, randomKey());
    QCOMPARE(store->add({c}), 1);
    m_keyring->failWrites = true;
    store->remove(c.account);
    QVERIFY(store->accounts().isEmpty());
    QCOMPARE(readFile(store->accountsPath()), QByteArray("[]"));

    const auto again = open();
    QCOMPARE(again->accounts(), QList<Account>());
    QVERIFY(!again->secrets().contains(plain.account.id));
    QVERIFY(again->backupCodes().isEmpty());
}

void TestStore::damagedAccountsFileStartsEmptyAndIsReplaced()
{
    const ParsedAccount old = parsed(u"Old"_s, u"o"_s, randomKey());
    {
        const auto store = open();
        QCOMPARE(store->add({old}), 1);
    }
    // One record without "period" spoils the whole file.
    QJsonArray records = QJsonDocument::fromJson(readFile(path(u"accounts.json"_s))).array();
    QJsonObject record = records[0].toObject();
    record.remove(u"period"_s);
    records.append(record);
    const QByteArray damaged = QJsonDocument(records).toJson();
    writeFile(path(u"accounts.json"_s), damaged);

    const auto store = open();
    QVERIFY(store->accounts().isEmpty());
    QCOMPARE(store->secrets().value(old.account.id), old.secret); // keys remain in the keyring
    QCOMPARE(readFile(store->accountsPath()), damaged); // left alone until the next write

    const ParsedAccount fresh = parsed(u"New"_s, u"n"_s, randomKey());
    QCOMPARE(store->add({fresh}), 1);
    QCOMPARE(readFile(store->accountsPath()), "[" + fresh.account.toJson() + "]");
}

void TestStore::damagedAccountsFileIsKeptOnFirstSave_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<bool>("linkedElsewhere");

    QTest::newRow("not JSON") << QByteArray(R"([{"id":"6F1D2C4E-8A7B-4C3D-9E5F-0A1B2C3D4E5F","issuer":"Keep",)")
                              << false;
    QTest::newRow("record with a wrong type") << accountsWith(R"("digits":"6","period":30,"added":3)") << false;
    QTest::newRow("record missing a member") << accountsWith(R"("digits":6,"added":3)") << false;
    QTest::newRow("not a list") << QByteArray(R"({"accounts":[]})") << false;
    // QSaveFile replaces the target of a link, so what is kept must be the target's bytes.
    QTest::newRow("link to a file on another file system") << accountsWith(R"("digits":6,"added":3)") << true;
}

void TestStore::damagedAccountsFileIsKeptOnFirstSave()
{
    QFETCH(QByteArray, damaged);
    QFETCH(bool, linkedElsewhere);

    QVERIFY(QDir().mkpath(m_dir->filePath(u"Quillmint"_s)));
    // /dev/shm is usually a file system of its own, which no hard link reaches.
    const QTemporaryDir elsewhere(QDir(u"/dev/shm"_s).exists() ? u"/dev/shm/quillmint-XXXXXX"_s : QString());
    QString file = path(u"accounts.json"_s);
    if (linkedElsewhere) {
        file = elsewhere.filePath(u"accounts.json"_s);
        QVERIFY(QFile::link(file, path(u"accounts.json"_s)));
    }
    writeFile(file, damaged);
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0600) == 0);

    const auto store = open();
    ToastLog toasts(*store);
    QVERIFY(store->accounts().isEmpty());
    QVERIFY(store->accountsFileDamaged());
    QCOMPARE(readFile(store->accountsPath()), damaged);

    const ParsedAccount fresh = parsed(u"New"_s, u"n"_s, randomKey());
    store->setPending({fresh});
    store->confirmPending();
    const QString kept = path(u"accounts.json.damaged"_s);
    QCOMPARE(readFile(kept), damaged);
    QCOMPARE(mode(kept), 0600);
    QVERIFY(!QFileInfo(kept).isSymLink());
    QCOMPARE(readFile(store->accountsPath()), "[" + fresh.account.toJson() + "]");
    QCOMPARE(QFileInfo(store->accountsPath()).isSymLink(), linkedElsewhere);
    QVERIFY(!store->accountsFileDamaged());
    // The notice follows the operation's own toast instead of being hidden by it at once.
    QTRY_COMPARE(store->toast(), keptNotice(kept));

    // Said and kept once: later saves neither keep nor tell again.
    store->remove(fresh.account);
    QCoreApplication::processEvents();
    QCOMPARE(toasts.texts, (QStringList {u"1 hesap eklendi."_s, keptNotice(kept)}));
    QCOMPARE(QDir(store->dataDir()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        (QStringList {u"accounts.json"_s, u"accounts.json.damaged"_s}));
    QCOMPARE(readFile(kept), damaged);
}

void TestStore::keptCopiesAreNeverOverwritten()
{
    QVERIFY(QDir().mkpath(m_dir->filePath(u"Quillmint"_s)));
    // Later copies carry the time of the store's clock, and a number when that name is taken too.
    const QStringList kept {path(u"accounts.json.damaged"_s), path(u"accounts.json.20250601T093005Z.damaged"_s),
        path(u"accounts.json.20250601T093005Z-2.damaged"_s)};
    QList<QByteArray> damaged;
    for (qsizetype cycle = 0; cycle < kept.size(); ++cycle) {
        damaged.append("[{\"cycle\":" + QByteArray::number(cycle) + "}]");
        writeFile(path(u"accounts.json"_s), damaged.last());
        const auto store = open();
        QCOMPARE(store->add({parsed(u"New"_s, u"n"_s, randomKey())}), 1);
        QTRY_COMPARE(store->toast(), keptNotice(kept[cycle]));
    }
    for (qsizetype cycle = 0; cycle < kept.size(); ++cycle)
        QCOMPARE(readFile(kept[cycle]), damaged[cycle]);
}

void TestStore::goodOrMissingAccountsFileKeepsNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qsizetype>("loaded");

    Account account;
    account.issuer = u"Old"_s;
    QTest::newRow("missing") << QByteArray() << qsizetype(0);
    QTest::newRow("empty list") << QByteArray("[]") << qsizetype(0);
    QTest::newRow("good file") << "[" + account.toJson() + "]" << qsizetype(1);
}

void TestStore::goodOrMissingAccountsFileKeepsNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(qsizetype, loaded);

    QVERIFY(QDir().mkpath(m_dir->filePath(u"Quillmint"_s)));
    if (!file.isNull())
        writeFile(path(u"accounts.json"_s), file);
    const auto store = open();
    QVERIFY(!store->accountsFileDamaged());
    QCOMPARE(store->accounts().size(), loaded);
    QCOMPARE(store->add({parsed(u"New"_s, u"n"_s, randomKey())}), 1);
    QCoreApplication::processEvents();
    QCOMPARE(store->toast(), std::nullopt);
    QCOMPARE(
        QDir(store->dataDir()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList {u"accounts.json"_s});
}

void TestStore::accountsFileFormat()
{
    const auto store = open();
    ParsedAccount a = parsed(u"Ex\u00e4mple \"Q\""_s, u"me@x"_s, randomKey());
    a.account.id = QUuid::fromString(u"{6f1d2c4e-8a7b-4c3d-9e5f-0a1b2c3d4e5f}"_s);
    a.account.algorithm = OTPAlgorithm::sha256;
    a.account.digits = 8;
    a.account.period = 60;
    a.account.added = QDateTime(QDate(2001, 1, 2), QTime(0, 0, 1, 500), Qt::UTC);
    QCOMPARE(store->add({a}), 1);
    QCOMPARE(readFile(store->accountsPath()),
        QByteArray("[{\"id\":\"6F1D2C4E-8A7B-4C3D-9E5F-0A1B2C3D4E5F\",\"issuer\":\"Ex\xc3\xa4mple \\\"Q\\\"\","
                   "\"name\":\"me@x\",\"algorithm\":\"SHA256\",\"digits\":8,\"period\":60,\"added\":86401.5}]"));
}

void TestStore::filesArePrivate()
{
    const auto store = open();
    QCOMPARE(store->add({parsed(u"A"_s, u"a"_s, randomKey())}), 1);
    Preferences prefs = store->prefs();
    prefs.typeDirectly = true;
    store->setPrefs(prefs);
    QCOMPARE(mode(store->accountsPath()), 0600);
    QCOMPARE(mode(store->prefsPath()), 0600);

    // A file that was readable by others becomes private with the next write.
    QVERIFY(::chmod(QFile::encodeName(store->accountsPath()).constData(), 0644) == 0);
    QCOMPARE(store->add({parsed(u"B"_s, u"b"_s, randomKey())}), 1);
    QCOMPARE(mode(store->accountsPath()), 0600);
}

void TestStore::noSecretInAnyFile()
{
    QList<ParsedAccount> accounts;
    for (int i = 0; i < 8; ++i) {
        accounts.append(parsed(u"Issuer %1"_s.arg(i), u"user%1"_s.arg(i), randomKey(10 + i * 3),
            {BackupCode {
                QUuid::createUuid(), u"rc-%1-%2"_s.arg(i).arg(QUuid::createUuid().toString(QUuid::Id128)), false}}));
    }
    {
        const auto store = open();
        QCOMPARE(store->add(accounts), accounts.size());
        Preferences prefs = store->prefs();
        prefs.lockEnabled = true;
        store->setPrefs(prefs);
        store->remove(accounts[0].account);
    }
    QByteArray everything;
    QDirIterator it(m_dir->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        everything += readFile(it.next());
        ++files;
    }
    QCOMPARE(files, 2);
    for (const ParsedAccount &account : accounts) {
        const QByteArray base32 = Base32::encode(account.secret).toUtf8();
        for (const QByteArray &form : {account.secret, base32, base32.toLower(), account.secret.toHex(),
                 account.secret.toHex().toUpper(), account.secret.toBase64(), account.codes[0].code.toUtf8()})
            QVERIFY2(!everything.contains(form), form.constData());
    }
}

void TestStore::prefsChangeRule()
{
    int registrations = 0;
    Store::Options options;
    options.registerHotkey = [&](Store &) { ++registrations; };
    const auto store = open(options);
    QCOMPARE(registrations, 1); // start-up
    QSignalSpy shortcut(store.get(), &Store::shortcutChanged);

    store->setPrefs(store->prefs());
    QVERIFY(!QFile::exists(store->prefsPath()));

    Preferences prefs = store->prefs();
    prefs.showCountdown = true;
    store->setPrefs(prefs);
    QCOMPARE(Preferences::fromJson(readFile(store->prefsPath())), prefs);
    QCOMPARE(registrations, 1);
    QCOMPARE(shortcut.count(), 0);

    prefs.shortcut = Shortcut {40, Shortcut::command | Shortcut::shift};
    store->setPrefs(prefs);
    QCOMPARE(registrations, 2);
    QCOMPARE(shortcut.count(), 1);

    prefs.shortcut.reset();
    store->setPrefs(prefs);
    QCOMPARE(registrations, 3);
    QVERIFY(!readFile(store->prefsPath()).contains("\"shortcut\""));
}

void TestStore::prefsLoading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Preferences>("expected");
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<int>("registrations");

    Preferences fifteen;
    fifteen.lockAfterMinutes = 15;
    Preferences other;
    other.shortcut = Shortcut {1, Shortcut::control};
    other.lastBackup = QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6), Qt::UTC);

    QTest::newRow("no file") << QByteArray() << Preferences() << false << 1;
    QTest::newRow("empty object") << QByteArray("{}") << Preferences() << false << 1;
    QTest::newRow("one key") << QByteArray("{\"lockAfterMinutes\":15}") << fifteen << true << 1;
    QTest::newRow("wrong type") << QByteArray("{\"lockAfterMinutes\":15,\"clearClipboardAfter\":\"30\"}")
                                << Preferences() << false << 1;
    QTest::newRow("null shortcut") << QByteArray("{\"shortcut\":null}") << Preferences() << false << 1;
    QTest::newRow("not JSON") << QByteArray("{lock") << Preferences() << false << 1;
    QTest::newRow("another shortcut") << other.toJson() << other << true << 2;
}

void TestStore::prefsLoading()
{
    QFETCH(QByteArray, file);
    QFETCH(Preferences, expected);
    QFETCH(bool, rewritten);
    QFETCH(int, registrations);

    QVERIFY(QDir().mkpath(m_dir->filePath(u"Quillmint"_s)));
    // A variant of the text that is still equal as data shows whether the file was written again.
    const QByteArray onDisk = file.isEmpty() ? QByteArray() : " " + file;
    if (!file.isEmpty())
        writeFile(path(u"settings.json"_s), onDisk);
    int registered = 0;
    Store::Options options;
    options.registerHotkey = [&](Store &) { ++registered; };
    const auto store = open(options);
    QCOMPARE(store->prefs(), expected);
    QCOMPARE(registered, registrations);
    if (rewritten)
        QCOMPARE(readFile(store->prefsPath()), expected.toJson());
    else
        QCOMPARE(readFile(store->prefsPath()), file.isEmpty() ? QByteArray("<missing>") : onDisk);
}

void TestStore::setCodes()
{
    const auto store = open();
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey());
    QCOMPARE(store->add({a}), 1);
    const QList<BackupCode> codes {{QUuid::createUuid(), u"1234"_s, false}, {QUuid::createUuid(), u"5678"_s, true}};

    store->setCodes(codes, a.account);
    QCOMPARE(store->backupCodes().value(a.account.id), codes);
    QCOMPARE(Vault(*m_keyring).loadCodes().value(a.account.id), codes);

    m_keyring->failWrites = true;
    store->setCodes({}, a.account);
    QCOMPARE(store->backupCodes().value(a.account.id), codes);
    QCOMPARE(store->toast(), u"Anahtarlığa yazılamadı."_s);

    m_keyring->failWrites = false;
    store->setCodes({}, a.account);
    QVERIFY(!store->backupCodes().contains(a.account.id));
    QVERIFY(Vault(*m_keyring).loadCodes().isEmpty());
    QCOMPARE(store->healthIssues().first().kind, HealthIssue::Kind::noCodes);
}

void TestStore::allParsedInDisplayOrderWithKeysOnly()
{
    const ParsedAccount keyless = parsed(u"Keyless"_s, u"k"_s, randomKey());
    {
        const auto store = open();
        QCOMPARE(store->add({keyless}), 1);
    }
    m_keyring = std::make_unique<FaultySecretStore>();
    const auto store = open();
    const QList<BackupCode> codes {{QUuid::createUuid(), u"abcd"_s, false}};
    const ParsedAccount z = parsed(u"zeta"_s, u"z"_s, randomKey(), codes);
    const ParsedAccount a = parsed(u"Alpha"_s, u"a"_s, randomKey());
    QCOMPARE(store->add({z, a}), 2);
    QCOMPARE(store->allParsed(), (QList<ParsedAccount> {a, z}));
    // The chosen ones alone, in the same order, with the same rule for a missing key.
    QCOMPARE(store->parsed({z.account.id, a.account.id}), (QList<ParsedAccount> {a, z}));
    QCOMPARE(store->parsed({keyless.account.id, z.account.id, QUuid::createUuid()}), QList<ParsedAccount> {z});
    QVERIFY(store->parsed({}).isEmpty());
}

void TestStore::exportBackup()
{
    const auto store = open();
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey(), {BackupCode {QUuid::createUuid(), u"abcd"_s, true}});
    QCOMPARE(store->add({a}), 1);
    QCOMPARE(store->suggestedBackupFileName(), u"Quillmint 2025-06-01.quillmint"_s);

    m_time = start.addSecs(90); // later than `now`, which only moves on the tick
    const QString target = m_dir->filePath(u"Quillmint 2025-06-01.quillmint"_s);
    QCOMPARE(store->exportBackup(u"parola123"_s, target), std::nullopt);
    QCOMPARE(store->toast(), u"Şifreli yedek kaydedildi."_s);
    QCOMPARE(store->prefs().lastBackup, m_time);
    QCOMPARE(Preferences::fromJson(readFile(store->prefsPath()))->lastBackup, m_time);
    QCOMPARE(mode(target), 0600);

    const ImportResult opened = Backup::open(readFile(target), u"parola123"_s);
    QVERIFY(opened.ok());
    QCOMPARE(opened.accounts().size(), 1);
    QCOMPARE(opened.accounts()[0].secret, a.secret);
    QCOMPARE(opened.accounts()[0].codes.size(), 1);
    QVERIFY(opened.accounts()[0].codes[0].used);
}

void TestStore::exportBackupWriteError_data()
{
    QTest::addColumn<BadTarget>("kind");
    QTest::addColumn<bool>("links");
    for (const bool links : {false, true}) {
        const char *format = links ? "links, %s" : "backup, %s";
        QTest::addRow(format, "missing folder") << BadTarget::missingFolder << links;
        // Writing would replace these with a regular file.
        QTest::addRow(format, "FIFO") << BadTarget::fifo << links;
        QTest::addRow(format, "directory") << BadTarget::directory << links;
    }
}

void TestStore::exportBackupWriteError()
{
    QFETCH(BadTarget, kind);

    const auto store = open();
    QCOMPARE(store->add({parsed(u"A"_s, u"a"_s, randomKey())}), 1);
    QString target = m_dir->filePath(u"x.quillmint"_s);
    switch (kind) {
    case BadTarget::missingFolder:
        target = m_dir->filePath(u"missing/x.quillmint"_s);
        break;
    case BadTarget::fifo:
        QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
        break;
    case BadTarget::directory:
        QVERIFY(QDir().mkdir(target));
        break;
    }
    QFETCH(bool, links);
    const std::optional<QString> error
        = links ? store->exportLinks(target) : store->exportBackup(u"parola123"_s, target);
    QVERIFY(error && !error->isEmpty());
    QCOMPARE(store->toast(), *error);
    if (kind == BadTarget::missingFolder) {
        QVERIFY2(
            error->startsWith(links ? u"Bağlantılar yazılamadı: "_s : u"Yedek yazılamadı: "_s), qPrintable(*error));
    } else {
        QCOMPARE(*error,
            target
                + (links ? u" sıradan bir dosya değil. Başka bir yere kaydet."_s
                         : u" sıradan bir dosya değil. Yedeği başka bir yere kaydet."_s));
        struct stat info { };
        QVERIFY(::lstat(QFile::encodeName(target).constData(), &info) == 0);
        QCOMPARE(S_ISFIFO(info.st_mode), kind == BadTarget::fifo);
        QCOMPARE(S_ISDIR(info.st_mode), kind == BadTarget::directory);
    }
    QCOMPARE(store->prefs().lastBackup, std::nullopt);
    QVERIFY(!QFile::exists(store->prefsPath()));
}

void TestStore::firstMatch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("empty query takes the first in display order") << QString() << u"a1"_s;
    QTest::newRow("issuer, any case") << u"GIT"_s << u"g1"_s;
    QTest::newRow("name part") << u"WORK@"_s << u"work@corp"_s;
    QTest::newRow("first of several in display order") << u"a"_s << u"a1"_s;
    QTest::newRow("no match") << u"zzz"_s << QString();
}

void TestStore::firstMatch()
{
    QFETCH(QString, query);
    QFETCH(QString, expectedName);

    const auto store = open();
    QCOMPARE(store->add({parsed(u"GitLab"_s, u"g2"_s, randomKey()), parsed(u"Slack"_s, u"work@corp"_s, randomKey()),
                 parsed(u"github"_s, u"g1"_s, randomKey()), parsed(u"Amazon"_s, u"a1"_s, randomKey())}),
        4);
    const std::optional<Account> match = store->firstMatch(query);
    QCOMPARE(match ? match->name : QString(), expectedName);
}

void TestStore::demoModeTouchesNothing()
{
    int demoSetUps = 0;
    int registrations = 0;
    Store::Options options;
    options.demo = true;
    options.demoSetUp = [&](Store &) { ++demoSetUps; };
    options.registerHotkey = [&](Store &) { ++registrations; };
    const auto store = open(options);
    QCOMPARE(demoSetUps, 1);
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey(), {BackupCode {QUuid::createUuid(), u"abcd"_s, false}});
    QCOMPARE(store->add({a}), 1);
    store->setCodes({}, a.account);
    Preferences prefs;
    prefs.shortcut.reset();
    store->setPrefs(prefs);
    store->remove(a.account);
    QVERIFY(store->accounts().isEmpty());
    QCOMPARE(registrations, 0);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"Quillmint"_s)));
}

void TestStore::startUpSeams()
{
    QStringList calls;
    Store::Options options;
    options.installUrlHandler = [&](Store &) { calls.append(u"url"_s); };
    options.registerHotkey = [&](Store &) { calls.append(u"hotkey"_s); };
    options.startLock = [&](Store &) { calls.append(u"lock"_s); };
    const auto store = open(options);
    // The URL handler is installed once the event loop runs, after start-up.
    QCOMPARE(calls, (QStringList {u"hotkey"_s, u"lock"_s}));
    QTRY_COMPARE(calls, (QStringList {u"hotkey"_s, u"lock"_s, u"url"_s}));
}

void TestStore::rowSignalsNameTheAccount()
{
    const auto store = open();
    QSignalSpy added(store.get(), &Store::accountAdded);
    QSignalSpy changed(store.get(), &Store::accountChanged);
    QSignalSpy removed(store.get(), &Store::accountRemoved);
    const ParsedAccount first = parsed(u"A"_s, u"a"_s, randomKey());
    const ParsedAccount second = parsed(u"B"_s, u"b"_s, randomKey());
    QCOMPARE(store->add({first, second}), 2);
    // In stored order, each announced once the account is in the list.
    QCOMPARE(added.count(), 2);
    QCOMPARE(added.at(0).at(0).toUuid(), first.account.id);
    QCOMPARE(added.at(1).at(0).toUuid(), second.account.id);

    Account renamed = second.account;
    renamed.name = u"bee"_s;
    store->update(renamed);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toUuid(), second.account.id);

    store->remove(first.account);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toUuid(), first.account.id);
    // An account that is not listed announces no row.
    store->remove(first.account);
    QCOMPARE(removed.count(), 1);
}

void TestStore::copyHandsTheCodeToTheClipboardSeam()
{
    QList<std::pair<QString, qint64>> copies;
    Store::Options options;
    options.copyCode = [&copies](const QString &code, qint64 seconds, bool) { copies.append({code, seconds}); };
    const auto store = open(std::move(options));
    const ParsedAccount github = parsed(u"GitHub"_s, u"ana"_s, randomKey());
    const ParsedAccount unnamed = parsed(QString(), u"mail"_s, randomKey());
    QCOMPARE(store->add({github, unnamed}), 2);
    Preferences prefs = store->prefs();
    prefs.clearClipboardAfter = 15;
    store->setPrefs(prefs);

    store->copy(github.account);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies.at(0).first, store->code(github.account));
    QCOMPARE(copies.at(0).second, 15);
    QCOMPARE(store->toast(), u"GitHub kodu kopyalandı"_s);
    // The label falls back to the name.
    store->copy(unnamed.account);
    QCOMPARE(store->toast(), u"mail kodu kopyalandı"_s);
}

void TestStore::copyWhileLockedWaitsForTheOwner()
{
    FakeAuthenticator prompt;
    AppLock lock(prompt, [this] { return m_time; });
    lock.setPolicySource([] { return AppLock::Policy {true, 5, false}; });
    QStringList copied;
    QStringList typed;
    Store::Options options;
    options.copyCode = [&copied](const QString &code, qint64, bool) { copied.append(code); };
    options.canType = [] { return true; };
    options.typeText = [&typed](const QString &text) { typed.append(text); };
    options.startLock = [&lock](Store &) { lock.start(); };
    options.unlockThen = [&lock](std::function<void()> then) { lock.unlock(std::move(then)); };
    options.noteActivity = [&lock] { lock.noteActivity(); };
    const auto store = open(std::move(options));
    QVERIFY(lock.locked()); // the store's start-up started the lock
    const ParsedAccount github = parsed(u"GitHub"_s, u"ana"_s, randomKey());
    QCOMPARE(store->add({github}), 1);

    // A cancelled prompt copies nothing and says nothing.
    store->copy(github.account);
    QCOMPARE(prompt.open(), 1);
    prompt.answer(false);
    QVERIFY(copied.isEmpty());
    QCOMPARE(store->toast(), std::nullopt);

    // After the unlock the code current then is copied, and the copy counts as activity.
    store->copy(github.account);
    m_time = m_time.addSecs(45);
    store->tick();
    prompt.answer(true);
    QCOMPARE(copied, QStringList {store->code(github.account)});
    QCOMPARE(store->toast(), u"GitHub kodu kopyalandı"_s);
    QCOMPARE(lock.lastActivity(), m_time);

    // Typing does not ask, yet it is activity too.
    lock.lock();
    m_time = m_time.addSecs(60);
    store->type(github.account);
    QCOMPARE(prompt.open(), 0);
    QCOMPARE(lock.lastActivity(), m_time);
    QTRY_COMPARE(typed.size(), 1);
}

void TestStore::backgroundReadDeliversKeysAndLosesNone()
{
    const ParsedAccount first = parsed(u"First"_s, u"a"_s, randomKey());
    const QList<BackupCode> codes {{QUuid::createUuid(), u"1111-2222"_s, false}};
    ParsedAccount second = parsed(u"Second"_s, u"b"_s, randomKey());
    second.codes = codes;
    QCOMPARE(open()->add({first, second}), 2);

    for (const bool writeWhileReading : {false, true}) {
        Store::Options options;
        options.keyringInBackground = true;
        const auto store = open(std::move(options));
        QSignalSpy loaded(store.get(), &Store::keyringLoaded);
        QCOMPARE(store->accounts().size(), 2);
        const ParsedAccount third = parsed(u"Third"_s, u"c"_s, randomKey());
        if (writeWhileReading) {
            // A write before the read is back reads the item itself and keeps what it holds.
            QCOMPARE(store->add({third}), 1);
        }
        QVERIFY(loaded.count() == 1 || loaded.wait(20000));
        QVERIFY(!store->keyringLoading());
        // A write waits for the read, so its result comes after the keys.
        QVERIFY(settled(*store));
        QVERIFY(store->keyringReachable());
        QCOMPARE(store->secrets().value(first.account.id), first.secret);
        QCOMPARE(store->secrets().value(second.account.id), second.secret);
        QCOMPARE(store->backupCodes().value(second.account.id), codes);
        if (writeWhileReading) {
            QCOMPARE(store->secrets().value(third.account.id), third.secret);
            // And the keyring holds all three.
            const auto reopened = open();
            QCOMPARE(reopened->secrets().size(), 3);
            QCOMPARE(reopened->backupCodes().value(second.account.id), codes);
        }
    }
}

void TestStore::heldReadWaitsForItsStart_data()
{
    QTest::addColumn<bool>("started");
    QTest::newRow("started") << true;
    QTest::newRow("closed before the start") << false;
}

void TestStore::heldReadWaitsForItsStart()
{
    QFETCH(bool, started);
    const ParsedAccount first = parsed(u"First"_s, u"a"_s, randomKey());
    QCOMPARE(open()->add({first}), 1);
    const ParsedAccount second = parsed(u"Second"_s, u"b"_s, randomKey());
    {
        Store::Options options;
        options.keyringInBackground = true;
        options.keyringReadWaits = true;
        const auto store = open(std::move(options));
        const int readsBefore = m_keyring->reads;
        // Queued behind the held read, so it waits too.
        QCOMPARE(store->add({second}), 1);
        QTest::qWait(100);
        QCOMPARE(m_keyring->reads, readsBefore);
        QVERIFY(store->keyringLoading());
        QVERIFY(store->busy());
        if (started) {
            store->startKeyringRead();
            QVERIFY(settled(*store));
            QCOMPARE(store->secrets().value(first.account.id), first.secret);
            QCOMPARE(store->secrets().value(second.account.id), second.secret);
            store->startKeyringRead();
        }
    }
    // Closing the store runs what was queued, so the add is not lost either way.
    const auto reopened = open();
    QCOMPARE(reopened->secrets().size(), 2);
    QCOMPARE(reopened->secrets().value(second.account.id), second.secret);
}

void TestStore::backgroundWritesApplyWhenTheyEnd()
{
    Store::Options options;
    options.keyringInBackground = true;
    const auto store = open(std::move(options));
    QVERIFY(settled(*store));
    QSignalSpy busy(store.get(), &Store::busyChanged);
    QSignalSpy added(store.get(), &Store::accountAdded);
    const QList<BackupCode> codes {{QUuid::createUuid(), u"1111-2222"_s, false}};
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey(), codes);
    const ParsedAccount b = parsed(u"B"_s, u"b"_s, randomKey());

    // Nothing is added, and the review keeps its accounts, until the keys are written.
    store->setPending({a, b});
    store->confirmPending();
    QVERIFY(store->busy());
    QCOMPARE(busy.count(), 1);
    QVERIFY(store->accounts().isEmpty());
    QCOMPARE(store->pending().size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(added.count(), 2, 20000);
    QVERIFY(!store->busy());
    QCOMPARE(busy.count(), 2);
    QCOMPARE(store->accounts(), (QList<Account> {a.account, b.account}));
    QCOMPARE(store->secrets().value(b.account.id), b.secret);
    QCOMPARE(store->backupCodes().value(a.account.id), codes);
    QVERIFY(store->pending().isEmpty());
    QCOMPARE(store->toast(), u"2 hesap eklendi."_s);

    // New codes replace the list once the item is written.
    const QList<BackupCode> newCodes {{QUuid::createUuid(), u"3333-4444"_s, true}};
    QSignalSpy codesChanged(store.get(), &Store::backupCodesChanged);
    store->setCodes(newCodes, a.account);
    QCOMPARE(store->backupCodes().value(a.account.id), codes);
    QVERIFY(codesChanged.wait(20000));
    QCOMPARE(store->backupCodes().value(a.account.id), newCodes);

    // Removing takes the account off the list and out of the file at once; the keyring follows.
    store->remove(b.account);
    QCOMPARE(store->accounts(), QList<Account> {a.account});
    QVERIFY(!readFile(store->accountsPath()).contains(Json::uuidText(b.account.id).toUtf8()));
    QVERIFY(store->busy());
    QVERIFY(settled(*store));

    const auto reopened = open();
    QCOMPARE(reopened->accounts(), QList<Account> {a.account});
    QCOMPARE(reopened->secrets(), (QHash<QUuid, QByteArray> {{a.account.id, a.secret}}));
    QCOMPARE(reopened->backupCodes(), (QHash<QUuid, QList<BackupCode>> {{a.account.id, newCodes}}));
}

void TestStore::backgroundKeyringFailureKeepsThePending()
{
    Store::Options options;
    options.keyringInBackground = true;
    const auto store = open(std::move(options));
    QVERIFY(settled(*store));
    const QList<BackupCode> codes {{QUuid::createUuid(), u"abcd"_s, false}};
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey(), codes);

    // A refused write stores nothing and leaves the accounts to confirm again.
    store->setPending({a});
    m_keyring->failWrites = true;
    store->confirmPending();
    QVERIFY(settled(*store));
    QCOMPARE(store->toast(), keyringFailure);
    QVERIFY(store->accounts().isEmpty());
    QVERIFY(store->secrets().isEmpty());
    QVERIFY(store->backupCodes().isEmpty());
    QCOMPARE(store->pending(), QList<ParsedAccount> {a});
    QVERIFY(!QFile::exists(store->accountsPath()));

    m_keyring->failWrites = false;
    store->confirmPending();
    QVERIFY(settled(*store));
    QCOMPARE(store->accounts(), QList<Account> {a.account});
    QVERIFY(store->pending().isEmpty());

    // Codes the keyring refuses leave the old list.
    m_keyring->failWrites = true;
    store->setCodes({}, a.account);
    QVERIFY(settled(*store));
    QCOMPARE(store->toast(), u"Anahtarlığa yazılamadı."_s);
    QCOMPARE(store->backupCodes().value(a.account.id), codes);
}

void TestStore::slowWriteLeavesTheEventLoopRunning()
{
    Store::Options options;
    options.keyringInBackground = true;
    const auto store = open(std::move(options));
    QVERIFY(settled(*store));
    m_keyring->writeDelay = std::chrono::milliseconds(1000);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(50);
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();

    QElapsedTimer elapsed;
    elapsed.start();
    store->setPending({parsed(u"A"_s, u"a"_s, randomKey())});
    store->confirmPending();
    QVERIFY2(elapsed.elapsed() < 500, QByteArray::number(elapsed.elapsed()).constData());
    QVERIFY(settled(*store));
    QVERIFY(elapsed.elapsed() >= 1000);
    // About twenty ticks in the second the write took; a busy machine may lose a few.
    QVERIFY2(ticks >= 10, QByteArray::number(ticks).constData());
    QCOMPARE(store->accounts().size(), 1);
}

void TestStore::backgroundWritesKeepTheirOrder_data()
{
    QTest::addColumn<Sequence>("sequence");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("add, then remove it") << Sequence::addThenRemoveIt << QStringList {u"X"_s, u"B"_s};
    QTest::newRow("add, then remove another") << Sequence::addThenRemoveAnother << QStringList {u"A"_s, u"B"_s};
    QTest::newRow("set codes, then remove") << Sequence::codesThenRemove << QStringList();
    QTest::newRow("remove, then add again") << Sequence::removeThenAddAgain << QStringList {u"X"_s};
}

// Operations asked for back to back, each before the one before it has ended.
void TestStore::backgroundWritesKeepTheirOrder()
{
    QFETCH(Sequence, sequence);
    QFETCH(QStringList, expected);

    const ParsedAccount x = parsed(u"X"_s, u"x"_s, randomKey());
    QCOMPARE(open()->add({x}), 1);
    Store::Options options;
    options.keyringInBackground = true;
    const auto store = open(std::move(options));
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey(), {BackupCode {QUuid::createUuid(), u"aaaa"_s, false}});
    const ParsedAccount b = parsed(u"B"_s, u"b"_s, randomKey());
    switch (sequence) {
    case Sequence::addThenRemoveIt:
        (void)store->add({a, b});
        store->remove(a.account);
        break;
    case Sequence::addThenRemoveAnother:
        (void)store->add({a, b});
        store->remove(x.account);
        break;
    case Sequence::codesThenRemove:
        store->setCodes({{QUuid::createUuid(), u"xxxx"_s, false}}, x.account);
        store->remove(x.account);
        break;
    case Sequence::removeThenAddAgain:
        store->remove(x.account);
        (void)store->add({x});
        break;
    }
    QVERIFY(settled(*store));
    QCOMPARE(labels(store->accounts()), expected);

    // The keyring holds the keys and codes of the listed accounts and nothing of the others.
    const auto reopened = open();
    QCOMPARE(labels(reopened->accounts()), expected);
    QSet<QUuid> listed;
    for (const Account &account : reopened->accounts())
        listed.insert(account.id);
    const QList<QUuid> keyIds = reopened->secrets().keys();
    QCOMPARE(QSet<QUuid>(keyIds.begin(), keyIds.end()), listed);
    for (auto it = reopened->backupCodes().cbegin(); it != reopened->backupCodes().cend(); ++it)
        QVERIFY(listed.contains(it.key()));
    QCOMPARE(reopened->backupCodes().contains(a.account.id), expected.contains(u"A"_s));
}

void TestStore::destructionFinishesQueuedWrites()
{
    const QList<BackupCode> codes {{QUuid::createUuid(), u"1111"_s, false}};
    const ParsedAccount a = parsed(u"A"_s, u"a"_s, randomKey());
    const ParsedAccount b = parsed(u"B"_s, u"b"_s, randomKey());
    {
        Store::Options options;
        options.keyringInBackground = true;
        const auto store = open(std::move(options));
        m_keyring->writeDelay = std::chrono::milliseconds(300);
        // Gone before the read is back, with three writes waiting behind it.
        (void)store->add({a, b});
        store->setCodes(codes, a.account);
        store->remove(b.account);
        QVERIFY(store->busy());
    }
    m_keyring->writeDelay = std::chrono::milliseconds(0);
    const auto reopened = open();
    QCOMPARE(reopened->accounts(), QList<Account> {a.account});
    QCOMPARE(reopened->secrets(), (QHash<QUuid, QByteArray> {{a.account.id, a.secret}}));
    QCOMPARE(reopened->backupCodes(), (QHash<QUuid, QList<BackupCode>> {{a.account.id, codes}}));
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
