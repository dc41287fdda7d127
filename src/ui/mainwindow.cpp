#include "ui/mainwindow.h"

#include "store/store.h"
#include "system/applock.h"
#include "ui/accountmodel.h"
#include "ui/accountroles.h"
#include "ui/accountrowdelegate.h"
#include "ui/announcer.h"
#include "ui/backupcodessheet.h"
#include "ui/ds.h"
#include "ui/editaccountsheet.h"
#include "ui/emptyaccounts.h"
#include "ui/healthbutton.h"
#include "ui/healthsheet.h"
#include "ui/icons.h"
#include "ui/importsheet.h"
#include "ui/lockedview.h"
#include "ui/manualaddsheet.h"
#include "ui/pendingreview.h"
#include "ui/quickpanel.h"
#include "ui/toast.h"
#include "ui/transfersheet.h"
#include "update/feedback.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize defaultWindowSize {440, 560};
constexpr QSize minimumWindowSize {340, 300};
constexpr int footerHeight = 30;

MainWindow::Opener &opener()
{
    static MainWindow::Opener instance;
    return instance;
}

} // namespace

void MainWindow::setOpener(Opener function)
{
    opener() = std::move(function);
}

void MainWindow::show(std::optional<MainSheet> sheet)
{
    if (opener())
        opener()(sheet);
}

MainWindow::MainWindow(Store &store, QWidget *parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_model(new AccountModel(store, this))
    , m_filter(new AccountFilterModel(this))
{
    setWindowTitle(u"Quillmint"_s);
    setMinimumSize(minimumWindowSize);
    resize(defaultWindowSize);
    setUnifiedTitleAndToolBarOnMac(true);
    m_filter->setSourceModel(m_model);

    buildMenus();
    buildToolbar();

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_panes = new QStackedWidget(central);
    column->addWidget(m_panes, 1);
    column->addWidget(buildFooter());
    setCentralWidget(central);

    // The review, empty and lock panes are built the first time they are needed: the stack measures
    // every pane it holds before the window's first frame, and most starts show only the list.
    m_listPage = new QWidget(m_panes);
    auto *listColumn = new QVBoxLayout(m_listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_list = AccountRowDelegate::makeList(m_filter, false, !store.isDemo(), m_listPage);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The current row is drawn as selected, so the keyboard's place in the list can be seen, also when
    // Tab brings the focus in (Qt makes the first row current then without selecting it).
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, m_list, [this](const QModelIndex &current) {
        if (current.isValid())
            m_list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    });
    // The row's menu from the keyboard, at the current row: the menu key and Shift+F10 as elsewhere on
    // the desktop, and Delete for the menu's "Sil…".
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto *menuKey = new QShortcut(key, m_list, nullptr, nullptr, Qt::WidgetShortcut);
        connect(menuKey, &QShortcut::activated, this, [this] {
            const QModelIndex current = m_list->currentIndex();
            if (current.isValid())
                showContextMenu(m_list->visualRect(current).center());
        });
    }
    auto *deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), m_list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid())
            askToDelete(current.data(AccountRole).value<Account>());
    });
    connect(m_list, &QListView::clicked, this,
        [this](const QModelIndex &index) { m_store.copy(index.data(AccountRole).value<Account>()); });
    connect(m_list, &QListView::activated, this,
        [this](const QModelIndex &index) { m_store.copy(index.data(AccountRole).value<Account>()); });
    connect(m_list, &QListView::customContextMenuRequested, this, &MainWindow::showContextMenu);
    listColumn->addWidget(m_list, 1);
    m_noMatch = new QLabel(tr("Eşleşen hesap yok."), m_listPage);
    m_noMatch->setForegroundRole(QPalette::PlaceholderText);
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setContentsMargins(16, 16, 16, 16);
    listColumn->addWidget(m_noMatch);
    listColumn->addStretch();
    m_panes->addWidget(m_listPage);

    new Toast(store, m_panes);
    // The toast's texts are said by the application's announcer, this window shown or not.
    AppAnnouncer::of(store);
    m_announcer = new Announcer(central);

    // While the review is on screen Return confirms it and Escape throws it away, wherever the focus
    // is; the shortcuts exist only then, so Return in the list still copies the current row.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *confirm = new QShortcut(key, this);
        connect(confirm, &QShortcut::activated, this, [this] { review()->confirm(); });
        confirm->setEnabled(false);
        m_reviewShortcuts.append(confirm);
    }
    auto *discard = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(discard, &QShortcut::activated, this, [this] { review()->cancel(); });
    discard->setEnabled(false);
    m_reviewShortcuts.append(discard);

    connect(m_search, &QLineEdit::textChanged, m_filter, &AccountFilterModel::setQuery);
    connect(m_filter, &AccountFilterModel::countChanged, this, &MainWindow::updateNoMatch);

    connect(&store, &Store::pendingChanged, this, &MainWindow::choosePane);
    connect(&store, &Store::scanningChanged, this, &MainWindow::choosePane);
    connect(&store, &Store::accountsChanged, this, &MainWindow::choosePane);
    connect(&store, &Store::sheetChanged, this, &MainWindow::presentSheet);
    connect(&store, &Store::prefsChanged, this, &MainWindow::updateFooter);
    connect(&store, &Store::shortcutServiceChanged, this, &MainWindow::updateFooter);
    choosePane();
    updateFooter();
    updateNoMatch();
    applyIcons();
    connect(this, &MainWindow::scanScreenRequested, &store, &Store::scanScreen);
    connect(this, &MainWindow::continuousScanRequested, &store, &Store::startContinuousScan);
    connect(this, &MainWindow::scanImageRequested, this, &MainWindow::pickQRImages);
    setScanAvailable(store.canScan());
}

