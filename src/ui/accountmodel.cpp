#include "ui/accountmodel.h"

#include "core/totp.h"
#include "store/store.h"
#include "system/applock.h"
#include "ui/accountroles.h"
#include "ui/accountrow.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>

AccountModel::AccountModel(Store &store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    reset();
    connect(&store, &Store::accountAdded, this, [this](const QUuid &id) {
        // Additions are appended to the store's list, so the new row is the last one.
        const int row = int(m_ids.size());
        if (row >= m_store.accounts().size() || m_store.accounts().at(row).id != id) {
            reset();
            return;
        }
        beginInsertRows({}, row, row);
        m_ids.append(id);
        endInsertRows();
    });
    connect(&store, &Store::accountRemoved, this, [this](const QUuid &id) {
        const int row = int(m_ids.indexOf(id));
        if (row < 0)
            return;
        beginRemoveRows({}, row, row);
        m_ids.removeAt(row);
        endRemoveRows();
    });
    connect(&store, &Store::accountChanged, this, [this](const QUuid &id) {
        const int row = int(m_ids.indexOf(id));
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row));
    });
    // A key that arrives later (the keyring answered) turns placeholders into codes.
    connect(&store, &Store::secretsChanged, this, &AccountModel::tick);
    connect(&store, &Store::nowChanged, this, &AccountModel::tick);
    // Coarse changes that were not announced row by row (a reload) start over.
    connect(&store, &Store::accountsChanged, this, [this] {
        if (m_ids.size() != m_store.accounts().size())
            reset();
    });
}

void AccountModel::reset()
{
    beginResetModel();
    m_ids.clear();
    for (const Account &account : m_store.accounts())
        m_ids.append(account.id);
    endResetModel();
}

void AccountModel::tick()
{
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_ids.size()) - 1), {CodeRole, RemainingRole, Qt::AccessibleTextRole});
}

void AccountModel::setAppLock(AppLock *lock)
{
    if (m_lock == lock)
        return;
    if (m_lock)
        disconnect(m_lock, nullptr, this, nullptr);
    m_lock = lock;
    if (lock)
        connect(lock, &AppLock::lockedChanged, this, &AccountModel::tick);
    tick();
}

int AccountModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

double AccountModel::remaining(qint64 period, const QDateTime &now)
{
    const double p = double(std::max<qint64>(period, 1));
    const double seconds = double(now.toMSecsSinceEpoch()) / 1000.0;
    return p - std::fmod(seconds, p);
}

QVariant AccountModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_store.accounts().size())
        return {};
    const Account &account = m_store.accounts().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return account.label();
    case Qt::AccessibleTextRole:
        if (m_lock && m_lock->locked())
            return AccountRow::lockedAccessibleText();
        return AccountRow::accessibleText(account, m_store.code(account), remaining(account.period, m_store.now()));
    case AccountRole:
        return QVariant::fromValue(account);
    case CodeRole:
        return m_store.code(account);
    case RemainingRole:
        return remaining(account.period, m_store.now());
    case SuggestedRole:
        return false;
    default:
        return {};
    }
}

QHash<int, QByteArray> AccountModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(AccountRole, "account");
    names.insert(CodeRole, "code");
    names.insert(RemainingRole, "remaining");
    names.insert(SuggestedRole, "suggested");
    return names;
}

AccountFilterModel::AccountFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    sort(0);
    for (auto rowsMoved : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, rowsMoved, this, &AccountFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &AccountFilterModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &AccountFilterModel::countChanged);
}

void AccountFilterModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    m_foldedQuery = QLocale().toLower(query);
    invalidateFilter();
    Q_EMIT countChanged();
}

bool AccountFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_query.isEmpty())
        return true;
    const Account account = sourceModel()->index(sourceRow, 0, sourceParent).data(AccountRole).value<Account>();
    const QLocale locale;
    return locale.toLower(account.issuer).contains(m_foldedQuery)
        || locale.toLower(account.name).contains(m_foldedQuery);
}

bool AccountFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    static thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int order = collator.compare(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString());
    if (order != 0)
        return order < 0;
    // Equal labels keep the order in which the accounts were added.
    return left.row() < right.row();
}
