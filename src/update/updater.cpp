#include "update/updater.h"

#include "update/appcast.h"
#include "update/appinfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == u"https"_s ? 443 : 80) == b.port(b.scheme() == u"https"_s ? 443 : 80);
}

QString text(const char *source)
{
    return QCoreApplication::translate("Updater", source);
}

} // namespace

/// How a request ended: a release on offer, nothing newer, or a failure with its message.
struct Updater::Result {
    std::optional<Appcast::Item> release;
    QString error;
};

Updater::Updater(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (m_options.runningVersion.isEmpty())
        m_options.runningVersion = AppInfo::version();
    m_settings = m_options.settingsFile.isEmpty()
        ? std::make_unique<QSettings>()
        : std::make_unique<QSettings>(m_options.settingsFile, QSettings::IniFormat);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme sunucusu yanıt vermedi."))});
    });
    m_schedule.setSingleShot(true);
    connect(&m_schedule, &QTimer::timeout, this, &Updater::automaticCheckDue);

    if (!m_options.feed.isValid() || m_options.feed.isEmpty() || m_options.demo)
        return;
    m_hasUpdater = true;
    m_network = new QNetworkAccessManager(this);
    m_automatic = m_settings->value(QLatin1StringView(automaticKey), true).toBool();
    scheduleAutomatic();
}

Updater::~Updater()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

Updater &Updater::shared()
{
    static Updater *instance = new Updater(buildOptions(), QCoreApplication::instance());
    return *instance;
}

Updater::Options Updater::buildOptions()
{
    Options options;
    options.feed = AppInfo::appcast();
    // The demo mode's switch (Snapshot::active), read here because the demo sits above this library.
    options.demo = qEnvironmentVariableIsSet("QUILLMINT_SNAPSHOT");
    return options;
}

void Updater::setAutomatic(bool on)
{
    if (!m_hasUpdater || on == m_automatic)
        return;
    m_automatic = on;
    m_settings->setValue(QLatin1StringView(automaticKey), on);
    m_settings->sync();
    scheduleAutomatic();
    Q_EMIT automaticChanged();
}

void Updater::check()
{
    if (!m_hasUpdater)
        return;
    m_userInitiated = true;
    setPhase(Phase::checking());
    if (!m_reply)
        startRequest(true);
}

void Updater::later()
{
    m_offer.reset();
    setPhase(Phase::idle());
}

void Updater::cancelDownload()
{
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        m_timeout.stop();
        Q_EMIT canCheckChanged();
        scheduleAutomatic();
    }
    setPhase(Phase::idle());
}

void Updater::install()
{
    if (!m_offer)
        return;
    QUrl page = *std::exchange(m_offer, std::nullopt);
    // A release that names no page of its own: the maker's site is where it would be.
    if (page.isEmpty())
        page = AppInfo::website();
    if (!page.isEmpty())
        QDesktopServices::openUrl(page);
    setPhase(Phase::idle());
}

void Updater::setPhase(const Phase &phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void Updater::startRequest(bool userInitiated)
{
    m_userInitiated = userInitiated;
    QNetworkRequest request(m_options.feed);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString(u"Quillmint/"_s + m_options.runningVersion));
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    const QUrl origin = m_options.feed;
    connect(reply, &QNetworkReply::redirected, this, [this, reply, origin](const QUrl &target) {
        // A feed may move to https anywhere, or elsewhere on its own server; never to plain http
        // on another host, where anyone on the way could offer a "release".
        if (target.scheme() == u"https"_s || sameOrigin(target, origin))
            Q_EMIT reply->redirectAllowed();
        else
            finishRequest({{},
                text(QT_TRANSLATE_NOOP("Updater", "Güncelleme sunucusu güvenli olmayan bir adrese yönlendirdi."))});
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (received > m_options.maxFeedBytes || total > m_options.maxFeedBytes)
            finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme bilgisi okunamadı."))});
    });
    connect(reply, &QNetworkReply::finished, this, &Updater::replyFinished);
    m_timeout.start(m_options.timeout);
    Q_EMIT canCheckChanged();
}

void Updater::replyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        finishRequest(
            {{}, QCoreApplication::translate("Updater", "Güncelleme bilgisi alınamadı (HTTP %1).").arg(status)});
        return;
    }
    if (reply->error() == QNetworkReply::SslHandshakeFailedError) {
        finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme sunucusunun sertifikası doğrulanamadı."))});
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme sunucusuna ulaşılamadı."))});
        return;
    }
    const QByteArray body = reply->read(m_options.maxFeedBytes + 1);
    const std::optional<QList<Appcast::Item>> items = Appcast::parse(body);
    if (body.size() > m_options.maxFeedBytes || !items) {
        finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme bilgisi okunamadı."))});
        return;
    }
    finishRequest({Appcast::newest(*items, m_options.runningVersion), {}});
}

void Updater::finishRequest(const Result &result)
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    // Disconnected first: aborting emits finished() at once.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_timeout.stop();

    m_settings->setValue(QLatin1StringView(lastCheckKey), now().toUTC());
    m_settings->sync();
    scheduleAutomatic();
    Q_EMIT canCheckChanged();

    if (result.release) {
        m_offer = result.release->page;
        setPhase(Phase::available(result.release->version));
    } else if (!m_userInitiated) {
        // An automatic check that finds nothing, or fails, says nothing.
    } else if (!result.error.isEmpty()) {
        setPhase(Phase::failed(result.error));
    } else {
        setPhase(Phase::upToDate());
    }
    m_userInitiated = false;
}

void Updater::scheduleAutomatic()
{
    m_schedule.stop();
    if (!m_hasUpdater || !m_automatic)
        return;
    const QDateTime last = m_settings->value(QLatin1StringView(lastCheckKey)).toDateTime();
    const QDateTime current = now();
    qint64 wait = 0;
    // A last check in the future (a clock set back) counts as none.
    if (last.isValid() && last <= current)
        wait = std::max<qint64>(0, current.msecsTo(last.addSecs(std::chrono::seconds(checkInterval).count())));
    m_schedule.start(std::chrono::milliseconds(wait));
}

void Updater::automaticCheckDue()
{
    if (!m_hasUpdater || !m_automatic || m_reply)
        return;
    if (m_offer) {
        // The offer still waits in the settings; look again a day later.
        m_settings->setValue(QLatin1StringView(lastCheckKey), now().toUTC());
        scheduleAutomatic();
        return;
    }
    startRequest(false);
}

QDateTime Updater::now() const
{
    return m_options.clock ? m_options.clock() : QDateTime::currentDateTimeUtc();
}
