#pragma once

#include "core/account.h"
#include "core/backupcode.h"
#include "core/health.h"
#include "core/parsedaccount.h"
#include "core/preferences.h"
#include "core/secretstore.h"
#include "core/vault.h"
#include "import/importerror.h"
#include "import/qrpayloads.h"
#include "store/mainsheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

/// The application's single model object: accounts, their keys and backup codes, preferences,
/// the code clock and the toast. Every change is persisted when it is made: names in
/// "accounts.json", settings in "settings.json", keys and codes in the keyring.
class Store : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    struct Options {
        /// Folder of "accounts.json" and "settings.json"; empty means `defaultDataDir()`.
        QString dataDir;
        /// The keyring; the caller owns it. Null means no keyring: reads give nothing, writes fail.
        SecretStore *secretStore = nullptr;
        /// The current time; the system clock when empty.
        std::function<QDateTime()> clock;
        /// Demo mode: nothing is read from or written to disk or the keyring.
        bool demo = false;
        /// How long a toast stays.
        std::chrono::milliseconds toastDuration {2000};

        // Start-up steps owned by other parts of the application; each runs only when given.
        // A store opened by the command line passes none of them.
        std::function<void(Store &)> demoSetUp; // fills the store in demo mode
        std::function<void(Store &)> installUrlHandler; // queued to run after start-up
        /// Registers `prefs().shortcut` (none: unregisters) and reports through `setShortcutTaken`; runs
        /// at start-up, whenever the shortcut changes and from `registerHotkey()`.
        std::function<void(Store &)> registerHotkey;
        std::function<void(Store &)> startLock;
        /// Runs the action once the application is unlocked: at once when it is not locked, after the
        /// owner authenticated when it is, never when that fails. Without it the action runs at once.
        std::function<void(std::function<void()>)> unlockThen;
        /// A code was copied or typed: user activity that postpones the idle lock.
        std::function<void()> noteActivity;
        /// Puts a code on the clipboard and arranges its clearing after the given seconds (0: never)
        /// and, when asked, after the first paste.
        std::function<void(const QString &code, qint64 clearAfterSeconds, bool clearOnPaste)> copyCode;
        /// Whether this session can synthesise input; without it typing falls back to copying.
        std::function<bool()> canType;
        /// Types text into whichever window has the keyboard focus.
        std::function<void(const QString &text)> typeText;
        /// Where the typer waits by itself for the focus to leave the application (Wayland): types
        /// the text then, and says whether it could. Used instead of `typeText` when set.
        std::function<void(const QString &text, std::function<void(bool typed)> done)> typeWhenFocusLeaves;
        /// Typing may come soon: the typer finds out meanwhile whether it can type.
        std::function<void()> prepareTyping;
        /// Reads and writes the keyring on a worker thread, so an unlock prompt never freezes the
        /// windows: the keys arrive with `keyringLoaded`, and the result of each write is applied
        /// when the write ends (see `busy`). The command line reads and writes in place.
        bool keyringInBackground = false;
        /// With `keyringInBackground`: the start-up read of the keys waits for `startKeyringRead()`,
        /// so that it does not compete with the first window for the processor. Operations asked
        /// for meanwhile queue behind it.
        bool keyringReadWaits = false;
        /// Whether the first read of the keyring takes the backup codes too. A reader that wants only
        /// the keys' codes (the command line's `code`) saves a request to the keyring; the backup
        /// codes then count as not read, so no write can lose them.
        bool readBackupCodes = true;

