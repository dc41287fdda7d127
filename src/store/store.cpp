#include "store/store.h"

#include "core/atomicfile.h"
#include "core/crypto.h"
#include "core/json.h"
#include "core/text.h"
#include "core/totp.h"
#include "core/wipe.h"
#include "import/backup.h"
#include "import/importer.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A stored digit count is shown as is, but a damaged file must not make the placeholder huge.
constexpr qint64 placeholderLimit = 64;

bool readable(SecretStore::Status status)
{
    return status == SecretStore::Status::ok || status == SecretStore::Status::notFound;
}

bool reachable(SecretStore::Status status)
{
    return status != SecretStore::Status::unavailable && status != SecretStore::Status::locked;
}

// Remembers what the read just made found damaged, for the store to say on its own thread.
void noteDamage(const Vault &vault, QLatin1StringView item, QList<Store::KeyringDamage> &damage)
{
    if (vault.lastReadDamaged())
        damage.append({QString(item), vault.keptAside()});
}

void wipeKeys(QHash<QUuid, QByteArray> &keys)
{
    // A collection still shared with the store is only released: the store wipes its own keys.
    if (keys.isDetached()) {
        for (QByteArray &key : keys)
            wipeSecret(key);
    }
    keys.clear();
}

void wipeKeys(QList<ParsedAccount> &accounts)
{
    if (accounts.isDetached()) {
        for (ParsedAccount &parsed : accounts)
            wipeSecret(parsed.secret);
    }
    accounts.clear();
}

bool sameNames(const Account &account, const ParsedAccount &parsed)
{
    return Text::canonicallyEqual(account.issuer, parsed.account.issuer)
        && Text::canonicallyEqual(account.name, parsed.account.name);
}

// The stored accounts by key, so that a whole batch is checked in one pass over each list rather
// than every entry against every account: imports bring tens of thousands.
class StoredKeys {
public:
    StoredKeys(const QList<Account> &accounts, const QHash<QUuid, QByteArray> &secrets)
        : m_accounts(accounts)
    {
        m_byKey.reserve(accounts.size());
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            const auto key = secrets.constFind(accounts.at(i).id);
            if (key != secrets.constEnd())
                m_byKey.insert(*key, i);
        }
    }

    // An account whose key is missing never counts: only keys in the index are compared.
    bool storedAlready(const ParsedAccount &parsed) const
    {
        for (auto it = m_byKey.constFind(parsed.secret); it != m_byKey.cend() && it.key() == parsed.secret; ++it) {
            if (sameNames(m_accounts.at(*it), parsed))
                return true;
        }
        return false;
    }

private:
    const QList<Account> &m_accounts;
    QMultiHash<QByteArray, qsizetype> m_byKey;
};

// Checked against what was stored before, not against each other: equal entries of one batch are all kept.
QList<ParsedAccount> newOnes(
    const QList<ParsedAccount> &requested, const QList<Account> &accounts, const QHash<QUuid, QByteArray> &secrets)
{
    const StoredKeys stored(accounts, secrets);
    QList<ParsedAccount> kept;
    for (const ParsedAccount &parsed : requested) {
        if (!stored.storedAlready(parsed))
            kept.append(parsed);
    }
    return kept;
}

// Puts what the keyring holds under the store's own entries: ids in memory win, and ids removed in
// this run stay out. Whether anything was added.
template <typename Value>
bool mergeUnder(QHash<QUuid, Value> &memory, QHash<QUuid, Value> &loaded, const QSet<QUuid> &removed)
{
    bool added = false;
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (memory.contains(it.key()) || removed.contains(it.key()))
            continue;
        memory.insert(it.key(), std::move(it.value()));
        added = true;
    }
    return added;
}

// Gives the file at `from` (after symbolic links, as a save replaces the file they lead to) a second name `to`, never
// replacing anything already there. A hard link keeps it byte for byte with its owner and mode; across file systems, a
// copy readable by its owner only. 0 or errno.
int keepAs(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno == EEXIST || errno == ENOENT)
        return errno;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return EACCES;
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    QFile out;
    const QByteArray bytes = in.readAll();
    const bool copied = out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
        && out.write(bytes) == bytes.size() && out.flush() && in.error() == QFileDevice::NoError;
    out.close();
    if (copied)
        return 0;
    ::unlink(target.constData());
    return EIO;
}

// Writing replaces the target by a new file, so a FIFO, a device or a directory in its place would
// be lost; the write itself stops only at a directory.
// A missing target is created; other errors of the look are the write's to report.
bool ordinaryTarget(const QString &path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode);
}

std::optional<QString> refuseBackupTarget(const QString &path)
{
    if (ordinaryTarget(path))
        return std::nullopt;
    return QCoreApplication::translate("Store", "%1 sıradan bir dosya değil. Yedeği başka bir yere kaydet.")
        .arg(QDir::toNativeSeparators(path));
}

