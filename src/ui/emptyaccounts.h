#pragma once

#include <QWidget>

class QPushButton;
class Store;

/// The first-run pane: how to add the first account.
class EmptyAccounts : public QWidget {
    Q_OBJECT
public:
    explicit EmptyAccounts(Store &store, QWidget *parent = nullptr);

    QPushButton *scanButton() const { return m_scan; }

Q_SIGNALS:
    void scanScreenRequested();

private:
    QPushButton *m_scan;
};
