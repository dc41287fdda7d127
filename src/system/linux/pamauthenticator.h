#pragma once

#include "system/authenticator.h"

#include <QString>

#include <functional>

class QObject;

/// Checks the current user's password through PAM: the service "quillmint" (installed to
/// /etc/pam.d), or "login" where that file is missing.
class PamAuthenticator : public PasswordChecker {
public:
    /// `configDir` replaces /etc/pam.d (Linux-PAM's confdir); only tests pass one.
    explicit PamAuthenticator(QString configDir = {});

    /// The PAM service the check runs under.
    QString service() const;

    [[nodiscard]] bool check(QString password) const override;
    /// The same check on a worker thread; `done` runs on `context`'s thread, and not at all once
    /// `context` is gone.
    void checkInBackground(QString password, QObject *context, std::function<void(bool)> done) const;

private:
    QString m_configDir;
};
