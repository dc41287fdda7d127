#include "system/linux/atspifocus.h"

#include "system/linux/atspibrowser.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString windowEvents = u"org.a11y.atspi.Event.Window"_s;
// The bus answers at once when it is there at all; a slow answer only leaves the list unordered.
constexpr int callTimeoutMs = 3000;
// Applications come and go over a long session; what is known of them is cheap to ask again.
constexpr qsizetype knownApplicationsLimit = 64;

QDBusMessage methodCall(const QString &service, const QString &path, const QString &interface, const QString &method,
    const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

/// Whether a GetState reply holds the active state.
bool active(const QDBusMessage &reply)
{
    constexpr uint stateActive = 1;
    QList<uint> words;
    const QVariant first = reply.arguments().value(0);
    if (first.canConvert<QDBusArgument>())
        first.value<QDBusArgument>() >> words;
    else
        words = first.value<QList<uint>>();
    return !words.isEmpty() && (words.first() >> stateActive) & 1u;
}

// Started with the application on Wayland, where nothing else tells which window was in front when
// the quick panel opens; a little after the start, so the first window is drawn first.
void watchFocusOnWayland()
{
    QTimer::singleShot(500, QCoreApplication::instance(), [] {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            && QGuiApplication::platformName().startsWith(u"wayland"_s))
            AtSpiFocus::shared();
    });
}
Q_COREAPP_STARTUP_FUNCTION(watchFocusOnWayland)

} // namespace

AtSpiFocus::AtSpiFocus(QObject *parent)
    : QObject(parent)
{ }

AtSpiFocus::~AtSpiFocus()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

AtSpiFocus &AtSpiFocus::shared()
{
    static QPointer<AtSpiFocus> instance;
    if (!instance) {
        instance = new AtSpiFocus(QCoreApplication::instance());
        instance->start();
    }
    return *instance;
}

void AtSpiFocus::start()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected() || !m_connectionName.isEmpty())
        return;
    m_connectionName = u"quillmint-atspi-focus-%1"_s.arg(quintptr(this), 0, 16);
    auto *address = new QDBusPendingCallWatcher(
        session.asyncCall(
            methodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s), callTimeoutMs),
        this);
    connect(address, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QString> reply(*call);
        // Without an accessibility bus nobody tells which application is in front: no ordering.
        if (reply.isError() || reply.value().isEmpty())
            return;
        // Connecting waits for the bus's greeting, which is not for the UI thread.
        auto *connecting = new QFutureWatcher<bool>(this);
        connect(connecting, &QFutureWatcherBase::finished, this, [this, connecting] {
            connecting->deleteLater();
            if (connecting->result())
                listen(m_connectionName);
        });
        connecting->setFuture(QtConcurrent::run([address = reply.value(), name = m_connectionName] {
            return QDBusConnection::connectToBus(address, name).isConnected();
        }));
    });
}

void AtSpiFocus::listen(const QString &connectionName)
{
    QDBusConnection bus(connectionName);
    const bool listening = bus.connect({}, {}, windowEvents, u"Activate"_s, this, SLOT(windowActivated(QDBusMessage)))
        && bus.connect({}, {}, windowEvents, u"Deactivate"_s, this, SLOT(windowDeactivated(QDBusMessage)));
    if (!listening)
        return;
    // Applications send only the events someone has asked the registry for.
    auto registered = std::make_shared<int>(0);
    for (const QString &event : {u"window:activate"_s, u"window:deactivate"_s}) {
        auto *registering = new QDBusPendingCallWatcher(
            bus.asyncCall(methodCall(u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/registry"_s,
                              u"org.a11y.atspi.Registry"_s, u"RegisterEvent"_s, {event, QStringList(), QString()}),
                callTimeoutMs),
            this);
        connect(
            registering, &QDBusPendingCallWatcher::finished, this, [this, registered](QDBusPendingCallWatcher *answer) {
                answer->deleteLater();
                if (!answer->isError() && ++*registered == 2)
                    m_listening = true;
            });
    }
    lookForActiveWindow();
}

