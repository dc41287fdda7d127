#include "store/store.h"

#include "core/json.h"
#include "core/text.h"
#include "core/totp.h"
#include "import/backup.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>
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

// Writes to a temporary file that replaces the target, so a reader sees either the old or the new
// file; the new file is readable by its owner only.
bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr)
{
    QSaveFile file(path);
    bool done = file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        && file.write(bytes) == bytes.size();
    if (done)
        done = file.commit();
    else
        file.cancelWriting();
    if (!done && error)
        *error = file.errorString();
    return done;
}

bool readable(SecretStore::Status status)
{
    return status == SecretStore::Status::ok || status == SecretStore::Status::notFound;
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

// Gives the file at `from` (after symbolic links, as QSaveFile follows them when it replaces the
// file) a second name `to`, never replacing anything already there. A hard link keeps it byte for
// byte with its owner and mode; across file systems, a copy readable by its owner only. 0 or errno.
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
// be lost; QSaveFile itself stops only at a directory.
std::optional<QString> refuseBackupTarget(const QString &path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return std::nullopt; // a missing target is created; other errors are the write's to report
    return QCoreApplication::translate("Store", "%1 sıradan bir dosya değil. Yedeği başka bir yere kaydet.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

Store::Store(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_dataDir(m_options.dataDir.isEmpty() ? defaultDataDir() : m_options.dataDir)
{
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentDateTimeUtc(); };
    m_now = currentTime();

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
        if (m_options.secretStore) {
            m_vault = std::make_unique<Vault>(*m_options.secretStore);
            if (m_options.keyringInBackground) {
                // Until the read is back both items count as not read: a write in the meantime reads
                // them first and keeps what they hold.
                m_secretsRead = m_codesRead = SecretStore::Status::failed;
                connect(&m_loader, &QFutureWatcher<KeyringRead>::finished, this,
                    [this] { takeKeyringRead(m_loader.result()); });
                m_loader.setFuture(QtConcurrent::run(&Store::readKeyring, std::ref(*m_options.secretStore)));
            } else {
                takeKeyringRead(readKeyring(*m_options.secretStore));
            }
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
    // The worker reads through the keyring the caller owns; it must be done before that goes.
    m_loader.waitForFinished();
    for (QByteArray &key : m_secrets)
        wipeSecret(key);
}

Store::KeyringRead Store::readKeyring(SecretStore &keyring)
{
    Vault vault(keyring);
    KeyringRead read;
    read.secrets = vault.load();
    read.secretsStatus = vault.lastReadStatus();
    // A keyring that did not answer or stayed locked would make start-up wait, or prompt, a second
    // time for nothing.
    if (readable(read.secretsStatus) || read.secretsStatus == SecretStore::Status::failed) {
        read.codes = vault.loadCodes();
        read.codesStatus = vault.lastReadStatus();
    } else {
        read.codesStatus = read.secretsStatus;
    }
    return read;
}

void Store::takeKeyringRead(KeyringRead read)
{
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

bool Store::keyringReachable() const
{
    return m_secretsRead != SecretStore::Status::unavailable && m_secretsRead != SecretStore::Status::locked;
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
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (const std::optional<Preferences> prefs = Preferences::fromJson(file.readAll()))
        setPrefs(*prefs);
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

// The path the damaged file is now also found under, an empty text when it is gone, nothing when it
// could not be kept.
std::optional<QString> Store::keepDamagedAccountsFile()
{
    const QString path = accountsPath();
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

void Store::saveAccounts()
{
    if (m_options.demo)
        return;
    if (m_accountsFileDamaged) {
        // The names in a file that did not load are the only record of which keyring key is whose.
        const std::optional<QString> kept = keepDamagedAccountsFile();
        if (!kept)
            return; // left as it is rather than lost; the next save tries again
        m_accountsFileDamaged = false;
        if (!kept->isEmpty()) {
            const QString text
                = QCoreApplication::translate("Store", "Hesap dosyası okunamadı. Eski dosya %1 olarak saklandı.")
                      .arg(QDir::toNativeSeparators(*kept));
            // After the toast of the operation that saved, which would otherwise hide this one at once.
            QTimer::singleShot(0, this, [this, text] { flash(text); });
        }
    }
    QList<QByteArray> records;
    records.reserve(m_accounts.size());
    for (const Account &account : std::as_const(m_accounts))
        records.append(account.toJson());
    (void)writeAtomically(accountsPath(), Json::array(records));
}

void Store::savePrefs()
{
    if (m_options.demo)
        return;
    (void)writeAtomically(prefsPath(), m_prefs.toJson());
}

bool Store::saveSecrets(const QHash<QUuid, QByteArray> &secrets)
{
    return m_vault && m_vault->save(secrets);
}

bool Store::saveCodes(const QHash<QUuid, QList<BackupCode>> &codes)
{
    return m_vault && m_vault->saveCodes(codes);
}

// Writing the store's collection over an item it could not read would wipe whatever the item
// holds, so such an item is read again first and its entries kept. False when it still cannot be read.
bool Store::secretsWritable()
{
    if (!m_vault)
        return false;
    if (readable(m_secretsRead))
        return true;
    QHash<QUuid, QByteArray> loaded = m_vault->load();
    m_secretsRead = m_vault->lastReadStatus();
    const bool usable = readable(m_secretsRead);
    if (usable && mergeUnder(m_secrets, loaded, m_removedIds))
        Q_EMIT secretsChanged();
    for (QByteArray &key : loaded)
        wipeSecret(key);
    return usable;
}

bool Store::codesWritable()
{
    if (!m_vault)
        return false;
    if (readable(m_codesRead))
        return true;
    QHash<QUuid, QList<BackupCode>> loaded = m_vault->loadCodes();
    m_codesRead = m_vault->lastReadStatus();
    const bool usable = readable(m_codesRead);
    if (usable && mergeUnder(m_backupCodes, loaded, m_removedIds))
        Q_EMIT backupCodesChanged();
    return usable;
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

void Store::setPending(const QList<ParsedAccount> &accounts)
{
    m_pending = accounts;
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
    for (const Account &account : m_accounts) {
        // The key decides most cases cheaply; names are compared only for an equal key.
        const auto key = m_secrets.constFind(account.id);
        if (key == m_secrets.constEnd() || *key != parsed.secret)
            continue;
        if (Text::canonicallyEqual(account.issuer, parsed.account.issuer)
            && Text::canonicallyEqual(account.name, parsed.account.name))
            return true;
    }
    return false;
}

Store::AddResult Store::addAccounts(const QList<ParsedAccount> &accounts)
{
    // Checked against what was stored before this call only: equal entries of one batch are all added.
    const auto newOnes = [&] {
        QList<ParsedAccount> kept;
        for (const ParsedAccount &parsed : accounts) {
            if (!exists(parsed))
                kept.append(parsed);
        }
        return kept;
    };
    QList<ParsedAccount> kept = newOnes();
    if (kept.isEmpty())
        return {AddOutcome::nothingNew};
    const QString refused = QCoreApplication::translate("Store", "Anahtarlığa yazılamadı. Hesap eklenmedi.");
    if (!m_options.demo) {
        const qsizetype known = m_secrets.size();
        if (!secretsWritable()) {
            flash(refused);
            return {AddOutcome::keyringFailed};
        }
        // Keys read just now can show some entries to be stored already.
        if (m_secrets.size() != known) {
            kept = newOnes();
            if (kept.isEmpty())
                return {AddOutcome::nothingNew};
        }
    }

    QHash<QUuid, QByteArray> secrets = m_secrets;
    for (const ParsedAccount &parsed : std::as_const(kept))
        secrets.insert(parsed.account.id, parsed.secret);
    if (!m_options.demo && !saveSecrets(secrets)) {
        flash(refused);
        return {AddOutcome::keyringFailed};
    }
    m_secrets = std::move(secrets);
    bool codesSet = false;
    for (const ParsedAccount &parsed : std::as_const(kept)) {
        m_accounts.append(parsed.account);
        Q_EMIT accountAdded(parsed.account.id);
        if (!parsed.codes.isEmpty()) {
            m_backupCodes.insert(parsed.account.id, parsed.codes);
            codesSet = true;
        }
    }
    if (codesSet && !m_options.demo && codesWritable())
        (void)saveCodes(m_backupCodes);
    saveAccounts();
    Q_EMIT secretsChanged();
    if (codesSet)
        Q_EMIT backupCodesChanged();
    Q_EMIT accountsChanged();
    return {AddOutcome::added, kept.size()};
}

qsizetype Store::add(const QList<ParsedAccount> &accounts)
{
    return addAccounts(accounts).count;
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
    const bool listed = m_accounts.removeIf([&](const Account &a) { return a.id == id; }) > 0;
    if (listed)
        Q_EMIT accountRemoved(id);

    QByteArray key = m_secrets.take(id);
    wipeSecret(key);
    // Codes are computed on this thread only; drop its prepared HMAC state for the removed key too.
    TOTP::forgetKeys();
    const bool hadCodes = m_backupCodes.remove(id);
    // Keyring failures here are not reported: the account leaves the list all the same. An item
    // that could not be read keeps what it holds until a write can merge it.
    if (!m_options.demo) {
        if (secretsWritable())
            (void)saveSecrets(m_secrets);
        // An unread codes item may hold this account's codes; a keyring that is locked or gone is
        // not asked a second time.
        if ((hadCodes || !readable(m_codesRead)) && keyringReachable() && codesWritable())
            (void)saveCodes(m_backupCodes);
    }
    saveAccounts();
    Q_EMIT secretsChanged();
    Q_EMIT backupCodesChanged();
    Q_EMIT accountsChanged();
}

void Store::confirmPending()
{
    const AddResult result = addAccounts(m_pending);
    m_pending.clear();
    Q_EMIT pendingChanged();
    switch (result.outcome) {
    case AddOutcome::added:
        flash(QCoreApplication::translate("Store", "%n hesap eklendi.", nullptr, int(result.count)));
        break;
    case AddOutcome::nothingNew:
        flash(QCoreApplication::translate("Store", "Yeni hesap yok, hepsi zaten ekli."));
        break;
    case AddOutcome::keyringFailed:
        break; // the failure toast of the write stays
    }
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

void Store::setCodes(const QList<BackupCode> &codes, const Account &account)
{
    const QString refused = QCoreApplication::translate("Store", "Anahtarlığa yazılamadı.");
    if (!m_options.demo && !codesWritable()) {
        flash(refused);
        return;
    }
    QHash<QUuid, QList<BackupCode>> copy = m_backupCodes;
    if (codes.isEmpty())
        copy.remove(account.id);
    else
        copy.insert(account.id, codes);
    if (!m_options.demo && !saveCodes(copy)) {
        flash(refused);
        return;
    }
    m_backupCodes = std::move(copy);
    Q_EMIT backupCodesChanged();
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
    QString error;
    if (!writeAtomically(path, *sealed, &error)) {
        flash(error);
        return error;
    }
    Preferences prefs = m_prefs;
    // The clock rather than `now`: an account added within the last second is in this backup.
    prefs.lastBackup = currentTime();
    setPrefs(prefs);
    flash(QCoreApplication::translate("Store", "Şifreli yedek kaydedildi."));
    return std::nullopt;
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
    flash(QCoreApplication::translate("Store", "%1 kodu kopyalandı").arg(account.label()));
}

void Store::type(const Account &account)
{
    if (!m_options.typeText || !m_options.canType || !m_options.canType()) {
        copy(account);
        Q_EMIT typingUnavailable();
        return;
    }
    if (m_options.noteActivity)
        m_options.noteActivity();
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
