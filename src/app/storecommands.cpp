// The commands that open the account store. A store opened here never registers hot keys or URL
// handlers: it passes none of the start-up seams.

#include "app/clicommon.h"
#include "import/backup.h"
#include "store/store.h"
#include "system/linux/pamauthenticator.h"
#include "system/secretstores.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace Cli {

namespace {

// Why the keys could not be read, or nothing when they could.
std::optional<QString> keyringProblem(const Store &store)
{
    switch (store.secretsReadStatus()) {
    case SecretStore::Status::locked:
        return QCoreApplication::translate("Cli", "Anahtarlık kilitli. Kilidini açıp yeniden dene.");
    case SecretStore::Status::unavailable:
        return QCoreApplication::translate(
            "Cli", "Anahtarlığa ulaşılamadı. Gizli Servis (Secret Service, ör. gnome-keyring) çalışıyor mu?");
    default:
        return std::nullopt;
    }
}

// A damaged accounts file reads as no accounts; without a word a script would take that for the truth.
// No command here saves the accounts, so the file stays as it is.
// A damaged keyring item is said the same way: its unusable part was kept aside.
void warnIfAccountsFileDamaged(Io &io, const Store &store)
{
    if (store.accountsFileDamaged())
        io.err << QCoreApplication::translate("Cli", "Hesap dosyası okunamadı ve olduğu gibi bırakıldı: %1")
                      .arg(QDir::toNativeSeparators(store.accountsPath()))
               << '\n';
    if (const std::optional<QString> notice = store.keyringNotice())
        io.err << *notice << '\n';
    io.err.flush();
}

// Whether the lock is on, by the rule the application starts with: a missing file means off, and a
// damaged one keeps its own "lockEnabled".
bool lockEnabled()
{
    QFile file(QDir(Store::defaultDataDir()).filePath(u"settings.json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const std::optional<Preferences> prefs = Preferences::fromJson(bytes);
    return prefs ? prefs->lockEnabled : Preferences::fromDamagedJson(bytes).lockEnabled;
}

// With the lock on, the owner's password comes first: from `passwordFile`, or typed on the terminal.
// Nothing when the command may go on, else its exit status.
std::optional<int> requireOwner(Io &io, const QString &passwordFile, const QString &option)
{
    if (!lockEnabled())
        return std::nullopt;
    const std::optional<SecretText> password = passwordFile.isEmpty()
        ? io.readTerminalPassword(QCoreApplication::translate("Cli", "Oturum parolası: "),
            QCoreApplication::translate("Cli", "Kodlar kilitli: oturum parolanı terminalde gir ya da %1 ile ver.")
                .arg(option))
        : io.readPassword(passwordFile);
    if (!password)
        return exitFailed;
    if (!PamAuthenticator(pamConfigDir()).check(password->text()))
        return io.failure(QCoreApplication::translate("Cli", "Oturum parolası doğrulanamadı; kodlar kilitli kaldı."));
    return std::nullopt;
}

struct OpenStore {
    std::unique_ptr<SecretStore> keyring = makeSystemSecretStore();
    std::unique_ptr<Store> store;

    explicit OpenStore(std::function<QDateTime()> clock = {}, bool backupCodes = true)
    {
        Store::Options options;
        options.secretStore = keyring.get();
        options.clock = std::move(clock);
        options.readBackupCodes = backupCodes;
        store = std::make_unique<Store>(std::move(options));
    }
};

int runCode(Io &io, Arguments &args)
{
    QString atText;
    QString passwordFile;
    if (!args.takeOption(u"--at"_s, atText) || !args.takeOption(u"--password-file"_s, passwordFile)
        || !args.rejectUnknownOptions())
        return io.usageError(args.error());
    if (args.positional().size() > 1)
        return io.usageError(QCoreApplication::translate("Cli", "code en çok bir ARAMA bekler."));
    std::function<QDateTime()> clock;
    if (!atText.isEmpty()) {
        const auto at = parseUnixTime(atText);
        if (!at)
            return io.usageError(QCoreApplication::translate("Cli", "--at bir Unix zamanı (saniye) olmalı."));
        const QDateTime instant = QDateTime::fromMSecsSinceEpoch(qint64(*at * 1000.0), Qt::UTC);
        clock = [instant] { return instant; };
    }
    if (const auto refused = requireOwner(io, passwordFile, u"--password-file"_s))
        return *refused;

    // A code needs the keys only.
    OpenStore open(clock, false);
    warnIfAccountsFileDamaged(io, *open.store);
    if (const auto problem = keyringProblem(*open.store))
        return io.failure(*problem);
    const QString query = args.positional().value(0);
    const auto account = open.store->firstMatch(query);
    if (!account)
        return io.failure(QCoreApplication::translate("URLCommands", "%1 için hesap bulunamadı.").arg(query));
    // A placeholder is no code: a script must not paste dashes.
    if (!open.store->secrets().contains(account->id))
        return io.failure(
            QCoreApplication::translate("Cli", "%1 hesabının anahtarı anahtarlıkta yok.").arg(account->label()));
    io.out << open.store->code(*account) << '\n';
    return exitOk;
}

int runList(Io &io, Arguments &args)
{
    const bool json = args.takeFlag(u"--json"_s);
    if (!args.rejectUnknownOptions())
        return io.usageError(args.error());
    if (!args.positional().isEmpty())
        return io.usageError(QCoreApplication::translate("Cli", "list başka argüman almaz."));

    OpenStore open;
    warnIfAccountsFileDamaged(io, *open.store);
    // The names need no keys, but a locked keyring is worth saying: the user was just asked to unlock it.
    if (open.store->secretsReadStatus() == SecretStore::Status::locked)
        return io.failure(*keyringProblem(*open.store));
    const QList<Account> accounts = open.store->sorted();
    if (json) {
        QList<ParsedAccount> records;
        for (const Account &account : accounts)
            records.append({account, {}, {}});
        io.out << accountsJson(records, JsonDetail::recordsOnly) << '\n';
    } else {
        for (const Account &account : accounts)
            io.out << account.issuer << '\t' << account.name << '\n';
    }
    return exitOk;
}

// Every key in the clear, for another authenticator's import: the owner's word first, as for a backup.
int runExportLinks(Io &io, const QString &path, const QString &ownerPasswordFile)
{
    if (const auto refused = requireOwner(io, ownerPasswordFile, u"--owner-password-file"_s))
        return *refused;
    OpenStore open;
    warnIfAccountsFileDamaged(io, *open.store);
    if (const auto problem = keyringProblem(*open.store))
        return io.failure(*problem);
    if (open.store->allParsed().isEmpty())
        return io.failure(QCoreApplication::translate("Cli", "Dışa aktarılacak hesap yok."));
    if (const auto error = open.store->exportLinks(path))
        return io.failure(*error);
    io.out << open.store->toast().value_or(QString()) << '\n';
    return exitOk;
}

int runExport(Io &io, Arguments &args)
{
    QString passwordFile;
    QString ownerPasswordFile;
    const bool links = args.takeFlag(u"--links"_s);
    if (!args.takeOption(u"--password-file"_s, passwordFile)
        || !args.takeOption(u"--owner-password-file"_s, ownerPasswordFile) || !args.rejectUnknownOptions())
        return io.usageError(args.error());
    if (args.positional().size() != 1)
        return io.usageError(QCoreApplication::translate("Cli", "export tek bir DOSYA bekler."));
    if (links) {
        // A password would suggest an encryption that this file does not have.
        if (!passwordFile.isEmpty())
            return io.usageError(QCoreApplication::translate(
                "Cli", "--links şifresiz yazar; --password-file ile birlikte kullanılamaz."));
        return runExportLinks(io, args.positional().first(), ownerPasswordFile);
    }
    if (passwordFile.isEmpty())
        return io.usageError(QCoreApplication::translate("Cli", "export için --password-file gerekli."));
    if (passwordFile == u"-"_s && ownerPasswordFile == u"-"_s)
        return io.usageError(QCoreApplication::translate("Cli", "Standart girdi iki parola için kullanılamaz."));
    if (const auto refused = requireOwner(io, ownerPasswordFile, u"--owner-password-file"_s))
        return *refused;
    // Wiped when the function returns, after the form declared below has let go of its copies.
    const std::optional<SecretText> password = io.readPassword(passwordFile);
    if (!password)
        return exitFailed;

    OpenStore open;
    warnIfAccountsFileDamaged(io, *open.store);
    if (const auto problem = keyringProblem(*open.store))
        return io.failure(*problem);
    // The same rules as the settings form, with the repeat field taken as typed twice.
    const Backup::PasswordForm form {password->text(), password->text(), open.store->allParsed().size()};
    if (form.accountCount == 0)
        return io.failure(QCoreApplication::translate("Cli", "Yedeğe yazılacak hesap yok."));
    if (!form.canSave())
        return io.failure(QCoreApplication::translate("Cli", "Parola en az 8 karakter olmalı."));
    if (const auto error = open.store->exportBackup(password->text(), args.positional().first()))
        return io.failure(error->isEmpty() ? QCoreApplication::translate("Cli", "Yedek şifrelenemedi.") : *error);
    io.out << open.store->toast().value_or(QString()) << '\n';
    return exitOk;
}

} // namespace

std::optional<int> runStoreCommand(Io &io, const QString &command, Arguments &args)
{
    if (command == u"code"_s)
        return runCode(io, args);
    if (command == u"list"_s)
        return runList(io, args);
    if (command == u"export"_s)
        return runExport(io, args);
    return std::nullopt;
}

} // namespace Cli
