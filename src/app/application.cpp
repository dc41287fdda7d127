#include "app/application.h"

#include "app/backgroundnotice.h"
#include "app/cli.h"
#include "app/clicommon.h"
#include "app/searchprovider.h"
#include "app/singleinstance.h"
#include "app/startargs.h"
#include "demo/snapshot.h"
#include "store/store.h"
#include "system/applock.h"
#include "system/clipboardwriters.h"
#include "system/copycontroller.h"
#include "system/hotkeycenter.h"
#include "system/linux/fingerprint.h"
#include "system/linux/locktriggers.h"
#include "system/linux/pamauthenticator.h"
#include "system/linux/xkbnames.h"
#include "system/pastewatcher.h"
#include "system/permission.h"
#include "system/qrscan.h"
#include "system/quickpanelmodel.h"
#include "system/screencapture.h"
#include "system/secretstores.h"
#include "system/typer.h"
#include "system/urlcommands.h"
#include "ui/aboutview.h"
#include "ui/apptheme.h"
#include "ui/brandmark.h"
#include "ui/ds.h"
#include "ui/mainwindow.h"
#include "ui/passworddialog.h"
#include "ui/permissionwindow.h"
#include "ui/quickpanel.h"
#include "ui/settingswindow.h"
#include "ui/shortcutrecorder.h"
#include "ui/trayicon.h"
#include "ui/traypanel.h"
#include "ui/updatesettings.h"
#include "update/updater.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QFutureWatcher>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

/// Escape closes a window of its own, as it does a dialog.
void closeOnEscape(QWidget *window)
{
    auto *close = new QAction(window);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
}

int quitPipe[2] = {-1, -1};

void onQuitSignal(int)
{
    const char byte = 1;
    // Nothing but a write is safe in a signal handler; the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(quitPipe[1], &byte, 1);
}

/// The session ending (SIGTERM), Ctrl+C and a closed terminal end the application through its event
/// loop, as quitting does: queued keyring writes still finish and the keys in memory are wiped.
void quitOnSignals(QObject *context)
{
    if (::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char byte;
        while (::read(quitPipe[0], &byte, 1) > 0) { }
        // Not quit(), which asks the windows first: the session does not wait for an answer.
        QCoreApplication::exit(0);
    });
    struct sigaction action { };
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

/// Runs `action` once a window of the application has the keyboard focus, or after a second.
void whenFocused(std::function<void()> action)
{
    if (QGuiApplication::focusWindow())
        return action();
    auto *context = new QObject(qApp);
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    const auto run = [context, pending] {
        if (std::function<void()> action = std::exchange(*pending, {})) {
            context->deleteLater();
            action();
        }
    };
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, context, [run](QWindow *window) {
        if (window)
            run();
    });
    QTimer::singleShot(1000, context, run);
}

} // namespace

