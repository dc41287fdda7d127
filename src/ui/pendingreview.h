#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class Store;

/// The review of staged accounts: each with its live code, or "Zaten ekli" when an equal account is
/// stored; nothing reaches the keyring before "… hesabı ekle".
class PendingReview : public QWidget {
    Q_OBJECT
public:
    explicit PendingReview(Store &store, QWidget *parent = nullptr);

    /// What Return and Escape do while the review is on screen.
    void confirm();
    void cancel();

    QPushButton *confirmButton() const { return m_confirm; }

private:
    void rebuild();
    void refreshCodes();
    void followScanning();

    struct Row {
        QLabel *trailing;
        bool exists;
    };

    Store &m_store;
    QWidget *m_band;
    QLabel *m_headline;
    QVBoxLayout *m_rows;
    QPushButton *m_confirm;
    QList<Row> m_rowWidgets;
};
