#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class Authenticator;

/// The application lock: while `locked`, every code is hidden until the owner authenticates. It locks
/// at start-up, on the lock triggers (sleep, screen lock, the session's lock) and after the chosen
/// idle minutes. All of it lives on the UI thread.
class AppLock : public QObject {
    Q_OBJECT
public:
    /// What the lock reads from the store's preferences and the demo switch.
    struct Policy {
        bool enabled = false;
        qint64 afterMinutes = 5;
        bool demo = false;
    };
    /// The policy of the current store; nothing while there is no store.
    using PolicySource = std::function<std::optional<Policy>()>;
    using Clock = std::function<QDateTime()>;

    static constexpr std::chrono::seconds idleCheckInterval {15};
    /// Idle minutes beyond this (a year) count as this: the time is then computed without overflow.
    static constexpr qint64 longestIdleMinutes = 366 * 24 * 60;

    /// `authenticator` must outlive the lock. Without a clock the system clock is used.
    explicit AppLock(Authenticator &authenticator, Clock clock = {}, QObject *parent = nullptr);
    ~AppLock() override;

    /// The one lock of the running application (null before it is made, and in the command line).
    static AppLock *shared();

    void setPolicySource(PolicySource source);

    bool locked() const { return m_locked; }
    /// An unlock prompt is on screen; further unlock requests are ignored meanwhile.
    bool authenticating() const { return m_authenticating; }
    QDateTime lastActivity() const { return m_lastActivity; }
    /// Records user activity now (a copied or typed code).
    void noteActivity();
    /// Whether a fingerprint could be used: decides the labels only, the prompt is the same.
    bool fingerprint() const { return m_fingerprint; }
    void setFingerprint(bool available);

    /// Locks now when the lock is on, there is a store and demo mode is off.
    void lock();
    /// Runs once at the end of the store's start-up: the same as `lock()`.
    void start();
    /// Locks when the idle time has run out; runs every `idleCheckInterval`.
    void checkIdle();
    /// When locked, asks for authentication and runs `then` after success; otherwise runs it at once.
    /// While a prompt is open the request, with its action, is dropped.
    void unlock(std::function<void()> then = {});
    /// The same, with the prompt naming what `then` will do ("GitHub kodunu yazmak") instead of
    /// showing the codes.
    void unlock(const QString &reason, std::function<void()> then);
    /// Asks for authentication with `reason` and reports the outcome; never touches `locked`.
    void confirm(const QString &reason, std::function<void(bool)> then);

Q_SIGNALS:
    void lockedChanged(bool locked);
    void authenticatingChanged(bool authenticating);
    void fingerprintChanged(bool available);

private:
    std::optional<Policy> policy() const;
    void setLocked(bool locked);
    void setAuthenticating(bool authenticating);
    QDateTime now() const;

    Authenticator &m_authenticator;
    Clock m_clock;
    PolicySource m_policy;
    bool m_locked = false;
    bool m_authenticating = false;
    bool m_fingerprint = false;
    QDateTime m_lastActivity;
    QTimer m_idleTimer;
};
