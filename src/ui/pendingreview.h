#pragma once

#include <QWidget>

class PendingModel;
class QLabel;
class QListView;
class QPushButton;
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
    /// The staged rows, one per staged account.
    QListView *listView() const { return m_list; }
    PendingModel *model() const { return m_model; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateCounts();
    void followScanning();
    void paintConfirm();

    Store &m_store;
    PendingModel *m_model;
    QWidget *m_band = nullptr;
    QLabel *m_skipped = nullptr;
    QLabel *m_headline = nullptr;
    QListView *m_list = nullptr;
    QPushButton *m_confirm = nullptr;
};