MainWindow::~MainWindow() = default;

void MainWindow::setScanAvailable(bool available)
{
    m_scanAvailable = available;
    for (QAction *action : std::as_const(m_scanActions))
        action->setEnabled(available);
    if (m_empty)
        m_empty->scanButton()->setEnabled(available);
}

PendingReview *MainWindow::review()
{
    if (!m_review) {
        m_review = new PendingReview(m_store, m_panes);
        m_panes->addWidget(m_review);
    }
    return m_review;
}

QWidget *MainWindow::emptyPane()
{
    if (!m_empty) {
        m_empty = new EmptyAccounts(m_store, m_panes);
        connect(m_empty, &EmptyAccounts::scanScreenRequested, this, &MainWindow::scanScreenRequested);
        m_empty->scanButton()->setEnabled(m_scanAvailable);
        m_panes->addWidget(m_empty);
    }
    return m_empty;
}

QWidget *MainWindow::lockPane()
{
    if (!m_lockPane) {
        m_lockPane = new LockedView(*m_lock, LockedView::Form::window, m_panes);
        m_panes->addWidget(m_lockPane);
    }
    return m_lockPane;
}

void MainWindow::setUpdateCheckAvailable(bool available)
{
    if (auto *action = findChild<QAction *>(u"checkForUpdates"_s))
        action->setEnabled(available);
}