QString backupWriteFailed(const QString &reason)
{
    return QCoreApplication::translate("Store", "Yedek yazılamadı: %1").arg(reason);
}

} // namespace

// What a keyring write starts from, copied on the UI thread when its turn comes, and what the worker
// found on the way; the store takes the findings back on the UI thread.
struct Store::WriteState {
    SecretStore *keyring = nullptr;
    bool demo = false;
    QList<Account> accounts;
    QHash<QUuid, QByteArray> secrets;
    QHash<QUuid, QList<BackupCode>> codes;
    QSet<QUuid> removed;
    SecretStore::Status secretsRead = SecretStore::Status::unavailable;
    SecretStore::Status codesRead = SecretStore::Status::unavailable;
    // Set when an item that could not be read before was read again.
    bool secretsReread = false;
    bool codesReread = false;
    QList<KeyringDamage> damage;
    QHash<QUuid, QByteArray> loadedSecrets;
    QHash<QUuid, QList<BackupCode>> loadedCodes;

    WriteState() = default;
    Q_DISABLE_COPY_MOVE(WriteState)
    ~WriteState()
    {
        wipeKeys(secrets);
        wipeKeys(loadedSecrets);
    }

    // Writing the store's collection over an item it could not read would wipe whatever the item
    // holds, so such an item is read again first and its entries kept. False when it still cannot
    // be read.
    bool secretsWritable(Vault &vault)
    {
        if (readable(secretsRead))
            return true;
        loadedSecrets = vault.load();
        secretsRead = vault.lastReadStatus();
        secretsReread = true;
        noteDamage(vault, Vault::secretsItem, damage);
        if (!readable(secretsRead))
            return false;
        for (auto it = loadedSecrets.cbegin(); it != loadedSecrets.cend(); ++it) {
            if (!secrets.contains(it.key()) && !removed.contains(it.key()))
                secrets.insert(it.key(), it.value());
        }
        return true;
    }

    bool codesWritable(Vault &vault)
    {
        if (readable(codesRead))
            return true;
        loadedCodes = vault.loadCodes();
        codesRead = vault.lastReadStatus();
        codesReread = true;
        noteDamage(vault, Vault::codesItem, damage);
        if (!readable(codesRead))
            return false;
        for (auto it = loadedCodes.cbegin(); it != loadedCodes.cend(); ++it) {
            if (!codes.contains(it.key()) && !removed.contains(it.key()))
                codes.insert(it.key(), it.value());
        }
        return true;
    }
};

struct Store::AddRequest {
    QList<ParsedAccount> accounts;
    // Ids removed after the request was made: they are not added, whatever the worker wrote.
    QSet<QUuid> withdrawn;
    QList<ParsedAccount> kept;
    AddOutcome outcome = AddOutcome::nothingNew;

    AddRequest() = default;
    Q_DISABLE_COPY_MOVE(AddRequest)
    ~AddRequest()
    {
        wipeKeys(accounts);
        wipeKeys(kept);
    }
};

Store::Store(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_dataDir(m_options.dataDir.isEmpty() ? defaultDataDir() : m_options.dataDir)
{
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentDateTimeUtc(); };
    m_now = currentTime();
    // One thread: keyring operations run one after the other, in the order they were asked for.
    m_worker.setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &Store::finishJob);

    if (m_options.demo) {
        if (m_options.demoSetUp)
            m_options.demoSetUp(*this);
    } else {
        if (!QFileInfo::exists(m_dataDir)) {
            QDir().mkpath(QFileInfo(m_dataDir).absolutePath());
            QDir().mkdir(m_dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        loadPrefs();
        loadAccounts();
        if (SecretStore *keyring = m_options.secretStore) {
            if (m_options.keyringInBackground) {
                // Writes queue behind the read; until it is back the items count as not read.
                m_secretsRead = m_codesRead = SecretStore::Status::failed;
                m_loading = true;
                m_queueHeld = m_options.keyringReadWaits;
            }
            enqueue(
                [this, keyring] {
                    auto read = std::make_shared<KeyringRead>();
                    return Step {[keyring, read, inPlace = !m_options.keyringInBackground,
                                     backupCodes = m_options.readBackupCodes] {
                                     // The codes need OpenSSL as soon as the keys are back; loaded
                                     // here, it costs the UI thread nothing. A reader in place (the
                                     // command line) loads it when it first needs it: loaded beside
                                     // the keyring's libraries it was seen only to contend with them.
                                     if (!inPlace)
                                         Crypto::functions();
                                     *read = readKeyring(*keyring, backupCodes);
                                 },
                        [this, read] {
                            m_loading = false;
                            takeKeyringRead(std::move(*read));
                        }};
                },
                false);
        }
        if (m_options.installUrlHandler) {
            QTimer::singleShot(0, this, [this] { m_options.installUrlHandler(*this); });
        }
        registerHotkey();
    }
    if (m_options.startLock)
        m_options.startLock(*this);

    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &Store::tick);
    m_clock.start();
}

