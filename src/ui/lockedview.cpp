#include "ui/lockedview.h"

#include "system/applock.h"
#include "ui/ds.h"
#include "ui/icons.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LockedView::LockedView(AppLock &lock, Form form, QWidget *parent)
    : QWidget(parent)
    , m_lock(lock)
    , m_form(form)
{
    setObjectName(u"lockedView"_s);
    auto *column = new QVBoxLayout(this);
    const int padding = form == Form::window ? 16 : 24;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);
    if (form == Form::window)
        column->addStretch();
    m_symbol = new QLabel(this);
    m_symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(m_symbol);
    if (form == Form::window) {
        auto *title = new QLabel(tr("Kilitli"), this);
        title->setFont(DS::font(DS::Text::title2, QFont::DemiBold));
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
    }
    m_unlock = new QPushButton(this);
    m_unlock->setObjectName(u"unlockButton"_s);
    if (form == Form::window)
        m_unlock->setMinimumHeight(32);
    column->addWidget(m_unlock, 0, Qt::AlignHCenter);
    if (form == Form::window)
        column->addStretch();

    // Return is the view's default action wherever the focus is in its window; a hidden view's
    // shortcuts do not fire, so it never competes with the panes it stands in for.
    m_unlock->setDefault(true);
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, m_unlock, &QPushButton::click);
    }
    connect(m_unlock, &QPushButton::clicked, this, [this] { m_lock.unlock(); });
    connect(&m_lock, &AppLock::fingerprintChanged, this, &LockedView::refresh);
    refresh();
}

QString LockedView::unlockText(bool fingerprint)
{
    return fingerprint ? tr("Parmak iziyle aç") : tr("Parolayla aç");
}

QString LockedView::switchText(bool fingerprint)
{
    return fingerprint ? tr("Parmak iziyle kilitle") : tr("Oturum parolasıyla kilitle");
}

QString LockedView::settingsNote()
{
    return tr("Kilitliyken kodlar ana pencerede, sistem tepsisinde ve arama panelinde görünmez. Bilgisayar "
              "uyuyunca ya da ekran kilitlenince uygulama da kilitlenir.");
}

QString LockedView::symbolName(bool fingerprint)
{
    return fingerprint ? u"auth-fingerprint"_s : u"changes-prevent"_s;
}

void LockedView::refresh()
{
    const bool fingerprint = m_lock.fingerprint();
    m_unlock->setText(unlockText(fingerprint));
    const int side = m_form == Form::window ? 44 : 30;
    const QColor brand = Brand::of(palette()).primary;
    QIcon symbol = Icons::tinted(symbolName(fingerprint), brand);
    if (symbol.isNull())
        symbol = Icons::tinted(symbolName(false), brand);
    m_symbol->setPixmap(symbol.pixmap(QSize(side, side), devicePixelRatioF()));
}

void LockedView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        refresh();
    QWidget::changeEvent(event);
}

void LockedView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_unlock->setFocus();
}
