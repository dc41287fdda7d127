#include "app/clicommon.h"

#include "app/cli.h"
#include "core/base32.h"
#include "core/boundedread.h"
#include "core/json.h"
#include "core/wipe.h"
#include "import/importer.h"
#include "import/qrpayloads.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Cli {

namespace {

QString &configuredPamDir()
{
    static QString dir;
    return dir;
}

} // namespace

QString pamConfigDir()
{
    return configuredPamDir();
}

void usePamConfigDir(const QString &dir)
{
    configuredPamDir() = dir;
}

Io::Io()
    : out(stdout)
    , err(stderr)
{ }

std::optional<QByteArray> Io::readStandardInput(qint64 limit)
{
    // The descriptor, not stdio's FILE, and unbuffered: no copy of a password stays in a buffer of ours.
    QFile in;
    if (!in.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return std::nullopt;
    return BoundedRead::read(in, limit);
}

std::optional<QByteArray> Io::readSecretBytes(const QString &file)
{
    return file == u"-"_s ? readStandardInput(maxSecretInputSize) : BoundedRead::readFile(file, maxSecretInputSize);
}

std::optional<SecretText> Io::readSecret(const QString &file)
{
    std::optional<QByteArray> bytes = readSecretBytes(file);
    if (!bytes)
        return std::nullopt;
    SecretText text(QString::fromUtf8(*bytes));
    wipeSecret(*bytes);
    return text;
}

std::optional<SecretText> Io::readPassword(const QString &file)
{
    std::optional<QByteArray> bytes = readSecretBytes(file);
    if (!bytes) {
        failure(QCoreApplication::translate("Cli", "Parola dosyası okunamadı: %1").arg(file));
        return std::nullopt;
    }
    QByteArrayView line(*bytes);
    if (const qsizetype end = line.indexOf('\n'); end >= 0)
        line.truncate(end);
    if (line.endsWith('\r'))
        line.chop(1);
    // Decoded from a view of the bytes: the only copies are the bytes, wiped here, and the text.
    SecretText password(QString::fromUtf8(line));
    wipeSecret(*bytes);
    return password;
}

std::optional<SecretText> Io::readTerminalPassword(const QString &prompt, const QString &noTerminalMessage)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        failure(noTerminalMessage);
        return std::nullopt;
    }
    const QByteArray promptBytes = prompt.toLocal8Bit();
    [[maybe_unused]] ssize_t written = ::write(tty, promptBytes.constData(), size_t(promptBytes.size()));
    termios saved {};
    const bool isTerminal = tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    // One byte at a time into a buffer of ours, so nothing is read beyond the line and no copy is left.
    QByteArray line(maxSecretInputSize, '\0');
    qsizetype length = 0;
    bool ended = false;
    char byte = 0;
    while (length < line.size() && ::read(tty, &byte, 1) == 1) {
        if (byte == '\n') {
            ended = true;
            break;
        }
        line[length++] = byte;
    }
    byte = 0;
    if (isTerminal)
        tcsetattr(tty, TCSAFLUSH, &saved);
    ::close(tty);
    if (!ended) {
        wipeSecret(line);
        failure(noTerminalMessage);
        return std::nullopt;
    }
    QByteArrayView typed(line.constData(), length);
    if (typed.endsWith('\r'))
        typed.chop(1);
    SecretText password(QString::fromUtf8(typed));
    wipeSecret(line);
    return password;
}

int Io::failure(const QString &message)
{
    err << message << '\n';
    err.flush();
    return exitFailed;
}

int Io::usageError(const QString &message)
{
    err << message << '\n' << QCoreApplication::translate("Cli", "Yardım için: quillmint --help") << '\n';
    err.flush();
    return exitUsage;
}

bool Arguments::takeOption(const QString &name, QString &value)
{
    for (qsizetype i = 0; i < m_arguments.size(); ++i) {
        const QString &argument = m_arguments[i];
        if (argument == name) {
            if (i + 1 >= m_arguments.size()) {
                m_error = QCoreApplication::translate("Cli", "%1 bir değer bekler.").arg(name);
                return false;
            }
            value = m_arguments[i + 1];
            m_arguments.remove(i, 2);
            return true;
        }
        if (argument.startsWith(name + u'=')) {
            value = argument.mid(name.size() + 1);
            m_arguments.remove(i);
            return true;
        }
        if (argument == u"--"_s)
            break;
    }
    return true;
}

bool Arguments::takeFlag(const QString &name)
{
    const qsizetype at = m_arguments.indexOf(name);
    if (at < 0)
        return false;
    m_arguments.remove(at);
    return true;
}

bool Arguments::rejectUnknownOptions()
{
    for (qsizetype i = 0; i < m_arguments.size(); ++i) {
        const QString &argument = m_arguments[i];
        if (argument == u"--"_s) {
            m_arguments.remove(i);
            return true;
        }
        if (argument.startsWith(u'-') && argument != u"-"_s) {
            m_error = QCoreApplication::translate("Cli", "Bilinmeyen seçenek: %1").arg(argument);
            return false;
        }
    }
    return true;
}

