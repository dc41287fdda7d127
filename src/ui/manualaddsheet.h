#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class Store;

namespace SheetParts {
class ErrorLine;
}

/// Takes a Base32 key typed or pasted by the user (or an otpauth link) and stages the account for
/// review; it never stores an account itself.
class ManualAddSheet : public QDialog {
    Q_OBJECT

public:
    explicit ManualAddSheet(Store &store, QWidget *parent = nullptr);

    /// The current failure message; empty when the last attempt has not failed.
    QString error() const;

private:
    void add();
    void updateAddEnabled();

    Store &m_store;
    QLineEdit *m_secret;
    QLineEdit *m_issuer;
    QLineEdit *m_name;
    QToolButton *m_advancedToggle;
    QWidget *m_advanced;
    QComboBox *m_algorithm;
    QComboBox *m_digits;
    QComboBox *m_period;
    SheetParts::ErrorLine *m_error;
    QPushButton *m_cancel;
    QPushButton *m_add;
};
