#include "ui/emptyaccounts.h"

#include "store/store.h"
#include "ui/ds.h"
#include "ui/icons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EmptyAccounts::EmptyAccounts(Store &store, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addStretch();

    auto *title = new QLabel(tr("İlk hesabını ekle"), this);
    title->setFont(DS::font(DS::Text::title2, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto *body = new QLabel(tr("Sitenin 2FA ayarındaki QR kodu ekranda aç, sonra bu düğmeye bas."), this);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignCenter);
    body->setForegroundRole(QPalette::PlaceholderText);
    body->setMaximumWidth(380);
    // Centred by stretches rather than by alignment, so the wrapped text gets the height it needs.
    auto *bodyRow = new QHBoxLayout;
    bodyRow->addStretch();
    bodyRow->addWidget(body, 1);
    bodyRow->addStretch();
    layout->addLayout(bodyRow);

    m_scan = new QPushButton(tr("Ekrandaki QR kodu tara"), this);
    m_scan->setIcon(Icons::tinted(QStringLiteral("zoom-fit-best"), Qt::white));
    m_scan->setMinimumHeight(36);
    m_scan->setDefault(true);
    QPalette prominent = m_scan->palette();
    prominent.setColor(QPalette::Button, Brand::of(palette()).primary);
    prominent.setColor(QPalette::ButtonText, Qt::white);
    m_scan->setPalette(prominent);
    connect(m_scan, &QPushButton::clicked, this, &EmptyAccounts::scanScreenRequested);
    layout->addWidget(m_scan, 0, Qt::AlignHCenter);

    auto *links = new QHBoxLayout;
    links->setSpacing(16);
    links->addStretch();
    const auto link = [this](const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Brand::of(this->palette()).primary);
        button->setPalette(palette);
        return button;
    };
    QPushButton *manual = link(tr("Anahtarı elle gir"));
    connect(manual, &QPushButton::clicked, this, [&store] { store.setSheet(MainSheet::manual); });
    links->addWidget(manual);
    QPushButton *import = link(tr("İçe aktar"));
    connect(import, &QPushButton::clicked, this, [&store] { store.setSheet(MainSheet::importing); });
    links->addWidget(import);
    links->addStretch();
    layout->addLayout(links);
    layout->addStretch();
}