void MainWindow::pickQRImages()
{
    auto *dialog = new QFileDialog(this, tr("QR görselinden…"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(u"*."_s + QString::fromLatin1(format));
    dialog->setNameFilters({tr("Görseller (%1)").arg(patterns.join(u' ')), tr("Tüm dosyalar (*)")});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList &files) { m_store.scanImage(files); });
    dialog->open();
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("Dosya"));
    QAction *scan = file->addAction(tr("Ekrandaki QR kodu tara"), this, &MainWindow::scanScreenRequested);
    m_scanActions.append(scan);
    scan->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    QAction *manual = file->addAction(tr("Anahtarı elle gir…"), this, [] { show(MainSheet::manual); });
    manual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction *import = file->addAction(tr("İçe aktar…"), this, [] { show(MainSheet::importing); });
    import->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    file->addSeparator();
    QAction *settings = file->addAction(tr("Ayarlar…"), this, &MainWindow::settingsRequested);
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setMenuRole(QAction::PreferencesRole);
    file->addSeparator();
    QAction *quit = file->addAction(tr("Çık"), qApp, &QCoreApplication::quit);
    quit->setShortcut(QKeySequence::Quit);

    QMenu *codes = menuBar()->addMenu(tr("Kodlar"));
    codes->setObjectName(u"codesMenu"_s);
    codes->addAction(tr("Arama panelini aç"), this, [] { QuickPanel::show(); });

    QMenu *help = menuBar()->addMenu(tr("Yardım"));
    help->addAction(tr("Quillmint hakkında"), this, &MainWindow::aboutRequested);
    QAction *updates = help->addAction(tr("Güncellemeleri denetle…"), this, &MainWindow::checkForUpdatesRequested);
    updates->setObjectName(u"checkForUpdates"_s);
    updates->setEnabled(false);
    help->addSeparator();
    const QUrl feedback = Feedback::url();
    QAction *feedbackAction
        = help->addAction(tr("Geri bildirim gönder…"), this, [feedback] { QDesktopServices::openUrl(feedback); });
    feedbackAction->setObjectName(u"sendFeedback"_s);
    feedbackAction->setEnabled(!feedback.isEmpty());
}

