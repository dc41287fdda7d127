#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QUuid>

class AppLock;
class Store;

/// Every stored account as one row, in stored order, with its live code and time left (roles of
/// accountroles.h). It follows the store's per-account signals and the one-second tick, so views
/// hold no copy of the accounts and no timer; a tick repaints only the rows a view shows.
class AccountModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit AccountModel(Store &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// While `lock` is locked the rows tell a screen reader only that: a hidden list stays in the
    /// accessibility tree, and its names must not give accounts or codes away.
    void setAppLock(AppLock *lock);

    /// Seconds left in the period of `period` at the store's `now`: from the period down to just above 0.
    static double remaining(qint64 period, const QDateTime &now);

private:
    void reset();
    void tick();

    Store &m_store;
    QPointer<AppLock> m_lock;
    QList<QUuid> m_ids; // mirrors the store's order, to find the row of a removed account
};

/// The display order and the search filter over an AccountModel: by label, locale-aware and
/// case-insensitive, equal labels in stored order; a query keeps accounts whose issuer, or else
/// whose name, contains it case-insensitively (no trimming: spaces filter on spaces).
class AccountFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit AccountFilterModel(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);

Q_SIGNALS:
    /// The number of rows may have changed: rows came or went, or the query changed.
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString m_query;
    QString m_foldedQuery;
};
