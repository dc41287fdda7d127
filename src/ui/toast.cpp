#include "ui/toast.h"

#include "store/store.h"
#include "ui/brandmark.h"
#include "ui/ds.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

namespace {
constexpr int outerPadding = 16;
constexpr int fadeMilliseconds = 150;
} // namespace

Toast::Toast(Store &store, QWidget *parent)
    : QLabel(parent)
    , m_store(store)
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_fade(new QPropertyAnimation(m_opacity, "opacity", this))
{
    setFont(DS::font(DS::Text::callout));
    setContentsMargins(16, 8, 16, 8);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setGraphicsEffect(m_opacity);
    m_fade->setDuration(fadeMilliseconds);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (m_opacity->opacity() == 0)
            hide();
    });
    hide();
    parent->installEventFilter(this);
    connect(&store, &Store::toastChanged, this, &Toast::follow);
    follow();
}

void Toast::follow()
{
    const std::optional<QString> text = m_store.toast();
    m_fade->stop();
    if (text) {
        setText(*text);
        place();
        show();
        raise();
        m_fade->setStartValue(m_opacity->opacity() < 1 && isVisible() ? m_opacity->opacity() : 0.0);
        m_fade->setEndValue(1.0);
    } else {
        if (!isVisible())
            return;
        m_fade->setStartValue(m_opacity->opacity());
        m_fade->setEndValue(0.0);
    }
    m_fade->start();
}

void Toast::place()
{
    const QWidget *host = parentWidget();
    const QMargins margins = contentsMargins();
    const int maxWidth = std::max(0, host->width() - 2 * outerPadding);
    // As wide as the text on one line, and wrapped only when the pane is narrower than that.
    const int width
        = std::min(maxWidth, fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 1);
    const int height = heightForWidth(width);
    setGeometry((host->width() - width) / 2, host->height() - height - outerPadding, width, height);
}

bool Toast::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(rect(), 3), QColor::fromRgbF(0, 0, 0, 0.82f));
    painter.end();
    QLabel::paintEvent(event);
}
