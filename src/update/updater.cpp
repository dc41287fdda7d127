#include "update/updater.h"

#include "core/sidemodule.h"
#include "update/appcast.h"
#include "update/appinfo.h"
#include "update/feedfetch.h"

#include <QCoreApplication>
#include <QDesktopServices>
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
    m_automatic = m_settings->value(QLatin1StringView(automaticKey), true).toBool();
    scheduleAutomatic();
}

Updater::~Updater() = default;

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
    if (!m_requesting)
        startRequest(true);
}

void Updater::later()
{
    m_offer.reset();
    setPhase(Phase::idle());
}

void Updater::cancelDownload()
{
    if (stopRequest()) {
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
    if (!m_fetch) {
        using Make = FeedFetch *();
        static Make *const make
            = SideModule::resolve(&quillmint_make_feed_fetch, "libquillmint-net.so", "quillmint_make_feed_fetch");
        m_fetch.reset(make ? make() : nullptr);
    }
    m_requesting = true;
    m_timeout.start(m_options.timeout);
    Q_EMIT canCheckChanged();
    if (!m_fetch) {
        // A broken installation: said once the event loop runs, like any other failed check.
        QTimer::singleShot(0, this, [this] {
            finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme sunucusuna ulaşılamadı."))});
        });
        return;
    }
    FeedFetch::Request request;
    request.url = m_options.feed;
    request.userAgent = u"Quillmint/"_s + m_options.runningVersion;
    request.maxBytes = m_options.maxFeedBytes;
    // A feed may move to https anywhere, or elsewhere on its own server; never to plain http on
    // another host, where anyone on the way could offer a "release".
    request.allowRedirect = [origin = m_options.feed](const QUrl &target) {
        return target.scheme() == u"https"_s || sameOrigin(target, origin);
    };
    m_fetch->start(request, [this](const FeedFetch::Reply &reply) { fetched(reply); });
}

void Updater::fetched(const FeedFetch::Reply &reply)
{
    using Outcome = FeedFetch::Outcome;
    switch (reply.outcome) {
    case Outcome::refusedRedirect:
        finishRequest(
            {{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme sunucusu güvenli olmayan bir adrese yönlendirdi."))});
        return;
    case Outcome::tooLarge:
        finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme bilgisi okunamadı."))});
        return;
    case Outcome::httpError:
        finishRequest(
            {{}, QCoreApplication::translate("Updater", "Güncelleme bilgisi alınamadı (HTTP %1).").arg(reply.status)});
        return;
    case Outcome::certificate:
        finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme sunucusunun sertifikası doğrulanamadı."))});
        return;
    case Outcome::unreachable:
        finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme sunucusuna ulaşılamadı."))});
        return;
    case Outcome::body:
        break;
    }
    const std::optional<QList<Appcast::Item>> items = Appcast::parse(reply.body);
    if (!items) {
        finishRequest({{}, text(QT_TRANSLATE_NOOP("Updater", "Güncelleme bilgisi okunamadı."))});
        return;
    }
    finishRequest({Appcast::newest(*items, m_options.runningVersion), {}});
}

bool Updater::stopRequest()
{
    if (!m_requesting)
        return false;
    m_requesting = false;
    // No fetch when its module could not be loaded; the failure is then only a queued message.
    if (m_fetch)
        m_fetch->abort();
    m_timeout.stop();
    return true;
}

void Updater::finishRequest(const Result &result)
{
    if (!stopRequest())
        return;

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
    if (!m_hasUpdater || !m_automatic || m_requesting)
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