Store::~Store()
{
    // Queued writes still reach the keyring, which the caller owns and keeps until this is gone;
    // each is bounded by the keyring's own deadlines. Nobody is told any more.
    const QSignalBlocker silence(this);
    disconnect(&m_watcher, nullptr, this, nullptr);
    // A start-up read still held back runs now, so that what queued behind it is not lost.
    startKeyringRead();
    while (m_running) {
        m_watcher.waitForFinished();
        finishJob();
    }
    for (QByteArray &key : m_secrets)
        wipeSecret(key);
}

void Store::enqueue(Prepare prepare, bool write)
{
    if (!m_options.keyringInBackground) {
        const Step step = prepare();
        if (step.work)
            step.work();
        if (step.apply)
            step.apply();
        return;
    }
    m_jobs.push_back({std::move(prepare), write});
    if (write && m_writes++ == 0)
        Q_EMIT busyChanged();
    startNext();
}

void Store::startKeyringRead()
{
    if (!m_queueHeld)
        return;
    m_queueHeld = false;
    startNext();
}

void Store::startNext()
{
    if (m_running || m_queueHeld || m_jobs.empty())
        return;
    // Prepared only now, so that the operation starts from what the ones before it left.
    m_step = m_jobs.front().prepare();
    if (!m_step.work)
        m_step.work = [] {};
    m_running = true;
    m_watcher.setFuture(QtConcurrent::run(&m_worker, m_step.work));
}

void Store::finishJob()
{
    if (!m_running)
        return;
    m_running = false;
    const bool write = m_jobs.front().write;
    m_jobs.pop_front();
    const Step step = std::exchange(m_step, {});
    if (step.apply)
        step.apply();
    if (write && --m_writes == 0)
        Q_EMIT busyChanged();
    startNext();
}

std::shared_ptr<Store::WriteState> Store::snapshot() const
{
    auto state = std::make_shared<WriteState>();
    state->keyring = m_options.secretStore;
    state->demo = m_options.demo;
    state->accounts = m_accounts;
    state->secrets = m_secrets;
    state->codes = m_backupCodes;
    state->removed = m_removedIds;
    state->secretsRead = m_secretsRead;
    state->codesRead = m_codesRead;
    return state;
}

// What a write read again goes under the store's own entries; ids removed meanwhile stay out.
void Store::takeFindings(WriteState &state)
{
    reportKeyringDamage(state.damage);
    if (state.secretsReread) {
        m_secretsRead = state.secretsRead;
        if (readable(m_secretsRead) && mergeUnder(m_secrets, state.loadedSecrets, m_removedIds))
            Q_EMIT secretsChanged();
    }
    if (state.codesReread) {
        m_codesRead = state.codesRead;
        if (readable(m_codesRead) && mergeUnder(m_backupCodes, state.loadedCodes, m_removedIds))
            Q_EMIT backupCodesChanged();
    }
}

Store::KeyringRead Store::readKeyring(SecretStore &keyring, bool backupCodes)
{
    Vault vault(keyring);
    KeyringRead read;
    read.secrets = vault.load();
    read.secretsStatus = vault.lastReadStatus();
    noteDamage(vault, Vault::secretsItem, read.damage);
    // A keyring that did not answer or stayed locked would make start-up wait, or prompt, a second
    // time for nothing.
    if (!backupCodes) {
        read.codesStatus = SecretStore::Status::failed;
    } else if (readable(read.secretsStatus) || read.secretsStatus == SecretStore::Status::failed) {
        read.codes = vault.loadCodes();
        read.codesStatus = vault.lastReadStatus();
        noteDamage(vault, Vault::codesItem, read.damage);
    } else {
        read.codesStatus = read.secretsStatus;
    }
    return read;
}

void Store::takeKeyringRead(KeyringRead read)
{
    reportKeyringDamage(read.damage);
    // An item a write has read in the meantime is already merged; what this read found goes under
    // the store's own entries either way, and keys removed meanwhile stay removed.
    if (!readable(m_secretsRead))
        m_secretsRead = read.secretsStatus;
    if (!readable(m_codesRead))
        m_codesRead = read.codesStatus;
    const bool keysAdded = mergeUnder(m_secrets, read.secrets, m_removedIds);
    const bool codesAdded = mergeUnder(m_backupCodes, read.codes, m_removedIds);
    for (QByteArray &key : read.secrets)
        wipeSecret(key);
    if (keysAdded)
        Q_EMIT secretsChanged();
    if (codesAdded)
        Q_EMIT backupCodesChanged();
    Q_EMIT keyringLoaded();
}

