#include "ui/updatesettings.h"

#include "ui/ds.h"
#include "ui/icons.h"
#include "ui/sheetparts.h"
#include "update/appinfo.h"
#include "update/updater.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Kind = Updater::Phase::Kind;

UpdateSettings::UpdateSettings(Updater &updater, QWidget *parent)
    : QGroupBox(tr("Güncelleme"), parent)
    , m_updater(updater)
{
    setObjectName(u"updateSettings"_s);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);

    m_automatic = new QCheckBox(tr("Güncellemeleri otomatik denetle"), this);
    m_automatic->setObjectName(u"automatic"_s);
    connect(m_automatic, &QCheckBox::toggled, &m_updater, &Updater::setAutomatic);
    column->addWidget(m_automatic);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel *version = SheetParts::label(tr("Sürüm %1").arg(AppInfo::version()), SheetParts::TextStyle::callout);
    version->setObjectName(u"version"_s);
    lines->addWidget(version);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(4);
    m_statusIcon = new QLabel(this);
    statusRow->addWidget(m_statusIcon, 0, Qt::AlignTop);
    m_status = SheetParts::label(QString(), SheetParts::TextStyle::callout);
    m_status->setObjectName(u"status"_s);
    statusRow->addWidget(m_status, 1);
    lines->addLayout(statusRow);
    row->addLayout(lines, 1);

    const auto button = [this, row](const QString &text, const QString &name) {
        auto *result = new QPushButton(text, this);
        result->setObjectName(name);
        row->addWidget(result, 0, Qt::AlignVCenter);
        return result;
    };
    m_later = button(tr("Sonra"), u"later"_s);
    connect(m_later, &QPushButton::clicked, &m_updater, &Updater::later);
    m_install = button(tr("Güncelle"), u"install"_s);
    connect(m_install, &QPushButton::clicked, &m_updater, &Updater::install);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"progress"_s);
    m_progress->setFixedWidth(90);
    m_progress->setTextVisible(false);
    row->addWidget(m_progress, 0, Qt::AlignVCenter);
    m_cancel = button(tr("Vazgeç"), u"cancel"_s);
    connect(m_cancel, &QPushButton::clicked, &m_updater, &Updater::cancelDownload);
    m_spinner = new QProgressBar(this);
    m_spinner->setObjectName(u"spinner"_s);
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(48, 8);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_checkNow = button(tr("Şimdi denetle"), u"checkNow"_s);
    connect(m_checkNow, &QPushButton::clicked, &m_updater, &Updater::check);
    column->addLayout(row);

    QLabel *note = SheetParts::label(
        tr("Quillmint günde bir kez %1 adresinden yalnız sürüm bilgisini okur. Kişisel veri gönderilmez.")
            .arg(m_updater.feed().host()),
        SheetParts::TextStyle::callout, true);
    note->setObjectName(u"note"_s);
    column->addWidget(note);

    connect(&m_updater, &Updater::phaseChanged, this, &UpdateSettings::refresh);
    connect(&m_updater, &Updater::canCheckChanged, this, &UpdateSettings::refresh);
    connect(&m_updater, &Updater::automaticChanged, this, &UpdateSettings::refresh);
    refresh();
    if (!m_updater.hasUpdater())
        setVisible(false);
}

void UpdateSettings::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

void UpdateSettings::refresh()
{
    const Updater::Phase phase = m_updater.phase();
    {
        const QSignalBlocker blocker(m_automatic);
        m_automatic->setChecked(m_updater.automatic());
    }

    QString status;
    QString icon;
    QColor color = palette().color(QPalette::WindowText);
    switch (phase.kind) {
    case Kind::idle:
        break;
    case Kind::checking:
        status = tr("Denetleniyor…");
        break;
    case Kind::available:
        status = tr("Yeni sürüm var: %1").arg(phase.text);
        icon = u"software-update-available"_s;
        color = Brand::of(palette()).primary;
        break;
    case Kind::downloading:
        status = tr("İndiriliyor…");
        break;
    case Kind::preparing:
        status = tr("Hazırlanıyor…");
        break;
    case Kind::installing:
        status = tr("Kuruluyor. Quillmint yeniden açılacak.");
        break;
    case Kind::upToDate:
        status = tr("Güncelsin. En yeni sürümü kullanıyorsun.");
        icon = u"emblem-ok"_s;
        color = DS::of(palette()).up;
        break;
    case Kind::failed:
        status = phase.text;
        color = DS::of(palette()).down;
        break;
    }
    m_status->setText(status);
    m_status->setVisible(!status.isEmpty());
    QPalette statusPalette = m_status->palette();
    statusPalette.setColor(QPalette::WindowText, color);
    m_status->setPalette(statusPalette);
    // A failure's own words may be long; two lines, the rest in the tooltip.
    if (phase.kind == Kind::failed) {
        m_status->setMaximumHeight(2 * m_status->fontMetrics().lineSpacing());
        m_status->setToolTip(status);
    } else {
        m_status->setMaximumHeight(QWIDGETSIZE_MAX);
        m_status->setToolTip(QString());
    }
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_statusIcon->setPixmap(icon.isEmpty() ? QPixmap() : Icons::tinted(icon, color).pixmap(side, side));
    m_statusIcon->setVisible(!icon.isEmpty());

    const bool offered = phase.kind == Kind::available;
    const bool downloading = phase.kind == Kind::downloading;
    const bool busy = phase.kind == Kind::checking || phase.kind == Kind::preparing || phase.kind == Kind::installing;
    m_later->setVisible(offered);
    m_install->setVisible(offered);
    m_install->setDefault(offered);
    QPalette prominent = m_install->palette();
    prominent.setColor(QPalette::Button, Brand::of(palette()).primary);
    prominent.setColor(QPalette::ButtonText, Qt::white);
    m_install->setPalette(prominent);
    m_progress->setVisible(downloading);
    if (phase.fraction) {
        m_progress->setRange(0, 1000);
        m_progress->setValue(int(std::clamp(*phase.fraction, 0.0, 1.0) * 1000));
    } else {
        m_progress->setRange(0, 0);
    }
    m_cancel->setVisible(downloading);
    m_spinner->setVisible(busy);
    m_checkNow->setVisible(!offered && !downloading && !busy);
    m_checkNow->setEnabled(m_updater.canCheck());
}
