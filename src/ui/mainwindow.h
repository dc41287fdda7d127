#pragma once

#include "store/mainsheet.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class AccountFilterModel;
class AppLock;
class AccountModel;
class Announcer;
class EmptyAccounts;
class PendingReview;
class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QShortcut;
class QStackedWidget;
class Store;
struct Account;

/// The window where accounts are browsed and managed: the review, the first-run empty state or the
/// account list under a toolbar with the health button, the add menu and settings, a search field,
/// a footer, the toast and the sheets the store asks for.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Store &store, QWidget *parent = nullptr);
    ~MainWindow() override;

    using QMainWindow::show;
    /// The one route to the main window: records the sheet in the store, then brings the window
    /// forward through the opener the application registered (nothing more in demo mode).
    static void show(std::optional<MainSheet> sheet);
    using Opener = std::function<void(std::optional<MainSheet>)>;
    static void setOpener(Opener opener);

    /// The pane on screen, for tests and the demo capture.
    enum class Pane { locked, review, empty, list };
    Pane pane() const;
    /// The sheet dialog on screen, if any.
    QDialog *currentSheet() const { return m_sheetDialog; }
    QLineEdit *searchField() const { return m_search; }
    QListView *listView() const { return m_list; }
    /// The review pane, built on first use like the other panes besides the list.
    PendingReview *review();
    /// Whether the scanning commands can run; without a scanner (the demo, tests) they are shown disabled.
    void setScanAvailable(bool available);
    /// Whether "Güncellemeleri denetle…" can run; shown disabled until there is an updater.
    void setUpdateCheckAvailable(bool available);
    /// The delete confirmation for one account ("Sil" removes it with its key and codes).
    void askToDelete(const Account &account);
    /// While `lock` is locked the window shows the lock pane and nothing of the accounts.
    void setAppLock(AppLock *lock);

Q_SIGNALS:
    void settingsRequested();
    void aboutRequested();
    void checkForUpdatesRequested();
    void scanScreenRequested();
    void scanImageRequested();
    void continuousScanRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    QWidget *buildFooter();
    QWidget *emptyPane();
    QWidget *lockPane();
    void choosePane();
    void presentSheet();
    void updateFooter();
    void updateNoMatch();
    void showContextMenu(const QPoint &position);
    void openDialog(QDialog *dialog, bool fromStoreSheet);
    void applyIcons();
    void pickQRImages();

    Store &m_store;
    Announcer *m_announcer = nullptr;
    AccountModel *m_model;
    AccountFilterModel *m_filter;
    QStackedWidget *m_panes;
    QWidget *m_lockPane = nullptr;
    QPointer<AppLock> m_lock;
    QList<QWidget *> m_accountTools;
    QPointer<QDialog> m_deleteBox;
    PendingReview *m_review = nullptr;
    EmptyAccounts *m_empty = nullptr;
    QWidget *m_listPage;
    QListView *m_list;
    QLabel *m_noMatch;
    QLineEdit *m_search;
    QLabel *m_shortcutLine;
    QList<QShortcut *> m_reviewShortcuts;
    QList<QAction *> m_scanActions;
    QPointer<QDialog> m_sheetDialog;
    bool m_scanAvailable = true;
    bool m_sheetFromStore = false;
    bool m_firstShow = true;
};
