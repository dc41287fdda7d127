#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Store;

/// Carries out the quillmint:// addresses that other tools open (scripts, launchers, any web page):
/// "copy" and "type" the code of the account an "account" search text selects, "scan" the screen,
/// "search" in the quick panel; anything else brings the main window forward.
class UrlCommands : public QObject {
    Q_OBJECT
public:
    /// The parts of the application a command reaches; a missing one does nothing.
    struct Hooks {
        /// Brings the main window forward with no sheet.
        std::function<void()> showMainWindow;
        std::function<void()> scanScreen;
        std::function<void()> showQuickPanel;
        /// Whether a copy made now reaches the clipboard: a Wayland compositor ignores one from an
        /// application without the keyboard focus. Unset, it always does.
        std::function<bool()> copyReachesClipboard;
        /// Opens the quick panel on a search text, where Return copies with the focus held.
        std::function<void(const QString &query)> searchFor;
        /// Runs an action once the owner has unlocked the application, or at once when it is not
        /// locked; the prompt names the action by `reason` ("GitHub kodunu yazmak"). Unset, the
        /// action runs at once.
        std::function<void(const QString &reason, std::function<void()> action)> whenUnlocked;
    };

    /// The longest address carried out. A command with an account's search text takes a few dozen
    /// characters; parsing one of megabytes would hold the whole application up for seconds, so
    /// anything longer than this, far beyond a real one, is ignored before it is parsed.
    static constexpr qsizetype maxAddressLength = 4096;

    explicit UrlCommands(QObject *parent = nullptr);
    /// The application's instance, created on first use.
    static UrlCommands &shared();

    /// Set when the store registers the handler at start-up; held weakly, so commands stop when it goes.
    void setStore(Store *store);
    Store *store() const;

    Hooks hooks;

    /// Carries out one address, given as the text it was written as: the scheme and the command are
    /// compared exactly, and a parsed URL would already have lowered their case. Text that is no URL,
    /// any other scheme, an address longer than `maxAddressLength`, or no store: nothing happens.
    void run(const QString &address);

private:
    void notFound(const QString &query);
    void showMainWindow();

    QPointer<Store> m_store;
};
