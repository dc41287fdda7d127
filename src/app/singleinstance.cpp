#include "app/singleinstance.h"

#include "app/clicommon.h"
#include "instanceadaptor.h"
#include "instanceinterface.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <dlfcn.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

/// The bus library stops reading a connection while the messages it received and still holds pass its
/// limit (63 MiB), until enough of them are let go; Qt 6.4 then fails to start the reading again (it
/// toggles the socket notifier from the wrong thread), so one large call would leave the application
/// deaf for good. The running application's connection is never paused: any message is read, and one
/// that is too large is refused at once.
void keepReading(const QDBusConnection &bus)
{
    void *library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return;
    using SetMaxReceivedSize = void (*)(void *connection, long size);
    if (const auto setMax
        = reinterpret_cast<SetMaxReceivedSize>(dlsym(library, "dbus_connection_set_max_received_size"))) {
        if (void *connection = bus.internalPointer())
            setMax(connection, std::numeric_limits<long>::max());
    }
    dlclose(library);
}

/// Whether a call's error means the owner has gone (rather than that it did not answer).
bool ownerGone(const QDBusError &error)
{
    return error.type() == QDBusError::ServiceUnknown || error.name() == "org.freedesktop.DBus.Error.NameHasNoOwner"_L1;
}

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

SingleInstance::Claim SingleInstance::claim(const QString &url, bool hidden)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Claim::noBus;
    const QString service(serviceName);
    // Registering the object first means a caller that sees the name also finds the object.
    if (!bus.registerObject(QString(objectPath), this))
        return Claim::noBus;
    // An owner that leaves between our attempt and our call has freed the name for the next attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (bus.registerService(service)) {
            keepReading(bus);
            return Claim::owner;
        }
        const bool ping = hidden && url.isEmpty();
        QDBusMessage call = ping
            ? QDBusMessage::createMethodCall(service, QString(objectPath), u"org.freedesktop.DBus.Peer"_s, u"Ping"_s)
            : QDBusMessage::createMethodCall(service, QString(objectPath), u"com.ferrowick.quillmint.Instance"_s,
                url.isEmpty() ? u"Activate"_s : u"OpenUrl"_s);
        if (!url.isEmpty())
            call << url;
        // An owner gone meanwhile frees the name for this start; the bus must not start another one
        // for the call (the application may be a service it can start).
        call.setAutoStartService(false);
        const QDBusMessage reply = bus.call(call, QDBus::Block, int(answerTimeout.count()));
        const bool failed = reply.type() == QDBusMessage::ErrorMessage;
        if (!failed || !ownerGone(QDBusError(reply))) {
            bus.unregisterObject(QString(objectPath));
            // An owner that holds the name without answering (stopped, hung) still writes the files once
            // it wakes: a second application beside it would undo what the other saved.
            return failed ? Claim::notAnswering : Claim::handedOver;
        }
    }
    bus.unregisterObject(QString(objectPath));
    return Claim::notAnswering;
}

QString SingleInstance::notAnsweringMessage()
{
    return QCoreApplication::translate("Cli", "Quillmint çalışıyor ama yanıt vermiyor.");
}

std::optional<QString> SingleInstance::importSizeProblem(qint64 size)
{
    if (size <= maxImportSize)
        return std::nullopt;
    return QCoreApplication::translate("Cli", "Dosya çok büyük: en çok %1 MiB içe aktarılabilir.")
        .arg(maxImportSize / (1024 * 1024));
}

std::optional<QString> SingleInstance::handOverImport(
    const QByteArray &bytes, const QString &fileName, const QString &password)
{
    if (const auto problem = importSizeProblem(bytes.size()))
        return problem;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !ensureRunning(bus))
        return unreachable();
    // The owner is asked first within the answer time: the import itself may take it a while, but a
    // stopped one should not keep the command waiting for all of that.
    QDBusMessage ping = QDBusMessage::createMethodCall(
        QString(serviceName), QString(objectPath), u"org.freedesktop.DBus.Peer"_s, u"Ping"_s);
    ping.setAutoStartService(false);
    if (const QDBusMessage pong = bus.call(ping, QDBus::Block, int(answerTimeout.count()));
        pong.type() == QDBusMessage::ErrorMessage)
        return ownerGone(QDBusError(pong)) ? unreachable() : notAnsweringMessage();
    // The password of an own backup goes along: the session bus is this user's alone, and anyone who
    // can listen there could read the password file as well. The bus libraries keep copies of the
    // message that are out of our reach to wipe; ours are wiped by the caller.
    ComFerrowickQuillmintInstanceInterface running(QString(serviceName), QString(objectPath), bus);
    // Opening a large backup takes the application a while.
    running.setTimeout(120000);
    QDBusPendingReply<QString> reply = running.Import(bytes, fileName, password);
    reply.waitForFinished();
    if (reply.isError())
        return ownerGone(reply.error()) ? unreachable() : notAnsweringMessage();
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
    if (const auto problem = importSizeProblem(bytes.size()))
        return *problem;
    const QString name = QFileInfo(fileName).fileName();
    auto judge = [bytes, name, password] { return Cli::importBytes(bytes, name, password); };
    // Off the UI thread, which goes on answering the bus, drawing and ending on a signal meanwhile; the
    // caller gets its answer once the file is judged.
    setDelayedReply(true);
    auto *watcher = new QFutureWatcher<Cli::ImportOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, bus = connection(), call = message()] {
        watcher->deleteLater();
        const Cli::ImportOutcome outcome = watcher->result();
        if (outcome.ok())
            Q_EMIT importRequested(outcome.accounts, outcome.skips);
        bus.send(call.createReply(outcome.error));
    });
    watcher->setFuture(QtConcurrent::run(std::move(judge)));
    return {};
}
