#pragma once

#include "core/parsedaccount.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;

/// The chosen accounts as transfer QR codes for a phone's authenticator, one code at a time with
/// "1 / 3" paging. The codes exist only in memory: nothing is written to disk, and the links and
/// images are dropped when the sheet closes.
class TransferSheet : public QDialog {
    Q_OBJECT

public:
    /// `accounts` with their keys, as the store gives them; accounts the transfer format cannot carry
    /// are left out and counted in a note.
    explicit TransferSheet(const QList<ParsedAccount> &accounts, QWidget *parent = nullptr);
    ~TransferSheet() override;

    /// The code on screen, counted from 0, and how many there are (0 when nothing can be carried).
    qsizetype page() const { return m_page; }
    qsizetype pageCount() const { return m_links.size(); }
    void showPage(qsizetype page);

    void done(int result) override;

private:
    void drawCode();
    void forget();

    QStringList m_links;
    qsizetype m_page = 0;
    QLabel *m_code;
    QLabel *m_pageLabel;
    QPushButton *m_previous;
    QPushButton *m_next;
};