QuillmintApp::QuillmintApp(Options options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_notice(std::make_unique<BackgroundNotice>())
{
    // Before any window shows a shortcut: "Ctrl+Alt+6" rather than "#22".
    XkbNames::install();
    m_clipboard = makeSystemClipboardWriter();
    m_pasteKeys = makeSystemPasteKeyWatch(*m_clipboard);
    m_pasteWatcher = std::make_unique<PasteWatcher>(*m_clipboard, *m_pasteKeys);
    m_copier = std::make_unique<CopyController>(*m_clipboard, m_pasteWatcher.get());
    m_typer = makeSystemTyper();
    buildLock();
    Store::Options storeOptions;
    storeOptions.demo = options.demo;
    storeOptions.startLock = [this](Store &store) {
        m_lock->setPolicySource([store = QPointer<Store>(&store)]() -> std::optional<AppLock::Policy> {
            if (!store)
                return std::nullopt;
            return AppLock::Policy {store->prefs().lockEnabled, store->prefs().lockAfterMinutes, store->isDemo()};
        });
        m_lock->start();
    };
    storeOptions.unlockThen = [this](std::function<void()> then) { m_lock->unlock(std::move(then)); };
    storeOptions.noteActivity = [this] { m_lock->noteActivity(); };
    storeOptions.copyCode = [this](const QString &code, qint64 seconds, bool clearOnPaste) {
        m_copier->copy(code, std::chrono::seconds(seconds), clearOnPaste);
    };
    storeOptions.canType = [this] { return m_typer->canType(); };
    storeOptions.typeText = [this](const QString &text) { m_typer->type(text); };
    if (m_typer->typesWhenFocusLeaves()) {
        storeOptions.typeWhenFocusLeaves = [this](const QString &text, std::function<void(bool)> done) {
            m_typer->typeWhenFocusLeaves(text, [done = std::move(done)](bool typed) {
                if (typed)
                    return done(true);
                // Found out only after the panel let the focus go: the guide comes first, and the copy
                // waits for it to hold the focus, since a Wayland compositor ignores a copy without it.
                PermissionWindow::show(Permission::accessibility);
                whenFocused([done] { done(false); });
            });
        };
        storeOptions.prepareTyping = [this] { m_typer->prepare(); };
    }
    m_toggleQuickPanel = [] { QuickPanel::toggle(); };
    storeOptions.registerHotkey = [this](Store &store) {
        // The desktop portal's session is work the first frame need not wait for; the X key grab is
        // one request.
        if (!m_finished && QGuiApplication::platformName().startsWith(u"wayland"_s)) {
            m_hotkeyWaits = true;
            return;
        }
        registerHotkey(store);
    };
    if (options.demo) {
        storeOptions.demoSetUp = [](Store &store) { Snapshot::loadDemo(store); };
    } else {
        m_keyring = makeSystemSecretStore();
        storeOptions.secretStore = m_keyring.get();
        storeOptions.keyringInBackground = true;
        storeOptions.keyringReadWaits = true;
        m_screenCapture = makeScreenCapture();
        storeOptions.scanScreens = [this](Store &store, std::function<void(QRScanner::Result)> done) {
            QRScan::scanScreens(*m_screenCapture, &store, std::move(done));
        };
        storeOptions.screenCaptureAllowed = [this] { return m_screenCapture->allowed(); };
        storeOptions.askScreenPermission
            = [](std::function<void()> retry) { PermissionWindow::show(Permission::screen, std::move(retry)); };
        storeOptions.showMainWindow = [] { MainWindow::show(std::nullopt); };
    }
    storeOptions.installUrlHandler = [this](Store &store) {
        UrlCommands &commands = UrlCommands::shared();
        commands.setStore(&store);
        commands.hooks.showMainWindow = [this] { showMainWindow(std::nullopt); };
        commands.hooks.scanScreen = [&store] { store.scanScreen(); };
        commands.hooks.showQuickPanel = [] { QuickPanel::show(); };
        commands.hooks.copyReachesClipboard = [] {
            return !QGuiApplication::platformName().startsWith(u"wayland"_s) || QGuiApplication::focusWindow();
        };
        commands.hooks.searchFor = [](const QString &query) {
            QuickPanel::show();
            QuickPanel::model().setQuery(query);
        };
        // Any web page can open an address, so typing from one asks for the unlock as copying does.
        commands.hooks.whenUnlocked = [this](const QString &reason, std::function<void()> action) {
            m_lock->unlock(reason, std::move(action));
        };
    };
    m_store = std::make_unique<Store>(std::move(storeOptions));
    // The guide and the settings ask the same backends the features use.
    m_typer->setTokenStore([this] { return m_store->prefs().remoteDesktopToken; },
        [this](const QString &token) {
            Preferences prefs = m_store->prefs();
            prefs.remoteDesktopToken = token;
            m_store->setPrefs(prefs);
        });
    Permissions::setTypingProblem([this] { return m_typer->problem(); });
    Permissions::setCheck([this](Permission permission) {
        if (permission == Permission::accessibility)
            return m_typer->problem() == TypingProblem::none;
        return !m_screenCapture || m_screenCapture->allowed();
    });
    // Typing fell back to copying: the guide says what the session lacks.
    connect(m_store.get(), &Store::typingUnavailable, this, [] { PermissionWindow::show(Permission::accessibility); });

    // A permission guide is one of the application's windows: while it is open the application is not
    // in the background, and closing it may leave the application there.
    PermissionWindow::setShownHook([this](PermissionWindow *guide) {
        guide->installEventFilter(this);
        m_notice->hide();
    });

    QuickPanel::setStore(m_store.get());
    QuickPanel::setAppLock(m_lock.get());

    m_window = new MainWindow(*m_store);
    m_window->setAttribute(Qt::WA_QuitOnClose, false);
    m_window->installEventFilter(this);
    connect(m_window, &MainWindow::settingsRequested, this, &QuillmintApp::showSettings);
    connect(m_window, &MainWindow::aboutRequested, this, &QuillmintApp::showAbout);
    connect(m_window, &MainWindow::checkForUpdatesRequested, this, &QuillmintApp::checkForUpdates);
    m_window->setUpdateCheckAvailable(Updater::shared().hasUpdater());
    m_window->setAppLock(m_lock.get());
    // The main window's "Kodlar" menu holds the lock command too.
    QMenu *codes = m_window->menuBar()->findChild<QMenu *>(u"codesMenu"_s);
    QAction *lockNow = codes->addAction(tr("Şimdi kilitle"), m_lock.get(), &AppLock::lock);
    lockNow->setObjectName(u"lockNow"_s);
    lockNow->setShortcut(QKeySequence(Qt::CTRL | Qt::META | Qt::Key_L));
    const auto updateLockNow = [this, lockNow] { lockNow->setEnabled(m_store->prefs().lockEnabled); };
    connect(m_store.get(), &Store::prefsChanged, lockNow, updateLockNow);
    updateLockNow();
    MainWindow::setOpener([this](std::optional<MainSheet> sheet) { showMainWindow(sheet); });

    QApplication::setQuitOnLastWindowClosed(false);
    // Without a tray nothing could bring a hidden window back, so the window opens and closing it quits;
    // only a start by the desktop's search stays hidden, as the search and the shortcut need no window
    // and a second start of the program brings it. A start that opens the window anyway asks for the
    // tray once the window's first frame is out: the question costs a round trip to the bus and one to
    // the X server.
    if (options.startHidden)
        offerTray();
    if (options.demo || !options.startHidden || (!m_tray && !options.searchService)) {
        m_finishWhenShown = true;
        QTimer::singleShot(0, this, [this] { showMainWindow(std::nullopt); });
    } else {
        finishStart();
    }
    if (options.demo)
        Snapshot::runIfRequested(*m_window, *m_store);
}

QuillmintApp::~QuillmintApp()
{
    if (!m_options.demo)
        HotkeyCenter::shared().unregisterAll();
    MainWindow::setOpener({});
    Permissions::setCheck({});
    Permissions::setTypingProblem({});
    PermissionWindow::setShownHook({});
    QuickPanel::setStore(nullptr);
    QuickPanel::setAppLock(nullptr);
    delete m_panel;
    delete m_window;
    delete m_settings;
    delete m_about;
}

void QuillmintApp::buildLock()
{
    m_pam = std::make_unique<PamAuthenticator>();
    m_prompt = std::make_unique<PasswordPrompt>(
        [pam = m_pam.get()](QString password, QObject *context, std::function<void(bool)> done) {
            pam->checkInBackground(std::move(password), context, std::move(done));
        });
    m_lock = std::make_unique<AppLock>(*m_prompt);
}

/// Sleep, the screen saver and fprintd are asked over the buses, the system bus among them: a
/// connection and a few round trips that the window's first frame need not wait for.
void QuillmintApp::watchForLocking()
{
    if (m_options.demo)
        return;
    m_triggers = new LockTriggers(this);
    connect(m_triggers, &LockTriggers::lockRequested, m_lock.get(), &AppLock::lock);
    // fprintd may take a moment to start; the labels change when it answers.
    auto *probe = new QFutureWatcher<bool>(this);
    connect(probe, &QFutureWatcher<bool>::finished, this, [this, probe] {
        m_lock->setFingerprint(probe->result());
        probe->deleteLater();
    });
    probe->setFuture(QtConcurrent::run(fingerprintEnrolled));
}

/// The tray icon and its panel, where the desktop has a tray; the demo never shows one.
void QuillmintApp::offerTray()
{
    if (m_options.demo || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(trayIcon(m_lock->locked()), this);
    connect(m_lock.get(), &AppLock::lockedChanged, m_tray, [this](bool locked) { m_tray->setIcon(trayIcon(locked)); });
    m_tray->setToolTip(u"Quillmint"_s);
    m_panel = new TrayPanel(*m_store);
    m_panel->setAppLock(m_lock.get());
    connect(m_panel, &TrayPanel::openMainWindowRequested, this, [this] { showMainWindow(std::nullopt); });
    connect(m_panel, &TrayPanel::settingsRequested, this, &QuillmintApp::showSettings);
    connect(m_panel, &TrayPanel::quitRequested, qApp, &QCoreApplication::quit);
    connect(m_panel, &TrayPanel::scanScreenRequested, m_store.get(), &Store::scanScreen);
    m_panel->setScanAvailable(m_store->canScan());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger)
            return;
        if (m_panel->isVisible())
            m_panel->close();
        else
            m_panel->popUp(m_tray->geometry());
    });
    // Desktops that keep the left click for themselves offer the same through the menu.
    auto *menu = new QMenu;
    menu->addAction(tr("Ana pencereyi aç"), this, [this] { showMainWindow(std::nullopt); });
    menu->addSeparator();
    menu->addAction(tr("Çık"), qApp, &QCoreApplication::quit);
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    m_tray->setContextMenu(menu);
    m_tray->show();
}

