#pragma once

#include <QWidget>

class AccountFilterModel;
class AppLock;
class AccountModel;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class Store;

/// The panel that drops down from the tray icon: every account with its live code, a search field,
/// and buttons for scanning, the main window, settings and quitting. A click copies and closes.
class TrayPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 340;
    static constexpr int rowHeight = 46;
    static constexpr int listCap = 380;

    explicit TrayPanel(Store &store, QWidget *parent = nullptr);

    /// Opens the panel beside `anchor` (the tray icon's area; empty when the tray does not tell),
    /// keeping it on that screen.
    void popUp(const QRect &anchor);
    /// The list's height for `count` matching accounts: one row at least, capped.
    static int listHeight(int count);

    /// Whether "Ekranı tara" can run; until a scanner is connected it is shown disabled.
    void setScanAvailable(bool available);
    /// While `lock` is locked the body is the unlock control alone; the header offers "Şimdi kilitle"
    /// while the lock is on and open.
    void setAppLock(AppLock *lock);
    QToolButton *lockButton() const { return m_lockButton; }
    /// The body on screen, for tests.
    enum class Body { locked, empty, list };
    Body body() const;

    QLineEdit *searchField() const { return m_search; }
    QListView *listView() const { return m_list; }

Q_SIGNALS:
    void openMainWindowRequested();
    void settingsRequested();
    void scanScreenRequested();
    void quitRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void chooseBody();
    void fitList();

    Store &m_store;
    AccountModel *m_model;
    AccountFilterModel *m_filter;
    QStackedWidget *m_body;
    QWidget *m_empty;
    QWidget *m_listPage;
    QLineEdit *m_search;
    QListView *m_list;
    QToolButton *m_scan;
    QToolButton *m_lockButton;
    QWidget *m_lockedPage = nullptr;
    AppLock *m_lock = nullptr;
};