double currentUnixSeconds()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

std::optional<double> parseUnixTime(const QString &text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

QByteArray accountsJson(const QList<ParsedAccount> &accounts, JsonDetail detail)
{
    QList<QByteArray> items;
    items.reserve(accounts.size());
    for (const ParsedAccount &parsed : accounts) {
        const Account &account = parsed.account;
        QList<std::pair<QString, QByteArray>> members {
            {u"issuer"_s, Json::string(account.issuer)},
            {u"name"_s, Json::string(account.name)},
            {u"algorithm"_s, Json::string(rawValue(account.algorithm))},
            {u"digits"_s, Json::integer(account.digits)},
            {u"period"_s, Json::integer(account.period)},
        };
        if (detail == JsonDetail::withSecrets) {
            QList<QByteArray> codes;
            for (const BackupCode &code : parsed.codes)
                codes.append(
                    Json::object({{"code"_L1, Json::string(code.code)}, {"used"_L1, Json::boolean(code.used)}}));
            members.append({u"secret"_s, Json::string(Base32::encode(parsed.secret))});
            members.append({u"codes"_s, Json::array(codes)});
        }
        items.append(Json::object(members));
    }
    return Json::array(items);
}

namespace {

/// The accounts of the QR codes in a picture; the scan's own words when none holds one.
ImportOutcome pictureOutcome(const QStringList &payloads)
{
    const QList<ParsedAccount> accounts = Importer::fromPayloads(payloads);
    if (accounts.isEmpty())
        return {{}, {}, QCoreApplication::translate("Scan", "QR kod bir 2FA hesabı içermiyor.")};
    return {accounts, {}, {}};
}

ImportOutcome outcomeOf(const ImportResult &result)
{
    if (!result.ok())
        return {{}, {}, result.error().message()};
    return {result.accounts(), result.skips(), {}};
}

} // namespace

const QString &ImportInput::passwordText() const
{
    static const QString none;
    return password ? password->text() : none;
}

std::optional<int> readImportInput(Io &io, const QString &path, const QString &passwordFile, ImportInput &input)
{
    if (path == u"-"_s && passwordFile == u"-"_s)
        return io.usageError(
            QCoreApplication::translate("Cli", "Standart girdi hem dosya hem parola için kullanılamaz."));

    // Read exactly once (a pipe or FIFO has nothing left for a second reading), then judged by its bytes.
    const bool fromInput = path == u"-"_s;
    input.fileName = fromInput ? QString() : QFileInfo(path).fileName();
    const auto missingPassword = [&] {
        return io.usageError(QCoreApplication::translate("Cli", "Yedek dosyası için --password-file gerekli."));
    };
    if (passwordFile.isEmpty() && Importer::isOwnBackup(input.fileName))
        return missingPassword();
    std::optional<QByteArray> bytes = fromInput ? io.readStandardInput(Importer::maxInputSize)
                                                : BoundedRead::readFile(path, Importer::maxInputSize);
    if (!bytes)
        return io.failure(ImportError::badFile().message());
    input.bytes = std::move(*bytes);

    const bool ownBackup = Importer::isOwnBackup(input.fileName) || Importer::isOwnBackupContent(input.bytes);
    // An offered password is read whatever the input: only an encrypted export uses it, and the input
    // is not read through once more to find out. Without one, other apps' encryption advice stands.
    if (ownBackup || !passwordFile.isEmpty()) {
        if (passwordFile.isEmpty())
            return missingPassword();
        std::optional<SecretText> password = io.readPassword(passwordFile);
        if (!password)
            return exitFailed;
        input.password.emplace(std::move(*password));
    }
    return std::nullopt;
}

ImportOutcome importBytes(const QByteArray &bytes, const QString &fileName, const QString &password)
{
    if (Importer::isOwnBackup(fileName) || Importer::isOwnBackupContent(bytes))
        return outcomeOf(Importer::load(bytes, fileName, password));
    // Images are searched for QR codes. Reading pictures loads Qt Gui and the decoder, so only what
    // begins as a picture is tried first; what the text readers refuse may still be a picture without
    // such a mark (TGA, WBMP), and is tried after them.
    if (QRScanner::looksLikeImage(bytes)) {
        if (const std::optional<QStringList> payloads = QRScanner::readImage(bytes))
            return pictureOutcome(*payloads);
    }
    ImportOutcome text = outcomeOf(Importer::load(bytes, fileName, password));
    if (!text.ok() && !QRScanner::looksLikeImage(bytes)) {
        if (const std::optional<QStringList> payloads = QRScanner::readImage(bytes))
            return pictureOutcome(*payloads);
    }
    return text;
}

} // namespace Cli