/// What a start leaves until the main window is on screen, or does at once when it starts hidden.
/// The keys are read after the frame too: the read (a key exchange at both ends of the bus) would
/// otherwise hold the frame up by about as long as it takes itself; the rows show placeholders.
void QuillmintApp::finishStart()
{
    if (std::exchange(m_finished, true))
        return;
    // Drawn in five sizes and sent to the X server: a title bar picks the change up, and the first
    // frame does not wait for it.
    QApplication::setWindowIcon(BrandMark::icon());
    m_store->startKeyringRead();
    // A hidden start has asked already.
    if (!m_options.startHidden)
        offerTray();
    watchForLocking();
    if (std::exchange(m_hotkeyWaits, false))
        m_store->registerHotkey();
}

namespace {

Store::ShortcutService storeService(HotkeyRegistrar::Service service)
{
    switch (service) {
    case HotkeyRegistrar::Service::held:
        break;
    case HotkeyRegistrar::Service::waiting:
        return Store::ShortcutService::waiting;
    case HotkeyRegistrar::Service::missing:
        return Store::ShortcutService::missing;
    case HotkeyRegistrar::Service::declined:
        return Store::ShortcutService::declined;
    }
    return Store::ShortcutService::held;
}

} // namespace

void QuillmintApp::registerHotkey(Store &store)
{
    HotkeyCenter &center = HotkeyCenter::shared();
    const auto showService = [&center, store = QPointer<Store>(&store)] {
        if (!store)
            return;
        const std::optional<Shortcut> &shortcut = store->prefs().shortcut;
        const QString assigned = shortcut ? center.assigned(*shortcut) : QString();
        store->setShortcutService(storeService(center.service()), assigned);
    };
    if (!std::exchange(m_watchingHotkeyService, true))
        connect(&center, &HotkeyCenter::serviceChanged, &store, showService);
    const bool refused = center.registerOnly(store.prefs().shortcut, [this] {
        if (m_toggleQuickPanel)
            m_toggleQuickPanel();
    });
    // Without any service nothing holds the keys, but nobody else took them either.
    store.setShortcutTaken(refused && center.service() == HotkeyRegistrar::Service::held);
    showService();
}

