#include "ui/pendingrowdelegate.h"

#include "core/account.h"
#include "ui/ds.h"
#include "ui/monogram.h"
#include "ui/pendingmodel.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QListView>
#include <QPainter>

#include <algorithm>

PendingRowDelegate::PendingRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void PendingRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Account account = index.data(PendingModel::AccountRole).value<Account>();
    const bool exists = index.data(PendingModel::ExistsRole).toBool();
    const DS::RowMetrics &metrics = DS::compactRow;
    const DS &ds = DS::of(option.palette);
    const QColor secondary = option.palette.color(QPalette::PlaceholderText);
    const QRectF area(option.rect);
    const qreal middle = area.center().y();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    qreal left = area.left();
    qreal right = area.right();
    Monogram::paint(*painter, QRectF(left, middle - metrics.monogram / 2.0, metrics.monogram, metrics.monogram),
        account.initial(), ds, option.font);
    left += metrics.monogram + DS::rowSpacing;

    // Digits and capitals are centred on their own height, not on the line box.
    const auto drawCentred = [&](const QFont &font, const QColor &color, const QString &text) {
        const QFontMetricsF fontMetrics(font);
        right -= fontMetrics.horizontalAdvance(text);
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(QPointF(right, middle + fontMetrics.capHeight() / 2), text);
        right -= DS::rowSpacing;
    };
    if (exists)
        drawCentred(DS::font(DS::Text::caption, QFont::Normal, option.font), secondary,
            QCoreApplication::translate("PendingReview", "Zaten ekli"));
    else
        drawCentred(DS::monospaceFont(metrics.codePixelSize), ds.label, index.data(PendingModel::CodeRole).toString());

    const QFont titleFont = DS::font(DS::Text::body, QFont::Medium, option.font);
    const QFont nameFont = DS::font(DS::Text::caption, QFont::Normal, option.font);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF nameMetrics(nameFont);
    const bool named = !account.issuer.isEmpty() && !account.name.isEmpty();
    const qreal textHeight = titleMetrics.height() + (named ? DS::rowLineSpacing + nameMetrics.height() : 0);
    const qreal top = middle - textHeight / 2;
    const qreal available = std::max<qreal>(0, right - left);
    painter->setFont(titleFont);
    painter->setPen(ds.label);
    painter->drawText(QPointF(left, top + titleMetrics.ascent()),
        titleMetrics.elidedText(account.label(), Qt::ElideRight, available));
    if (named) {
        painter->setFont(nameFont);
        painter->setPen(secondary);
        painter->drawText(QPointF(left, top + titleMetrics.height() + DS::rowLineSpacing + nameMetrics.ascent()),
            nameMetrics.elidedText(account.name, Qt::ElideRight, available));
    }
    painter->restore();
}

QSize PendingRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), DS::compactRow.height};
}

QListView *PendingRowDelegate::makeList(QAbstractItemModel *model, QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setModel(model);
    list->setItemDelegate(new PendingRowDelegate(list));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On the review's own background, not on a field's.
    list->viewport()->setBackgroundRole(QPalette::Window);
    return list;
}
