#include "system/applock.h"

#include "core/totp.h"
#include "system/authenticator.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {

AppLock *sharedLock = nullptr;

} // namespace

AppLock::AppLock(Authenticator &authenticator, Clock clock, QObject *parent)
    : QObject(parent)
    , m_authenticator(authenticator)
    , m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTimeUtc(); };
    m_lastActivity = now();
    if (!sharedLock)
        sharedLock = this;
    m_idleTimer.setInterval(idleCheckInterval);
    connect(&m_idleTimer, &QTimer::timeout, this, &AppLock::checkIdle);
    m_idleTimer.start();
}

AppLock::~AppLock()
{
    if (sharedLock == this)
        sharedLock = nullptr;
}

AppLock *AppLock::shared()
{
    return sharedLock;
}

void AppLock::setPolicySource(PolicySource source)
{
    m_policy = std::move(source);
}

std::optional<AppLock::Policy> AppLock::policy() const
{
    return m_policy ? m_policy() : std::nullopt;
}

QDateTime AppLock::now() const
{
    return m_clock();
}

void AppLock::noteActivity()
{
    m_lastActivity = now();
}

void AppLock::setFingerprint(bool available)
{
    if (m_fingerprint == available)
        return;
    m_fingerprint = available;
    Q_EMIT fingerprintChanged(available);
}

void AppLock::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    // The keyed HMAC states hold copies of the keys; nothing needs them until the owner is back.
    if (locked)
        TOTP::forgetKeys();
    Q_EMIT lockedChanged(locked);
}

void AppLock::setAuthenticating(bool authenticating)
{
    if (m_authenticating == authenticating)
        return;
    m_authenticating = authenticating;
    Q_EMIT authenticatingChanged(authenticating);
}

void AppLock::lock()
{
    const std::optional<Policy> current = policy();
    if (!current || !current->enabled || current->demo)
        return;
    setLocked(true);
}

void AppLock::start()
{
    lock();
}

void AppLock::checkIdle()
{
    const std::optional<Policy> current = policy();
    if (!current || !current->enabled || current->demo || m_locked || current->afterMinutes < 1)
        return;
    const qint64 idleMs = m_lastActivity.msecsTo(now());
    if (idleMs > std::min(current->afterMinutes, longestIdleMinutes) * 60 * 1000)
        setLocked(true);
}

void AppLock::unlock(std::function<void()> then)
{
    unlock(QCoreApplication::translate("AppLock", "kodlarını göstermek"), std::move(then));
}

void AppLock::unlock(const QString &reason, std::function<void()> then)
{
    if (!m_locked) {
        if (then)
            then();
        return;
    }
    if (m_authenticating)
        return;
    setAuthenticating(true);
    QPointer<AppLock> self(this);
    m_authenticator.authenticate(reason, [self, then = std::move(then)](bool ok) {
        if (!self)
            return;
        self->setAuthenticating(false);
        if (!ok)
            return;
        self->setLocked(false);
        self->noteActivity();
        if (then)
            then();
    });
}

void AppLock::confirm(const QString &reason, std::function<void(bool)> then)
{
    QPointer<AppLock> self(this);
    m_authenticator.authenticate(reason, [self, then = std::move(then)](bool ok) {
        if (self && then)
            then(ok);
    });
}