        // Scanning for QR codes on the screens; without `scanScreens` there is none.
        /// One capture of every screen searched for QR codes; the result arrives later on the UI thread.
        std::function<void(Store &, std::function<void(QRScanner::Result)>)> scanScreens;
        /// Whether the screens may be captured now, asked without prompting; allowed when empty.
        std::function<bool()> screenCaptureAllowed;
        /// Shows the screen permission window; `retry` (possibly empty) runs when the user grants it.
        std::function<void(std::function<void()> retry)> askScreenPermission;
        /// Brings the main window forward without a sheet, where staged accounts are reviewed.
        std::function<void()> showMainWindow;
        /// The continuous scan stops this long after it started (wall clock) ...
        std::chrono::milliseconds continuousScanLimit {180000};
        /// ... and waits this long between passes.
        std::chrono::milliseconds continuousScanPause {1200};
    };

    /// Start-up: reads the settings, the accounts file and both keyring items, then runs the seams
    /// and starts the one-second clock.
    explicit Store(Options options, QObject *parent = nullptr);
    ~Store() override;

    /// `$XDG_DATA_HOME/Quillmint`.
    static QString defaultDataDir();
    QString dataDir() const { return m_dataDir; }
    QString accountsPath() const;
    QString prefsPath() const;
    bool isDemo() const { return m_options.demo; }
    /// Whether the keys could be read: false when no keyring answered or it stayed locked, and the
    /// store then runs without keys. A later write that reads the keys after all makes it true.
    bool keyringReachable() const;
    /// How the last read of the keys item ended (`unavailable` without a keyring or in demo mode).
    SecretStore::Status secretsReadStatus() const { return m_secretsRead; }
    /// Lets the start-up read held back by `keyringReadWaits` begin; does nothing after the first call.
    void startKeyringRead();
    /// The keyring is being read in the background; codes show placeholders until it is done.
    bool keyringLoading() const { return m_loading; }
    /// A keyring write is queued or running in the background. Its result (accounts added, codes
    /// replaced, a failure toast) is applied when it ends, before this turns false again.
    bool busy() const { return m_writes > 0; }
    /// Whether "accounts.json" is there but did not load (not JSON, a bad record, unreadable), so the
    /// store started with no accounts. Such a file is left as it is; the first save keeps it beside
    /// itself before replacing it, says so in a toast, and this turns false.
    bool accountsFileDamaged() const { return m_accountsFileDamaged; }
    /// The same for "settings.json": the store started with the default settings, apart from the
    /// lock, which follows the file's own "lockEnabled" when that is a boolean. The file is kept
    /// beside itself by the first save, which says so, and this turns false.
    bool prefsFileDamaged() const { return m_prefsFileDamaged; }
    /// A keyring item that could not be used whole: its name and the item its data was kept in
    /// (empty when that failed; the item is then not written over).
    struct KeyringDamage {
        QString item;
        QString keptAside;
    };
    /// What the store said, once, about a damaged keyring item; nothing while none was found.
    std::optional<QString> keyringNotice() const { return m_keyringNotice; }

    /// All accounts in stored order (order of addition).
    const QList<Account> &accounts() const { return m_accounts; }
    /// The account with `id`, if the store holds it.
    std::optional<Account> account(const QUuid &id) const;
    /// The accounts in display order: by issuer (or name when the issuer is empty), locale-aware and
    /// case-insensitive; equal labels keep their stored order.
    QList<Account> sorted() const;
    /// Keys by account id. May hold ids of accounts that are not listed; they are kept and written back.
    const QHash<QUuid, QByteArray> &secrets() const { return m_secrets; }
    /// Backup codes by account id; an account without codes has no entry.
    const QHash<QUuid, QList<BackupCode>> &backupCodes() const { return m_backupCodes; }

    /// The instant all codes are computed for; refreshed every second.
    QDateTime now() const { return m_now; }
    /// Reads the clock into `now`; what the one-second timer runs.
    void tick();

    /// The status message shown by the windows, if any.
    std::optional<QString> toast() const { return m_toast; }
    /// Shows `text` as the toast; it is cleared after the toast duration unless a newer text replaced it.
    void flash(const QString &text);

    /// Imported accounts waiting for the user's confirmation.
    const QList<ParsedAccount> &pending() const { return m_pending; }
    /// What the import that staged `pending` left out; nothing once the staged list is emptied.
    const ImportSkips &pendingSkips() const { return m_pendingSkips; }
    void setPending(const QList<ParsedAccount> &accounts, const ImportSkips &skips = {});

    const Preferences &prefs() const { return m_prefs; }
    /// Stores and saves a changed record; a changed shortcut is registered again.
    void setPrefs(const Preferences &prefs);

    /// The account's code at `now`, or one en dash per digit when its key is missing.
    QString code(const Account &account) const;
    /// Whether an account with the same issuer, name and key is already stored.
    bool exists(const ParsedAccount &parsed) const;
    /// `exists` for each of `accounts`, in order, in one pass over the stored accounts.
    QList<bool> existing(const QList<ParsedAccount> &accounts) const;
    /// Stores the accounts that do not exist yet; the number stored. When the keyring refuses the
    /// keys nothing is stored and the toast says so. In the background the accounts are stored when
    /// the write ends (each announced by `accountAdded`); the number is then of those not stored
    /// when this is called.
    qsizetype add(const QList<ParsedAccount> &accounts);
    /// Replaces the stored record with the same id; keys and codes stay. An unknown id changes nothing.
    void update(const Account &account);
    /// Removes an account with its key and backup codes (the `delete` operation). The list and the
    /// accounts file change at once; in the background the keyring write follows.
    void remove(const Account &account);
    /// Adds the pending accounts, empties `pending` and reports the result as a toast. In the
    /// background this happens when the keys are written; when the keyring refuses them the
    /// accounts stay pending.
    void confirmPending();
    /// Every account that has a key, with its key and codes, in display order.
    QList<ParsedAccount> allParsed() const;
    /// The accounts among `ids` that have a key, with key and codes, in display order.
    QList<ParsedAccount> parsed(const QList<QUuid> &ids) const;
    /// Replaces an account's backup codes (an empty list removes its entry). When the keyring
    /// refuses, the old list stays and the toast says so. In the background the list is replaced
    /// when the write ends.
    void setCodes(const QList<BackupCode> &codes, const Account &account);
    /// The findings of the health check.
    QList<HealthIssue> healthIssues() const;

    /// Writes an encrypted backup of `allParsed` to `path`. Nothing on success (then `lastBackup`
    /// is set and saved). Otherwise the reason, also shown as a toast: a `path` that exists but is
    /// not a regular file (after symbolic links) is refused, a write error gives the system's
    /// description; an empty text, without a toast, when sealing failed.
    [[nodiscard]] std::optional<QString> exportBackup(const QString &password, const QString &path);
    /// `exportBackup` with the key derivation, sealing and writing on a worker thread, so the windows
    /// keep drawing; `done` gets the same outcome on this thread, after `lastBackup` and the toast.
    void exportBackupInBackground(
        const QString &password, const QString &path, std::function<void(std::optional<QString>)> done);
    /// Writes one otpauth link per account of `allParsed` to `path`, unencrypted, with the backup's
    /// care: mode 0600, atomically, a `path` that is not a regular file refused. Nothing on success,
    /// else the reason; both also shown as a toast.
    [[nodiscard]] std::optional<QString> exportLinks(const QString &path);
    /// "Quillmint YYYY-MM-DD.quillmint" for today's date in UTC.
    QString suggestedBackupFileName() const;

    /// The sheet shown over the main window, if any.
    std::optional<MainSheet> sheet() const { return m_sheet; }
    void setSheet(std::optional<MainSheet> sheet);
    /// A continuous screen scan is running.
    bool scanning() const { return m_scanning; }
    void setScanning(bool scanning);

    /// Whether screen scans can run: a scanner is connected and this is not the demo.
    bool canScan() const;
    /// One scan of every screen: stages the accounts found, or says why there are none.
    void scanScreen();
    /// Scans the screens again and again, collecting accounts into `pending`, until `scanning` is set
    /// false or the time limit passes. Nothing while one runs.
    void startContinuousScan();
    /// Stages the accounts of QR payloads in place of whatever was staged, and shows them.
    void stageQR(const QStringList &payloads);
    /// Stages the accounts of the QR codes in image files; files that are no images add nothing.
    void scanImage(const QStringList &files);

    /// Puts the account's current code on the clipboard and says so in the toast; while the
    /// application is locked, only after the owner unlocked it.
    void copy(const Account &account);
    /// Types the account's current code into the focused window a moment from now, without a toast.
    /// Where input cannot be synthesised it copies instead and emits `typingUnavailable`; so it does
    /// when a typer that types later finds out only then that it cannot.
    void type(const Account &account);
    /// Whether `type` will try to type rather than copy at once.
    bool canType() const;
    /// Typing may come soon (the quick panel opened): lets the typer find out in time whether it can.
    void prepareTyping();

    /// Brings the hot-key registration in line with `prefs().shortcut`; nothing in demo mode.
    void registerHotkey();
    /// Registering the configured shortcut failed: another application holds it.
    bool shortcutTaken() const { return m_shortcutTaken; }
    void setShortcutTaken(bool taken);
    /// Where the desktop rather than this program holds the shortcut's keys (a Wayland session),
    /// what became of them.
    enum class ShortcutService {
        /// Held; by this program itself, or by the desktop under the keys in `shortcutAssigned()`.
        held,
        /// Asked for; the desktop has not answered yet.
        waiting,
        /// The session offers no global shortcuts: the desktop's own keyboard settings must run the
        /// search command.
        missing,
        /// The desktop said no, did not answer or went away.
        declined,
    };
    ShortcutService shortcutService() const { return m_shortcutService; }
    /// The keys the desktop assigned, in its words ("Ctrl+Alt+6"); empty when this program chose
    /// them itself or the desktop has not said.
    QString shortcutAssigned() const { return m_shortcutAssigned; }
    void setShortcutService(ShortcutService service, const QString &assigned);
    /// The shortcut recorder is waiting for a key; the hot key is unregistered meanwhile.
    bool recording() const { return m_recording; }
    void setRecording(bool recording);

    /// The account a search text selects: the first in display order whose issuer or name contains
    /// `query` case-insensitively; the first of all for an empty query.
    std::optional<Account> firstMatch(const QString &query) const;

