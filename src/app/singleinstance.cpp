#include "app/singleinstance.h"

#include "app/clicommon.h"
#include "instanceadaptor.h"
#include "instanceinterface.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

/// The running application's bus name is taken, if need be by starting one in the background.
bool ensureRunning(QDBusConnection &bus)
{
    const QString service(SingleInstance::serviceName);
    QDBusConnectionInterface *names = bus.interface();
    if (!names)
        return false;
    if (names->isServiceRegistered(service))
        return true;
    // Watching before the start, so the registration cannot slip by between the start and the wait.
    QDBusServiceWatcher watcher(service, bus, QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    QTimer::singleShot(SingleInstance::startTimeout, &loop, &QEventLoop::quit);

    // Detached and with its own standard streams, so that a caller reading ours sees them end with us.
    QProcess app;
    app.setProgram(QCoreApplication::applicationFilePath());
    app.setArguments({u"--background"_s});
    app.setStandardInputFile(QProcess::nullDevice());
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setStandardErrorFile(QProcess::nullDevice());
    if (!app.startDetached())
        return false;
    if (!names->isServiceRegistered(service))
        loop.exec();
    return names->isServiceRegistered(service);
}

QString unreachable()
{
    return QCoreApplication::translate("Cli", "Quillmint başlatılamadı ya da yanıt vermedi.");
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    new InstanceAdaptor(this);
}

SingleInstance::Claim SingleInstance::claim(const QString &url)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Claim::noBus;
    const QString service(serviceName);
    // Registering the object first means a caller that sees the name also finds the object.
    if (!bus.registerObject(QString(objectPath), this))
        return Claim::noBus;
    if (bus.registerService(service))
        return Claim::owner;
    bus.unregisterObject(QString(objectPath));

    ComFerrowickQuillmintInstanceInterface running(service, QString(objectPath), bus);
    QDBusPendingReply<> reply = url.isEmpty() ? running.Activate() : running.OpenUrl(url);
    reply.waitForFinished();
    // An owner that does not answer (hung, or gone in between) is not worth a second window fighting it.
    return reply.isError() ? Claim::noBus : Claim::handedOver;
}

std::optional<QString> SingleInstance::handOverImport(
    const QByteArray &bytes, const QString &fileName, const QString &password)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !ensureRunning(bus))
        return unreachable();
    // The password of an own backup goes along: the session bus is this user's alone, and anyone who
    // can listen there could read the password file as well. The bus libraries keep copies of the
    // message that are out of our reach to wipe; ours are wiped by the caller.
    ComFerrowickQuillmintInstanceInterface running(QString(serviceName), QString(objectPath), bus);
    // Opening a large backup takes the application a while.
    running.setTimeout(120000);
    QDBusPendingReply<QString> reply = running.Import(bytes, fileName, password);
    reply.waitForFinished();
    if (reply.isError())
        return unreachable();
    if (!reply.value().isEmpty())
        return reply.value();
    return std::nullopt;
}

void SingleInstance::Activate()
{
    Q_EMIT activateRequested();
}

void SingleInstance::OpenUrl(const QString &url)
{
    Q_EMIT urlRequested(url);
}

QString SingleInstance::Import(const QByteArray &bytes, const QString &fileName, const QString &password)
{
    // Judged again here: whatever reaches the bus may come from any program of this user, not only
    // from our command line. Only the name of the file counts, never a folder.
    const Cli::ImportOutcome outcome = Cli::importBytes(bytes, QFileInfo(fileName).fileName(), password);
    if (!outcome.ok())
        return outcome.error;
    Q_EMIT importRequested(outcome.accounts);
    return {};
}
