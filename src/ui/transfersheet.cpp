#include "ui/transfersheet.h"

#include "core/wipe.h"
#include "import/importer.h"
#include "import/qrencode.h"
#include "system/applock.h"
#include "ui/sheetparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using SheetParts::TextStyle;

namespace {

// The drawn code's side in logical pixels, quiet zone included: a phone camera held at a comfortable
// distance from a screen resolves a version-20 code at four or more pixels a module.
constexpr int codeSide = 440;

} // namespace

TransferSheet::TransferSheet(const QList<ParsedAccount> &accounts, QWidget *parent)
    : QDialog(parent)
    , m_code(new QLabel)
    , m_pageLabel(SheetParts::label(QString(), TextStyle::calloutSemibold, false, false))
    , m_previous(new QPushButton(tr("‹ Önceki")))
    , m_next(new QPushButton(tr("Sonraki ›")))
{
    Importer::MigrationTransfer transfer = Importer::migrationLinks(accounts);
    m_links = std::move(transfer.links);

    setWindowTitle(tr("Telefona aktar"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(SheetParts::label(tr("Telefona aktar"), TextStyle::headline));
    layout->addWidget(SheetParts::label(tr("Google Authenticator'da: ⋮ › Hesapları aktar › Hesapları içe aktar, "
                                           "sonra buradaki her kodu sırayla tara."),
        TextStyle::callout, true));
    if (transfer.leftOut > 0) {
        auto *leftOut
            = SheetParts::label(tr("%n hesap bu yolla aktarılamaz (30 saniyeden farklı süre, 6 ya da 8 dışında "
                                   "basamak ya da çok uzun ad). Onları Ayarlar › Veri › Bağlantılar olarak "
                                   "dışa aktar ile taşı.",
                                    nullptr, int(transfer.leftOut)),
                TextStyle::callout);
        leftOut->setObjectName(u"transferLeftOut"_s);
        layout->addWidget(leftOut);
    }

    m_code->setObjectName(u"transferCode"_s);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setFixedSize(codeSide, codeSide);
    m_code->setWordWrap(true);
    layout->addWidget(m_code, 0, Qt::AlignHCenter);

    auto *paging = new QHBoxLayout;
    m_previous->setObjectName(u"transferPrevious"_s);
    m_next->setObjectName(u"transferNext"_s);
    // Read without the arrows drawn beside the words.
    m_previous->setAccessibleName(tr("Önceki"));
    m_next->setAccessibleName(tr("Sonraki"));
    m_pageLabel->setObjectName(u"transferPage"_s);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    paging->addWidget(m_previous);
    paging->addWidget(m_pageLabel, 1);
    paging->addWidget(m_next);
    layout->addLayout(paging);
    layout->addWidget(
        SheetParts::label(tr("Kodlar anahtarları şifresiz taşır; yalnız kimse ekranını görmüyorken göster. Hiçbir yere "
                             "kaydedilmez ve bu pencere kapanınca silinir."),
            TextStyle::caption, true));
    auto *close = new QPushButton(tr("Kapat"));
    close->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Shortcuts rather than key events, so the arrows page whichever button has the focus.
    for (const std::pair<Qt::Key, int> &binding : {std::pair {Qt::Key_Left, -1}, {Qt::Key_Up, -1}, {Qt::Key_PageUp, -1},
             {Qt::Key_Right, 1}, {Qt::Key_Down, 1}, {Qt::Key_PageDown, 1}}) {
        auto *shortcut = new QShortcut(QKeySequence(binding.first), this);
        connect(shortcut, &QShortcut::activated, this, [this, step = binding.second] { showPage(m_page + step); });
    }
    // Keys in the clear do not stay on screen once the application locks, wherever the sheet came from.
    if (AppLock *lock = AppLock::shared()) {
        connect(lock, &AppLock::lockedChanged, this, [this](bool locked) {
            if (locked)
                reject();
        });
    }
    showPage(0);
}

TransferSheet::~TransferSheet()
{
    forget();
}

void TransferSheet::showPage(qsizetype page)
{
    m_page = std::clamp(page, qsizetype(0), std::max(pageCount() - 1, qsizetype(0)));
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_previous->setVisible(pageCount() > 1);
    m_next->setVisible(pageCount() > 1);
    m_pageLabel->setText(pageCount() > 0 ? u"%1 / %2"_s.arg(m_page + 1).arg(pageCount()) : QString());
    drawCode();
}

void TransferSheet::drawCode()
{
    if (m_links.isEmpty()) {
        m_code->setPixmap({});
        m_code->setText(tr("Aktarılabilecek hesap yok."));
        return;
    }
    // Whole device pixels per module: a module split across pixels blurs at its edges.
    const qreal ratio = devicePixelRatioF();
    const QImage code = QREncoder::modules(m_links[m_page]);
    const int modules = code.width() + 2 * QREncoder::quietZone;
    QImage image = QREncoder::draw(code, std::max(1, int(codeSide * ratio) / modules));
    if (image.isNull()) {
        m_code->setPixmap({});
        m_code->setText(tr("Bu kod çizilemedi."));
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(ratio);
    m_code->setPixmap(pixmap);
}

void TransferSheet::done(int result)
{
    forget();
    QDialog::done(result);
}

void TransferSheet::forget()
{
    for (QString &link : m_links)
        wipeSecret(link);
    m_links.clear();
    m_code->clear();
    m_page = 0;
}
