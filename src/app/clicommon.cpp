#include "app/clicommon.h"

#include "core/base32.h"
#include "core/json.h"
#include "core/wipe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace Cli {

Io::Io()
    : out(stdout)
    , err(stderr)
{ }

QByteArray Io::readStandardInput()
{
    if (!m_stdin) {
        QFile in;
        m_stdin = in.open(stdin, QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    return *m_stdin;
}

std::optional<QString> Io::readPassword(const QString &file)
{
    QByteArray bytes;
    if (file == u"-"_s) {
        bytes = readStandardInput();
    } else {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            failure(QCoreApplication::translate("Cli", "Parola dosyası okunamadı: %1").arg(file));
            return std::nullopt;
        }
        bytes = in.readAll();
    }
    const qsizetype end = bytes.indexOf('\n');
    QString password = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    wipeSecret(bytes);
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

} // namespace Cli
