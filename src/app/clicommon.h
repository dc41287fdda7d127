#pragma once

#include "core/parsedaccount.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

/// Pieces shared by the command-line commands.
namespace Cli {

inline constexpr int exitOk = 0;
inline constexpr int exitFailed = 1;
inline constexpr int exitUsage = 2;

/// Standard streams; messages go to stderr, results to stdout.
class Io {
public:
    Io();

    QTextStream out;
    QTextStream err;

    /// All of standard input, read once.
    QByteArray readStandardInput();
    /// The first line of FILE (or standard input for "-"), without its line feed; reports failures itself.
    std::optional<QString> readPassword(const QString &file);

    int failure(const QString &message);
    int usageError(const QString &message);

private:
    std::optional<QByteArray> m_stdin;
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

/// Commands that open the account store; nothing when `command` is none of them.
std::optional<int> runStoreCommand(Io &io, const QString &command, Arguments &args);

} // namespace Cli
