#pragma once

#include <QString>

#include <functional>

/// Asks the person at the computer to prove they own the session (their password, in a prompt of
/// the application's own).
class Authenticator {
public:
    virtual ~Authenticator() = default;
    /// Shows a prompt naming `reason` ("kodlarını göstermek"). `done` runs once on the UI thread
    /// with true after a successful check, false when the prompt was cancelled.
    virtual void authenticate(const QString &reason, std::function<void(bool)> done) = 0;
};

/// Checks a password of the user running the application.
class PasswordChecker {
public:
    virtual ~PasswordChecker() = default;
    /// Blocks for the length of the check; safe on any thread. The password's buffers are wiped.
    [[nodiscard]] virtual bool check(QString password) const = 0;
};
