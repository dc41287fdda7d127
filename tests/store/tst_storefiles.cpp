// What the store does when its files or keyring items cannot be written or are found damaged: the
// old data stays, the user is told, and nothing that could still be used is dropped.

#include "../helpers/filesizelimit.h"
#include "core/base32.h"
#include "core/json.h"
#include "core/vault.h"
#include "faultysecretstore.h"
#include "store/store.h"
#include "toastlog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Operation { confirmImport, update, remove, changeSettings, exportBackup, exportInBackground };

const QDateTime start(QDate(2025, 6, 1), QTime(9, 30, 5), Qt::UTC);

ParsedAccount parsed(const QString &issuer, const QByteArray &secret, const QUuid &id = QUuid::createUuid())
{
    ParsedAccount result;
    result.account.id = id;
    result.account.issuer = issuer;
    result.account.name = u"me"_s;
    result.account.added = start;
    result.secret = secret;
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestStoreFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void failedWriteKeepsTheFileAndSaysSo_data();
    void failedWriteKeepsTheFileAndSaysSo();
    void damagedSettingsKeepTheirLock_data();
    void damagedSettingsKeepTheirLock();
    void removedShortcutStaysRemoved();
    void damagedKeyringItemLosesNoKey_data();
    void damagedKeyringItemLosesNoKey();
    void damagedItemThatCannotBeKeptIsNotOverwritten();

private:
    std::unique_ptr<Store> open(Store::Options options = {})
    {
        options.dataDir = m_dir->filePath(u"Quillmint"_s);
        options.secretStore = m_keyring.get();
        options.clock = [] { return start; };
        return std::make_unique<Store>(std::move(options));
    }
    QString path(const QString &name) const { return m_dir->filePath(u"Quillmint/"_s + name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultySecretStore> m_keyring;
};

void TestStoreFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_keyring = std::make_unique<FaultySecretStore>();
}

void TestStoreFiles::cleanup()
{
    m_keyring.reset();
    m_dir.reset();
    // A worker that sealed a backup ends now, so OpenSSL frees its per-thread state as the thread
    // exits, rather than leaving it to a leak check that runs while the thread is still there.
    QThreadPool::globalInstance()->waitForDone();
}

void TestStoreFiles::failedWriteKeepsTheFileAndSaysSo_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("confirm an import") << Operation::confirmImport;
    QTest::newRow("update") << Operation::update;
    QTest::newRow("remove") << Operation::remove;
    QTest::newRow("change a setting") << Operation::changeSettings;
    QTest::newRow("export a backup over an older one") << Operation::exportBackup;
    QTest::newRow("export on a worker thread") << Operation::exportInBackground;
}

void TestStoreFiles::failedWriteKeepsTheFileAndSaysSo()
{
    QFETCH(Operation, operation);

    const ParsedAccount kept = parsed(u"Kept"_s, "12345678901234567890");
    const QString backup = m_dir->filePath(u"backup.quillmint"_s);
    writeFile(backup, "an older backup");
    QByteArray accountsBefore;
    QByteArray settingsBefore;
    {
        const auto store = open();
        QCOMPARE(store->add({kept}), 1);
        Preferences prefs = store->prefs();
        prefs.clearOnPaste = true;
        store->setPrefs(prefs);
        accountsBefore = readFile(store->accountsPath());
        settingsBefore = readFile(store->prefsPath());

        ToastLog toasts(*store);
        QString expected;
        {
            const FileSizeLimit full(1);
            QVERIFY(full.set());
            const QString tooLarge = qt_error_string(EFBIG);
            const QString accountsFailed = u"Hesap dosyası yazılamadı: "_s + store->accountsPath() + u": "_s + tooLarge;
            switch (operation) {
            case Operation::confirmImport:
                store->setPending({parsed(u"New"_s, "abcdefghijabcdefghij")});
                store->confirmPending();
                expected = accountsFailed;
                break;
            case Operation::update: {
                Account renamed = kept.account;
                renamed.name = u"renamed"_s;
                store->update(renamed);
                expected = accountsFailed;
                break;
            }
            case Operation::remove:
                store->remove(kept.account);
                expected = accountsFailed;
                break;
            case Operation::changeSettings:
                prefs.typeDirectly = true;
                store->setPrefs(prefs);
                expected = u"Ayarlar dosyası yazılamadı: "_s + store->prefsPath() + u": "_s + tooLarge;
                break;
            case Operation::exportBackup:
                expected = u"Yedek yazılamadı: "_s + backup + u": "_s + tooLarge;
                QCOMPARE(store->exportBackup(u"parola123"_s, backup), expected);
                QCOMPARE(store->prefs().lastBackup, std::nullopt);
                break;
            case Operation::exportInBackground: {
                expected = u"Yedek yazılamadı: "_s + backup + u": "_s + tooLarge;
                std::optional<std::optional<QString>> outcome;
                store->exportBackupInBackground(
                    u"parola123"_s, backup, [&outcome](std::optional<QString> error) { outcome = error; });
                QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 60000);
                QCOMPARE(*outcome, expected);
                QCOMPARE(store->prefs().lastBackup, std::nullopt);
                break;
            }
            }
        }
        // The operation's own success message never covers the failure.
        QCOMPARE(toasts.texts, QStringList {expected});
        QCoreApplication::processEvents();
        QCOMPARE(store->toast(), expected);
    }
    QCOMPARE(readFile(path(u"accounts.json"_s)), accountsBefore);
    QCOMPARE(readFile(path(u"settings.json"_s)), settingsBefore);
    QCOMPARE(readFile(backup), QByteArray("an older backup"));
    QCOMPARE(filesIn(m_dir->filePath(u"Quillmint"_s)), (QStringList {u"accounts.json"_s, u"settings.json"_s}));
    // The next start finds what the files held before.
    const auto again = open();
    QCOMPARE(again->accounts(), QList<Account> {kept.account});
    QVERIFY(again->prefs().clearOnPaste);
    QVERIFY(!again->prefs().typeDirectly);
}

