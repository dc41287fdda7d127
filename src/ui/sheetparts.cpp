#include "ui/sheetparts.h"

#include "ui/icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace SheetParts {

QFont font(TextStyle style, const QFont &base)
{
    QFont result = base;
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 10;
    switch (style) {
    case TextStyle::body:
        break;
    case TextStyle::headline:
        result.setPointSizeF(size * 1.15);
        result.setWeight(QFont::DemiBold);
        break;
    case TextStyle::callout:
        result.setPointSizeF(size * 0.95);
        break;
    case TextStyle::calloutSemibold:
        result.setPointSizeF(size * 0.95);
        result.setWeight(QFont::DemiBold);
        break;
    case TextStyle::caption:
        result.setPointSizeF(size * 0.85);
        break;
    case TextStyle::semibold:
        result.setWeight(QFont::DemiBold);
        break;
    }
    return result;
}

QLabel *label(const QString &text, TextStyle style, bool secondary, bool wrap)
{
    auto *result = new QLabel(text);
    result->setFont(font(style, QApplication::font()));
    result->setWordWrap(wrap);
    result->setTextFormat(Qt::PlainText);
    if (secondary)
        result->setForegroundRole(QPalette::PlaceholderText);
    return result;
}

ErrorLine::ErrorLine(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel)
    , m_text(label(QString()))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_icon->setPixmap(Icons::tinted(u"dialog-warning"_s, down).pixmap(side, side));
    m_icon->setAlignment(Qt::AlignTop);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, down);
    m_text->setPalette(palette);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_text, 1);
    hide();
}

QString ErrorLine::message() const
{
    return m_text->text();
}

void ErrorLine::setMessage(const QString &message)
{
    m_text->setText(message);
    setVisible(!message.isEmpty());
}

} // namespace SheetParts
