#pragma once

#include "store/mainsheet.h"
#include "ui/mainwindow.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppLock;
class BackgroundNotice;
class ClipboardWriter;
class CopyController;
class PasteKeyWatch;
class PasteWatcher;
class Typer;
class LockTriggers;
class PamAuthenticator;
class PasswordPrompt;

class QSystemTrayIcon;
class ScreenCapture;
class QWidget;
class SecretStore;
class SingleInstance;
class Store;
class TrayPanel;

/// The application object: owns the one Store for the whole run, the main window, the tray icon
/// with its panel, and the small about and settings windows.
class QuillmintApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        /// Start in the tray without opening the main window (ignored when there is no tray).
        bool startHidden = false;
        /// Started by the session bus for the desktop's search: hidden even without a tray.
        bool searchService = false;
        /// Demo mode (QUILLMINT_SNAPSHOT).
        bool demo = false;
    };

    explicit QuillmintApp(Options options, QObject *parent = nullptr);
    ~QuillmintApp() override;

    Store &store() { return *m_store; }
    AppLock &appLock() { return *m_lock; }
    MainWindow *mainWindow() const { return m_window; }
    bool hasTray() const { return m_tray != nullptr; }
    BackgroundNotice &notice() { return *m_notice; }

    /// Brings the main window forward, optionally with a sheet (the route behind MainWindow::show).
    void showMainWindow(std::optional<MainSheet> sheet);
    void showSettings();
    void showAbout();
    /// "Güncellemeleri denetle…": the settings on "Genel", and a check unless an offer is on screen.
    void checkForUpdates();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void offerTray();
    void buildLock();
    void watchForLocking();
    void finishStart();
    void registerHotkey(Store &store);
    void raise(QWidget *window);

    Options m_options;
    std::unique_ptr<SecretStore> m_keyring;
    std::unique_ptr<ClipboardWriter> m_clipboard;
    std::unique_ptr<PasteKeyWatch> m_pasteKeys;
    std::unique_ptr<PasteWatcher> m_pasteWatcher;
    std::unique_ptr<CopyController> m_copier;
    std::unique_ptr<Typer> m_typer;
    std::unique_ptr<ScreenCapture> m_screenCapture;
    // The lock outlives the store, whose copy asks it first.
    std::unique_ptr<PamAuthenticator> m_pam;
    std::unique_ptr<PasswordPrompt> m_prompt;
    std::unique_ptr<AppLock> m_lock;
    LockTriggers *m_triggers = nullptr;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<BackgroundNotice> m_notice;
    QPointer<MainWindow> m_window;
    QSystemTrayIcon *m_tray = nullptr;
    TrayPanel *m_panel = nullptr;
    QPointer<QWidget> m_settings;
    QPointer<QWidget> m_about;
    // The start-up work that can wait for the main window's first frame (finishStart).
    bool m_finishWhenShown = false;
    bool m_finished = false;
    // The shortcut was to be registered before the first frame (finishStart registers it).
    bool m_hotkeyWaits = false;
    bool m_watchingHotkeyService = false;
    /// What the global shortcut does.
    std::function<void()> m_toggleQuickPanel;
};

/// The desktop application: `quillmint` without a subcommand, or with a quillmint:// address.
int runApplication(int argc, char *argv[]);