// Said once a run, after the toast of whatever operation read the item; the accounts whose keys
// could not be used show the placeholder of a missing key.
void Store::reportKeyringDamage(const QList<KeyringDamage> &damage)
{
    if (m_keyringNotice || damage.isEmpty())
        return;
    const KeyringDamage &first = damage.first();
    m_keyringNotice = first.keptAside.isEmpty()
        ? QCoreApplication::translate("Store",
            "Anahtarlıktaki “%1” kaydı bozuk; okunabilen kısmı yüklendi. Kopyası alınamadığı için kayda "
            "yazılmayacak.")
              .arg(first.item)
        : QCoreApplication::translate(
            "Store", "Anahtarlıktaki “%1” kaydı bozuk; okunabilen kısmı yüklendi. Kaydın aslı “%2” adıyla saklandı.")
              .arg(first.item, first.keptAside);
    QTimer::singleShot(0, this, [this] { flash(*m_keyringNotice); });
}

bool Store::keyringReachable() const
{
    return reachable(m_secretsRead);
}

QString Store::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Quillmint"_s;
}

QString Store::accountsPath() const
{
    return m_dataDir + u"/accounts.json"_s;
}

QString Store::prefsPath() const
{
    return m_dataDir + u"/settings.json"_s;
}

QDateTime Store::currentTime() const
{
    return m_options.clock();
}

void Store::tick()
{
    m_now = currentTime();
    Q_EMIT nowChanged();
}

void Store::loadPrefs()
{
    QFile file(prefsPath());
    if (!file.open(QIODevice::ReadOnly)) {
        // Missing on a first start; one that is there but cannot be read is kept like a damaged one.
        m_prefsFileDamaged = QFileInfo::exists(prefsPath());
        return;
    }
    const QByteArray bytes = file.readAll();
    if (const std::optional<Preferences> prefs = Preferences::fromJson(bytes)) {
        setPrefs(*prefs);
        return;
    }
    // The other settings fall back to the defaults, but a flaw elsewhere in the file must not turn the
    // lock off. The file stays as it is until the next save, which keeps it first; the shortcut is
    // the default one, so there is nothing to register anew.
    m_prefsFileDamaged = true;
    m_prefs = Preferences::fromDamagedJson(bytes);
}

void Store::loadAccounts()
{
    QFile file(accountsPath());
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file is a first start; one that is there but cannot be read is kept like a damaged one.
        m_accountsFileDamaged = QFileInfo::exists(accountsPath());
        return;
    }
    m_accountsFileDamaged = true; // until every record has decoded
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return;
    QList<Account> accounts;
    const QJsonArray array = document.array();
    accounts.reserve(array.size());
    for (const QJsonValue &value : array) {
        std::optional<Account> account = Account::fromJson(value);
        if (!account)
            return; // one bad record and the whole file counts as unreadable
        accounts.append(std::move(*account));
    }
    m_accounts = std::move(accounts);
    m_accountsFileDamaged = false;
}

