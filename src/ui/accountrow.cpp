#include "ui/accountrow.h"

#include "core/totp.h"
#include "ui/countdownring.h"
#include "ui/ds.h"
#include "ui/monogram.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

AccountRow::AccountRow(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(DS::rowMetrics(false).height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateAccessibleName();
}

void AccountRow::setAccount(const Account &account)
{
    if (account == m_content.account)
        return;
    m_content.account = account;
    updateAccessibleName();
    update();
}

void AccountRow::setCode(const QString &code)
{
    if (code == m_content.code)
        return;
    m_content.code = code;
    updateAccessibleName();
    update();
}

void AccountRow::setRemaining(double seconds)
{
    if (seconds == m_content.remaining)
        return;
    const bool secondChanged = std::ceil(seconds) != std::ceil(m_content.remaining);
    m_content.remaining = seconds;
    if (secondChanged)
        updateAccessibleName();
    update();
}

void AccountRow::setSelected(bool selected)
{
    if (selected == m_content.selected)
        return;
    m_content.selected = selected;
    update();
}

void AccountRow::setCompact(bool compact)
{
    if (compact == m_content.compact)
        return;
    m_content.compact = compact;
    setFixedHeight(DS::rowMetrics(compact).height);
    updateGeometry();
    update();
}

void AccountRow::setSuggested(bool suggested)
{
    if (suggested == m_content.suggested)
        return;
    m_content.suggested = suggested;
    update();
}

void AccountRow::setDemo(bool demo)
{
    m_demo = demo;
    if (demo)
        setHovered(false);
}

QSize AccountRow::sizeHint() const
{
    return {340, DS::rowMetrics(m_content.compact).height};
}

QSize AccountRow::minimumSizeHint() const
{
    const DS::RowMetrics &metrics = DS::rowMetrics(m_content.compact);
    const QFontMetricsF code(DS::monospaceFont(metrics.codePixelSize));
    // Room for the code of the account's length; the title gets elided before the code is cut.
    const QString sample = TOTP::grouped(QString(std::clamp<qint64>(m_content.account.digits, 6, 9), u'0'));
    const qreal width = 2 * DS::rowPadding + metrics.monogram + metrics.ring + 3 * DS::rowSpacing
        + code.horizontalAdvance(sample) + DS::rowMinimumTitleWidth;
    return {qCeil(width), metrics.height};
}

QString AccountRow::accessibleTitle(const Account &account)
{
    QStringList parts;
    for (const QString &part : {account.issuer.trimmed(), account.name.trimmed()}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts.append(part);
    }
    return parts.isEmpty() ? tr("Adsız hesap") : parts.join(u", "_s);
}

QString AccountRow::accessibleText(const Account &account, const QString &code, double remaining)
{
    QStringList parts {accessibleTitle(account)};
    // A code that is not known yet is drawn as dashes, which a screen reader would spell out.
    const bool known = !code.isEmpty() && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); });
    parts.append(known ? tr("kod %1").arg(TOTP::grouped(code)) : tr("kod hazır değil"));
    if (known)
        parts.append(tr("%n saniye kaldı", nullptr, int(std::ceil(remaining))));
    return parts.join(u", "_s);
}

QString AccountRow::lockedAccessibleText()
{
    return tr("Kilitli");
}

