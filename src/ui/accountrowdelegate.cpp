#include "ui/accountrowdelegate.h"

#include "ui/accountroles.h"
#include "ui/accountrow.h"
#include "ui/ds.h"

#include <QListView>
#include <QPainter>

AccountRowDelegate::AccountRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void AccountRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    AccountRowContent content;
    content.account = index.data(AccountRole).value<Account>();
    content.code = index.data(CodeRole).toString();
    content.remaining = index.data(RemainingRole).toDouble();
    content.suggested = index.data(SuggestedRole).toBool();
    content.selected = option.state.testFlag(QStyle::State_Selected);
    content.hovered = m_hoverEnabled && option.state.testFlag(QStyle::State_MouseOver);
    content.compact = m_compact;
    AccountRow::paint(*painter, option.rect, content, option.palette, option.font);
}

QSize AccountRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), DS::rowMetrics(m_compact).height};
}

QListView *AccountRowDelegate::makeList(QAbstractItemModel *model, bool compact, bool hover, QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setModel(model);
    auto *delegate = new AccountRowDelegate(list);
    delegate->setCompact(compact);
    delegate->setHoverEnabled(hover);
    list->setItemDelegate(delegate);
    list->setAccessibleName(tr("Hesaplar"));
    list->setMouseTracking(true);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setCursor(Qt::PointingHandCursor);
    return list;
}
