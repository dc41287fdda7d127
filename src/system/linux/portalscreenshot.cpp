#include "system/linux/portalscreenshot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
constexpr std::chrono::minutes answerTimeout {2};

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
    // 1: the user (or the desktop's policy) refused; 2: the portal failed otherwise.
    if (code != 0) {
        finish(code == 1 ? std::nullopt : std::optional(QList<CapturedScreen>()));
        return;
    }
    const QString path = QUrl(results.value(u"uri"_s).toString()).toLocalFile();
    QImage image = QImageReader(path).read();
    // The picture is ours only for the detection: it never stays on disk.
    if (!path.isEmpty())
        QFile::remove(path);
    QList<CapturedScreen> screens;
    if (!image.isNull()) {
        QRect desktop;
        for (const QScreen *screen : QGuiApplication::screens())
            desktop = desktop.united(screen->geometry());
        if (desktop.isEmpty())
            desktop = QRect(QPoint(), image.size());
        screens.append({std::move(image), desktop, nullptr, false});
    }
    finish(std::move(screens));
}

void PortalScreenshot::capture(Done done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = u"quillmint"_s + QUuid::createUuid().toString(QUuid::Id128);
    // The request's object path is known in advance, so the answer cannot arrive before we listen.
    const QString sender = bus.baseService().mid(1).replace(u'.', u'_');
    const QString requestPath = portalPath + u"/request/"_s + sender + u'/' + token;
    auto *request = new PortalRequest(std::move(done), this);
    bus.connect(portalService, requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, request,
        SLOT(response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, u"org.freedesktop.portal.Screenshot"_s, u"Screenshot"_s);
    call << QString() << QVariantMap {{u"handle_token"_s, token}, {u"interactive"_s, false}};
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        // Without a portal, or when it refuses the call, there is no way to see the screen.
        if (QDBusPendingReply<QDBusObjectPath>(*call).isError())
            request->finish(std::nullopt);
    });
    // A portal that never answers (a permission question left open) must not hold a scan forever.
    QTimer::singleShot(answerTimeout, request, [request] { request->finish(std::nullopt); });
}
