#include "ui/aboutview.h"

#include "store/store.h"
#include "ui/brandmark.h"
#include "ui/ds.h"
#include "ui/icons.h"
#include "ui/sheetparts.h"
#include "update/appinfo.h"
#include "update/feedback.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int windowWidth = 560;
// Sizes of the header's name and tagline; the rest of the window uses the shared text styles.
constexpr int namePixels = 26;
constexpr int taglinePixels = 15;

QLabel *text(const QString &content, const QFont &font, bool secondary, QWidget *parent)
{
    auto *label = new QLabel(content, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

PrivacyNote::PrivacyNote(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    QLabel *body = text(tr("2FA anahtarların yalnız bu bilgisayarın anahtarlığında durur ve hiçbir yere gönderilmez. "
                           "Hesap yok, veri toplamayız. Uygulama internete yalnız yeni sürüm var mı diye bakmak için "
                           "bağlanır."),
        DS::font(DS::Text::caption), true, this);
    body->setObjectName(u"privacy"_s);
    body->setWordWrap(true);
    row->addWidget(body, 1);
    changeEvent(nullptr);
}

void PrivacyNote::changeEvent(QEvent *event)
{
    if (event)
        QWidget::changeEvent(event);
    if (!event || event->type() == QEvent::PaletteChange) {
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
        m_icon->setPixmap(Icons::tinted(u"security-high"_s, DS::of(palette()).secondaryLabel).pixmap(side, side));
    }
}

AboutView::AboutView(Store &store, bool showsClose, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_showsClose(showsClose)
{
    setObjectName(u"aboutView"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 20);
    column->setSpacing(0);

    column->addWidget(new BrandMark(64, this), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    QFont nameFont = DS::font(DS::Text::title2, QFont::Bold);
    nameFont.setPixelSize(namePixels);
    QLabel *name = text(u"Quillmint"_s, nameFont, false, this);
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    QFont taglineFont = DS::font(DS::Text::body);
    taglineFont.setPixelSize(taglinePixels);
    QLabel *tagline = text(tr("Masaüstü için iki adımlı doğrulama"), taglineFont, true, this);
    tagline->setObjectName(u"tagline"_s);
    column->addWidget(tagline, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    QLabel *version = text(
        tr("Sürüm %1 (%2) · Linux").arg(AppInfo::version(), AppInfo::build()), DS::font(DS::Text::caption), true, this);
    version->setObjectName(u"version"_s);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(version, 0, Qt::AlignHCenter);

    column->addSpacing(20);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setForegroundRole(QPalette::Mid);
    column->addWidget(line);
    column->addSpacing(18);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const auto &[title, detail] : features()) {
        QLabel *titleLabel = text(title, DS::font(DS::Text::callout, QFont::DemiBold), false, this);
        titleLabel->setObjectName(u"featureTitle"_s);
        grid->addWidget(titleLabel, row, 0, Qt::AlignLeft | Qt::AlignBaseline);
        QLabel *detailLabel = text(detail, DS::font(DS::Text::caption), true, this);
        detailLabel->setObjectName(u"featureDetail"_s);
        grid->addWidget(detailLabel, row, 1, Qt::AlignLeft | Qt::AlignBaseline);
        ++row;
    }
    auto *gridRow = new QHBoxLayout;
    gridRow->addStretch();
    gridRow->addLayout(grid);
    gridRow->addStretch();
    column->addLayout(gridRow);

    column->addSpacing(18);
    m_count = text(QString(), DS::font(DS::Text::callout), true, this);
    m_count->setObjectName(u"accountCount"_s);
    column->addWidget(m_count, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    auto *privacy = new PrivacyNote(this);
    column->addWidget(privacy);
    column->addSpacing(20);
    column->addStretch();

    auto *footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addStretch();
    m_feedback = new QPushButton(tr("Geri bildirim gönder"), this);
    m_feedback->setObjectName(u"feedback"_s);
    m_feedback->setAutoDefault(false);
    connect(m_feedback, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(m_feedbackUrl); });
    footer->addWidget(m_feedback);
    if (m_showsClose) {
        auto *close = new QPushButton(tr("Kapat"), this);
        close->setObjectName(u"close"_s);
        close->setDefault(true);
        close->setMinimumWidth(80);
        connect(close, &QPushButton::clicked, this, [this] { window()->close(); });
        footer->addWidget(close);
        // Return presses the default button and Escape closes, wherever the focus is.
        for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
            connect(new QShortcut(key, this), &QShortcut::activated, close, &QPushButton::click);
        connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { window()->close(); });
    }
    column->addLayout(footer);

    setFeedbackUrl(Feedback::url());
    connect(&m_store, &Store::accountsChanged, this, &AboutView::updateCount);
    updateCount();

    if (m_showsClose) {
        setWindowTitle(tr("Quillmint hakkında"));
        setFixedWidth(windowWidth);
        const int height = column->totalHeightForWidth(windowWidth);
        setFixedHeight(height > 0 ? height : sizeHint().height());
    }
}

QList<std::pair<QString, QString>> AboutView::features()
{
    return {
        {tr("Sistem tepsisi"), tr("Bütün kodlar tek tıkla, kalan süreyle")},
        {tr("Kısayol"), tr("Arama paneli: kodu kopyala ya da öndeki uygulamaya yaz")},
        {tr("QR tarama"), tr("Ekrandaki QR kodu telefona gerek kalmadan ekle")},
        {tr("Kilit"), tr("Uygulama kilitli açılır, kodlar parolayla görünür")},
        {tr("İçe aktar"), tr("Google Authenticator, 2FAS, Aegis, otpauth bağlantıları")},
    };
}

void AboutView::setFeedbackUrl(const QUrl &url)
{
    m_feedbackUrl = url;
    m_feedback->setEnabled(!url.isEmpty());
}

void AboutView::updateCount()
{
    m_count->setText(tr("Hesap: %n", nullptr, int(m_store.accounts().size())));
}
