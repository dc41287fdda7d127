#pragma once

#include "core/account.h"
#include "core/backupcode.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class Store;

/// Edits one account's backup codes in a working list; the store sees the list only on "Kaydet".
class BackupCodesSheet : public QDialog {
    Q_OBJECT

public:
    BackupCodesSheet(Store &store, const Account &account, QWidget *parent = nullptr);

    /// The working list as it stands.
    const QList<BackupCode> &codes() const { return m_codes; }

    /// Puts a code on the clipboard, marked so that clipboard managers do not record it.
    static void copyToClipboard(const QString &code);

private:
    void addPasted();
    void save();
    void rebuildList();
    void setUsed(const QUuid &id, bool used);
    void removeCode(const QUuid &id);
    void updateCount();

    Store &m_store;
    Account m_account;
    QList<BackupCode> m_codes;
    QScrollArea *m_scroll;
    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
    QLabel *m_count;
    QPlainTextEdit *m_paste;
    QPushButton *m_add;
};
