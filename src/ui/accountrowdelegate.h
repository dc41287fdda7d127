#pragma once

#include <QStyledItemDelegate>

class QListView;

/// Paints account rows in a QListView from the roles of accountroles.h, exactly as AccountRow
/// does. Selection and hover come from the view's item state.
class AccountRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AccountRowDelegate(QObject *parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact) { m_compact = compact; }
    /// Off in demo mode: the pointer never highlights a row.
    bool isHoverEnabled() const { return m_hoverEnabled; }
    void setHoverEnabled(bool enabled) { m_hoverEnabled = enabled; }

    /// A list of account rows over `model`: one click per row, no selection, hover only where
    /// `hover` holds; the window and the tray panel show their accounts in one of these.
    static QListView *makeList(QAbstractItemModel *model, bool compact, bool hover, QWidget *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_compact = false;
    bool m_hoverEnabled = true;
};