void AtSpiFocus::ask(const QDBusMessage &message, std::function<void(const QDBusMessage &)> then)
{
    auto *call = new QDBusPendingCallWatcher(QDBusConnection(m_connectionName).asyncCall(message, callTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [then = std::move(then)](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        if (!answer->isError())
            then(QDBusPendingReply<>(*answer).reply());
    });
}

void AtSpiFocus::lookForActiveWindow()
{
    // The application in front when the watch began has sent its activation before anyone listened.
    const QString accessible = u"org.a11y.atspi.Accessible"_s;
    ask(methodCall(u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s, accessible, u"GetChildren"_s),
        [this, accessible](const QDBusMessage &applications) {
            for (const AtSpiBrowser::Reference &application :
                AtSpiBrowser::references(applications.arguments().value(0))) {
                ask(methodCall(application.service, application.path, accessible, u"GetChildren"_s),
                    [this, accessible, application](const QDBusMessage &windows) {
                        for (const AtSpiBrowser::Reference &window :
                            AtSpiBrowser::references(windows.arguments().value(0))) {
                            ask(methodCall(window.service, window.path, accessible, u"GetState"_s),
                                [this, application](const QDBusMessage &state) {
                                    // Any event since is newer news.
                                    if (!m_eventSeen && active(state))
                                        setFront(application.service);
                                });
                        }
                    });
            }
        });
}

void AtSpiFocus::windowActivated(const QDBusMessage &message)
{
    m_eventSeen = true;
    setFront(message.service());
}

void AtSpiFocus::windowDeactivated(const QDBusMessage &message)
{
    m_eventSeen = true;
    // Another application's window may have been activated first: its word stands.
    if (message.service() == m_frontSender)
        forgetFront();
}

void AtSpiFocus::forgetFront()
{
    m_frontSender.clear();
    m_front = {};
    Q_EMIT changed();
}

void AtSpiFocus::setFront(const QString &sender)
{
    m_frontSender = sender;
    // An application that quits takes its window away without a word of deactivation.
    if (!m_gone) {
        m_gone = new QDBusServiceWatcher(
            {}, QDBusConnection(m_connectionName), QDBusServiceWatcher::WatchForUnregistration, this);
        connect(m_gone, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &service) {
            m_applications.remove(service);
            if (service == m_frontSender)
                forgetFront();
        });
    }
    m_gone->setWatchedServices({sender});
    const auto known = m_applications.constFind(sender);
    if (known != m_applications.constEnd()) {
        m_front = *known;
        Q_EMIT changed();
        return;
    }
    m_front = {};
    Q_EMIT changed();

    // Its name first, then its process; the front is set once both are known, if it is still in front.
    QDBusConnection bus(m_connectionName);
    auto *name = new QDBusPendingCallWatcher(
        bus.asyncCall(methodCall(sender, u"/org/a11y/atspi/accessible/root"_s, u"org.freedesktop.DBus.Properties"_s,
                          u"Get"_s, {u"org.a11y.atspi.Accessible"_s, u"Name"_s}),
            callTimeoutMs),
        this);
    connect(name, &QDBusPendingCallWatcher::finished, this, [this, sender](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> named(*call);
        if (named.isError())
            return;
        const QString applicationName = named.value().variant().toString();
        QDBusConnection bus(m_connectionName);
        auto *process = new QDBusPendingCallWatcher(
            bus.asyncCall(methodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s,
                              u"GetConnectionUnixProcessID"_s, {sender}),
                callTimeoutMs),
            this);
        connect(process, &QDBusPendingCallWatcher::finished, this,
            [this, sender, applicationName](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<uint> pid(*call);
                if (pid.isError())
                    return;
                BrowserContext::FrontWindow application;
                // This application's own windows (the quick panel itself) are never the one to look up.
                if (qint64(pid.value()) != QCoreApplication::applicationPid()) {
                    application.instance = applicationName;
                    application.pid = pid.value();
                }
                if (m_applications.size() >= knownApplicationsLimit)
                    m_applications.clear();
                m_applications.insert(sender, application);
                if (m_frontSender == sender) {
                    m_front = application;
                    Q_EMIT changed();
                }
            });
    });
}