void MainWindow::buildToolbar()
{
    QToolBar *bar = addToolBar(tr("Araç çubuğu"));
    bar->setObjectName(u"toolbar"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    bar->setIconSize(QSize(18, 18));

    m_search = new QLineEdit(bar);
    m_search->setPlaceholderText(tr("Ara"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(120);
    bar->addWidget(m_search);

    auto *health = new HealthButton(m_store, bar);
    connect(health, &HealthButton::stateChanged, this, [this](const QString &text) {
        if (m_announcer)
            m_announcer->announce(text);
    });
    bar->addWidget(health);
    m_accountTools = {m_search, health};

    auto *add = new QToolButton(bar);
    add->setObjectName(u"addMenu"_s);
    add->setText(tr("Ekle"));
    add->setToolTip(tr("Ekle"));
    add->setPopupMode(QToolButton::InstantPopup);
    add->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *menu = new QMenu(add);
    m_scanActions.append(menu->addAction(tr("Ekrandaki QR kodu tara"), this, &MainWindow::scanScreenRequested));
    m_scanActions.append(menu->addAction(tr("QR görselinden…"), this, &MainWindow::scanImageRequested));
    menu->addAction(tr("Anahtarı elle gir…"), this, [this] { m_store.setSheet(MainSheet::manual); });
    menu->addSeparator();
    menu->addAction(tr("Başka uygulamadan içe aktar…"), this, [this] { m_store.setSheet(MainSheet::importing); });
    m_scanActions.append(
        menu->addAction(tr("Google Authenticator'dan toplu taşı…"), this, &MainWindow::continuousScanRequested));
    add->setMenu(menu);
    bar->addWidget(add);
    m_accountTools.append(add);

    auto *settings = new QToolButton(bar);
    settings->setObjectName(u"settingsButton"_s);
    settings->setText(tr("Ayarlar"));
    settings->setToolTip(tr("Ayarlar (Ctrl+,)"));
    connect(settings, &QToolButton::clicked, this, &MainWindow::settingsRequested);
    bar->addWidget(settings);
}

QWidget *MainWindow::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(u"footer"_s);
    footer->setFixedHeight(footerHeight);
    footer->setAutoFillBackground(true);
    footer->setBackgroundRole(QPalette::Window);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(6);
    const QFont caption = DS::font(DS::Text::caption);
    auto *lock = new QLabel(footer);
    lock->setObjectName(u"footerLock"_s);
    row->addWidget(lock);
    auto *local = new QLabel(tr("Veriler bu bilgisayarda kalır"), footer);
    local->setFont(caption);
    local->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(local);
    row->addSpacing(10);
    m_shortcutLine = new QLabel(footer);
    m_shortcutLine->setObjectName(u"footerShortcut"_s);
    m_shortcutLine->setFont(caption);
    m_shortcutLine->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_shortcutLine);
    row->addStretch();
    return footer;
}

void MainWindow::applyIcons()
{
    const QColor secondary = DS::of(palette()).secondaryLabel;
    if (auto *add = findChild<QToolButton *>(u"addMenu"_s)) {
        const QIcon icon = Icons::tinted(u"list-add"_s, secondary);
        add->setIcon(icon);
        add->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
    if (auto *settings = findChild<QToolButton *>(u"settingsButton"_s)) {
        const QIcon icon = Icons::tinted(u"emblem-system"_s, secondary);
        settings->setIcon(icon);
        settings->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
    if (auto *lock = findChild<QLabel *>(u"footerLock"_s))
        lock->setPixmap(Icons::tinted(u"system-lock-screen"_s, secondary).pixmap(QSize(12, 12), devicePixelRatioF()));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyIcons();
    QMainWindow::changeEvent(event);
}

void MainWindow::updateFooter()
{
    const std::optional<Shortcut> &shortcut = m_store.prefs().shortcut;
    // Keys the desktop holds are named as the desktop assigned them; keys nothing holds are not named.
    const Store::ShortcutService service = m_store.shortcutService();
    const bool works = service == Store::ShortcutService::held || service == Store::ShortcutService::waiting;
    m_shortcutLine->setVisible(shortcut.has_value() && works);
    if (shortcut) {
        const QString assigned = m_store.shortcutAssigned();
        m_shortcutLine->setText(tr("Her yerden ara: ") + (assigned.isEmpty() ? shortcut->display() : assigned));
    }
}

void MainWindow::updateNoMatch()
{
    m_noMatch->setVisible(m_filter->rowCount() == 0);
    m_list->setVisible(m_filter->rowCount() > 0);
}

MainWindow::Pane MainWindow::pane() const
{
    const QWidget *current = m_panes->currentWidget();
    if (current == m_review)
        return Pane::review;
    if (current == m_empty)
        return Pane::empty;
    if (current == m_listPage)
        return Pane::list;
    return Pane::locked;
}

void MainWindow::setAppLock(AppLock *lock)
{
    m_lock = lock;
    m_model->setAppLock(lock);
    // Said by the application, so that it is heard whether or not this window is shown.
    AppAnnouncer::of(m_store).setAppLock(lock);
    if (!lock)
        return;
    connect(lock, &AppLock::lockedChanged, this, [this](bool locked) {
        // A sheet or a confirmation may show names, codes or backup codes.
        if (locked) {
            if (m_sheetDialog)
                m_sheetDialog->reject();
            if (m_deleteBox)
                m_deleteBox->reject();
        }
        choosePane();
        if (!locked)
            presentSheet();
    });
    choosePane();
}

void MainWindow::choosePane()
{
    const bool locked = m_lock && m_lock->locked();
    for (QWidget *tool : std::as_const(m_accountTools))
        tool->setEnabled(!locked);
    QWidget *next = m_listPage;
    if (locked)
        next = lockPane();
    else if (!m_store.pending().isEmpty() || m_store.scanning())
        next = review();
    else if (m_store.accounts().isEmpty())
        next = emptyPane();
    if (m_panes->currentWidget() == next)
        return;
    m_panes->setCurrentWidget(next);
    for (QShortcut *shortcut : std::as_const(m_reviewShortcuts))
        shortcut->setEnabled(next == m_review);
    if (next == m_review)
        m_review->confirmButton()->setFocus();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        // A window restored far too wide by a desktop comes back at its own size.
        if (width() > 700 && !m_store.isDemo())
            resize(defaultWindowSize);
    }
    presentSheet();
}

void MainWindow::openDialog(QDialog *dialog, bool fromStoreSheet)
{
    if (m_sheetDialog)
        m_sheetDialog->reject();
    m_sheetDialog = dialog;
    m_sheetFromStore = fromStoreSheet;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_sheetDialog == dialog && m_sheetFromStore)
            m_store.setSheet(std::nullopt);
        // Without a window manager the focus would fall to the root window when the sheet goes.
        if (isVisible()) {
            raise();
            activateWindow();
        }
    });
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

