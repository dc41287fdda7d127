#pragma once

#include "system/authenticator.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

/// The application's own password prompt: why it asks, a password field, "Vazgeç" and a default
/// button. The check runs off the UI thread while the dialog waits; a wrong password gets a short
/// line and another try. Accepted only after a successful check.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    /// Checks `password` and calls `done` with the outcome on `context`'s thread (never once `context`
    /// is gone). The password's buffers are the checker's to wipe.
    using Check = std::function<void(QString password, QObject *context, std::function<void(bool)> done)>;

    PasswordDialog(const QString &reason, Check check, QWidget *parent = nullptr);

    QLineEdit *passwordField() const { return m_password; }
    QPushButton *confirmButton() const { return m_confirm; }
    QLabel *errorLine() const { return m_error; }
    /// A check is running.
    bool busy() const { return m_busy; }

private:
    void submit();
    void setBusy(bool busy);

    Check m_check;
    QLineEdit *m_password;
    QLabel *m_error;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    bool m_busy = false;
};

/// The owner's authentication as the lock asks for it: a PasswordDialog above every window.
class PasswordPrompt : public Authenticator {
public:
    explicit PasswordPrompt(PasswordDialog::Check check);
    void authenticate(const QString &reason, std::function<void(bool)> done) override;

private:
    PasswordDialog::Check m_check;
};
