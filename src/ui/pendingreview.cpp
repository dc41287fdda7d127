#include "ui/pendingreview.h"

#include "store/store.h"
#include "ui/ds.h"
#include "ui/pendingmodel.h"
#include "ui/pendingrowdelegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *secondaryLabel(const QString &text, DS::Text style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(DS::font(style));
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setWordWrap(true);
    return label;
}

} // namespace

PendingReview::PendingReview(Store &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(new PendingModel(store, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);

    m_band = new QWidget(this);
    auto *band = new QHBoxLayout(m_band);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(10);
    auto *busy = new QProgressBar(m_band);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(48, 6);
    band->addWidget(busy, 0, Qt::AlignTop | Qt::AlignHCenter);
    auto *bandText = new QVBoxLayout;
    auto *scanningTitle = new QLabel(tr("Ekran taranıyor…"), m_band);
    scanningTitle->setFont(DS::font(DS::Text::callout, QFont::DemiBold));
    bandText->addWidget(scanningTitle);
    bandText->addWidget(secondaryLabel(
        tr("Telefondaki dışa aktarma QR'ını telefon yansıtmayla ekranda aç. Birden çok QR varsa sırayla geç."),
        DS::Text::caption, m_band));
    band->addLayout(bandText, 1);
    auto *stop = new QPushButton(tr("Durdur"), m_band);
    stop->setAutoDefault(false);
    connect(stop, &QPushButton::clicked, this, [this] { m_store.setScanning(false); });
    band->addWidget(stop, 0, Qt::AlignTop);
    layout->addWidget(m_band);

    m_headline = new QLabel(this);
    m_headline->setFont(DS::font(DS::Text::title2, QFont::DemiBold));
    layout->addWidget(m_headline);
    // What the import left out, so that a file never seems to have held fewer accounts than it did.
    m_skipped = secondaryLabel(QString(), DS::Text::callout, this);
    m_skipped->setObjectName(QStringLiteral("skipped"));
    layout->addWidget(m_skipped);

    m_list = PendingRowDelegate::makeList(m_model, this);
    layout->addWidget(m_list, 1);

    layout->addWidget(
        secondaryLabel(tr("Kodu sitedekiyle karşılaştır. Anahtarlar anahtarlığa yazılır."), DS::Text::caption, this));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancelButton = new QPushButton(tr("Vazgeç"), this);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &PendingReview::cancel);
    buttons->addWidget(cancelButton);
    m_confirm = new QPushButton(this);
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &PendingReview::confirm);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    connect(m_model, &PendingModel::countsChanged, this, &PendingReview::updateCounts);
    connect(&store, &Store::pendingChanged, this, &PendingReview::updateCounts);
    connect(&store, &Store::scanningChanged, this, &PendingReview::followScanning);
    // While keys are being written the same accounts must not be confirmed a second time.
    connect(&store, &Store::busyChanged, this, &PendingReview::updateCounts);
    paintConfirm();
    updateCounts();
    followScanning();
}

void PendingReview::followScanning()
{
    m_band->setVisible(m_store.scanning());
}

void PendingReview::updateCounts()
{
    m_headline->setText(tr("%n hesap bulundu", nullptr, m_model->rowCount()));
    // The list is read by what it holds, as the headline above it says.
    m_list->setAccessibleName(m_headline->text());
    const QString skipped = m_store.pendingSkips().message();
    m_skipped->setText(skipped);
    m_skipped->setVisible(!skipped.isEmpty());
    const qsizetype fresh = m_model->freshCount();
    m_confirm->setText(tr("%n hesabı ekle", nullptr, int(fresh)));
    m_confirm->setEnabled(fresh > 0 && !m_store.busy());
}

// The confirm button in the brand colour while it can add anything; disabled it keeps the plain look.
void PendingReview::paintConfirm()
{
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Button, Brand::of(colours).primary);
        colours.setColor(group, QPalette::ButtonText, Qt::white);
    }
    m_confirm->setPalette(colours);
}

void PendingReview::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_confirm)
        paintConfirm();
}

void PendingReview::confirm()
{
    if (!m_confirm->isEnabled())
        return;
    m_store.setScanning(false);
    m_store.confirmPending();
}

void PendingReview::cancel()
{
    m_store.setScanning(false);
    m_store.setPending({});
}
