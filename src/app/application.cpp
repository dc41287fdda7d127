#include "app/application.h"

#include "app/backgroundnotice.h"
#include "app/cli.h"
#include "app/singleinstance.h"
#include "demo/snapshot.h"
#include "store/store.h"
#include "system/clipboardwriters.h"
#include "system/copycontroller.h"
#include "system/secretstores.h"
#include "system/urlcommands.h"
#include "ui/brandmark.h"
#include "ui/ds.h"
#include "ui/mainwindow.h"
#include "ui/trayicon.h"
#include "ui/traypanel.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// A small window of its own, closed with Escape.
QWidget *placeholderWindow(const QString &title, QWidget *content)
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(title);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(content);
    auto *close = new QAction(window);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
    return window;
}

} // namespace

QuillmintApp::QuillmintApp(Options options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_notice(std::make_unique<BackgroundNotice>())
{
    m_clipboard = makeSystemClipboardWriter();
    m_copier = std::make_unique<CopyController>(*m_clipboard);
    Store::Options storeOptions;
    storeOptions.demo = options.demo;
    storeOptions.copyCode
        = [this](const QString &code, qint64 seconds, bool) { m_copier->copy(code, std::chrono::seconds(seconds)); };
    if (options.demo) {
        storeOptions.demoSetUp = [](Store &store) { Snapshot::loadDemo(store); };
    } else {
        m_keyring = makeSystemSecretStore();
        storeOptions.secretStore = m_keyring.get();
        storeOptions.keyringInBackground = true;
    }
    storeOptions.installUrlHandler = [this](Store &store) {
        UrlCommands &commands = UrlCommands::shared();
        commands.setStore(&store);
        commands.hooks.showMainWindow = [this] { showMainWindow(std::nullopt); };
        // Until the screen scan exists, "scan" only brings the window forward, without a word.
        commands.hooks.scanScreen = [this] { showMainWindow(std::nullopt); };
        // No app lock yet: typing from an address runs at once. The lock fills in hooks.whenUnlocked.
    };
    m_store = std::make_unique<Store>(std::move(storeOptions));

    m_window = new MainWindow(*m_store);
    m_window->setAttribute(Qt::WA_QuitOnClose, false);
    m_window->installEventFilter(this);
    connect(m_window, &MainWindow::settingsRequested, this, &QuillmintApp::showSettings);
    connect(m_window, &MainWindow::aboutRequested, this, &QuillmintApp::showAbout);
    MainWindow::setOpener([this](std::optional<MainSheet> sheet) { showMainWindow(sheet); });

    // Without a tray nothing could bring a hidden window back, so the window opens and closing it quits.
    if (!options.demo && QSystemTrayIcon::isSystemTrayAvailable())
        buildTray();
    QApplication::setQuitOnLastWindowClosed(false);

    if (options.demo || !m_tray || !options.startHidden)
        QTimer::singleShot(0, this, [this] { showMainWindow(std::nullopt); });
    if (options.demo)
        Snapshot::runIfRequested(*m_window, *m_store);
}

QuillmintApp::~QuillmintApp()
{
    MainWindow::setOpener({});
    delete m_panel;
    delete m_window;
    delete m_settings;
    delete m_about;
}

void QuillmintApp::buildTray()
{
    m_tray = new QSystemTrayIcon(trayIcon(false), this);
    m_tray->setToolTip(u"Quillmint"_s);
    m_panel = new TrayPanel(*m_store);
    connect(m_panel, &TrayPanel::openMainWindowRequested, this, [this] { showMainWindow(std::nullopt); });
    connect(m_panel, &TrayPanel::settingsRequested, this, &QuillmintApp::showSettings);
    connect(m_panel, &TrayPanel::quitRequested, qApp, &QCoreApplication::quit);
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
    // After the window, so the sheet it presents ends up on top of it.
    if (sheet)
        m_store->setSheet(sheet);
    if (QDialog *open = m_window->currentSheet())
        raise(open);
}

void QuillmintApp::showSettings()
{
    if (!m_settings) {
        auto *text = new QLabel(tr("Ayarlar"));
        text->setAlignment(Qt::AlignCenter);
        m_settings = placeholderWindow(tr("Ayarlar"), text);
        m_settings->resize(520, 380);
        m_settings->installEventFilter(this);
    }
    m_notice->hide();
    raise(m_settings);
}

void QuillmintApp::showAbout()
{
    if (!m_about) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setSpacing(8);
        column->addWidget(new BrandMark(64, content), 0, Qt::AlignHCenter);
        auto *name = new QLabel(u"Quillmint"_s, content);
        name->setFont(DS::font(DS::Text::title2, QFont::DemiBold));
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        auto *version = new QLabel(QCoreApplication::applicationVersion(), content);
        version->setForegroundRole(QPalette::PlaceholderText);
        version->setAlignment(Qt::AlignCenter);
        column->addWidget(version);
        m_about = placeholderWindow(tr("Quillmint hakkında"), content);
        m_about->setFixedSize(m_about->sizeHint().expandedTo(QSize(300, 200)));
        m_about->installEventFilter(this);
    }
    m_notice->hide();
    raise(m_about);
}

bool QuillmintApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        // Decide once the window has left the screen, so it no longer counts as open.
        QTimer::singleShot(0, this, [this] {
            const bool anyOpen = (m_window && m_window->isVisible()) || (m_settings && m_settings->isVisible())
                || (m_about && m_about->isVisible());
            if (anyOpen)
                return;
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Quillmint"_s);
    QApplication::setOrganizationName(u"Quillmint"_s);
    QApplication::setApplicationVersion(QStringLiteral(QUILLMINT_VERSION));
    QApplication::setDesktopFileName(u"com.ferrowick.quillmint"_s);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool startHidden = arguments.removeAll(u"--background"_s) > 0;
    const QString url = arguments.value(0);

    // Before the icons, style and translations: a start that only hands over needs none of them.
    const bool demo = Snapshot::active();
    SingleInstance instance;
    if (!demo && instance.claim(url) == SingleInstance::Claim::handedOver)
        return 0;

    QApplication::setWindowIcon(BrandMark::icon());
    Cli::installTranslator(app);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QApplication::setPalette(DS::palette(demo && Snapshot::dark() ? Appearance::dark : Appearance::light));

    QuillmintApp quillmint({startHidden, demo});
    QObject::connect(&instance, &SingleInstance::activateRequested, &quillmint,
        [&quillmint] { quillmint.showMainWindow(std::nullopt); });
    QObject::connect(&instance, &SingleInstance::urlRequested, &quillmint,
        [](const QString &address) { UrlCommands::shared().run(address); });
    QObject::connect(
        &instance, &SingleInstance::importRequested, &quillmint, [&quillmint](const QList<ParsedAccount> &accounts) {
            quillmint.store().setPending(accounts);
            quillmint.showMainWindow(std::nullopt);
        });
    // Queued after the store's start-up, which registers the commands first.
    if (!url.isEmpty())
        QTimer::singleShot(0, &quillmint, [url] { UrlCommands::shared().run(url); });
    return QApplication::exec();
}
