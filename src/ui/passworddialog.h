#pragma once

#include "system/authenticator.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

/// The application's own password prompt: why it asks, a password field, "Vazgeç" and a default
/// button. The check runs off the UI thread while the dialog waits; a wrong password gets a short
/// line and another try after a wait that grows with every wrong answer in a row. Accepted only
/// after a successful check.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    /// Checks `password` and calls `done` with the outcome on `context`'s thread (never once `context`
    /// is gone). The password's buffers are the checker's to wipe.
    using Check = std::function<void(QString password, QObject *context, std::function<void(bool)> done)>;

    /// Wrong answers in a row and when the next try may be checked; shared by the prompts of one
    /// authenticator, so that closing the dialog and asking again does not skip the wait.
    struct Failures {
        int count = 0;
        QDeadlineTimer nextTry;
    };

    /// Without `failures` the dialog counts its own.
    PasswordDialog(
        const QString &reason, Check check, QWidget *parent = nullptr, std::shared_ptr<Failures> failures = {});

    /// The wait before the next try after `failures` wrong answers in a row: none at first, then
    /// doubling from one second up to `longestWait`.
    static std::chrono::milliseconds retryDelay(int failures);
    static constexpr std::chrono::seconds longestWait {30};

    QLineEdit *passwordField() const { return m_password; }
    QPushButton *confirmButton() const { return m_confirm; }
    QLabel *errorLine() const { return m_error; }
    /// A check is running.
    bool busy() const { return m_busy; }
    /// A wrong answer's wait is running: nothing is checked until it ends.
    bool waiting() const { return m_wait.isActive(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void submit();
    void setBusy(bool busy);
    void waitForNextTry();
    void updateConfirm();

    Check m_check;
    std::shared_ptr<Failures> m_failures;
    QTimer m_wait;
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
    std::shared_ptr<PasswordDialog::Failures> m_failures = std::make_shared<PasswordDialog::Failures>();
};
