#pragma once

#include "system/typer.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class QDBusMessage;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

/// How long the portal typer waits for each thing it waits for.
struct PortalTyperDeadlines {
    std::chrono::milliseconds call {5000}; ///< the reply to each method call
    std::chrono::milliseconds answer {10000}; ///< a request's answer where nobody is asked
    std::chrono::milliseconds userAnswer {120000}; ///< starting the session: the desktop may ask the user
    std::chrono::milliseconds focus {1500}; ///< the focus leaving the application's windows
};

/// Typing through the desktop's remote-desktop portal (xdg-desktop-portal), keyboard only. One
/// session, opened the first time a code is typed and kept while the application runs; the desktop's
/// restore token reopens it on a later start without asking the user again. Each character goes as
/// its keysym, so the compositor's own layout picks the keys and levels. Nothing blocks the caller:
/// every call is asynchronous with a deadline, and a portal that is missing, refuses, fails or goes
/// away ends the typing with `done(false)` and a `problem()` that says which.
class PortalTyper final : public QObject, public Typer {
    Q_OBJECT
public:
    using Deadlines = PortalTyperDeadlines;

    /// On the session bus, which is not touched before the typer is first used.
    PortalTyper();
    explicit PortalTyper(QDBusConnection connection, Deadlines deadlines = {});
    ~PortalTyper() override;
    PortalTyper(const PortalTyper &) = delete;
    PortalTyper &operator=(const PortalTyper &) = delete;

    bool canType() const override;
    /// Types without reporting back; see `typeWhenFocusLeaves`.
    void type(const QString &text) override;
    TypingProblem problem() const override;
    bool typesWhenFocusLeaves() const override { return true; }
    void typeWhenFocusLeaves(const QString &text, std::function<void(bool typed)> done) override;
    void prepare() override;
    void setTokenStore(std::function<QString()> load, std::function<void(const QString &)> save) override;

    /// Whether a session with the keyboard is open now.
    bool hasSession() const { return m_session == Session::ready; }

    /// The pause after each character, as on X11.
    static constexpr std::chrono::milliseconds characterPause {8};

private Q_SLOTS:
    void onResponse(uint code, const QVariantMap &results, const QDBusMessage &message);
    void onSessionClosed(const QVariantMap &details, const QDBusMessage &message);

private:
    enum class Portal { unknown, probing, present, absent };
    enum class Session { none, starting, ready };
    enum class Answer { ok, refused, failed, unsupported };
    using Handler = std::function<void(Answer, const QVariantMap &)>;

    struct Job {
        QString text;
        std::function<void(bool)> done;
        bool focusLeft = false;
    };

    void watchPortal();
    void probe();
    void startSession();
    void sessionFailed(TypingProblem problem);
    void dropSession();
    void request(const QString &method, QVariantList arguments, QVariantMap options,
        std::chrono::milliseconds answerDeadline, Handler handler);
    void endRequest(Answer answer, const QVariantMap &results);
    void watchFocus();
    void pump();
    void sendNext();
    void finishJob(bool typed);

    QDBusConnection bus() const { return m_bus ? *m_bus : QDBusConnection::sessionBus(); }

    std::optional<QDBusConnection> m_bus; // none: the session bus
    Deadlines m_deadlines;
    QDBusServiceWatcher *m_portalWatcher = nullptr;
    Portal m_portal = Portal::unknown;
    uint m_version = 0;
    Session m_session = Session::none;
    QString m_sessionPath;
    TypingProblem m_problem = TypingProblem::notAsked;
    bool m_harmlessKeyDue = false;
    std::function<QString()> m_loadToken;
    std::function<void(const QString &)> m_saveToken;
    int m_serial = 0;

    // The one request under way (CreateSession, SelectDevices and Start follow one another).
    QString m_requestPath;
    Handler m_handler;
    QTimer m_requestDeadline;

    std::deque<Job> m_jobs;
    QTimer m_focusDeadline;
    QMetaObject::Connection m_focusWatch;
    // The job being typed: its key events (keysym, pressed) and the next one to send.
    QList<std::pair<int, bool>> m_keys;
    qsizetype m_next = -1;
    int m_round = 0; // answers of keys from an earlier job count no more
    QTimer m_pause;
    QElapsedTimer m_started; // since Start was asked
    QTimer m_settle;
};
