#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QStackedWidget;
class Store;

/// The settings window: a header band, a side menu of four panes and the selected pane as a grouped
/// form. Every control writes through the store's preference setter, so each change is saved.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    enum class Pane { general, security, data, about };

    /// Pieces other parts of the application provide; each may be left empty.
    struct Hooks {
        /// The shortcut recorder for the "Arama paneli" row; without it the shortcut is shown as text.
        std::function<QWidget *(QWidget *parent)> shortcutRecorder;
        /// The update section at the end of "Genel"; absent without it.
        std::function<QWidget *(QWidget *parent)> updateSection;
        /// The "Hakkında" pane's content.
        std::function<QWidget *(QWidget *parent)> about;
        /// Asks for the owner's password with a reason and reports the outcome. Without it the lock
        /// switch and the backup cannot be confirmed and stay as they are.
        std::function<void(const QString &reason, std::function<void(bool)> then)> confirmOwner;
        /// Whether a fingerprint can unlock (only the labels change).
        std::function<bool()> fingerprint;
        /// Starts a new instance and quits this one.
        std::function<void()> relaunch;
        /// The program the login entry starts.
        QString program;
    };

    SettingsWindow(Store &store, Hooks hooks, QWidget *parent = nullptr);

    /// The pane's stored name ("Genel", "Güvenlik", "Veri", "Hakkında").
    static QString rawValue(Pane pane);
    Pane pane() const { return m_pane; }
    /// Shows a pane and remembers it in "settingsPane".
    void showPane(Pane pane);
    /// Shows the pane "settingsPane" names (the health sheet writes it before opening the window).
    void showStoredPane();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *generalPane();
    QWidget *securityPane();
    QWidget *dataPane();
    QWidget *aboutPane();
    void selectMenuEntry();
    void tintIcons();
    void showPermissions();

    Store &m_store;
    Hooks m_hooks;
    Pane m_pane = Pane::general;
    QStackedWidget *m_stack = nullptr;
    QList<QAbstractButton *> m_menu;
    // While shown, the permission rows follow the session: a desktop portal answers after a moment.
    QTimer m_permissionCheck;
};
