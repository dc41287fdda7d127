#include "ui/quickpanel.h"

#include "store/store.h"
#include "system/applock.h"
#include "system/browsercontext.h"
#include "system/linux/x11focus.h"
#include "system/quickpanelmodel.h"
#include "ui/accountmodel.h"
#include "ui/accountroles.h"
#include "ui/accountrowdelegate.h"
#include "ui/announcer.h"
#include "ui/ds.h"
#include "ui/icons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The browser is asked on a worker thread; an answer later than this is not worth waiting for.
constexpr auto browserTimeout = 1500ms;

/// The filter model of every account list, with the front browser's accounts first and marked.
class HostFilterModel : public AccountFilterModel {
public:
    HostFilterModel(const QuickPanelModel &panel, QObject *parent)
        : AccountFilterModel(parent)
        , m_panel(panel)
    { }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == SuggestedRole)
            return m_panel.suggested(index.data(AccountRole).value<Account>());
        return AccountFilterModel::data(index, role);
    }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const bool leftFirst = m_panel.suggested(left.data(AccountRole).value<Account>());
        const bool rightFirst = m_panel.suggested(right.data(AccountRole).value<Account>());
        if (leftFirst != rightFirst)
            return leftFirst;
        return AccountFilterModel::lessThan(left, right);
    }

private:
    const QuickPanelModel &m_panel;
};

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

QLabel *secondaryLabel(const QString &content, DS::Text style, QWidget *parent)
{
    auto *label = new QLabel(content, parent);
    label->setFont(DS::font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DS::of(parent->palette()).secondaryLabel);
    label->setPalette(palette);
    return label;
}

/// The panel window and its content: search field, result list, footer.
class PanelWindow : public QWidget {
public:
    PanelWindow(Store &store, QuickPanelModel &model);

    QLineEdit *search() const { return m_search; }
    AccountModel *accounts() const { return m_accounts; }
    /// Says the highlighted row as the row reads: the keyboard stays in the search field, so a screen
    /// reader follows the field and hears nothing of the list on its own.
    void announceSelection();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void chooseBody();
    void showSelection();
    void updateFooter();

    Store &m_store;
    QuickPanelModel &m_model;
    AccountModel *m_accounts;
    HostFilterModel *m_filter;
    QLineEdit *m_search;
    QStackedWidget *m_body;
    QLabel *m_empty;
    QListView *m_list;
    QLabel *m_keys;
};

struct State {
    QPointer<Store> store;
    QMetaObject::Connection storeGone;
    QPointer<PanelWindow> panel;
    // Made once and kept: it may be taken out while it is handling a key, but never deleted then.
    QPointer<QObject> monitor;
    bool monitoring = false;
    quint32 previousWindow = 0; // the X window to give the focus back to
    BrowserContext::FrontWindow front; // that window, as the browser lookup sees it
    std::optional<Account> pendingChoice; // to type once the modifiers are let go
    QuickPanel::UnlockThen unlockThen;
    QMetaObject::Connection lockWatch;
    QPointer<AppLock> lock;
};

State &state()
{
    static State instance;
    return instance;
}

void stopMonitoring()
{
    State &s = state();
    s.pendingChoice.reset();
    if (s.monitoring && s.monitor)
        qApp->removeEventFilter(s.monitor);
    s.monitoring = false;
}

/// Hides the panel; the focus goes back to the earlier window unless the user has put it elsewhere.
void hidePanel(bool restoreFocus)
{
    State &s = state();
    stopMonitoring();
    if (!s.panel || !s.panel->isVisible())
        return;
    s.panel->hide();
    if (restoreFocus)
        X11Focus::focus(s.previousWindow);
}

/// Copies the account's code and closes the panel, or closes the panel and types the code into the
/// window that had the focus.
void choose(const Account &account, bool type)
{
    const QPointer<Store> store = state().store;
    if (store && (!type || !store->canType())) {
        // Copied while the panel still has the keyboard (typing that cannot work copies instead): a
        // Wayland compositor takes a copy only from the client with the focus, and ignores it without
        // a word otherwise.
        if (type)
            store->type(account);
        else
            store->copy(account);
        QuickPanel::close();
        return;
    }
    QuickPanel::close();
    if (store && type)
        store->type(account);
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland"_s);
}

