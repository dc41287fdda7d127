#include "app/searchprovider.h"

#include "core/totp.h"
#include "krunneradaptor.h"
#include "searchprovider2adaptor.h"
#include "store/store.h"
#include "system/applock.h"
#include "system/quickpanelmodel.h"

#include <QDBusMetaType>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// KRunner's match type for a result that fits the query without being the only answer to it.
constexpr int possibleMatch = 20;

QString lockedText()
{
    return QCoreApplication::translate("SearchProvider", "Quillmint kilitli — açmak için seç");
}

} // namespace

QDBusArgument &operator<<(QDBusArgument &argument, const RemoteAction &action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteAction &action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const RemoteMatch &match)
{
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteMatch &match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

SearchProvider::SearchProvider(QObject *parent)
    : QObject(parent)
{
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<RemoteActions>();
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<RemoteMatches>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
    new SearchProvider2Adaptor(this);
    new KRunnerAdaptor(this);
}

SearchProvider::~SearchProvider() = default;

bool SearchProvider::registerOn(QDBusConnection bus)
{
    return bus.isConnected() && bus.registerObject(QString(objectPath), this, QDBusConnection::ExportAdaptors);
}

void SearchProvider::attach(Store &store, AppLock &lock, Hooks hooks)
{
    m_store = &store;
    m_lock = &lock;
    m_hooks = std::move(hooks);
    connect(&store, &Store::keyringLoaded, this, &SearchProvider::answerWaiting);
    // A lock that comes while calls wait answers them at once, with the locked result.
    connect(&lock, &AppLock::lockedChanged, this, &SearchProvider::answerWaiting);
    answerWaiting();
}

QString SearchProvider::queryOf(const QStringList &terms)
{
    return terms.join(u' ');
}

bool SearchProvider::locked() const
{
    return m_lock && m_lock->locked();
}

bool SearchProvider::ready() const
{
    return m_store && m_lock && (locked() || !m_store->keyringLoading());
}

bool SearchProvider::defer(std::function<QVariantList()> answer)
{
    if (ready() || !calledFromDBus())
        return false;
    setDelayedReply(true);
    m_waiting.append({connection(), message(), std::move(answer)});
    return true;
}

void SearchProvider::answerWaiting()
{
    if (!ready())
        return;
    // In the order they came: a KRunner Run refers to the Match before it.
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting &call : waiting)
        call.bus.send(call.call.createReply(call.answer()));
}

QList<Account> SearchProvider::results(const QString &query) const
{
    // No search, no results: neither desktop lists every code before anything was typed.
    const QStringList words = query.simplified().split(u' ', Qt::SkipEmptyParts);
    if (!m_store || words.isEmpty())
        return {};
    // Each word must be found, by the panel's own matching, in the issuer or the name: "github alice"
    // finds alice's GitHub account, as a desktop search of several words is expected to.
    QList<Account> found = m_store->sorted();
    QuickPanelModel panel;
    for (const QString &word : words) {
        panel.setQuery(word);
        found = panel.results(found);
    }
    return found;
}

QStringList SearchProvider::ids(const QString &query) const
{
    if (query.isEmpty())
        return {};
    // Whatever was searched for: which accounts match, or how many there are, is not for a locked
    // application to say.
    if (locked())
        return {QString(lockedId)};
    QStringList found;
    for (const Account &account : results(query))
        found.append(account.id.toString(QUuid::WithoutBraces));
    return found;
}

std::optional<Account> SearchProvider::account(const QString &id) const
{
    const QUuid uuid = QUuid::fromString(id);
    if (!m_store || uuid.isNull())
        return std::nullopt;
    return m_store->account(uuid);
}

namespace {

/// The line under an account's title: its name when the title is the issuer, and the code grouped as
/// the rows show it.
QString detail(const Store &store, const Account &account)
{
    const QString code = TOTP::grouped(store.code(account));
    if (account.issuer.isEmpty() || account.name.isEmpty())
        return code;
    return account.name + u" · "_s + code;
}

} // namespace

QVariantMap SearchProvider::meta(const QString &id) const
{
    const QVariantMap common {{u"id"_s, id}, {u"gicon"_s, QString(iconName)}};
    // An id handed out before the lock came gets the locked result's look, not its account's.
    if (locked()) {
        QVariantMap locked = common;
        locked.insert(u"name"_s, lockedText());
        return locked;
    }
    const std::optional<Account> found = account(id);
    if (!found)
        return {};
    QVariantMap meta = common;
    meta.insert(u"name"_s, found->label());
    meta.insert(u"description"_s, detail(*m_store, *found));
    return meta;
}