// The path the damaged file at `path` is now also found under, an empty text when it is gone,
// nothing when it could not be kept.
std::optional<QString> Store::keepDamagedFile(const QString &path)
{
    // The plain name first; later ones carry the time, and a number when that is taken too.
    const QString stamp = currentTime().toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString kept = path + u".damaged"_s;
        if (attempt > 0)
            kept = path + u'.' + stamp + (attempt > 1 ? u'-' + QString::number(attempt) : QString()) + u".damaged"_s;
        switch (keepAs(path, kept)) {
        case 0:
            return kept;
        case EEXIST:
            continue;
        case ENOENT:
            return QString();
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Before a damaged file is replaced it gets a second name, and the user is told where, once. False
// when it could not be kept: it is then left as it is rather than lost, and the next save tries again.
bool Store::keepBeforeReplacing(bool &damaged, const QString &path, const QString &keptNotice)
{
    if (!damaged)
        return true;
    const std::optional<QString> kept = keepDamagedFile(path);
    if (!kept)
        return false;
    damaged = false;
    if (!kept->isEmpty()) {
        const QString text = keptNotice.arg(QDir::toNativeSeparators(*kept));
        // After the toast of the operation that saved, which would otherwise hide this one at once.
        QTimer::singleShot(0, this, [this, text] { flash(text); });
    }
    return true;
}

bool Store::saveAccounts()
{
    if (m_options.demo)
        return true;
    const QString failed = QCoreApplication::translate("Store", "Hesap dosyası yazılamadı: %1");
    // The names in a file that did not load are the only record of which keyring key is whose.
    if (!keepBeforeReplacing(m_accountsFileDamaged, accountsPath(),
            QCoreApplication::translate("Store", "Hesap dosyası okunamadı. Eski dosya %1 olarak saklandı."))) {
        flash(failed.arg(QDir::toNativeSeparators(accountsPath())));
        return false;
    }
    QList<QByteArray> records;
    records.reserve(m_accounts.size());
    for (const Account &account : std::as_const(m_accounts))
        records.append(account.toJson());
    // The accounts stay listed for this run; the file on disk keeps its last good state.
    if (const std::optional<QString> error = AtomicFile::write(accountsPath(), Json::array(records))) {
        flash(failed.arg(*error));
        return false;
    }
    return true;
}

bool Store::savePrefs()
{
    if (m_options.demo)
        return true;
    const QString failed = QCoreApplication::translate("Store", "Ayarlar dosyası yazılamadı: %1");
    if (!keepBeforeReplacing(m_prefsFileDamaged, prefsPath(),
            QCoreApplication::translate("Store", "Ayarlar dosyası okunamadı. Eski dosya %1 olarak saklandı."))) {
        flash(failed.arg(QDir::toNativeSeparators(prefsPath())));
        return false;
    }
    if (const std::optional<QString> error = AtomicFile::write(prefsPath(), m_prefs.toJson())) {
        flash(failed.arg(*error));
        return false;
    }
    return true;
}

QList<Account> Store::sorted() const
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<Account> list = m_accounts;
    std::stable_sort(list.begin(), list.end(),
        [&collator](const Account &a, const Account &b) { return collator.compare(a.label(), b.label()) < 0; });
    return list;
}

void Store::flash(const QString &text)
{
    m_toast = text;
    Q_EMIT toastChanged();
    // Each toast has its own timer; it clears only its own text, so a newer toast keeps its full time.
    QTimer::singleShot(m_options.toastDuration, Qt::PreciseTimer, this, [this, text] {
        if (m_toast == text) {
            m_toast.reset();
            Q_EMIT toastChanged();
        }
    });
}

void Store::setPending(const QList<ParsedAccount> &accounts, const ImportSkips &skips)
{
    m_pending = accounts;
    m_pendingSkips = accounts.isEmpty() ? ImportSkips() : skips;
    Q_EMIT pendingChanged();
}

void Store::setPrefs(const Preferences &prefs)
{
    const Preferences old = m_prefs;
    if (prefs == old)
        return;
    m_prefs = prefs;
    Q_EMIT prefsChanged();
    savePrefs();
    if (prefs.shortcut != old.shortcut) {
        Q_EMIT shortcutChanged();
        registerHotkey();
    }
}

QString Store::code(const Account &account) const
{
    const auto key = m_secrets.constFind(account.id);
    if (key != m_secrets.constEnd())
        return TOTP::code(*key, account, m_now);
    return QString(qsizetype(std::clamp<qint64>(account.digits, 0, placeholderLimit)), QChar(0x2013));
}

bool Store::exists(const ParsedAccount &parsed) const
{
    // For one entry a pass over the accounts costs less than indexing them.
    for (const Account &account : m_accounts) {
        const auto key = m_secrets.constFind(account.id);
        if (key != m_secrets.constEnd() && *key == parsed.secret && sameNames(account, parsed))
            return true;
    }
    return false;
}

QList<bool> Store::existing(const QList<ParsedAccount> &accounts) const
{
    const StoredKeys stored(m_accounts, m_secrets);
    QList<bool> result;
    result.reserve(accounts.size());
    for (const ParsedAccount &parsed : accounts)
        result.append(stored.storedAlready(parsed));
    return result;
}

void Store::queueAdd(const QList<ParsedAccount> &accounts, std::function<void(AddOutcome, qsizetype)> done)
{
    auto request = std::make_shared<AddRequest>();
    request->accounts = accounts;
    m_queuedAdds.append(request);
    enqueue([this, request, done = std::move(done)] {
        auto state = snapshot();
        request->accounts.removeIf([&](const ParsedAccount &p) { return request->withdrawn.contains(p.account.id); });
        request->kept = newOnes(request->accounts, m_accounts, m_secrets);
        const auto work = [state, request] {
            if (request->kept.isEmpty())
                return;
            if (!state->demo) {
                request->outcome = AddOutcome::keyringFailed;
                if (!state->keyring)
                    return;
                Vault vault(*state->keyring);
                const qsizetype known = state->secrets.size();
                if (!state->secretsWritable(vault))
                    return;
                // Keys read just now can show some entries to be stored already.
                if (state->secrets.size() != known) {
                    request->kept = newOnes(request->accounts, state->accounts, state->secrets);
                    if (request->kept.isEmpty()) {
                        request->outcome = AddOutcome::nothingNew;
                        return;
                    }
                }
                QHash<QUuid, QByteArray> secrets = state->secrets;
                for (const ParsedAccount &parsed : std::as_const(request->kept))
                    secrets.insert(parsed.account.id, parsed.secret);
                const bool saved = vault.save(secrets);
                wipeKeys(secrets);
                if (!saved)
                    return;
                bool codesSet = false;
                for (const ParsedAccount &parsed : std::as_const(request->kept)) {
                    if (!parsed.codes.isEmpty()) {
                        state->codes.insert(parsed.account.id, parsed.codes);
                        codesSet = true;
                    }
                }
                if (codesSet && state->codesWritable(vault))
                    (void)vault.saveCodes(state->codes);
            }
            request->outcome = AddOutcome::added;
        };
        const auto apply = [this, state, request, done] {
            m_queuedAdds.removeOne(request);
            takeFindings(*state);
            qsizetype count = 0;
            if (request->outcome == AddOutcome::keyringFailed) {
                flash(QCoreApplication::translate("Store", "Anahtarlığa yazılamadı. Hesap eklenmedi."));
            } else if (request->outcome == AddOutcome::added) {
                bool codesSet = false;
                for (const ParsedAccount &parsed : std::as_const(request->kept)) {
                    if (request->withdrawn.contains(parsed.account.id))
                        continue;
                    m_secrets.insert(parsed.account.id, parsed.secret);
                    m_accounts.append(parsed.account);
                    ++count;
                    Q_EMIT accountAdded(parsed.account.id);
                    if (!parsed.codes.isEmpty()) {
                        m_backupCodes.insert(parsed.account.id, parsed.codes);
                        codesSet = true;
                    }
                }
                if (!saveAccounts())
                    request->outcome = AddOutcome::unsaved;
                Q_EMIT secretsChanged();
                if (codesSet)
                    Q_EMIT backupCodesChanged();
                Q_EMIT accountsChanged();
            }
            if (done)
                done(request->outcome, count);
        };
        return Step {work, apply};
    });
}

qsizetype Store::add(const QList<ParsedAccount> &accounts)
{
    if (!m_options.keyringInBackground) {
        qsizetype added = 0;
        queueAdd(accounts, [&added](AddOutcome, qsizetype count) { added = count; });
        return added;
    }
    const qsizetype fresh = newOnes(accounts, m_accounts, m_secrets).size();
    queueAdd(accounts, {});
    return fresh;
}

std::optional<Account> Store::account(const QUuid &id) const
{
    const auto it = std::find_if(m_accounts.cbegin(), m_accounts.cend(), [&](const Account &a) { return a.id == id; });
    if (it == m_accounts.cend())
        return std::nullopt;
    return *it;
}

void Store::update(const Account &account)
{
    const auto it
        = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const Account &a) { return a.id == account.id; });
    if (it == m_accounts.end())
        return;
    *it = account;
    saveAccounts();
    Q_EMIT accountChanged(account.id);
    Q_EMIT accountsChanged();
}