void QuillmintApp::raise(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    // Without a window manager nobody else hands out the keyboard focus.
    window->activateWindow();
}

void QuillmintApp::showMainWindow(std::optional<MainSheet> sheet)
{
    if (m_panel)
        m_panel->close();
    m_notice->hide();
    raise(m_window);
    if (std::exchange(m_finishWhenShown, false)) {
        // A window that is never exposed still gets its keys.
        m_window->windowHandle()->installEventFilter(this);
        QTimer::singleShot(1000, this, &QuillmintApp::finishStart);
    }
    // After the window, so the sheet it presents ends up on top of it.
    if (sheet)
        m_store->setSheet(sheet);
    if (QDialog *open = m_window->currentSheet())
        raise(open);
}

void QuillmintApp::showSettings()
{
    if (!m_settings) {
        SettingsWindow::Hooks hooks;
        hooks.program = QCoreApplication::applicationFilePath();
        hooks.shortcutRecorder = [this](QWidget *parent) { return new ShortcutRecorder(*m_store, parent); };
        hooks.updateSection = [](QWidget *parent) { return new UpdateSettings(Updater::shared(), parent); };
        hooks.about = [this](QWidget *parent) { return new AboutView(*m_store, false, parent); };
        hooks.confirmOwner = [this](const QString &reason, std::function<void(bool)> then) {
            m_lock->confirm(reason, std::move(then));
        };
        hooks.fingerprint = [this] { return m_lock->fingerprint(); };
        hooks.relaunch = [] {
            // The bus name goes first, so the new start becomes the running instance instead of
            // handing its start over to this one.
            QDBusConnection::sessionBus().unregisterService(SingleInstance::serviceName);
            QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
            QCoreApplication::quit();
        };
        auto *settings = new SettingsWindow(*m_store, std::move(hooks));
        settings->setAttribute(Qt::WA_QuitOnClose, false);
        settings->setAttribute(Qt::WA_DeleteOnClose);
        settings->installEventFilter(this);
        closeOnEscape(settings);
        m_settings = settings;
    } else if (auto *settings = qobject_cast<SettingsWindow *>(m_settings.data())) {
        settings->showStoredPane();
    }
    m_notice->hide();
    raise(m_settings);
}

void QuillmintApp::showAbout()
{
    if (!m_about) {
        auto *about = new AboutView(*m_store, true);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->installEventFilter(this);
        m_about = about;
    }
    m_notice->hide();
    raise(m_about);
}