void AccountRow::paint(
    QPainter &painter, const QRect &rect, const AccountRowContent &content, const QPalette &palette, const QFont &base)
{
    const DS &ds = DS::of(palette);
    const Brand &brand = Brand::of(palette);
    const DS::RowMetrics &metrics = DS::rowMetrics(content.compact);
    const QRectF area(rect);
    const qreal middle = area.center().y();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (content.selected || content.hovered)
        painter.fillRect(area, brand.railSelected);
    if (content.selected)
        painter.fillRect(QRectF(area.left(), area.top(), DS::selectionBarWidth, area.height()), brand.primary);

    // Left to right: monogram, texts. Right to left: ring, code, hint. The texts take what is left.
    qreal left = area.left() + DS::rowPadding;
    qreal right = area.right() - DS::rowPadding;
    Monogram::paint(painter, QRectF(left, middle - metrics.monogram / 2.0, metrics.monogram, metrics.monogram),
        content.account.initial(), ds, base);
    left += metrics.monogram + DS::rowSpacing;

    CountdownRing::paint(painter, QRectF(right - metrics.ring, middle - metrics.ring / 2.0, metrics.ring, metrics.ring),
        content.remaining, content.account.period, ds, brand);
    right -= metrics.ring + DS::rowSpacing;

    // Digits and capitals are centred on their own height, not on the line box.
    const auto drawCentred = [&](const QFont &font, const QColor &color, qreal x, const QString &text) {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPointF(x, middle + QFontMetricsF(font).capHeight() / 2), text);
    };

    const QFont codeFont = DS::monospaceFont(metrics.codePixelSize);
    const QString code = TOTP::grouped(content.code);
    right -= QFontMetricsF(codeFont).horizontalAdvance(code);
    drawCentred(codeFont, ds.label, right, code);
    right -= DS::rowSpacing;

    if (content.hovered && !content.compact) {
        const QFont hintFont = DS::font(DS::Text::caption, QFont::Normal, base);
        const QString hint = tr("Kopyala");
        right -= QFontMetricsF(hintFont).horizontalAdvance(hint);
        drawCentred(hintFont, brand.primary, right, hint);
        right -= DS::rowSpacing;
    }

    const QFont titleFont = DS::font(DS::Text::callout, QFont::DemiBold, base);
    const QFont tagFont = DS::font(DS::Text::caption2, QFont::DemiBold, base);
    const QFont subtitleFont = DS::font(DS::Text::caption, QFont::Normal, base);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const bool subtitled = !content.account.issuer.isEmpty() && !content.account.name.isEmpty();
    const qreal textHeight = titleMetrics.height() + (subtitled ? DS::rowLineSpacing + subtitleMetrics.height() : 0);
    const qreal top = middle - textHeight / 2;
    const qreal available = std::max<qreal>(0, right - left);

    const QString tag = content.suggested ? tr("bu site") : QString();
    const qreal tagWidth = tag.isEmpty() ? 0 : DS::rowTitleSpacing + QFontMetricsF(tagFont).horizontalAdvance(tag);
    const QString title
        = titleMetrics.elidedText(content.account.label(), Qt::ElideRight, std::max<qreal>(0, available - tagWidth));
    const qreal titleBaseline = top + titleMetrics.ascent();
    painter.setFont(titleFont);
    painter.setPen(ds.label);
    painter.drawText(QPointF(left, titleBaseline), title);
    if (!tag.isEmpty()) {
        painter.setFont(tagFont);
        painter.setPen(brand.primary);
        painter.drawText(
            QPointF(left + titleMetrics.horizontalAdvance(title) + DS::rowTitleSpacing, titleBaseline), tag);
    }
    if (subtitled) {
        painter.setFont(subtitleFont);
        painter.setPen(ds.secondaryLabel);
        painter.drawText(QPointF(left, top + titleMetrics.height() + DS::rowLineSpacing + subtitleMetrics.ascent()),
            subtitleMetrics.elidedText(content.account.name, Qt::ElideRight, available));
    }
    painter.restore();
}

void AccountRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), m_content, palette(), font());
}

void AccountRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_demo)
        setHovered(true);
}

void AccountRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void AccountRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void AccountRow::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

void AccountRow::setHovered(bool hovered)
{
    if (hovered == m_content.hovered)
        return;
    m_content.hovered = hovered;
    update();
}

void AccountRow::updateAccessibleName()
{
    setAccessibleName(accessibleText(m_content.account, m_content.code, m_content.remaining));
}