void MainWindow::presentSheet()
{
    const std::optional<MainSheet> sheet = m_store.sheet();
    if (!sheet) {
        if (m_sheetDialog && m_sheetFromStore)
            m_sheetDialog->reject();
        return;
    }
    // A sheet waits for the window, and for the unlock; the window presents it when it can.
    if (!isVisible() || (m_lock && m_lock->locked()))
        return;
    if (m_sheetDialog && m_sheetFromStore && m_sheetDialog->property("mainSheet").toInt() == int(*sheet))
        return;
    QDialog *dialog = nullptr;
    switch (*sheet) {
    case MainSheet::manual:
        dialog = new ManualAddSheet(m_store, this);
        break;
    case MainSheet::importing:
        dialog = new ImportSheet(m_store, this);
        break;
    case MainSheet::health:
        dialog = new HealthSheet(m_store, this);
        connect(static_cast<HealthSheet *>(dialog), &HealthSheet::openSettingsRequested, this,
            &MainWindow::settingsRequested);
        break;
    }
    dialog->setProperty("mainSheet", int(*sheet));
    openDialog(dialog, true);
}

void MainWindow::showContextMenu(const QPoint &position)
{
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid())
        return;
    const Account account = index.data(AccountRole).value<Account>();
    QMenu menu(this);
    menu.addAction(tr("Kodu kopyala"), this, [this, account] { m_store.copy(account); });
    menu.addAction(tr("Yedek kodlar…"), this,
        [this, account] { openDialog(new BackupCodesSheet(m_store, account, this), false); });
    menu.addAction(
        tr("Düzenle…"), this, [this, account] { openDialog(new EditAccountSheet(m_store, account, this), false); });
    // The owner's word first, as for a backup: the code carries the key in the clear.
    if (m_lock && !m_store.isDemo()) {
        menu.addAction(tr("Telefona aktar…"), this, [this, account] {
            m_lock->confirm(tr("hesabı telefona aktarmak"), [this, id = account.id](bool confirmed) {
                if (confirmed)
                    openDialog(new TransferSheet(m_store.parsed({id}), this), false);
            });
        });
    }
    menu.addSeparator();
    menu.addAction(tr("Sil…"), this, [this, account] { askToDelete(account); });
    menu.exec(m_list->viewport()->mapToGlobal(position));
}

void MainWindow::askToDelete(const Account &account)
{
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Hesap silinsin mi?"),
        account.label()
            + tr(" silinir ve anahtarı anahtarlıktan kaldırılır. Siteye yeniden girebilmek için 2FA'yı sitede "
                 "kapatmadıysan önce yedek kodlarını kontrol et."),
        QMessageBox::NoButton, this);
    box->setObjectName(u"deleteConfirmation"_s);
    // Desktops do not draw the title of a dialog attached to its window, so the question heads the
    // dialog itself and the explanation goes under it.
    box->setInformativeText(box->text());
    box->setText(tr("Hesap silinsin mi?"));
    m_deleteBox = box;
    QPushButton *remove = box->addButton(tr("Sil"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(tr("Vazgeç"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, account, remove](QAbstractButton *button) {
        if (button == remove)
            m_store.remove(account);
    });
    box->open();
}