void QuillmintApp::checkForUpdates()
{
    Updater &updater = Updater::shared();
    if (!updater.hasUpdater())
        return;
    QSettings().setValue(u"settingsPane"_s, u"Genel"_s);
    showSettings();
    if (updater.phase().kind != Updater::Phase::Kind::available)
        updater.check();
}

bool QuillmintApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && m_window && watched == m_window->windowHandle()) {
        watched->removeEventFilter(this);
        // Queued, so that the window paints first.
        QTimer::singleShot(0, this, &QuillmintApp::finishStart);
        return false;
    }
    if (event->type() == QEvent::Close) {
        // Decide once the window has left the screen, so it no longer counts as open.
        QTimer::singleShot(0, this, [this] {
            const bool anyOpen = (m_window && m_window->isVisible()) || (m_settings && m_settings->isVisible())
                || (m_about && m_about->isVisible()) || PermissionWindow::anyVisible();
            if (anyOpen)
                return;
            finishStart();
            if (m_tray)
                m_notice->show();
            else
                QCoreApplication::quit();
        });
    }
    return QObject::eventFilter(watched, event);
}

int runApplication(int argc, char *argv[])
{
    // The front door's hand-over went unanswered: saying so needs neither a display nor the bus.
    if (StartArgs::takeUnanswered()) {
        QCoreApplication app(argc, argv);
        Cli::installTranslator(app);
        return Cli::Io().failure(SingleInstance::notAnsweringMessage());
    }
    QApplication app(argc, argv);
    quitOnSignals(&app);
    QApplication::setApplicationName(u"Quillmint"_s);
    QApplication::setOrganizationName(u"Quillmint"_s);
    QApplication::setApplicationVersion(QStringLiteral(QUILLMINT_VERSION));
    QApplication::setDesktopFileName(u"com.ferrowick.quillmint"_s);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool searchService = arguments.removeAll(u"--search-service"_s) > 0;
    const bool startHidden = arguments.removeAll(u"--background"_s) > 0 || searchService;
    const QString url = arguments.value(0);

    // Before the style and translations: a start that only hands over needs none of them. The
    // desktop's colour scheme is asked for first, so that its answer travels with the claim.
    const bool demo = Snapshot::active();
    if (!demo)
        ThemeController::instance().askDesktop();
    // On the bus before the name: the call that started the application may be the first to arrive.
    SearchProvider search;
    if (!demo)
        search.registerOn(QDBusConnection::sessionBus());
    SingleInstance instance;
    switch (demo ? SingleInstance::Claim::noBus : instance.claim(url, startHidden)) {
    case SingleInstance::Claim::handedOver:
        return 0;
    case SingleInstance::Claim::notAnswering:
        // Never a second application beside one that holds the name: both would write the same files.
        Cli::installTranslator(app);
        return Cli::Io().failure(SingleInstance::notAnsweringMessage());
    case SingleInstance::Claim::owner:
    case SingleInstance::Claim::noBus:
        break;
    }

    Cli::installTranslator(app);
    QApplication::setStyle(makeAppStyle());
    if (demo) {
        ThemeController::instance().setDemo(true);
        QApplication::setPalette(DS::palette(Snapshot::dark() ? Appearance::dark : Appearance::light));
    } else {
        ThemeController::instance().apply();
    }

    QuillmintApp quillmint({startHidden, searchService, demo});
    SearchProvider::Hooks searchHooks;
    searchHooks.showQuickPanel = [](const QString &query) {
        QuickPanel::show();
        QuickPanel::model().setQuery(query);
    };
    searchHooks.copyReachesClipboard
        = [] { return !QGuiApplication::platformName().startsWith(u"wayland"_s) || QGuiApplication::focusWindow(); };
    search.attach(quillmint.store(), quillmint.appLock(), std::move(searchHooks));
    QObject::connect(&instance, &SingleInstance::activateRequested, &quillmint,
        [&quillmint] { quillmint.showMainWindow(std::nullopt); });
    QObject::connect(&instance, &SingleInstance::urlRequested, &quillmint,
        [](const QString &address) { UrlCommands::shared().run(address); });
    QObject::connect(&instance, &SingleInstance::importRequested, &quillmint,
        [&quillmint](const QList<ParsedAccount> &accounts, const ImportSkips &skips) {
            quillmint.store().setPending(accounts, skips);
            quillmint.showMainWindow(std::nullopt);
        });
    // Queued after the store's start-up, which registers the commands first.
    if (!url.isEmpty())
        QTimer::singleShot(0, &quillmint, [url] { UrlCommands::shared().run(url); });
    return QApplication::exec();
}