/// Chooses once the modifiers of the key that chose (Alt of Alt+Return) are let go, a second at most.
/// On Wayland nothing can release them for the window that gets the keys: a code typed while Alt is
/// still held would arrive there as Alt+digit shortcuts. X11 typing lifts them itself.
void chooseAfterModifiers(const Account &account, bool type)
{
    State &s = state();
    if (!type || !onWayland() || !s.panel || QGuiApplication::queryKeyboardModifiers() == Qt::NoModifier) {
        choose(account, type);
        return;
    }
    s.pendingChoice = account;
    QTimer::singleShot(1000, s.panel, [] {
        if (std::optional<Account> pending = std::exchange(state().pendingChoice, std::nullopt))
            choose(*pending, true);
    });
}

/// The panel's key table, in front of the search field while the panel is open.
class KeyMonitor : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        State &s = state();
        if (event->type() == QEvent::KeyRelease && s.pendingChoice) {
            // The keyboard's modifier state follows the release; read it after this event.
            QTimer::singleShot(0, s.panel, [] {
                State &now = state();
                if (now.pendingChoice && QGuiApplication::queryKeyboardModifiers() == Qt::NoModifier)
                    choose(*std::exchange(now.pendingChoice, std::nullopt), true);
            });
            return true;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        // Keys reach the window first and then its focus widget; acting on the widget's copy acts once.
        if (!s.store || !s.panel || !s.panel->isVisible() || !watched->isWidgetType()
            || static_cast<QWidget *>(watched)->window() != s.panel)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        QuickPanelModel &model = QuickPanel::model();
        const auto outcomeFor = [&](qsizetype count) {
            return QuickPanelModel::keyAction(
                key->key(), key->modifiers(), model.selection(), count, s.store->prefs().typeDirectly);
        };
        // Letters pass whatever the list holds; only the panel's own keys need the results.
        if (outcomeFor(0).action == QuickPanelModel::KeyAction::pass)
            return false;
        const QList<Account> rows = QuickPanel::results();
        const QuickPanelModel::KeyOutcome outcome = outcomeFor(rows.size());
        if (event->type() == QEvent::ShortcutOverride) {
            // The panel's keys are never shortcuts of some other window while it is open.
            event->accept();
            return true;
        }
        switch (outcome.action) {
        case QuickPanelModel::KeyAction::pass:
        case QuickPanelModel::KeyAction::ignore:
            break;
        case QuickPanelModel::KeyAction::copy:
        case QuickPanelModel::KeyAction::type:
            chooseAfterModifiers(rows.at(outcome.selection), outcome.action == QuickPanelModel::KeyAction::type);
            break;
        case QuickPanelModel::KeyAction::close:
            QuickPanel::close();
            break;
        case QuickPanelModel::KeyAction::select:
            model.setSelection(outcome.selection);
            s.panel->announceSelection();
            break;
        }
        return true;
    }
};

