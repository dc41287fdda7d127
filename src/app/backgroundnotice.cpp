#include "app/backgroundnotice.h"

#include "ui/brandmark.h"
#include "ui/ds.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr auto mutedKey = "backgroundNoticeMuted";
constexpr int cardWidth = 330;
constexpr int shadowMargin = 12;

/// The card: brand mark, title and body, then the two buttons, on the window colour with a soft
/// shadow drawn inside the transparent margin.
class NoticeCard : public QWidget {
public:
    explicit NoticeCard(QWidget *parent)
        : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(u"backgroundNotice"_s);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
        // A few widening, fading outlines stand in for a blurred shadow (18 % black, 6 px down).
        for (int i = shadowMargin; i > 0; i -= 2) {
            QColor shade(0, 0, 0, int(0.18 * 255 * (1.0 - double(i) / shadowMargin) / 3));
            painter.fillPath(
                continuousRoundedRect(card.adjusted(-i / 2.0, -i / 2.0 + 6, i / 2.0, i / 2.0 + 6), 14 + i / 2.0),
                shade);
        }
        const QPainterPath shape = continuousRoundedRect(card, 14);
        painter.fillPath(shape, palette().color(QPalette::Window));
        QColor border = DS::of(palette()).label;
        border.setAlphaF(0.08f);
        painter.setPen(QPen(border, 1));
        painter.drawPath(continuousRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 14));
    }
};

} // namespace

BackgroundNotice::BackgroundNotice(QObject *parent)
    : QObject(parent)
{
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(visibleMilliseconds);
    connect(&m_hideTimer, &QTimer::timeout, this, &BackgroundNotice::hide);
}

BackgroundNotice::~BackgroundNotice()
{
    delete m_panel;
}

bool BackgroundNotice::muted()
{
    return QSettings().value(QLatin1StringView(mutedKey), false).toBool();
}

void BackgroundNotice::setMuted(bool muted)
{
    QSettings().setValue(QLatin1StringView(mutedKey), muted);
}

void BackgroundNotice::show()
{
    if (m_shownThisLaunch || muted())
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    m_shownThisLaunch = true;
    hide();

    auto *card = new NoticeCard(nullptr);
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(shadowMargin + 14, shadowMargin + 14, shadowMargin + 14, shadowMargin + 14);
    outer->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new BrandMark(32, card), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = new QLabel(tr("Quillmint sistem tepsisinde çalışıyor"), card);
    title->setFont(DS::font(DS::Text::callout, QFont::DemiBold));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto *body = new QLabel(tr("Pano kaydedilmeye devam eder. Hızlı paneli kısayolla aç; pencereyi açmak ya da "
                               "çıkmak için sistem tepsisindeki ikona tıkla."),
        card);
    body->setFont(DS::font(DS::Text::caption));
    body->setForegroundRole(QPalette::PlaceholderText);
    body->setWordWrap(true);
    texts->addWidget(body);
    top->addLayout(texts, 1);
    outer->addLayout(top);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    auto *ok = new QPushButton(tr("Tamam"), card);
    connect(ok, &QPushButton::clicked, this, &BackgroundNotice::hide);
    auto *never = new QPushButton(tr("Bir daha gösterme"), card);
    connect(never, &QPushButton::clicked, this, [this] {
        setMuted(true);
        hide();
    });
    for (QPushButton *button : {ok, never}) {
        button->setFont(DS::font(DS::Text::caption));
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);
    card->setFixedWidth(cardWidth + 2 * shadowMargin);
    card->adjustSize();

    const QRect area = screen->availableGeometry();
    // The window 8 px from the right edge and 4 px below the top of the free area, so the card inside
    // its shadow margin sits 20 × 16 from the corner, and nothing of it under a panel or off screen.
    card->move(area.right() + 1 - card->width() - 8, area.top() + 4);
    card->setWindowOpacity(0);
    card->show();
    auto *fade = new QPropertyAnimation(card, "windowOpacity", card);
    fade->setDuration(fadeMilliseconds);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    m_panel = card;
    m_hideTimer.start();
}

void BackgroundNotice::hide()
{
    m_hideTimer.stop();
    if (!m_panel)
        return;
    QWidget *old = m_panel;
    m_panel = nullptr;
    auto *fade = new QPropertyAnimation(old, "windowOpacity", old);
    fade->setDuration(fadeMilliseconds);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, old, &QWidget::close);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
