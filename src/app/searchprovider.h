#pragma once

#include "core/account.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class AppLock;
class Store;

/// One action a KRunner match may offer besides copying: id, text, icon name.
struct RemoteAction {
    QString id;
    QString text;
    QString iconName;
};
using RemoteActions = QList<RemoteAction>;

/// One KRunner match: id, text, icon name, match type, relevance and properties ("subtext", "actions").
struct RemoteMatch {
    QString id;
    QString text;
    QString iconName;
    int type = 0;
    double relevance = 0;
    QVariantMap properties;
};
using RemoteMatches = QList<RemoteMatch>;

QDBusArgument &operator<<(QDBusArgument &argument, const RemoteAction &action);
const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteAction &action);
QDBusArgument &operator<<(QDBusArgument &argument, const RemoteMatch &match);
const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteMatch &match);

Q_DECLARE_METATYPE(RemoteAction)
Q_DECLARE_METATYPE(RemoteMatch)

/// The quick panel's search, offered to the desktop's own search: GNOME Shell's search provider
/// (org.gnome.Shell.SearchProvider2) and KRunner's runner (org.kde.krunner1), both on one object of
/// the running application's bus name. It finds what the panel would list for the same text, from
/// the store's memory; choosing a result copies as the panel does. While the application is locked
/// every search answers with one result that says so, and nothing of an account leaves the process.
///
/// The object is on the bus before the application takes its name, since the call that started the
/// application may be the first to arrive; calls wait (delayed replies) until a store is attached and
/// its keys are read.
class SearchProvider : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr QLatin1StringView objectPath {"/com/ferrowick/quillmint/SearchProvider"};
    /// The one result while locked. Account results are the accounts' random ids, which say nothing
    /// about them.
    static constexpr QLatin1StringView lockedId {"locked"};
    /// The KRunner action that types the code instead of copying it.
    static constexpr QLatin1StringView typeAction {"type"};
    /// The icon every result carries: the application's.
    static constexpr QLatin1StringView iconName {"com.ferrowick.quillmint"};

    struct Hooks {
        /// Opens the quick panel searching for the text; runs only while unlocked.
        std::function<void(const QString &query)> showQuickPanel;
        /// Whether a copy made now reaches the clipboard (a Wayland compositor drops one made without
        /// the keyboard focus); the quick panel, which takes the focus, copies instead when it does not.
        std::function<bool()> copyReachesClipboard;
    };

    explicit SearchProvider(QObject *parent = nullptr);
    ~SearchProvider() override;

    /// Serves both interfaces on `bus`; false when the bus refused the object.
    bool registerOn(QDBusConnection bus);
    /// Starts answering from `store` under `lock`, including the calls that waited for it.
    void attach(Store &store, AppLock &lock, Hooks hooks);

    /// GNOME Shell sends the search split into words; they are joined again with a space, the text the
    /// quick panel is given when the search moves there, and matched word by word as KRunner's text is.
    static QString queryOf(const QStringList &terms);

public Q_SLOTS:
    // org.gnome.Shell.SearchProvider2
    QStringList GetInitialResultSet(const QStringList &terms);
    QStringList GetSubsearchResultSet(const QStringList &previousResults, const QStringList &terms);
    QList<QVariantMap> GetResultMetas(const QStringList &identifiers);
    void ActivateResult(const QString &identifier, const QStringList &terms, uint timestamp);
    void LaunchSearch(const QStringList &terms, uint timestamp);

    // org.kde.krunner1
    RemoteActions Actions();
    RemoteMatches Match(const QString &query);
    void Run(const QString &matchId, const QString &actionId);
    void Teardown();

private:
    /// A call held back until the store can answer it.
    struct Waiting {
        QDBusConnection bus;
        QDBusMessage call;
        std::function<QVariantList()> answer;
    };
    /// Whether a call can be answered now: a store is attached and, unless locked, its keys are read.
    bool ready() const;
    /// When not ready, holds the current call back: `answer` gives its reply's arguments once it is.
    bool defer(std::function<QVariantList()> answer);
    void answerWaiting();
    bool locked() const;

    QStringList ids(const QString &query) const;
    QList<Account> results(const QString &query) const;
    std::optional<Account> account(const QString &id) const;
    QVariantMap meta(const QString &id) const;
    RemoteActions actions() const;
    RemoteMatches matches(const QString &query);
    /// What choosing a result does: copy its code, or for the locked result ask for the unlock and
    /// then open the quick panel on the same search.
    void activate(const QString &id, const QString &query, bool type);
    void openPanel(const QString &query);

    QPointer<Store> m_store;
    QPointer<AppLock> m_lock;
    Hooks m_hooks;
    QList<Waiting> m_waiting;
    // KRunner's Run names only the match; the locked one opens the panel on the search it came from.
    QString m_lastQuery;
};
