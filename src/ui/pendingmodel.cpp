#include "ui/pendingmodel.h"

#include "core/totp.h"
#include "store/store.h"
#include "ui/accountmodel.h"
#include "ui/accountrow.h"

#include <QCoreApplication>

#include <algorithm>

PendingModel::PendingModel(Store &store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    reset();
    connect(&store, &Store::pendingChanged, this, &PendingModel::reset);
    // Whether a staged account is stored already changes with the stored accounts and keys.
    connect(&store, &Store::accountsChanged, this, &PendingModel::recheck);
    connect(&store, &Store::secretsChanged, this, &PendingModel::recheck);
    connect(&store, &Store::nowChanged, this, &PendingModel::tick);
}

void PendingModel::reset()
{
    beginResetModel();
    m_exists = m_store.existing(m_store.pending());
    m_fresh = std::count(m_exists.cbegin(), m_exists.cend(), false);
    endResetModel();
    Q_EMIT countsChanged();
}

void PendingModel::recheck()
{
    QList<bool> exists = m_store.existing(m_store.pending());
    if (exists == m_exists)
        return;
    m_exists = std::move(exists);
    m_fresh = std::count(m_exists.cbegin(), m_exists.cend(), false);
    if (!m_exists.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_exists.size()) - 1));
    Q_EMIT countsChanged();
}

void PendingModel::tick()
{
    if (!m_exists.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_exists.size()) - 1), {CodeRole, Qt::AccessibleTextRole});
}

int PendingModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_exists.size());
}

QVariant PendingModel::data(const QModelIndex &index, int role) const
{
    const QList<ParsedAccount> &pending = m_store.pending();
    if (!index.isValid() || index.row() >= m_exists.size() || index.row() >= pending.size())
        return {};
    const ParsedAccount &parsed = pending.at(index.row());
    const bool exists = m_exists.at(index.row());
    const auto code
        = [&] { return exists ? QString() : TOTP::grouped(TOTP::code(parsed.secret, parsed.account, m_store.now())); };
    switch (role) {
    case Qt::DisplayRole:
        return parsed.account.label();
    case Qt::AccessibleTextRole:
        // Read as the account rows read, with what the review draws in place of the code of an
        // account that is stored already and will not be added again.
        if (exists)
            return QString(AccountRow::accessibleTitle(parsed.account) + u", "
                + QCoreApplication::translate("PendingReview", "Zaten ekli"));
        return AccountRow::accessibleText(parsed.account, TOTP::code(parsed.secret, parsed.account, m_store.now()),
            AccountModel::remaining(parsed.account.period, m_store.now()));
    case AccountRole:
        return QVariant::fromValue(parsed.account);
    case ExistsRole:
        return exists;
    case CodeRole:
        return code();
    default:
        return {};
    }
}

QHash<int, QByteArray> PendingModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(AccountRole, "account");
    names.insert(ExistsRole, "exists");
    names.insert(CodeRole, "code");
    return names;
}