void Store::remove(const Account &account)
{
    const QUuid id = account.id;
    m_removedIds.insert(id);
    for (const std::shared_ptr<AddRequest> &request : std::as_const(m_queuedAdds))
        request->withdrawn.insert(id);
    const bool listed = m_accounts.removeIf([&](const Account &a) { return a.id == id; }) > 0;
    if (listed)
        Q_EMIT accountRemoved(id);

    QByteArray key = m_secrets.take(id);
    wipeSecret(key);
    // The prepared HMAC states hold the removed key too.
    TOTP::forgetKeys();
    // A write still queued may put codes of this account into the item.
    const bool hadCodes = m_backupCodes.remove(id) || busy();
    // Keyring failures here are not reported: the account leaves the list all the same. An item
    // that could not be read keeps what it holds until a write can merge it.
    if (!m_options.demo) {
        enqueue([this, hadCodes] {
            auto state = snapshot();
            const auto work = [state, hadCodes] {
                if (!state->keyring)
                    return;
                Vault vault(*state->keyring);
                if (state->secretsWritable(vault))
                    (void)vault.save(state->secrets);
                // An unread codes item may hold this account's codes; a keyring that is locked or
                // gone is not asked a second time.
                if ((hadCodes || !readable(state->codesRead)) && reachable(state->secretsRead)
                    && state->codesWritable(vault))
                    (void)vault.saveCodes(state->codes);
            };
            return Step {work, [this, state] { takeFindings(*state); }};
        });
    }
    saveAccounts();
    Q_EMIT secretsChanged();
    Q_EMIT backupCodesChanged();
    Q_EMIT accountsChanged();
}

