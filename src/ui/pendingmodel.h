#pragma once

#include <QAbstractListModel>
#include <QList>

class Store;

/// Every staged account of the store as one row, in staged order: its record, whether an equal
/// account is stored already, and its live code. Codes are computed when a row is read, so the
/// one-second tick repaints only the rows a view shows, however many are staged.
class PendingModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role : int {
        AccountRole = Qt::UserRole + 1, // Account
        ExistsRole, // bool, an equal account is stored
        CodeRole, // QString, the current code grouped for reading; empty for a stored account
    };

    explicit PendingModel(Store &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The staged accounts that are not stored yet: what confirming adds.
    qsizetype freshCount() const { return m_fresh; }

Q_SIGNALS:
    /// The staged list, or which of it is stored already, changed.
    void countsChanged();

private:
    void reset();
    void recheck();
    void tick();

    Store &m_store;
    // Whether each staged account is stored, by row; checked again when the stored accounts or keys change.
    QList<bool> m_exists;
    qsizetype m_fresh = 0;
};
