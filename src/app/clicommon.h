#pragma once

#include "core/parsedaccount.h"
#include "core/wipe.h"
#include "import/importerror.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <utility>

/// Pieces shared by the command-line commands.
namespace Cli {

inline constexpr int exitOk = 0;
inline constexpr int exitFailed = 1;
inline constexpr int exitUsage = 2;

/// The most read for a password or a key: a few KiB, far beyond any real one.
inline constexpr qint64 maxSecretInputSize = 4096;

/// Text read from a file or standard input that must not outlive its use (a password, a key):
/// wiped when it goes out of scope. Copies of `text()` must be gone by then, or they are left unwiped.
class SecretText {
public:
    explicit SecretText(QString text)
        : m_text(std::move(text))
    { }
    SecretText(SecretText &&other) noexcept
        : m_text(std::exchange(other.m_text, QString()))
    { }
    SecretText(const SecretText &) = delete;
    SecretText &operator=(const SecretText &) = delete;
    SecretText &operator=(SecretText &&) = delete;
    ~SecretText() { wipeSecret(m_text); }

    const QString &text() const { return m_text; }

private:
    QString m_text;
};

/// Standard streams; messages go to stderr, results to stdout.
class Io {
public:
    Io();

    QTextStream out;
    QTextStream err;

    /// Standard input, read once, at most `limit` bytes; nothing when it cannot be read or is longer.
    std::optional<QByteArray> readStandardInput(qint64 limit);
    /// All of FILE (standard input for "-") as UTF-8 text, at most maxSecretInputSize bytes; nothing otherwise.
    std::optional<SecretText> readSecret(const QString &file);
    /// The first line of FILE (or standard input for "-"), without its line end (LF or CR LF), at most
    /// maxSecretInputSize bytes in all; reports failures itself.
    std::optional<SecretText> readPassword(const QString &file);

    /// A line typed on the controlling terminal after `prompt`, without echo; nothing (reported) when
    /// there is no terminal or it cannot be read.
    std::optional<SecretText> readTerminalPassword(const QString &prompt, const QString &noTerminalMessage);

    int failure(const QString &message);
    int usageError(const QString &message);

private:
    std::optional<QByteArray> readSecretBytes(const QString &file);
};

/// Options of one subcommand: "--name value", "--name=value" or flags, anywhere among the operands.
class Arguments {
public:
    explicit Arguments(QStringList arguments)
        : m_arguments(std::move(arguments))
    { }

    /// Removes "--name VALUE"; false (with error()) when the value is missing.
    bool takeOption(const QString &name, QString &value);
    bool takeFlag(const QString &name);
    /// False (with error()) when an unknown "--…" option is left.
    bool rejectUnknownOptions();
    /// What is left; "-" alone is an operand.
    const QStringList &positional() const { return m_arguments; }
    const QString &error() const { return m_error; }

private:
    QStringList m_arguments;
    QString m_error;
};

double currentUnixSeconds();
/// Seconds since 1970, possibly with a fraction; nothing for anything else.
std::optional<double> parseUnixTime(const QString &text);

enum class JsonDetail { withSecrets, recordsOnly };
/// The array that `parse` (withSecrets) and `list --json` (recordsOnly) print, in list order.
QByteArray accountsJson(const QList<ParsedAccount> &accounts, JsonDetail detail);

/// The file an import reads, with the password of an own backup or of another application's encrypted
/// export; the bytes are wiped when it goes.
struct ImportInput {
    ImportInput() = default;
    ImportInput(const ImportInput &) = delete;
    ImportInput &operator=(const ImportInput &) = delete;
    ~ImportInput() { wipeSecret(bytes); }

    /// The file's name without its folder; empty for standard input.
    QString fileName;
    QByteArray bytes;
    std::optional<SecretText> password;

    const QString &passwordText() const;
};

/// Reads FILE (standard input for "-") once, and the password from `passwordFile` whenever it is given
/// (required for an own backup, by name or content). A finished exit status when that failed (the
/// message is written).
std::optional<int> readImportInput(Io &io, const QString &path, const QString &passwordFile, ImportInput &input);

/// What an import of bytes read once stages: own backups and encrypted exports opened with `password`, images searched
/// for QR codes, anything else read as text. The command line and the running application judge alike.
struct ImportOutcome {
    QList<ParsedAccount> accounts;
    /// What was left out of `accounts`.
    ImportSkips skips;
    /// Why nothing can be staged; empty when `accounts` holds some.
    QString error;

    bool ok() const { return error.isEmpty(); }
};
ImportOutcome importBytes(const QByteArray &bytes, const QString &fileName, const QString &password);

/// A command: its exit status.
using Command = int (*)(Io &io, Arguments args);
/// Runs the command line; `import` is the one command a caller may lack (null).
int run(int argc, char *argv[], Command import);

/// The PAM configuration directory the owner's password is checked against; empty for the system's.
QString pamConfigDir();

/// Commands that open the account store; nothing when `command` is none of them.
std::optional<int> runStoreCommand(Io &io, const QString &command, Arguments &args);

} // namespace Cli