void Store::confirmPending()
{
    const auto ids = [](const QList<ParsedAccount> &accounts) {
        QList<QUuid> result;
        for (const ParsedAccount &parsed : accounts)
            result.append(parsed.account.id);
        return result;
    };
    const bool background = m_options.keyringInBackground;
    queueAdd(m_pending, [this, ids, confirmed = ids(m_pending), background](AddOutcome outcome, qsizetype count) {
        // In the background a refused write keeps the accounts for another try, and a list staged
        // meanwhile is not thrown away.
        if (!background || (outcome != AddOutcome::keyringFailed && ids(m_pending) == confirmed)) {
            m_pending.clear();
            m_pendingSkips = {};
            Q_EMIT pendingChanged();
        }
        switch (outcome) {
        case AddOutcome::added:
            if (count > 0)
                flash(QCoreApplication::translate("Store", "%n hesap eklendi.", nullptr, int(count)));
            break;
        case AddOutcome::nothingNew:
            flash(QCoreApplication::translate("Store", "Yeni hesap yok, hepsi zaten ekli."));
            break;
        case AddOutcome::keyringFailed:
        case AddOutcome::unsaved:
            break; // the failure toast of the write stays
        }
    });
}

QList<ParsedAccount> Store::allParsed() const
{
    QList<ParsedAccount> result;
    for (const Account &account : sorted()) {
        const auto key = m_secrets.constFind(account.id);
        if (key == m_secrets.constEnd())
            continue;
        result.append({account, *key, m_backupCodes.value(account.id)});
    }
    return result;
}

QList<ParsedAccount> Store::parsed(const QList<QUuid> &ids) const
{
    const QSet<QUuid> wanted(ids.begin(), ids.end());
    QList<ParsedAccount> result;
    for (const Account &account : sorted()) {
        const auto key = m_secrets.constFind(account.id);
        if (wanted.contains(account.id) && key != m_secrets.constEnd())
            result.append({account, *key, m_backupCodes.value(account.id)});
    }
    return result;
}

void Store::setCodes(const QList<BackupCode> &codes, const Account &account)
{
    const QUuid id = account.id;
    const bool removedBefore = m_removedIds.contains(id);
    enqueue([this, codes, id, removedBefore] {
        auto state = snapshot();
        auto saved = std::make_shared<bool>(false);
        const auto work = [state, saved, codes, id] {
            if (state->demo) {
                *saved = true;
                return;
            }
            if (!state->keyring)
                return;
            Vault vault(*state->keyring);
            if (!state->codesWritable(vault))
                return;
            QHash<QUuid, QList<BackupCode>> copy = state->codes;
            if (codes.isEmpty())
                copy.remove(id);
            else
                copy.insert(id, codes);
            *saved = vault.saveCodes(copy);
        };
        const auto apply = [this, state, saved, codes, id, removedBefore] {
            takeFindings(*state);
            if (!*saved) {
                flash(QCoreApplication::translate("Store", "Anahtarlığa yazılamadı."));
                return;
            }
            // An account removed while its codes were being written does not get them back.
            if (codes.isEmpty() || (!removedBefore && m_removedIds.contains(id)))
                m_backupCodes.remove(id);
            else
                m_backupCodes.insert(id, codes);
            Q_EMIT backupCodesChanged();
        };
        return Step {work, apply};
    });
}

QList<HealthIssue> Store::healthIssues() const
{
    return Health::issues(m_accounts, sorted(), m_secrets, m_backupCodes, m_prefs);
}

std::optional<QString> Store::exportBackup(const QString &password, const QString &path)
{
    if (std::optional<QString> refusal = refuseBackupTarget(path)) {
        flash(*refusal);
        return refusal;
    }
    std::optional<QByteArray> sealed = Backup::seal(allParsed(), password);
    if (!sealed)
        return QString();
    if (std::optional<QString> error = AtomicFile::write(path, *sealed)) {
        const QString text = backupWriteFailed(*error);
        flash(text);
        return text;
    }
    Preferences prefs = m_prefs;
    // The clock rather than `now`: an account added within the last second is in this backup.
    prefs.lastBackup = currentTime();
    setPrefs(prefs);
    flash(QCoreApplication::translate("Store", "Şifreli yedek kaydedildi."));
    return std::nullopt;
}

std::optional<QString> Store::exportLinks(const QString &path)
{
    const auto fail = [this](const QString &text) {
        flash(text);
        return text;
    };
    if (!ordinaryTarget(path))
        return fail(QCoreApplication::translate("Store", "%1 sıradan bir dosya değil. Başka bir yere kaydet.")
                        .arg(QDir::toNativeSeparators(path)));
    QString text;
    for (const ParsedAccount &parsed : allParsed())
        text += Importer::link(parsed.account, parsed.secret, parsed.codes) + u'\n';
    QByteArray bytes = text.toUtf8();
    wipeSecret(text);
    const std::optional<QString> error = AtomicFile::write(path, bytes);
    wipeSecret(bytes);
    if (error)
        return fail(QCoreApplication::translate("Store", "Bağlantılar yazılamadı: %1").arg(*error));
    flash(QCoreApplication::translate("Store", "Bağlantılar kaydedildi."));
    return std::nullopt;
}

