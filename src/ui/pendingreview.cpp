#include "ui/pendingreview.h"

#include "core/totp.h"
#include "store/store.h"
#include "ui/ds.h"
#include "ui/monogram.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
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

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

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

    connect(&store, &Store::pendingChanged, this, &PendingReview::rebuild);
    // Whether a staged account is already stored changes with the stored accounts and keys.
    connect(&store, &Store::accountsChanged, this, &PendingReview::rebuild);
    connect(&store, &Store::secretsChanged, this, &PendingReview::rebuild);
    connect(&store, &Store::nowChanged, this, &PendingReview::refreshCodes);
    connect(&store, &Store::scanningChanged, this, &PendingReview::followScanning);
    // While keys are being written the same accounts must not be confirmed a second time.
    connect(&store, &Store::busyChanged, this, &PendingReview::rebuild);
    rebuild();
    followScanning();
}

void PendingReview::followScanning()
{
    m_band->setVisible(m_store.scanning());
}

void PendingReview::rebuild()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rowWidgets.clear();

    const QList<ParsedAccount> &pending = m_store.pending();
    qsizetype fresh = 0;
    for (const ParsedAccount &parsed : pending) {
        const Account &account = parsed.account;
        auto *row = new QWidget;
        row->setFixedHeight(DS::compactRow.height);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(DS::rowSpacing);
        auto *monogram = new Monogram(DS::compactRow.monogram, row);
        monogram->setAccount(account);
        line->addWidget(monogram);
        auto *names = new QVBoxLayout;
        names->setSpacing(DS::rowLineSpacing);
        auto *title = new QLabel(account.label(), row);
        title->setFont(DS::font(DS::Text::body, QFont::Medium));
        names->addWidget(title);
        if (!account.issuer.isEmpty() && !account.name.isEmpty())
            names->addWidget(secondaryLabel(account.name, DS::Text::caption, row));
        line->addLayout(names, 1);
        const bool exists = m_store.exists(parsed);
        QLabel *trailing;
        if (exists) {
            trailing = secondaryLabel(tr("Zaten ekli"), DS::Text::caption, row);
            trailing->setWordWrap(false);
        } else {
            trailing = new QLabel(row);
            trailing->setFont(DS::monospaceFont(DS::compactRow.codePixelSize));
            ++fresh;
        }
        line->addWidget(trailing);
        m_rows->addWidget(row);
        m_rowWidgets.append({trailing, exists});
    }
    m_rows->addStretch();

    m_headline->setText(tr("%n hesap bulundu", nullptr, int(pending.size())));
    m_confirm->setText(tr("%n hesabı ekle", nullptr, int(fresh)));
    m_confirm->setEnabled(fresh > 0 && !m_store.busy());
    refreshCodes();
}

void PendingReview::refreshCodes()
{
    const QList<ParsedAccount> &pending = m_store.pending();
    for (qsizetype i = 0; i < m_rowWidgets.size() && i < pending.size(); ++i) {
        if (m_rowWidgets[i].exists)
            continue;
        const ParsedAccount &parsed = pending[i];
        m_rowWidgets[i].trailing->setText(TOTP::grouped(TOTP::code(parsed.secret, parsed.account, m_store.now())));
    }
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