PanelWindow::PanelWindow(Store &store, QuickPanelModel &model)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_store(store)
    , m_model(model)
    , m_accounts(new AccountModel(store, this))
    , m_filter(new HostFilterModel(model, this))
{
    setObjectName(u"quickPanel"_s);
    setWindowTitle(QCoreApplication::translate("QuickPanel", "Hesap ara"));
    setFixedSize(QuickPanel::panelWidth, QuickPanel::panelHeight);
    // A copy closes the panel at once: what it did is said by the application, not by this window.
    AppAnnouncer::of(store);
    m_filter->setSourceModel(m_accounts);
    const DS &ds = DS::of(palette());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1); // inside the border
    column->setSpacing(0);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 30, 16, 12);
    searchRow->setSpacing(8);
    auto *magnifier = new QLabel(this);
    magnifier->setPixmap(Icons::tinted(u"edit-find"_s, ds.secondaryLabel).pixmap(QSize(18, 18), devicePixelRatioF()));
    searchRow->addWidget(magnifier);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"quickPanelSearch"_s);
    m_search->setPlaceholderText(QCoreApplication::translate("QuickPanel", "Hesap ara"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setFrame(false);
    m_search->setFont(DS::font(DS::Text::title3));
    m_search->setStyleSheet(u"background: transparent;"_s);
    searchRow->addWidget(m_search, 1);
    column->addLayout(searchRow);
    column->addWidget(divider(this));

    m_body = new QStackedWidget(this);
    m_empty = secondaryLabel(QString(), DS::Text::body, m_body);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(32, 0, 32, 0);
    m_body->addWidget(m_empty);
    m_list = AccountRowDelegate::makeList(m_filter, true, !store.isDemo(), m_body);
    m_list->setObjectName(u"quickPanelList"_s);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, ds.surface);
    m_list->setPalette(listPalette);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    column->addWidget(divider(this));
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 8, 16, 8);
    footer->setSpacing(16);
    m_keys = secondaryLabel(QString(), DS::Text::caption, this);
    m_keys->setObjectName(u"quickPanelKeys"_s);
    footer->addWidget(m_keys);
    footer->addWidget(
        secondaryLabel(QCoreApplication::translate("QuickPanel", "↑↓ seç · Esc kapat"), DS::Text::caption, this));
    footer->addStretch();
    column->addLayout(footer);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        // A click never reads Alt: it does what Return does.
        choose(index.data(AccountRole).value<Account>(), m_store.prefs().typeDirectly);
    });
    connect(m_search, &QLineEdit::textChanged, &m_model, &QuickPanelModel::setQuery);
    connect(&m_model, &QuickPanelModel::queryChanged, this, [this] {
        if (m_search->text() != m_model.query())
            m_search->setText(m_model.query());
        m_filter->setQuery(m_model.query());
        showSelection();
    });
    connect(&m_model, &QuickPanelModel::selectionChanged, this, &PanelWindow::showSelection);
    connect(&m_model, &QuickPanelModel::hostChanged, this, [this] {
        m_filter->invalidate();
        showSelection();
    });
    // Each opening starts on the first row, which the reset may not announce when it already was.
    connect(&m_model, &QuickPanelModel::openCountChanged, this, [this] {
        m_search->setFocus(Qt::OtherFocusReason);
        showSelection();
    });
    connect(m_filter, &AccountFilterModel::countChanged, this, [this] {
        chooseBody();
        showSelection();
    });
    connect(&store, &Store::accountsChanged, this, &PanelWindow::chooseBody);
    connect(&store, &Store::prefsChanged, this, &PanelWindow::updateFooter);
    chooseBody();
    updateFooter();
    showSelection();
    m_search->setFocus(Qt::OtherFocusReason);
}

void PanelWindow::chooseBody()
{
    if (m_filter->rowCount() > 0) {
        m_body->setCurrentWidget(m_list);
        return;
    }
    m_empty->setText(m_store.accounts().isEmpty() ? QCoreApplication::translate(
                         "QuickPanel", "Henüz hesap yok. Sistem tepsisinden ya da ana pencereden ekle.")
                                                  : QCoreApplication::translate("QuickPanel", "Eşleşen hesap yok."));
    m_body->setCurrentWidget(m_empty);
}

void PanelWindow::showSelection()
{
    const QModelIndex current = m_filter->index(int(m_model.selection()), 0);
    if (!current.isValid()) {
        m_list->selectionModel()->clearSelection();
        return;
    }
    m_list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(current);
}

void PanelWindow::announceSelection()
{
    const QModelIndex current = m_filter->index(int(m_model.selection()), 0);
    if (current.isValid())
        AppAnnouncer::of(m_store).announce(current.data(Qt::AccessibleTextRole).toString());
}

void PanelWindow::updateFooter()
{
    m_keys->setText(m_store.prefs().typeDirectly ? QCoreApplication::translate("QuickPanel", "↩ yaz · Alt+↩ kopyala")
                                                 : QCoreApplication::translate("QuickPanel", "↩ kopyala · Alt+↩ yaz"));
}

bool PanelWindow::event(QEvent *event)
{
    // Clicking elsewhere or switching windows dismisses the panel; the focus stays where the user put it.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        hidePanel(false);
    return QWidget::event(event);
}

void PanelWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const DS &ds = DS::of(palette());
    painter.fillRect(rect(), ds.surface);
    painter.setPen(ds.hairline);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