void TestStoreFiles::damagedSettingsKeepTheirLock_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("lockEnabled");

    QTest::newRow("lock on, another member of the wrong type")
        << QByteArray(R"({"lockEnabled":true,"clearClipboardAfter":"30","typeDirectly":true})") << true;
    QTest::newRow("lock off, another member of the wrong type")
        << QByteArray(R"({"lockEnabled":false,"lockAfterMinutes":1.5})") << false;
    QTest::newRow("not JSON") << QByteArray(R"({"lockEnabled":true,)") << false;
}

void TestStoreFiles::damagedSettingsKeepTheirLock()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, lockEnabled);

    QVERIFY(QDir().mkpath(m_dir->filePath(u"Quillmint"_s)));
    writeFile(path(u"settings.json"_s), file);
    const auto store = open();
    ToastLog toasts(*store);
    Preferences expected;
    expected.lockEnabled = lockEnabled;
    QCOMPARE(store->prefs(), expected);

    // Nothing is written at start, so a command-line run never rewrites the file; the first change
    // keeps the damaged file beside the new one and says so.
    QVERIFY(store->prefsFileDamaged());
    QCOMPARE(readFile(store->prefsPath()), file);
    Preferences changed = store->prefs();
    changed.showCountdown = true;
    store->setPrefs(changed);
    const QString kept = path(u"settings.json.damaged"_s);
    const QString notice = u"Ayarlar dosyası okunamadı. Eski dosya %1 olarak saklandı."_s.arg(kept);
    QCOMPARE(readFile(kept), file);
    QCOMPARE(Preferences::fromJson(readFile(store->prefsPath())), changed);
    QCOMPARE(changed.lockEnabled, lockEnabled);
    QVERIFY(!store->prefsFileDamaged());
    QTRY_COMPARE(store->toast(), notice);

    // Said and kept once.
    Preferences again = store->prefs();
    again.clearOnPaste = true;
    store->setPrefs(again);
    QCoreApplication::processEvents();
    QCOMPARE(toasts.texts.count(notice), 1);
    QCOMPARE(filesIn(store->dataDir()), (QStringList {u"settings.json"_s, u"settings.json.damaged"_s}));
}

void TestStoreFiles::removedShortcutStaysRemoved()
{
    std::optional<Shortcut> registered = Shortcut::defaultShortcut();
    Store::Options options;
    options.registerHotkey = [&registered](Store &store) { registered = store.prefs().shortcut; };
    {
        const auto store = open(options);
        Preferences prefs = store->prefs();
        prefs.shortcut.reset();
        store->setPrefs(prefs);
    }
    registered = Shortcut::defaultShortcut();
    const auto again = open(options);
    QCOMPARE(again->prefs().shortcut, std::nullopt);
    QCOMPARE(registered, std::nullopt);
}

void TestStoreFiles::damagedKeyringItemLosesNoKey_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("usable"); // the first this many of the three accounts have a usable key

    const QByteArray members = "\"" + Json::uuidText(QUuid(0x11111111, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)).toUtf8() + "\":\""
        + Base32::encode("key one").toUtf8() + "\",\""
        + Json::uuidText(QUuid(0x22222222, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)).toUtf8() + "\":\""
        + Base32::encode("key two").toUtf8() + "\",\""
        + Json::uuidText(QUuid(0x33333333, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)).toUtf8() + "\":";
    QTest::newRow("a member of another type")
        << "{" + members + "\"" + Base32::encode("key three").toUtf8() + "\",\"note\":5}" << 3;
    QTest::newRow("a key that is no Base32") << "{" + members + "\"K3!!\"}" << 2;
    QTest::newRow("not JSON") << QByteArray("\x00\xff garbage", 10) << 0;
}

