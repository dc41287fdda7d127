#pragma once

#include "core/account.h"

#include <QDialog>

class QLineEdit;
class Store;

/// Renames a stored account: only its issuer and name change; key, digits and period stay.
class EditAccountSheet : public QDialog {
    Q_OBJECT

public:
    EditAccountSheet(Store &store, const Account &account, QWidget *parent = nullptr);

private:
    void save();

    Store &m_store;
    Account m_copy;
    QLineEdit *m_issuer;
    QLineEdit *m_name;
};
