#pragma once

#include "update/feedfetch.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

/// Checks an appcast feed for a newer release and publishes what it is doing as one `Phase` for
/// the settings' update section. A user-started check shows `checking` and ends in `upToDate`,
/// `available` or `failed`; the daily automatic check only ever shows an offer it finds. Nothing is
/// downloaded: "Güncelle" opens the release's page and the user (or the package manager) installs it.
class Updater : public QObject {
    Q_OBJECT
public:
    struct Phase {
        // downloading, preparing and installing are never entered here (nothing is downloaded or
        // installed by the application); they stay so that the views cover every case.
        enum class Kind { available, downloading, failed, idle, checking, upToDate, preparing, installing };

        Kind kind = Kind::idle;
        /// available: the version; failed: the message.
        QString text;
        /// downloading: 0…1, none when the size is unknown.
        std::optional<double> fraction;

        static Phase available(const QString &version) { return {Kind::available, version, {}}; }
        static Phase downloading(std::optional<double> fraction) { return {Kind::downloading, {}, fraction}; }
        static Phase failed(const QString &message) { return {Kind::failed, message, {}}; }
        static Phase idle() { return {}; }
        static Phase checking() { return {Kind::checking, {}, {}}; }
        static Phase upToDate() { return {Kind::upToDate, {}, {}}; }

        bool operator==(const Phase &) const = default;
    };

    struct Options {
        /// The feed; empty means no updater.
        QUrl feed;
        /// Demo mode: no updater either.
        bool demo = false;
        /// The version compared with the feed's; empty means AppInfo::version().
        QString runningVersion;
        /// A feed that has not answered completely by then has failed.
        std::chrono::milliseconds timeout {15000};
        /// A feed body larger than this has failed.
        qint64 maxFeedBytes = 2 * 1024 * 1024;
        /// Settings file (INI) for the automatic switch and the last check; empty means the
        /// application's own settings.
        QString settingsFile;
        /// The wall clock; empty means the current time.
        std::function<QDateTime()> clock;
    };

    /// No updater (feed empty or demo mode) leaves every control hidden or disabled.
    explicit Updater(Options options, QObject *parent = nullptr);
    ~Updater() override;

    /// The application's updater, made on first use from the build's feed address and demo mode.
    static Updater &shared();
    /// The options `shared()` is made with.
    static Options buildOptions();

    /// Settings keys.
    static constexpr const char *automaticKey = "automaticUpdateChecks";
    static constexpr const char *lastCheckKey = "lastUpdateCheck";
    /// Time between automatic checks.
    static constexpr std::chrono::hours checkInterval {24};

    bool hasUpdater() const { return m_hasUpdater; }
    Phase phase() const { return m_phase; }
    /// An updater exists and no check is running.
    bool canCheck() const { return m_hasUpdater && !m_requesting; }
    bool automatic() const { return m_automatic; }
    void setAutomatic(bool on);
    /// The feed's address (empty without an updater).
    QUrl feed() const { return m_hasUpdater ? m_options.feed : QUrl(); }
    /// The page of the release on offer, empty while nothing is offered.
    QUrl offeredPage() const { return m_offer ? *m_offer : QUrl(); }

    /// A user-started check; shows `checking`. A running automatic check becomes this one.
    void check();
    /// Dismisses the offer: `idle`.
    void later();
    /// Cancels a running check or download: `idle`.
    void cancelDownload();
    /// Takes the offer: opens the release's page (QDesktopServices) and returns to `idle`.
    void install();

Q_SIGNALS:
    void phaseChanged();
    void canCheckChanged();
    void automaticChanged();

private:
    struct Result;

    void setPhase(const Phase &phase);
    void startRequest(bool userInitiated);
    /// Ends the running request, if any, without a word: true when there was one.
    bool stopRequest();
    void finishRequest(const Result &result);
    void fetched(const FeedFetch::Reply &reply);
    void scheduleAutomatic();
    void automaticCheckDue();
    QDateTime now() const;

    Options m_options;
    std::unique_ptr<QSettings> m_settings;
    /// Made for the first check, so that a start never loads the network libraries.
    std::unique_ptr<FeedFetch> m_fetch;
    bool m_requesting = false;
    bool m_userInitiated = false;
    bool m_hasUpdater = false;
    bool m_automatic = false;
    Phase m_phase;
    std::optional<QUrl> m_offer;
    QTimer m_timeout;
    QTimer m_schedule;
};