void TestStoreFiles::damagedKeyringItemLosesNoKey()
{
    QFETCH(QByteArray, item);
    QFETCH(int, usable);

    const QList<QUuid> ids {QUuid(0x11111111, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
        QUuid(0x22222222, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), QUuid(0x33333333, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)};
    const QList<QByteArray> keys {"key one", "key two", "key three"};
    QList<QByteArray> records;
    for (qsizetype i = 0; i < ids.size(); ++i)
        records.append(parsed(u"Site %1"_s.arg(i + 1), keys[i], ids[i]).account.toJson());
    QVERIFY(QDir().mkpath(m_dir->filePath(u"Quillmint"_s)));
    writeFile(path(u"accounts.json"_s), Json::array(records));
    QCOMPARE(m_keyring->real().add(u"secrets"_s, item, u"x"_s, u"x"_s), SecretStore::Status::ok);

    const QString notice
        = u"Anahtarlıktaki “secrets” kaydı bozuk; okunabilen kısmı yüklendi. Kaydın aslı “secrets.damaged” adıyla saklandı."_s;
    const ParsedAccount fresh = parsed(u"New"_s, "a new key");
    {
        const auto store = open();
        ToastLog toasts(*store);
        QCOMPARE(store->accounts().size(), 3);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            QCOMPARE(store->secrets().contains(ids[i]), i < usable);
            // The others show the placeholder of a missing key.
            if (i >= usable)
                QCOMPARE(store->code(store->accounts()[i]), QString(6, QChar(0x2013)));
        }
        QCOMPARE(m_keyring->real().read(u"secrets.damaged"_s).data, item); // kept aside byte for byte
        QTRY_COMPARE(store->toast(), notice);
        QCOMPARE(store->keyringNotice(), notice);

        // The next write keeps every usable key beside the new one.
        QCOMPARE(store->add({fresh}), 1);
        QCoreApplication::processEvents();
        QCOMPARE(toasts.texts.count(notice), 1);
    }
    QHash<QUuid, QByteArray> expected {{fresh.account.id, fresh.secret}};
    for (qsizetype i = 0; i < usable; ++i)
        expected.insert(ids[i], keys[i]);
    Vault vault(*m_keyring);
    QCOMPARE(vault.load(), expected);
    QVERIFY(!vault.lastReadDamaged());
    // A later start finds a sound item: nothing more is kept aside or said.
    const auto again = open();
    QCOMPARE(again->keyringNotice(), std::nullopt);
    QCOMPARE(m_keyring->real().read(u"secrets.damaged"_s).data, item);
    QCOMPARE(m_keyring->real().read(u"secrets.damaged-2"_s).status, SecretStore::Status::notFound);
}

void TestStoreFiles::damagedItemThatCannotBeKeptIsNotOverwritten()
{
    const QUuid id = QUuid::createUuid();
    const QByteArray item
        = "{\"" + Json::uuidText(id).toUtf8() + "\":\"" + Base32::encode("old key").toUtf8() + "\",\"note\":5}";
    QCOMPARE(m_keyring->real().add(u"secrets"_s, item, u"x"_s, u"x"_s), SecretStore::Status::ok);
    m_keyring->failWrites = true; // the copy cannot be made
    const auto store = open();
    QCOMPARE(store->secrets().value(id), QByteArray("old key"));
    QCOMPARE(store->keyringNotice(),
        u"Anahtarlıktaki “secrets” kaydı bozuk; okunabilen kısmı yüklendi. Kopyası alınamadığı için kayda yazılmayacak."_s);

    // While the copy still cannot be made, adding writes nothing; once it can, the copy comes first.
    const ParsedAccount fresh = parsed(u"New"_s, "a new key");
    QCOMPARE(store->add({fresh}), 0);
    QCOMPARE(m_keyring->real().read(u"secrets"_s).data, item);
    m_keyring->failWrites = false;
    QCOMPARE(store->add({fresh}), 1);
    QCOMPARE(m_keyring->real().read(u"secrets.damaged"_s).data, item);
    QCOMPARE(Vault(*m_keyring).load(),
        (QHash<QUuid, QByteArray> {{id, QByteArray("old key")}, {fresh.account.id, fresh.secret}}));
}

QTEST_GUILESS_MAIN(TestStoreFiles)
#include "tst_storefiles.moc"