QStringList SearchProvider::GetInitialResultSet(const QStringList &terms)
{
    const QString query = queryOf(terms);
    if (defer([this, query] { return QVariantList {ids(query)}; }))
        return {};
    return ids(query);
}

QStringList SearchProvider::GetSubsearchResultSet(const QStringList &, const QStringList &terms)
{
    // Searched afresh: the narrower text finds a part of what the wider one found, in the same order.
    return GetInitialResultSet(terms);
}

QList<QVariantMap> SearchProvider::GetResultMetas(const QStringList &identifiers)
{
    const auto metas = [this, identifiers] {
        QList<QVariantMap> found;
        for (const QString &id : identifiers) {
            QVariantMap one = meta(id);
            if (!one.isEmpty())
                found.append(std::move(one));
        }
        return found;
    };
    if (defer([metas] { return QVariantList {QVariant::fromValue(metas())}; }))
        return {};
    return metas();
}

void SearchProvider::ActivateResult(const QString &identifier, const QStringList &terms, uint)
{
    const QString query = queryOf(terms);
    const auto run = [this, identifier, query] {
        activate(identifier, query, false);
        return QVariantList {};
    };
    if (!defer(run))
        run();
}

void SearchProvider::LaunchSearch(const QStringList &terms, uint)
{
    const QString query = queryOf(terms);
    const auto run = [this, query] {
        openPanel(query);
        return QVariantList {};
    };
    if (!defer(run))
        run();
}

RemoteActions SearchProvider::actions() const
{
    if (!m_store || locked() || !m_store->canType())
        return {};
    return {{QString(typeAction), QCoreApplication::translate("SearchProvider", "Kodu yaz"), u"input-keyboard"_s}};
}

RemoteActions SearchProvider::Actions()
{
    if (defer([this] { return QVariantList {QVariant::fromValue(actions())}; }))
        return {};
    return actions();
}

RemoteMatches SearchProvider::matches(const QString &query)
{
    m_lastQuery = query;
    if (query.isEmpty())
        return {};
    const QVariantMap noActions {{u"actions"_s, QStringList()}};
    if (locked())
        return {{QString(lockedId), lockedText(), QString(iconName), possibleMatch, 1.0, noActions}};
    const QList<Account> found = results(query);
    const bool canType = !actions().isEmpty();
    RemoteMatches list;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Account &account = found.at(i);
        // KRunner orders by relevance: falling values keep the panel's order.
        const double relevance = 1.0 - 0.5 * double(i) / double(found.size());
        list.append(
            {account.id.toString(QUuid::WithoutBraces), account.label(), QString(iconName), possibleMatch, relevance,
                {{u"subtext"_s, detail(*m_store, account)},
                    {u"actions"_s, canType ? QStringList {QString(typeAction)} : QStringList()}}});
    }
    return list;
}

RemoteMatches SearchProvider::Match(const QString &query)
{
    if (defer([this, query] { return QVariantList {QVariant::fromValue(matches(query))}; }))
        return {};
    return matches(query);
}

void SearchProvider::Run(const QString &matchId, const QString &actionId)
{
    const auto run = [this, matchId, actionId] {
        if (actionId.isEmpty() || actionId == typeAction)
            activate(matchId, m_lastQuery, actionId == typeAction);
        return QVariantList {};
    };
    if (!defer(run))
        run();
}

void SearchProvider::Teardown()
{
    // The session is over: its search text is not kept.
    m_lastQuery.clear();
}

void SearchProvider::openPanel(const QString &query)
{
    if (!m_lock || !m_hooks.showQuickPanel)
        return;
    // The panel would ask for the unlock too, but opening it resets its search: the search is given
    // to it once it is open.
    m_lock->unlock([show = m_hooks.showQuickPanel, query] { show(query); });
}

void SearchProvider::activate(const QString &id, const QString &query, bool type)
{
    if (id == lockedId) {
        openPanel(query);
        return;
    }
    const std::optional<Account> found = account(id);
    if (!m_store || !m_lock || !found)
        return;
    if (type) {
        // Typing does not ask the lock by itself; a result chosen in the desktop's search must.
        m_lock->unlock([store = m_store, account = *found] {
            if (store)
                store->type(account);
        });
        return;
    }
    if (m_hooks.copyReachesClipboard && !m_hooks.copyReachesClipboard()) {
        openPanel(query);
        return;
    }
    m_store->copy(*found);
}
