#include "system/linux/portalscreenshot.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString requestInterface = u"org.freedesktop.portal.Request"_s;
// Screenshot files have one-second times on some file systems, and the portal's clock is ours.
constexpr qint64 fileTimeSlackMs = 5000;

QDBusMessage busCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, method);
    call.setArguments(arguments);
    return call;
}

/// The picture in the portal's file, which is removed once read. A file that was not written for
/// this request (a portal naming some older file of the user's) is neither read nor removed.
QImage takePicture(const QString &path, const QDateTime &requested)
{
    const QFileInfo file(path);
    if (path.isEmpty() || file.isSymLink() || !file.isFile()
        || file.lastModified() < requested.addMSecs(-fileTimeSlackMs))
        return {};
    QImage image = QImageReader(path).read();
    // The picture is ours only for the detection: it never stays on disk.
    QFile::remove(path);
    return image;
}

} // namespace

PortalRequest::PortalRequest(ScreenCapture::Done done, QObject *parent)
    : QObject(parent)
    , m_done(std::move(done))
{ }

void PortalRequest::finish(std::optional<QList<CapturedScreen>> result)
{
    if (!m_done)
        return;
    auto done = std::exchange(m_done, {});
    deleteLater();
    done(std::move(result));
}

void PortalRequest::response(uint code, const QVariantMap &results)
{
    if (!open())
        return;
    // 1: the user (or the desktop's policy) refused; 2: the portal failed otherwise. Either way the
    // screen cannot be seen.
    if (code != 0) {
        finish(std::nullopt);
        return;
    }
    // One picture of the whole desktop: every monitor, laid out as the compositor lays them out.
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    const QString path = QUrl(results.value(u"uri"_s).toString()).toLocalFile();
    // Decoding a desktop-sized PNG takes long enough to be felt on the UI thread.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, desktop] {
        QImage image = watcher->result();
        QList<CapturedScreen> screens;
        if (!image.isNull()) {
            const QRect geometry = desktop.isEmpty() ? QRect(QPoint(), image.size()) : desktop;
            screens.append({std::move(image), geometry, nullptr, false});
        }
        finish(std::move(screens));
    });
    watcher->setFuture(QtConcurrent::run([path, started = m_started] { return takePicture(path, started); }));
}

PortalScreenshot::PortalScreenshot()
    : PortalScreenshot(QDBusConnection::sessionBus(), u"org.freedesktop.portal.Desktop"_s, {})
{ }

PortalScreenshot::PortalScreenshot(QDBusConnection bus, QString service, Deadlines deadlines)
    : m_bus(std::move(bus))
    , m_service(std::move(service))
    , m_deadlines(deadlines)
{
    if (!m_bus.isConnected()) {
        m_running = m_startable = false;
        return;
    }
    auto *watcher = new QDBusServiceWatcher(m_service, m_bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { m_running = true; });
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        m_running = false;
        lookForPortal();
    });
    lookForPortal();
}

void PortalScreenshot::lookForPortal()
{
    // Asked without waiting: allowed() is polled on the UI thread by the permission guide.
    auto *owner = new QDBusPendingCallWatcher(
        m_bus.asyncCall(busCall(u"NameHasOwner"_s, {m_service}), int(m_deadlines.reply.count())), this);
    connect(owner, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<bool> reply(*call);
        if (!reply.isError())
            m_running = reply.value();
    });
    auto *startable = new QDBusPendingCallWatcher(
        m_bus.asyncCall(busCall(u"ListActivatableNames"_s, {}), int(m_deadlines.reply.count())), this);
    connect(startable, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> reply(*call);
        if (!reply.isError())
            m_startable = reply.value().contains(m_service);
    });
}

void PortalScreenshot::capture(Done done)
{
    auto *request = new PortalRequest(std::move(done), this);
    if (!m_bus.isConnected()) {
        request->finish(std::nullopt);
        return;
    }
    const QString token = u"quillmint"_s + QUuid::createUuid().toString(QUuid::Id128);
    // The request's object path is known in advance, so the answer cannot arrive before we listen.
    const QString sender = m_bus.baseService().mid(1).replace(u'.', u'_');
    const QString requestPath = portalPath + u"/request/"_s + sender + u'/' + token;
    if (!m_bus.connect(
            m_service, requestPath, requestInterface, u"Response"_s, request, SLOT(response(uint, QVariantMap)))) {
        request->finish(std::nullopt);
        return;
    }
    // A portal that ends mid-request (a crash, the session going away) never answers.
    auto *presence = new QDBusServiceWatcher(m_service, m_bus, QDBusServiceWatcher::WatchForUnregistration, request);
    connect(presence, &QDBusServiceWatcher::serviceUnregistered, request, [request] { request->finish(std::nullopt); });

    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, portalPath, u"org.freedesktop.portal.Screenshot"_s, u"Screenshot"_s);
    call << QString() << QVariantMap {{u"handle_token"_s, token}, {u"interactive"_s, false}};
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, int(m_deadlines.reply.count())), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request,
        [this, request, requestPath](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply(*call);
            // No portal, one that refuses the call, or one too busy to take it within the deadline.
            if (reply.isError()) {
                request->finish(std::nullopt);
                return;
            }
            // Portals older than the handle token answer on a path of their own choosing.
            const QString handle = reply.value().path();
            if (handle != requestPath
                && !m_bus.connect(
                    m_service, handle, requestInterface, u"Response"_s, request, SLOT(response(uint, QVariantMap))))
                request->finish(std::nullopt);
        });
    // A question to the user that is left open must not hold a scan forever; the portal is told to
    // drop it, so its dialog does not outlive the scan.
    QTimer::singleShot(m_deadlines.answer, request, [this, request, requestPath] {
        if (!request->open())
            return;
        m_bus.asyncCall(QDBusMessage::createMethodCall(m_service, requestPath, requestInterface, u"Close"_s));
        request->finish(std::nullopt);
    });
}
