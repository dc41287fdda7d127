#include "ui/backupcodessheet.h"

#include "core/backupcodes.h"
#include "store/store.h"
#include "ui/icons.h"
#include "ui/sheetparts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using SheetParts::TextStyle;

namespace {

constexpr int maximumListHeight = 220;

QFont codeFont(const QFont &base, bool used)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() : 10);
    font.setStrikeOut(used);
    return font;
}

} // namespace

BackupCodesSheet::BackupCodesSheet(Store &store, const Account &account, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_account(account)
    , m_codes(store.backupCodes().value(account.id))
    , m_scroll(new QScrollArea)
    , m_rows(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rows))
    , m_count(SheetParts::label(QString(), TextStyle::caption, true))
    , m_paste(new QPlainTextEdit)
    , m_add(new QPushButton(tr("Ekle")))
{
    const QString title = tr("%1 yedek kodları").arg(account.label());
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(460);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(SheetParts::label(title, TextStyle::headline));
    layout->addWidget(SheetParts::label(tr("Site 2FA'yı açarken tek kullanımlık kurtarma kodları verir. Bilgisayarına "
                                           "ulaşamazsan bunlarla girersin. Kodlar anahtarlıkta durur."),
        TextStyle::callout, true));

    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(2);
    m_scroll->setObjectName(u"codes"_s);
    // Tab goes to the rows' controls, which bring themselves into view.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(m_rows);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll);
    m_count->setObjectName(u"unused"_s);
    layout->addWidget(m_count);

    layout->addSpacing(4);
    QLabel *pasteLabel
        = SheetParts::label(tr("Kodları yapıştır (her satıra ya da boşlukla ayrılmış)"), TextStyle::caption);
    pasteLabel->setBuddy(m_paste);
    layout->addWidget(pasteLabel);
    m_paste->setObjectName(u"paste"_s);
    m_paste->setFixedHeight(70);
    m_paste->setTabChangesFocus(true);
    m_paste->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_paste);

    auto *cancel = new QPushButton(tr("Vazgeç"));
    auto *save = new QPushButton(tr("Kaydet"));
    save->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);

    m_add->setEnabled(false);
    connect(m_paste, &QPlainTextEdit::textChanged, this,
        [this] { m_add->setEnabled(!m_paste->toPlainText().trimmed().isEmpty()); });
    connect(m_add, &QPushButton::clicked, this, &BackupCodesSheet::addPasted);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &BackupCodesSheet::save);
    // A keyring write under way may still change the codes this list was copied from.
    const auto followBusy = [this, save] { save->setEnabled(!m_store.busy()); };
    connect(&store, &Store::busyChanged, this, followBusy);
    followBusy();

    rebuildList();
    m_paste->setFocus();
}

void BackupCodesSheet::copyToClipboard(const QString &code)
{
    auto *data = new QMimeData;
    data->setText(code);
    data->setData(u"org.nspasteboard.ConcealedType"_s, QByteArray());
    data->setData(u"x-kde-passwordManagerHint"_s, QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
}

void BackupCodesSheet::addPasted()
{
    m_codes = BackupCodes::addPasted(m_codes, m_paste->toPlainText());
    m_paste->clear();
    rebuildList();
}

void BackupCodesSheet::save()
{
    if (m_store.busy())
        return;
    addPasted();
    m_store.setCodes(m_codes, m_account);
    accept();
}

void BackupCodesSheet::rebuildList()
{
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const BackupCode &code : std::as_const(m_codes)) {
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(6, 1, 2, 1);
        rowLayout->setSpacing(8);

        auto *used = new QCheckBox;
        used->setToolTip(tr("Kullanıldı"));
        used->setChecked(code.used);
        auto *text = new QLabel(code.code);
        text->setObjectName(u"code"_s);
        text->setTextFormat(Qt::PlainText);
        text->setFont(codeFont(font(), code.used));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const QColor iconColor = palette().color(QPalette::PlaceholderText);
        auto *copy = new QToolButton;
        copy->setAutoRaise(true);
        copy->setIcon(Icons::tinted(u"edit-copy"_s, iconColor));
        copy->setToolTip(tr("Kopyala"));
        auto *trash = new QToolButton;
        trash->setAutoRaise(true);
        trash->setIcon(Icons::tinted(u"user-trash"_s, iconColor));
        trash->setToolTip(tr("Sil"));

        // Named as their tooltips, each told apart by its code.
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(used), static_cast<QAbstractButton *>(copy),
                 static_cast<QAbstractButton *>(trash)}) {
            button->setAccessibleName(button->toolTip());
            button->setAccessibleDescription(code.code);
        }

        rowLayout->addWidget(used);
        rowLayout->addWidget(text, 1);
        rowLayout->addWidget(copy);
        rowLayout->addWidget(trash);
        m_rowsLayout->addWidget(row);

        const QUuid id = code.id;
        const QString value = code.code;
        connect(used, &QCheckBox::toggled, this, [this, id, text](bool checked) {
            text->setFont(codeFont(font(), checked));
            setUsed(id, checked);
        });
        connect(copy, &QToolButton::clicked, this, [value] { copyToClipboard(value); });
        // Queued: the button that was clicked is among the widgets the rebuild deletes.
        connect(
            trash, &QToolButton::clicked, this, [this, id] { removeCode(id); }, Qt::QueuedConnection);
    }
    m_rowsLayout->addStretch();

    const bool any = !m_codes.isEmpty();
    m_scroll->setVisible(any);
    m_count->setVisible(any);
    if (any) {
        m_rows->adjustSize();
        const int contentHeight = m_rows->sizeHint().height() + 2 * m_scroll->frameWidth();
        m_scroll->setFixedHeight(std::min(contentHeight, maximumListHeight));
    }
    updateCount();
    adjustSize();
}

void BackupCodesSheet::setUsed(const QUuid &id, bool used)
{
    for (BackupCode &code : m_codes) {
        if (code.id == id)
            code.used = used;
    }
    updateCount();
}

void BackupCodesSheet::removeCode(const QUuid &id)
{
    m_codes.removeIf([&](const BackupCode &code) { return code.id == id; });
    rebuildList();
}

void BackupCodesSheet::updateCount()
{
    const auto unused = std::count_if(m_codes.cbegin(), m_codes.cend(), [](const BackupCode &c) { return !c.used; });
    m_count->setText(tr("%n kod kullanılmadı", nullptr, int(unused)));
}