/// Asks the browser in `front` for its page in the background; the answer counts only for the
/// same opening of the panel, and only while it is still open.
void lookUpHost(const BrowserContext::FrontWindow &front)
{
    State &s = state();
    const int opening = QuickPanel::model().openCount();
    auto *watcher = new QFutureWatcher<std::optional<QString>>(s.panel);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, opening] {
        watcher->deleteLater();
        QuickPanelModel &model = QuickPanel::model();
        if (!QuickPanel::isVisible() || model.openCount() != opening)
            return;
        model.setHost(watcher->result());
        model.setSelection(0);
    });
    watcher->setFuture(QtConcurrent::run([front] { return BrowserContext::host(front, browserTimeout); }));
}

void showUnlocked()
{
    State &s = state();
    if (!s.store || s.store->isDemo())
        return;
    if (!s.panel)
        s.panel = new PanelWindow(*s.store, QuickPanel::model());
    s.panel->accounts()->setAppLock(s.lock);
    QuickPanelModel &model = QuickPanel::model();
    const bool reopening = s.panel->isVisible();
    const std::optional<QString> host = model.host();
    model.reset();

    // Opening again while open keeps the window that was in front before the first opening, and so
    // its site: the browser is asked again, and the site's accounts stay first meanwhile.
    if (reopening) {
        model.setHost(host);
    } else {
        s.previousWindow = X11Focus::focusedWindow();
        s.front = X11Focus::describe(s.previousWindow);
    }
    if (BrowserContext::isBrowser(s.front))
        lookUpHost(s.front);

    // A Wayland client cannot place its windows on the screen; the compositor does.
    if (!onWayland()) {
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            s.panel->move(QuickPanel::position(screen->availableGeometry()));
    }
    // Whether the code can be typed is asked now, so that the answer is there when a row is chosen.
    s.store->prepareTyping();
    s.panel->show();
    s.panel->raise();
    // Without a window manager nobody else hands out the keyboard focus.
    s.panel->activateWindow();
    s.panel->search()->setFocus(Qt::OtherFocusReason);
    if (!s.monitor)
        s.monitor = new KeyMonitor(qApp);
    if (!s.monitoring) {
        qApp->installEventFilter(s.monitor);
        s.monitoring = true;
    }
}

} // namespace

namespace QuickPanel {

void setStore(Store *store)
{
    State &s = state();
    if (s.store == store)
        return;
    QObject::disconnect(s.storeGone);
    hidePanel(false);
    delete s.panel;
    s.store = store;
    if (store) {
        s.storeGone = QObject::connect(store, &QObject::destroyed, [] {
            State &gone = state();
            stopMonitoring();
            delete gone.panel;
        });
    }
}

Store *store()
{
    return state().store;
}

QuickPanelModel &model()
{
    static QuickPanelModel instance;
    return instance;
}

void show()
{
    State &s = state();
    if (!s.store || s.store->isDemo())
        return;
    if (s.unlockThen)
        s.unlockThen(showUnlocked);
    else
        showUnlocked();
}

void close()
{
    hidePanel(true);
}

bool isVisible()
{
    const State &s = state();
    return s.panel && s.panel->isVisible();
}

void toggle()
{
    if (isVisible())
        close();
    else
        show();
}

QList<Account> results()
{
    const State &s = state();
    return s.store ? model().results(s.store->sorted()) : QList<Account>();
}

QWidget *window()
{
    return state().panel;
}

void setUnlockThen(UnlockThen unlockThen)
{
    state().unlockThen = std::move(unlockThen);
}

void setAppLock(AppLock *lock)
{
    State &s = state();
    QObject::disconnect(s.lockWatch);
    s.lock = lock;
    if (s.panel)
        s.panel->accounts()->setAppLock(lock);
    if (s.store)
        AppAnnouncer::of(*s.store).setAppLock(lock);
    if (!lock) {
        s.unlockThen = {};
        return;
    }
    s.unlockThen = [lock = QPointer<AppLock>(lock)](std::function<void()> then) {
        if (lock)
            lock->unlock(std::move(then));
    };
    s.lockWatch = QObject::connect(lock, &AppLock::lockedChanged, lock, [](bool locked) {
        if (locked)
            close();
    });
}

QPoint position(const QRect &available)
{
    return {
        available.x() + (available.width() - panelWidth) / 2, available.y() + qRound(topOffset * available.height())};
}

} // namespace QuickPanel
