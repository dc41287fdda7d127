#include "ui/traypanel.h"

#include "store/store.h"
#include "system/applock.h"
#include "ui/accountmodel.h"
#include "ui/accountroles.h"
#include "ui/accountrowdelegate.h"
#include "ui/announcer.h"
#include "ui/brandmark.h"
#include "ui/ds.h"
#include "ui/icons.h"
#include "ui/lockedview.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int barHeight = 38;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, DS::of(parent->palette()).hairline);
    line->setPalette(palette);
    return line;
}

QToolButton *barButton(const QString &icon, const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setText(text);
    button->setToolTip(tip.isEmpty() ? text : tip);
    // Drawn as an icon alone, the button is still read by its name.
    button->setAccessibleName(text);
    const QIcon drawn = Icons::tinted(icon, DS::of(parent->palette()).secondaryLabel);
    button->setIcon(drawn);
    if (drawn.isNull())
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        button->setToolButtonStyle(
            text.isEmpty() || !tip.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TrayPanel::TrayPanel(Store &store, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_store(store)
    , m_model(new AccountModel(store, this))
    , m_filter(new AccountFilterModel(this))
{
    setObjectName(u"trayPanel"_s);
    setFixedWidth(panelWidth);
    // A copy closes the panel at once: what it did is said by the application, not by this popup.
    AppAnnouncer::of(store);
    m_filter->setSourceModel(m_model);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(barHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->setSpacing(8);
    headerRow->addWidget(new BrandMark(18, header));
    auto *name = new QLabel(u"Quillmint"_s, header);
    name->setFont(DS::font(DS::Text::callout, QFont::DemiBold));
    headerRow->addWidget(name);
    headerRow->addStretch();
    m_lockButton = barButton(u"system-lock-screen"_s, tr("Şimdi kilitle"), tr("Şimdi kilitle"), header);
    m_lockButton->setObjectName(u"lockNow"_s);
    m_lockButton->hide();
    connect(m_lockButton, &QToolButton::clicked, this, [this] {
        if (m_lock)
            m_lock->lock();
    });
    headerRow->addWidget(m_lockButton);
    column->addWidget(header);
    column->addWidget(divider(this));

    m_body = new QStackedWidget(this);
    m_empty = new QWidget(m_body);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    auto *none = new QLabel(tr("Henüz hesap yok."), m_empty);
    none->setFont(DS::font(DS::Text::callout, QFont::DemiBold));
    emptyColumn->addWidget(none);
    auto *how = new QLabel(tr("QR kodu ekranda aç ve tara."), m_empty);
    how->setFont(DS::font(DS::Text::caption));
    how->setForegroundRole(QPalette::PlaceholderText);
    emptyColumn->addWidget(how);
    m_body->addWidget(m_empty);

    m_listPage = new QWidget(m_body);
    auto *listColumn = new QVBoxLayout(m_listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    auto *searchBox = new QFrame(m_listPage);
    searchBox->setObjectName(u"searchBox"_s);
    searchBox->setFixedHeight(28);
    const DS &ds = DS::of(palette());
    searchBox->setStyleSheet(u"#searchBox { background: %1; border: 1px solid %2; }"_s.arg(
        ds.canvas.name(), ds.hairline.name(QColor::HexArgb)));
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(8, 0, 8, 0);
    searchRow->setSpacing(8);
    auto *magnifier = new QLabel(searchBox);
    magnifier->setPixmap(Icons::tinted(u"edit-find"_s, ds.secondaryLabel).pixmap(QSize(14, 14), devicePixelRatioF()));
    searchRow->addWidget(magnifier);
    m_search = new QLineEdit(searchBox);
    m_search->setPlaceholderText(tr("Hesap ara"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setFrame(false);
    m_search->setClearButtonEnabled(true);
    m_search->setStyleSheet(u"background: transparent;"_s);
    searchRow->addWidget(m_search, 1);
    auto *searchHolder = new QVBoxLayout;
    searchHolder->setContentsMargins(16, 8, 16, 8);
    searchHolder->addWidget(searchBox);
    listColumn->addLayout(searchHolder);

    m_list = AccountRowDelegate::makeList(m_filter, true, !store.isDemo(), m_listPage);
    m_list->setFocusPolicy(Qt::NoFocus);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_store.copy(index.data(AccountRole).value<Account>());
        close();
    });
    listColumn->addWidget(m_list);
    auto *hint = new QLabel(tr("Tıkla, kod kopyalansın."), m_listPage);
    hint->setFont(DS::font(DS::Text::caption));
    hint->setForegroundRole(QPalette::PlaceholderText);
    hint->setAlignment(Qt::AlignCenter);
    hint->setContentsMargins(0, 4, 0, 4);
    listColumn->addWidget(hint);
    m_body->addWidget(m_listPage);
    column->addWidget(m_body);

    column->addWidget(divider(this));
    auto *footer = new QWidget(this);
    footer->setFixedHeight(barHeight);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 0, 16, 0);
    footerRow->setSpacing(12);
    QToolButton *scan = m_scan = barButton(u"zoom-fit-best"_s, tr("Ekranı tara"), QString(), footer);
    scan->setToolButtonStyle(scan->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    connect(scan, &QToolButton::clicked, this, [this] {
        close();
        Q_EMIT scanScreenRequested();
    });
    footerRow->addWidget(scan);
    footerRow->addStretch();
    QToolButton *window = barButton(u"window-new"_s, tr("Ana pencereyi aç"), tr("Ana pencereyi aç"), footer);
    connect(window, &QToolButton::clicked, this, [this] {
        close();
        Q_EMIT openMainWindowRequested();
    });
    footerRow->addWidget(window);
    QToolButton *settings = barButton(u"emblem-system"_s, tr("Ayarlar"), tr("Ayarlar (Ctrl+,)"), footer);
    connect(settings, &QToolButton::clicked, this, [this] {
        close();
        Q_EMIT settingsRequested();
    });
    footerRow->addWidget(settings);
    QToolButton *quit = barButton(u"system-shutdown"_s, tr("Çık"), tr("Çık"), footer);
    connect(quit, &QToolButton::clicked, this, &TrayPanel::quitRequested);
    footerRow->addWidget(quit);
    column->addWidget(footer);

    connect(m_search, &QLineEdit::textChanged, m_filter, &AccountFilterModel::setQuery);
    connect(m_filter, &AccountFilterModel::countChanged, this, &TrayPanel::fitList);
    connect(&store, &Store::accountsChanged, this, &TrayPanel::chooseBody);
    chooseBody();
    fitList();
    setScanAvailable(false);
}

void TrayPanel::setScanAvailable(bool available)
{
    m_scan->setEnabled(available);
}

int TrayPanel::listHeight(int count)
{
    return std::min(std::max(count, 1) * rowHeight, listCap);
}

void TrayPanel::setAppLock(AppLock *lock)
{
    m_lock = lock;
    m_model->setAppLock(lock);
    AppAnnouncer::of(m_store).setAppLock(lock);
    if (!lock)
        return;
    m_lockedPage = new LockedView(*lock, LockedView::Form::panel, m_body);
    m_body->addWidget(m_lockedPage);
    connect(lock, &AppLock::lockedChanged, this, &TrayPanel::chooseBody);
    connect(&m_store, &Store::prefsChanged, this, &TrayPanel::chooseBody);
    chooseBody();
}

TrayPanel::Body TrayPanel::body() const
{
    if (m_lockedPage && m_body->currentWidget() == m_lockedPage)
        return Body::locked;
    return m_body->currentWidget() == m_empty ? Body::empty : Body::list;
}

void TrayPanel::chooseBody()
{
    const bool locked = m_lock && m_lock->locked();
    m_lockButton->setVisible(m_lock && !locked && m_store.prefs().lockEnabled);
    if (locked)
        m_body->setCurrentWidget(m_lockedPage);
    else
        m_body->setCurrentWidget(m_store.accounts().isEmpty() ? m_empty : m_listPage);
    // A stacked widget is as tall as its tallest page; only the page on screen may count.
    for (QWidget *page : {m_empty, m_listPage, m_lockedPage}) {
        if (!page)
            continue;
        page->setSizePolicy(
            QSizePolicy::Preferred, page == m_body->currentWidget() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    m_body->adjustSize();
    adjustSize();
}

void TrayPanel::fitList()
{
    m_list->setFixedHeight(listHeight(m_filter->rowCount()));
    chooseBody();
}

void TrayPanel::popUp(const QRect &anchor)
{
    m_search->clear();
    chooseBody();
    adjustSize();
    const QPoint cursor = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(anchor.isEmpty() ? cursor : anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    QPoint at;
    if (anchor.isEmpty()) {
        at = QPoint(cursor.x() - width() / 2, cursor.y());
    } else if (anchor.center().y() < area.center().y()) {
        at = QPoint(anchor.center().x() - width() / 2, anchor.bottom() + 4); // panel at the top
    } else {
        at = QPoint(anchor.center().x() - width() / 2, anchor.top() - height() - 4); // panel at the bottom
    }
    at.setX(std::clamp(at.x(), area.left() + 4, std::max(area.left() + 4, area.right() - width() - 4)));
    at.setY(std::clamp(at.y(), area.top() + 4, std::max(area.top() + 4, area.bottom() - height() - 4)));
    move(at);
    show();
    raise();
    activateWindow();
    if (m_body->currentWidget() == m_listPage)
        m_search->setFocus(Qt::PopupFocusReason);
}

void TrayPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TrayPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), DS::of(palette()).surface);
    painter.setPen(DS::of(palette()).hairline);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