void Store::exportBackupInBackground(
    const QString &password, const QString &path, std::function<void(std::optional<QString>)> done)
{
    if (std::optional<QString> refusal = refuseBackupTarget(path)) {
        flash(*refusal);
        done(refusal);
        return;
    }
    struct Outcome {
        bool sealed = false;
        QString error;
    };
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, done = std::move(done)] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        if (!outcome.sealed)
            return done(QString());
        if (!outcome.error.isEmpty()) {
            flash(outcome.error);
            return done(outcome.error);
        }
        Preferences prefs = m_prefs;
        prefs.lastBackup = currentTime();
        setPrefs(prefs);
        flash(QCoreApplication::translate("Store", "Şifreli yedek kaydedildi."));
        done(std::nullopt);
    });
    watcher->setFuture(QtConcurrent::run([accounts = allParsed(), password = QString(password), path]() mutable {
        Outcome outcome;
        std::optional<QByteArray> sealed = Backup::seal(accounts, password);
        for (ParsedAccount &account : accounts)
            wipeSecret(account.secret);
        wipeSecret(password);
        if (!sealed)
            return outcome;
        outcome.sealed = true;
        if (const std::optional<QString> error = AtomicFile::write(path, *sealed))
            outcome.error = backupWriteFailed(*error);
        return outcome;
    }));
}

QString Store::suggestedBackupFileName() const
{
    return u"Quillmint "_s + currentTime().toUTC().date().toString(Qt::ISODate) + u".quillmint"_s;
}

void Store::setSheet(std::optional<MainSheet> sheet)
{
    if (sheet == m_sheet)
        return;
    m_sheet = sheet;
    Q_EMIT sheetChanged();
}

void Store::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    Q_EMIT scanningChanged();
}

void Store::copy(const Account &account)
{
    if (m_options.unlockThen) {
        // The code is read when the copy runs, so a late unlock copies the code current then.
        m_options.unlockThen([self = QPointer<Store>(this), account] {
            if (self)
                self->copyUnlocked(account);
        });
        return;
    }
    copyUnlocked(account);
}

void Store::copyUnlocked(const Account &account)
{
    if (m_options.noteActivity)
        m_options.noteActivity();
    if (m_options.copyCode)
        m_options.copyCode(code(account), m_prefs.clearClipboardAfter, m_prefs.clearOnPaste);
    // Called as its row calls it, "Adsız hesap" when it has neither issuer nor name.
    QString label = account.issuer.trimmed();
    if (label.isEmpty())
        label = account.name.trimmed();
    if (label.isEmpty())
        label = QCoreApplication::translate("AccountRow", "Adsız hesap");
    flash(QCoreApplication::translate("Store", "%1 kodu kopyalandı").arg(label));
}

bool Store::canType() const
{
    return (m_options.typeText || m_options.typeWhenFocusLeaves) && m_options.canType && m_options.canType();
}

void Store::prepareTyping()
{
    if (m_options.prepareTyping)
        m_options.prepareTyping();
}

void Store::type(const Account &account)
{
    if (!canType()) {
        copy(account);
        Q_EMIT typingUnavailable();
        return;
    }
    if (m_options.noteActivity)
        m_options.noteActivity();
    if (m_options.typeWhenFocusLeaves) {
        m_options.typeWhenFocusLeaves(code(account), [self = QPointer<Store>(this), account](bool typed) {
            if (typed || !self)
                return;
            self->copy(account);
            Q_EMIT self->typingUnavailable();
        });
        return;
    }
    // The pause lets the window that should receive the code take the focus back first.
    QTimer::singleShot(150, this, [this, text = code(account)] {
        if (m_options.typeText)
            m_options.typeText(text);
    });
}

void Store::registerHotkey()
{
    if (m_options.demo || !m_options.registerHotkey)
        return;
    m_options.registerHotkey(*this);
}

void Store::setShortcutTaken(bool taken)
{
    if (m_shortcutTaken == taken)
        return;
    m_shortcutTaken = taken;
    Q_EMIT shortcutTakenChanged();
}

void Store::setShortcutService(ShortcutService service, const QString &assigned)
{
    if (m_shortcutService == service && m_shortcutAssigned == assigned)
        return;
    m_shortcutService = service;
    m_shortcutAssigned = assigned;
    Q_EMIT shortcutServiceChanged();
}

void Store::setRecording(bool recording)
{
    if (m_recording == recording)
        return;
    m_recording = recording;
    Q_EMIT recordingChanged();
}

std::optional<Account> Store::firstMatch(const QString &query) const
{
    const QLocale locale;
    const QString needle = locale.toLower(query);
    for (const Account &account : sorted()) {
        if (needle.isEmpty() || locale.toLower(account.issuer).contains(needle)
            || locale.toLower(account.name).contains(needle))
            return account;
    }
    return std::nullopt;
}
