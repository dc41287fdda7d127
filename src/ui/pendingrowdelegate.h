#pragma once

#include <QStyledItemDelegate>

class QListView;

/// Paints the rows of a PendingModel: the monogram, the title with the name below it, and on the
/// right the live code or "Zaten ekli" for an account that is stored already.
class PendingRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PendingRowDelegate(QObject *parent = nullptr);

    /// A list of staged rows over `model`: no selection, no focus (Return and Escape belong to the
    /// review), every row of the same height so that tens of thousands lay out at once.
    static QListView *makeList(QAbstractItemModel *model, QWidget *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