Q_SIGNALS:
    void accountsChanged();
    void secretsChanged();
    void backupCodesChanged();
    void prefsChanged();
    /// The shortcut of `prefs` changed (also emitted when no registration seam is set).
    void shortcutChanged();
    void nowChanged();
    void toastChanged();
    void pendingChanged();
    void sheetChanged();
    void scanningChanged();
    void shortcutTakenChanged();
    void shortcutServiceChanged();
    void recordingChanged();
    void busyChanged();
    /// `type` found no way to synthesise input and copied instead.
    void typingUnavailable();
    // Finer announcements for views that show one row per account; the coarse signals above still
    // follow every change.
    /// The background read of the keyring ended (see `keyringInBackground`).
    void keyringLoaded();
    void accountAdded(const QUuid &id);
    void accountRemoved(const QUuid &id);
    void accountChanged(const QUuid &id);

private:
    // `unsaved`: added to the keyring and the list, but "accounts.json" could not be written (said already).
    enum class AddOutcome { added, nothingNew, keyringFailed, unsaved };
    struct AddRequest;
    struct WriteState;
    // A keyring operation in three steps: `prepare` runs on this thread when the operation's turn
    // comes and gives `work`, which runs on the worker and touches no member, then `apply` back here.
    struct Step {
        std::function<void()> work;
        std::function<void()> apply;
    };
    using Prepare = std::function<Step()>;
    struct Job {
        Prepare prepare;
        bool write = true;
    };
    void enqueue(Prepare prepare, bool write = true);
    void startNext();
    void finishJob();
    std::shared_ptr<WriteState> snapshot() const;
    void takeFindings(WriteState &state);
    void queueAdd(const QList<ParsedAccount> &accounts, std::function<void(AddOutcome, qsizetype)> done);
    void copyUnlocked(const Account &account);

    void loadPrefs();
    void loadAccounts();
    // Both say why in a toast when the file could not be written; false then.
    bool saveAccounts();
    bool savePrefs();
    std::optional<QString> keepDamagedFile(const QString &path);
    bool keepBeforeReplacing(bool &damaged, const QString &path, const QString &keptNotice);
    /// A toast that the rest of the operation in progress does not replace.
    struct KeyringRead {
        QHash<QUuid, QByteArray> secrets;
        SecretStore::Status secretsStatus = SecretStore::Status::unavailable;
        QHash<QUuid, QList<BackupCode>> codes;
        SecretStore::Status codesStatus = SecretStore::Status::unavailable;
        QList<KeyringDamage> damage;
    };
    void reportKeyringDamage(const QList<KeyringDamage> &damage);
    static KeyringRead readKeyring(SecretStore &keyring, bool backupCodes);
    void takeKeyringRead(KeyringRead read);
    QDateTime currentTime() const;
    void continuousPass(quint64 loop);
    void collect(const QStringList &payloads);

    Options m_options;
    QString m_dataDir;
    // How the last read of each keyring item ended. An item whose read failed is read again before
    // it is written, so that the keyring never loses what the store could not see.
    SecretStore::Status m_secretsRead = SecretStore::Status::unavailable;
    SecretStore::Status m_codesRead = SecretStore::Status::unavailable;
    // Accounts removed during this run: a later merge with what the keyring still holds leaves them out.
    QSet<QUuid> m_removedIds;
    // Keyring operations in the order they were asked for; the front one runs while `m_running`.
    std::deque<Job> m_jobs;
    Step m_step;
    bool m_running = false;
    // The start-up read and everything behind it wait for `startKeyringRead`.
    bool m_queueHeld = false;
    bool m_loading = false;
    int m_writes = 0;
    // Adds not yet applied: an account removed meanwhile is withdrawn from them.
    QList<std::shared_ptr<AddRequest>> m_queuedAdds;
    QThreadPool m_worker;
    QFutureWatcher<void> m_watcher;
    bool m_accountsFileDamaged = false;
    bool m_prefsFileDamaged = false;
    std::optional<QString> m_keyringNotice;

    QList<Account> m_accounts;
    Preferences m_prefs;
    QDateTime m_now;
    std::optional<QString> m_toast;
    QList<ParsedAccount> m_pending;
    ImportSkips m_pendingSkips;
    std::optional<MainSheet> m_sheet;
    bool m_scanning = false;
    bool m_shortcutTaken = false;
    ShortcutService m_shortcutService = ShortcutService::held;
    QString m_shortcutAssigned;
    bool m_recording = false;
    QHash<QUuid, QByteArray> m_secrets;
    QHash<QUuid, QList<BackupCode>> m_backupCodes;
    QTimer m_clock;
    // The running continuous scan: its number (a newer loop retires older ones) and its deadline.
    quint64 m_scanLoop = 0;
    QDateTime m_scanDeadline;
    // A one-shot scan of the screens is under way; scans asked for meanwhile are merged into it.
    bool m_screenScanRunning = false;
};
