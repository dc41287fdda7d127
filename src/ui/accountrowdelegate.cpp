#include "ui/accountrowdelegate.h"

#include "ui/accountroles.h"
#include "ui/accountrow.h"
#include "ui/ds.h"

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
