// What a screen reader hears, read as one reads it: tests/helpers/atspiprobe.py, a client of the
// session's real accessibility bus in another process, reads the accessible tree, performs actions
// and listens to the events a screen reader speaks. The program under test is the real quillmint
// for the main window and the quick panel, and this process's own widgets for what only a tray or
// a password opens (the tray panel, the lock).

#include "../helpers/processrun.h"
#include "../store/faultysecretstore.h"
#include "../system/fakeauthenticator.h"
#include "core/base32.h"
#include "core/shortcut.h"
#include "core/totp.h"
#include "import/importer.h"
#include "store/store.h"
#include "system/applock.h"
#include "system/secretstores.h"
#include "ui/aboutview.h"
#include "ui/backupcodessheet.h"
#include "ui/editaccountsheet.h"
#include "ui/healthsheet.h"
#include "ui/importsheet.h"
#include "ui/mainwindow.h"
#include "ui/manualaddsheet.h"
#include "ui/passworddialog.h"
#include "ui/permissionwindow.h"
#include "ui/settingswindow.h"
#include "ui/shortcutrecorder.h"
#include "ui/transfersheet.h"
#include "ui/traypanel.h"
#include "ui/updatesettings.h"
#include "update/updater.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <signal.h>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"com.ferrowick.quillmint"_s;
const QString gitHubKey = u"JBSWY3DPEHPK3PXP"_s;
const QString acmeKey = u"GEZDGNBVGY3TQOJQ"_s;
const QString unnamedKey = u"MFRGGZDFMZTWQ2LK"_s;
const QString globexKey = u"KRUGS4ZAONSWG4TF"_s;
const QString secondUnnamedKey = u"ONSWG3TEEB2W4ZDB"_s;

struct Node {
    QString role;
    QString name;
    QStringList states;
    int depth = 0;
    QStringList labels; // read only in a window's own tree
    bool showing() const { return states.contains(u"showing"_s); }
};

/// The screen reader's side: the probe process, its answers and the events it heard.
class ScreenReader {
public:
    bool start()
    {
        m_probe.setProgram(u"/usr/bin/python3"_s);
        m_probe.setArguments({QStringLiteral(QUILLMINT_ATSPIPROBE)});
        m_probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_probe.start();
        return m_probe.waitForStarted() && !next(u"ready"_s, 30000).isEmpty();
    }

    ~ScreenReader()
    {
        m_probe.closeWriteChannel();
        if (!m_probe.waitForFinished(5000))
            m_probe.kill();
        m_probe.waitForFinished();
    }

    QJsonObject ask(const QJsonObject &request, const QString &answerKey)
    {
        m_probe.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        return next(answerKey, 30000);
    }

    /// The tree of `pid`'s application; with no pid, of the window that last took the focus.
    QList<Node> tree(qint64 pid)
    {
        const QJsonObject request = pid > 0 ? QJsonObject {{u"request"_s, u"tree"_s}, {u"pid"_s, pid}}
                                            : QJsonObject {{u"request"_s, u"focustree"_s}};
        return nodes(ask(request, u"tree"_s).value(u"tree"_s).toArray());
    }

    /// The tree of `pid`'s top-level window titled `title` alone, labels included.
    QList<Node> window(qint64 pid, const QString &title)
    {
        return nodes(ask({{u"request"_s, u"window"_s}, {u"pid"_s, pid}, {u"name"_s, title}}, u"tree"_s)
                         .value(u"tree"_s)
                         .toArray());
    }

    /// The names of the showing nodes of `role`.
    QStringList names(qint64 pid, const QString &role)
    {
        QStringList names;
        for (const Node &node : tree(pid)) {
            if (node.role == role && node.showing())
                names.append(node.name);
        }
        return names;
    }

    bool act(qint64 pid, const QString &role, const QString &name, const QString &action)
    {
        return ask(
            {{u"request"_s, u"act"_s}, {u"pid"_s, pid}, {u"role"_s, role}, {u"name"_s, name}, {u"action"_s, action}},
            u"acted"_s)
            .value(u"acted"_s)
            .toBool();
    }

    /// The focused object's name, or empty.
    QString focused(qint64 pid)
    {
        return ask({{u"request"_s, u"focused"_s}, {u"pid"_s, pid}}, u"focused"_s)
            .value(u"focused"_s)
            .toObject()
            .value(u"name"_s)
            .toString();
    }

    /// Waits for an object of `pid` in `role` becoming showing, as a screen reader hears it.
    std::optional<QJsonObject> waitForShowing(
        qint64 pid, const QString &role, const std::function<bool(const QJsonObject &)> &matches, int timeout = 10000)
    {
        QDeadlineTimer deadline(timeout);
        do {
            for (qsizetype i = 0; i < m_events.size(); ++i) {
                const QJsonObject event = m_events.at(i);
                if (event.value(u"event"_s).toString() == u"object:state-changed:showing"_s
                    && event.value(u"detail"_s).toInt() == 1 && event.value(u"role"_s).toString() == role
                    && event.value(u"pid"_s).toInteger() == pid && matches(event)) {
                    m_events.remove(0, i + 1);
                    return event;
                }
            }
            m_events.clear();
            next(QString(), 100);
        } while (!deadline.hasExpired());
        return std::nullopt;
    }

    /// Waits for a notification of `pid`, which a screen reader speaks as it shows; its name.
    QString waitForNotification(qint64 pid, const std::function<bool(const QString &)> &matches, int timeout = 10000)
    {
        const std::optional<QJsonObject> event = waitForShowing(
            pid, u"notification"_s,
            [&](const QJsonObject &event) { return matches(event.value(u"name"_s).toString()); }, timeout);
        return event ? event->value(u"name"_s).toString() : QString();
    }

    /// Waits until an object named `name` of `pid` takes the focus.
    bool waitForFocus(qint64 pid, const QString &name, int timeout = 10000)
    {
        QDeadlineTimer deadline(timeout);
        do {
            for (qsizetype i = 0; i < m_events.size(); ++i) {
                const QJsonObject event = m_events.at(i);
                if (event.value(u"event"_s).toString() == u"object:state-changed:focused"_s
                    && event.value(u"detail"_s).toInt() == 1 && event.value(u"pid"_s).toInteger() == pid
                    && event.value(u"name"_s).toString() == name) {
                    m_events.remove(0, i + 1);
                    return true;
                }
            }
            m_events.clear();
            next(QString(), 100);
        } while (!deadline.hasExpired());
        return false;
    }

    void forgetEvents()
    {
        next(QString(), 200);
        m_events.clear();
    }

private:
    static QList<Node> nodes(const QJsonArray &tree)
    {
        QList<Node> nodes;
        for (const QJsonValue &value : tree) {
            const QJsonObject object = value.toObject();
            Node node {object.value(u"role"_s).toString(), object.value(u"name"_s).toString(), {},
                object.value(u"depth"_s).toInt(), {}};
            for (const QJsonValue &state : object.value(u"states"_s).toArray())
                node.states.append(state.toString());
            for (const QJsonValue &label : object.value(u"labels"_s).toArray())
                node.labels.append(label.toString());
            nodes.append(node);
        }
        return nodes;
    }

    /// Reads lines until one holds `key`, keeping the events; this process's own event loop runs
    /// meanwhile, since the probe may be asking it about its widgets.
    QJsonObject next(const QString &key, int timeout)
    {
        QDeadlineTimer deadline(timeout);
        while (true) {
            while (m_probe.canReadLine()) {
                const QJsonObject object = QJsonDocument::fromJson(m_probe.readLine()).object();
                if (object.contains(u"event"_s))
                    m_events.append(object);
                else if (object.contains(u"error"_s))
                    qWarning() << "probe:" << object.value(u"error"_s).toString();
                else if (!key.isEmpty() && object.contains(key))
                    return object;
            }
            if (deadline.hasExpired() || m_probe.state() == QProcess::NotRunning)
                return {};
            QTest::qWait(20);
        }
    }

    QProcess m_probe;
    QList<QJsonObject> m_events;
};

/// "GitHub, deniz@example.com, kod 525 258, 12 saniye kaldı" split into what it says.
struct RowName {
    QString title; // everything before the code
    QString code; // without the space
    int seconds = -1;
};

std::optional<RowName> readRow(const QString &name)
{
    static const QRegularExpression sentence(u"^(.*), kod (\\d{3}) (\\d{3}), (\\d+) saniye kaldı$"_s);
    const QRegularExpressionMatch match = sentence.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return RowName {match.captured(1), match.captured(2) + match.captured(3), match.captured(4).toInt()};
}

QString codeAt(const QString &key, qint64 seconds)
{
    Account account;
    return TOTP::code(*Base32::decode(key), account, QDateTime::fromSecsSinceEpoch(seconds));
}

/// The code of `key` now or one period ago, and the seconds left now or one second ago: the row
/// may have been read just before the clock turned.
/// Whether a row read between `from` and `to` (seconds since the epoch) told the code and the seconds
/// left of one moment in between: a read of the whole tree can take a while on a loaded machine.
bool isCurrent(const RowName &row, const QString &key, qint64 from, qint64 to)
{
    for (qint64 at = from - 1; at <= to; ++at) {
        const int left = int(30 - at % 30);
        if (row.code == codeAt(key, at) && (row.seconds == left || row.seconds == left % 30 + 1))
            return true;
    }
    return false;
}

/// Every control a screen reader can land on has a name.
QStringList unnamedControls(const QList<Node> &tree)
{
    static const QStringList controls {u"push button"_s, u"toggle button"_s, u"check box"_s, u"radio button"_s,
        u"text"_s, u"entry"_s, u"password text"_s, u"combo box"_s, u"spin button"_s, u"list"_s, u"list item"_s,
        u"slider"_s};
    QStringList unnamed;
    QString parent;
    for (const Node &node : tree) {
        if (!node.name.isEmpty() && node.depth < 4)
            parent = node.name;
        if (node.showing() && controls.contains(node.role) && node.name.trimmed().isEmpty())
            unnamed.append(node.role + u" in "_s + (parent.isEmpty() ? QString() : parent));
    }
    return unnamed;
}

/// What a screen reader finds unnamed in one window: a control with no name, or one named only by a
/// symbol ("×"), a combo box with no label (its own name is its current choice), and a scrolling
/// area (read as a filler) the keyboard stops on without a name.
QStringList unnamedInWindow(const QList<Node> &tree)
{
    static const QStringList controls {u"push button"_s, u"toggle button"_s, u"check box"_s, u"radio button"_s,
        u"text"_s, u"entry"_s, u"password text"_s, u"spin button"_s, u"slider"_s, u"list"_s, u"list item"_s, u"table"_s,
        u"tree"_s, u"tree table"_s, u"link"_s, u"page tab"_s};
    static const QRegularExpression word(u"\\w"_s);
    QStringList unnamed;
    for (const Node &node : tree) {
        if (!node.showing())
            continue;
        if (controls.contains(node.role) && !node.name.contains(word))
            unnamed.append(node.role + u" \""_s + node.name + u'"');
        else if (node.role == u"combo box"_s && node.labels.isEmpty())
            unnamed.append(node.role + u" \""_s + node.name + u"\" without a label"_s);
        else if ((node.role == u"scroll pane"_s || node.role == u"filler"_s) && node.states.contains(u"focusable"_s)
            && !node.name.contains(word))
            unnamed.append(node.role + u" the keyboard stops on"_s);
    }
    return unnamed;
}

/// The main window and the tray panel of this process over a store of their own that holds
/// `account`, under a lock that asks for the owner's password: what only a tray icon or the password
/// opens is reached here.
class TraySurfaces {
public:
    explicit TraySurfaces(const ParsedAccount &account)
        : store(options(dir, keyring))
        , added(store.add({account}) == 1)
        , lock(prompt)
        , window(store)
        , panel(store)
    {
        lock.setPolicySource([] { return AppLock::Policy {true, 5, false}; });
        window.setAppLock(&lock);
        panel.setAppLock(&lock);
    }

    QTemporaryDir dir;
    FaultySecretStore keyring;
    Store store;
    const bool added;
    FakeAuthenticator prompt;
    AppLock lock;
    MainWindow window;
    TrayPanel panel;

private:
    static Store::Options options(const QTemporaryDir &dir, FaultySecretStore &keyring)
    {
        Store::Options options;
        options.dataDir = dir.filePath(u"Quillmint"_s);
        options.secretStore = &keyring;
        return options;
    }
};

/// This process's windows and sheets over a keyring of their own, one at a time: the ones that only
/// a row's menu, a finding or the owner's password opens are reached here more surely than by
/// driving the real program through them.
class OwnWindows {
public:
    OwnWindows()
    {
        Store::Options options;
        options.dataDir = m_dir.filePath(u"Quillmint"_s);
        options.secretStore = &m_keyring;
        m_store = std::make_unique<Store>(std::move(options));
        for (const QString &link : {u"otpauth://totp/GitHub:deniz@example.com?secret=%1&issuer=GitHub"_s.arg(gitHubKey),
                 u"otpauth://totp/Acme:deniz?secret=%1&issuer=Acme"_s.arg(acmeKey)})
            m_accounts.append(*Importer::otpauth(link));
        m_store->add(m_accounts);
        // A shortcut whose name no keyboard layout changes.
        Preferences prefs = m_store->prefs();
        prefs.shortcut = Shortcut {126, Shortcut::option | Shortcut::command};
        m_store->setPrefs(prefs);
        m_lock = std::make_unique<AppLock>(m_prompt);
        m_lock->setPolicySource([] { return AppLock::Policy {true, 5, false}; });
        // The update section shows over a feed nobody serves, checked just now: nothing is fetched.
        Updater::Options updates;
        updates.feed = QUrl(u"http://127.0.0.1:9/appcast.xml"_s);
        updates.settingsFile = m_dir.filePath(u"updates.conf"_s);
        QSettings settings(updates.settingsFile, QSettings::IniFormat);
        settings.setValue(QLatin1StringView(Updater::automaticKey), false);
        settings.setValue(QLatin1StringView(Updater::lastCheckKey), QDateTime::currentDateTimeUtc());
        settings.sync();
        m_updater = std::make_unique<Updater>(updates);
    }

    ~OwnWindows()
    {
        m_window.reset();
        PermissionWindow::close(Permission::accessibility);
    }

    /// Shows the window `which` names as the program shows it; its title, or empty.
    QString open(const QString &which)
    {
        const Account account = m_store->accounts().constFirst();
        if (which.startsWith(u"settings "_s)) {
            SettingsWindow::Hooks hooks;
            hooks.shortcutRecorder = [this](QWidget *parent) { return new ShortcutRecorder(*m_store, parent); };
            hooks.updateSection = [this](QWidget *parent) { return new UpdateSettings(*m_updater, parent); };
            hooks.about = [this](QWidget *parent) { return new AboutView(*m_store, false, parent); };
            auto *settings = new SettingsWindow(*m_store, std::move(hooks));
            settings->showPane(SettingsWindow::Pane(which.section(u' ', 1).toInt()));
            return show(settings);
        }
        if (which == u"manual add"_s) {
            auto *sheet = new ManualAddSheet(*m_store);
            sheet->findChild<QToolButton *>(u"advanced"_s)->click();
            return show(sheet);
        }
        if (which == u"edit"_s)
            return show(new EditAccountSheet(*m_store, account));
        if (which == u"import"_s)
            return show(new ImportSheet(*m_store));
        if (which == u"backup password"_s) {
            auto *sheet = new ImportSheet(*m_store);
            sheet->chooseFile = [this] { return m_dir.filePath(u"eski.quillmint"_s); };
            show(sheet);
            button(sheet, u"Dosya seç…"_s)->click();
            return u"Yedeğin parolası"_s;
        }
        if (which == u"review"_s) {
            m_store->setPending({m_accounts.constFirst()});
            return show(new MainWindow(*m_store));
        }
        if (which == u"locked"_s) {
            auto *window = new MainWindow(*m_store);
            window->setAppLock(m_lock.get());
            m_lock->lock();
            return show(window);
        }
        if (which == u"transfer"_s)
            return show(new TransferSheet(m_accounts));
        if (which == u"health"_s)
            return show(new HealthSheet(*m_store));
        if (which == u"backup codes"_s) {
            auto *sheet = new BackupCodesSheet(*m_store, account);
            sheet->findChild<QPlainTextEdit *>(u"paste"_s)->setPlainText(u"1111-2222 3333-4444"_s);
            button(sheet, u"Ekle"_s)->click();
            return show(sheet);
        }
        if (which == u"password"_s)
            return show(new PasswordDialog(u"yedek almak"_s, {}, nullptr));
        if (which == u"about"_s)
            return show(new AboutView(*m_store, true));
        if (which == u"permission"_s) {
            PermissionWindow::show(Permission::accessibility);
            PermissionWindow *guide = PermissionWindow::find(Permission::accessibility);
            return guide && QTest::qWaitForWindowExposed(guide) ? guide->windowTitle() : QString();
        }
        return {};
    }

    /// The shown top-level window titled `title`.
    static QWidget *shown(const QString &title)
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == title)
                return window;
        }
        return nullptr;
    }

private:
    QString show(QWidget *window)
    {
        m_window.reset(window);
        window->show();
        return QTest::qWaitForWindowExposed(window) ? window->windowTitle() : QString();
    }

    static QPushButton *button(QWidget *window, const QString &text)
    {
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    FaultySecretStore m_keyring;
    std::unique_ptr<Store> m_store;
    QList<ParsedAccount> m_accounts;
    FakeAuthenticator m_prompt;
    std::unique_ptr<AppLock> m_lock;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<QWidget> m_window;
};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::unique_ptr<ScreenReader> m_reader;
    std::unique_ptr<QProcess> m_app;
    qint64 m_pid = 0;
    QString m_window;

    ProcessRun run(const QString &program, const QStringList &arguments)
    {
        return runProcess(program, arguments, m_env);
    }

    QString clipboard() { return run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s}).out; }

    /// The rows of the main window's list, in order.
    QStringList mainRows()
    {
        const QList<Node> tree = m_reader->tree(m_pid);
        QStringList rows;
        bool inList = false;
        int listDepth = 0;
        for (const Node &node : tree) {
            if (inList && node.depth <= listDepth)
                inList = false;
            if (node.role == u"list"_s && node.name == u"Hesaplar"_s && node.showing()) {
                inList = true;
                listDepth = node.depth;
            } else if (inList && node.role == u"list item"_s) {
                rows.append(node.name);
            }
        }
        return rows;
    }

    /// Focuses the main window and presses `keys` in it, as the keyboard does.
    void press(const QStringList &keys)
    {
        QCOMPARE(run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, m_window}).status, 0);
        for (const QString &key : keys) {
            QCOMPARE(run(u"xdotool"_s, {u"key"_s, key}).status, 0);
            QTest::qWait(150);
        }
    }

    /// Moves the keyboard into the list: Tab until a row has the focus.
    void focusList()
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (readRow(m_reader->focused(m_pid)) || m_reader->focused(m_pid).startsWith(u"Adsız hesap"_s))
                return;
            press({u"Tab"_s});
        }
        QFAIL(qPrintable(u"Tab never reached the list of accounts: "_s + m_reader->focused(m_pid)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_reader = std::make_unique<ScreenReader>();
        QVERIFY2(m_reader->start(), "the screen reader's probe did not start");

        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        m_env.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
        m_env.insert(u"LANG"_s, u"tr_TR.UTF-8"_s);
        m_env.insert(u"LC_ALL"_s, u"tr_TR.UTF-8"_s);
        m_env.remove(u"LANGUAGE"_s);
        m_env.remove(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s);

        auto keyring = makeSystemSecretStore();
        Store::Options options;
        options.dataDir = m_dir.filePath(u"data/Quillmint"_s);
        options.secretStore = keyring.get();
        Store store(options);
        QList<ParsedAccount> accounts;
        for (const QString &link : {u"otpauth://totp/GitHub:deniz@example.com?secret=%1&issuer=GitHub"_s.arg(gitHubKey),
                 u"otpauth://totp/Acme?secret=%1&issuer=Acme"_s.arg(acmeKey),
                 u"otpauth://totp/?secret=%1"_s.arg(unnamedKey)})
            accounts.append(*Importer::otpauth(link));
        accounts[1].account.name.clear();
        accounts[2].account.issuer.clear();
        accounts[2].account.name.clear();
        QCOMPARE(store.add(accounts), accounts.size());

        // The program is started by a user whose screen reader is already on.
        m_app = std::make_unique<QProcess>();
        m_app->setProcessEnvironment(m_env);
        m_app->start(QStringLiteral(QUILLMINT_BINARY));
        QVERIFY(m_app->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(service), 20000);
        m_pid = QDBusConnection::sessionBus().interface()->servicePid(service);
        QVERIFY(m_pid > 0);
        for (int attempt = 0; attempt < 100 && m_window.isEmpty(); ++attempt) {
            m_window = run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Quillmint$"_s})
                           .out.section(u'\n', 0, 0)
                           .trimmed();
            if (m_window.isEmpty())
                QTest::qWait(100);
        }
        QVERIFY2(!m_window.isEmpty(), "the main window did not appear");
        QTRY_COMPARE_WITH_TIMEOUT(mainRows().size(), 3, 20000);
    }

    void cleanupTestCase()
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGTERM);
        if (m_app) {
            if (!m_app->waitForFinished(5000))
                m_app->kill();
            m_app.reset();
        }
        m_reader.reset();
        QFile::remove(QDir(qEnvironmentVariable("QUILLMINT_SESSION_SERVICES")).filePath(u"org.a11y.Bus.service"_s));
    }

    void mainWindowRowsAreSentences_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::newRow("issuer and name") << u"GitHub, deniz@example.com"_s << gitHubKey;
        QTest::newRow("issuer alone") << u"Acme"_s << acmeKey;
        QTest::newRow("neither") << u"Adsız hesap"_s << unnamedKey;
    }
    void mainWindowRowsAreSentences()
    {
        QFETCH(QString, title);
        QFETCH(QString, key);
        const auto row = [&]() -> std::optional<RowName> {
            for (const QString &name : mainRows()) {
                const std::optional<RowName> read = readRow(name);
                if (read && read->title == title)
                    return read;
            }
            return std::nullopt;
        };
        qint64 from = QDateTime::currentSecsSinceEpoch();
        const std::optional<RowName> first = row();
        QVERIFY2(first, qPrintable(mainRows().join(u" | "_s)));
        QVERIFY2(isCurrent(*first, key, from, QDateTime::currentSecsSinceEpoch()),
            qPrintable(u"%1 %2"_s.arg(first->code).arg(first->seconds)));
        // Read again later, the row tells the time left then, not when the list was drawn.
        QTest::qWait(2100);
        from = QDateTime::currentSecsSinceEpoch();
        const std::optional<RowName> later = row();
        QVERIFY(later);
        QVERIFY2(isCurrent(*later, key, from, QDateTime::currentSecsSinceEpoch()),
            qPrintable(u"%1 %2"_s.arg(later->code).arg(later->seconds)));
        QVERIFY(later->seconds != first->seconds);
    }

    void mainWindowControlsAreNamed()
    {
        const QList<Node> tree = m_reader->tree(m_pid);
        QCOMPARE(unnamedControls(tree).join(u", "_s), QString());
        QStringList buttons;
        for (const Node &node : tree) {
            if ((node.role == u"push button"_s || node.role == u"text"_s) && node.showing())
                buttons.append(node.name);
        }
        // The icon-only buttons read as their tooltips say.
        for (const QString &name : {u"Ara"_s, u"Ekle"_s, u"Ayarlar"_s})
            QVERIFY2(buttons.contains(name), qPrintable(buttons.join(u" | "_s)));
        QVERIFY2(std::any_of(buttons.cbegin(), buttons.cend(),
                     [](const QString &name) { return name.startsWith(u"Sağlık kontrolü: "_s); }),
            qPrintable(buttons.join(u" | "_s)));
    }

    // Every window and sheet besides the main window and the panels, each page of the settings
    // included, read alone from its own top-level object.
    void windowControlsAreNamed_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("settings: general") << u"settings 0"_s;
        QTest::newRow("settings: security") << u"settings 1"_s;
        QTest::newRow("settings: data") << u"settings 2"_s;
        QTest::newRow("settings: about") << u"settings 3"_s;
        for (const char *name : {"manual add", "edit", "import", "backup password", "review", "locked", "transfer",
                 "health", "backup codes", "password", "about", "permission"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void windowControlsAreNamed()
    {
        QFETCH(QString, window);
        OwnWindows windows;
        const QString title = windows.open(window);
        QVERIFY2(!title.isEmpty(), "the window did not show");
        const qint64 pid = QCoreApplication::applicationPid();
        // Qt joins the accessibility bus with this process's first window.
        QList<Node> tree;
        for (QDeadlineTimer deadline(20000); tree.isEmpty() && !deadline.hasExpired();)
            tree = m_reader->window(pid, title);
        QVERIFY2(!tree.isEmpty(), qPrintable(title));
        QCOMPARE(unnamedInWindow(tree).join(u", "_s), QString());
    }

    // Tab goes round every control of a window in the order it is seen, as a screen reader reads it:
    // `round` is what each press of Tab lands on, from where the window puts the focus back to it.
    void keyboardGoesRoundEachWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("round");
        // The settings start at the shown page's entry of the menu; the other entries, like the other
        // appearances, are a press of an arrow away, not of Tab.
        QTest::newRow("settings: general")
            << u"settings 0"_s
            << QStringList {u"Sistem dili"_s, u"Sistem"_s, u"Arama paneli kısayolu: Ctrl+Alt+Up"_s,
                   u"Kısayolu kaldır"_s, u"Kodu kopyalar"_s, u"Oturum açılınca Quillmint'i başlat"_s,
                   u"Pencere kapanınca sistem tepsisi bildirimini göster"_s, u"Güncellemeleri otomatik denetle"_s,
                   u"Şimdi denetle"_s, u"Genel"_s};
        QTest::newRow("settings: security") << u"settings 1"_s
                                            << QStringList {u"Oturum parolasıyla kilitle"_s, u"30 sn sonra"_s,
                                                   u"İlk yapıştırmadan sonra panodan sil"_s, u"Güvenlik"_s};
        QTest::newRow("settings: data") << u"settings 2"_s
                                        << QStringList {u"Klasörü dosya yöneticisinde göster"_s, u"Parola"_s,
                                               u"Parola (tekrar)"_s, u"Telefona aktar…"_s,
                                               u"Bağlantılar olarak dışa aktar…"_s, u"Veri"_s};
        // Disabled buttons ("Ekle" with no key, "Oku" with no text, "Tamam" with no password) are passed by.
        QTest::newRow("manual add") << u"manual add"_s
                                    << QStringList {u"Sağlayıcı"_s, u"Hesap"_s, u"Gelişmiş"_s, u"SHA1"_s, u"6"_s,
                                           u"30 sn"_s, u"Vazgeç"_s, u"Anahtar"_s};
        QTest::newRow("edit") << u"edit"_s << QStringList {u"Hesap"_s, u"Vazgeç"_s, u"Kaydet"_s, u"Sağlayıcı"_s};
        QTest::newRow("import") << u"import"_s
                                << QStringList {u"Uygulamaya göre"_s, u"Kapat"_s, u"Dosya seç…"_s,
                                       u"Metin ya da bağlantı yapıştır"_s};
        QTest::newRow("transfer") << u"transfer"_s << QStringList {u"Kapat"_s};
        QTest::newRow("health") << u"health"_s
                                << QStringList {u"Sağlık kontrolü"_s, u"Ayarlar'ı aç"_s, u"Ayarlar'ı aç"_s, u"Kapat"_s};
        // Past "Kaydet" Tab comes round to the top: the codes' rows, each code's three controls, then the paste box.
        QTest::newRow("backup codes") << u"backup codes"_s
                                      << QStringList {u"Vazgeç"_s, u"Kaydet"_s, u"Kullanıldı"_s, u"Kopyala"_s, u"Sil"_s,
                                             u"Kullanıldı"_s, u"Kopyala"_s, u"Sil"_s,
                                             u"Kodları yapıştır (her satıra ya da boşlukla ayrılmış)"_s};
        QTest::newRow("password") << u"password"_s << QStringList {u"Vazgeç"_s, u"Parola"_s};
        QTest::newRow("about") << u"about"_s << QStringList {u"Kapat"_s};
        QTest::newRow("permission") << u"permission"_s << QStringList {u"Şimdi değil"_s};
    }
    void keyboardGoesRoundEachWindow()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, round);
        OwnWindows windows;
        QWidget *shown = OwnWindows::shown(windows.open(window));
        QVERIFY(shown);
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        const qint64 pid = QCoreApplication::applicationPid();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() && QApplication::focusWidget()->window() == shown, 5000);
        QWidget *start = QApplication::focusWidget();
        const QString title = shown->windowTitle();
        // What a screen reader reads as focused, deepest first: a list and its current row both are.
        // A scrolling area's nameless viewport says it is focused with its area, and is passed by
        // (a nameless control itself fails the test above).
        const auto focused = [&]() -> QString {
            const QList<Node> tree = m_reader->window(pid, title);
            for (auto node = tree.crbegin(); node != tree.crend(); ++node) {
                if (node->states.contains(u"focused"_s) && !node->name.isEmpty())
                    return node->name;
            }
            return u"(nothing)"_s;
        };
        // Qt joins the accessibility bus with this process's first window.
        for (QDeadlineTimer deadline(20000); m_reader->window(pid, title).isEmpty() && !deadline.hasExpired();) { }
        QStringList heard;
        for (int press = 0; press < 60; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            heard.append(focused());
            if (QApplication::focusWidget() == start)
                break;
        }
        QCOMPARE(heard, round);
    }

    // The settings' other pages, which Tab passes by, are each an arrow key away.
    void settingsPagesByArrows()
    {
        OwnWindows windows;
        QWidget *shown = OwnWindows::shown(windows.open(u"settings 0"_s));
        QVERIFY(shown);
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        const qint64 pid = QCoreApplication::applicationPid();
        const QString title = shown->windowTitle();
        for (const auto &[entry, control] : {std::pair {u"Güvenlik"_s, u"Oturum parolasıyla kilitle"_s},
                 std::pair {u"Veri"_s, u"Klasörü dosya yöneticisinde göster"_s},
                 std::pair {u"Hakkında"_s, u"Geri bildirim gönder"_s}}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QList<Node> tree;
            for (QDeadlineTimer deadline(20000); tree.isEmpty() && !deadline.hasExpired();)
                tree = m_reader->window(pid, title);
            QStringList focused;
            QStringList showing;
            for (const Node &node : std::as_const(tree)) {
                if (node.states.contains(u"focused"_s))
                    focused.append(node.name);
                if (node.showing())
                    showing.append(node.name);
            }
            QCOMPARE(focused, QStringList {entry});
            QVERIFY2(showing.contains(control), qPrintable(showing.join(u" | "_s)));
        }
    }

    void keyboardMovesAndCopies()
    {
        focusList();
        if (QTest::currentTestFailed())
            return;
        const QStringList rows = mainRows();
        QCOMPARE(rows.size(), 3);
        // Rows are told apart by their names: the code and the seconds may have moved on between reads.
        const auto who = [](const QString &row) { return row.section(u", kod "_s, 0, 0); };
        const QString start = m_reader->focused(m_pid);
        const qsizetype at = std::find_if(rows.begin(), rows.end(), [&](const QString &row) {
            return who(row) == who(start);
        }) - rows.begin();
        QVERIFY2(at < rows.size(), qPrintable(start));
        // Down to the GitHub row, and Up past it and back.
        const qsizetype gitHub = std::find_if(rows.begin(), rows.end(), [](const QString &row) {
            return row.startsWith(u"GitHub, "_s);
        }) - rows.begin();
        QStringList moves;
        for (qsizetype i = at; i < gitHub; ++i)
            moves.append(u"Down"_s);
        for (qsizetype i = at; i > gitHub; --i)
            moves.append(u"Up"_s);
        press(moves);
        QTRY_VERIFY_WITH_TIMEOUT(m_reader->focused(m_pid).startsWith(u"GitHub, deniz@example.com, kod "_s), 5000);

        m_reader->forgetEvents();
        press({u"Return"_s});
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QTRY_VERIFY_WITH_TIMEOUT(
            QStringList({codeAt(gitHubKey, now), codeAt(gitHubKey, now + 1)}).contains(clipboard()), 10000);
        // The copy is said aloud.
        QCOMPARE(m_reader->waitForNotification(m_pid, [](const QString &name) { return !name.isEmpty(); }),
            u"GitHub kodu kopyalandı"_s);
    }

    void keyboardOpensTheRowMenu_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("menu key") << u"Menu"_s;
        QTest::newRow("Shift+F10") << u"shift+F10"_s;
    }
    void keyboardOpensTheRowMenu()
    {
        QFETCH(QString, key);
        focusList();
        if (QTest::currentTestFailed())
            return;
        m_reader->forgetEvents();
        press({key});
        const std::optional<QJsonObject> menu
            = m_reader->waitForShowing(m_pid, u"popup menu"_s, [](const QJsonObject &) { return true; });
        QVERIFY2(menu, "no menu appeared");
        const QVariantList items = menu->value(u"children"_s).toArray().toVariantList();
        QVERIFY2(items.contains(u"Kodu kopyala"_s) && items.contains(u"Sil…"_s),
            qPrintable(QString::fromUtf8(QJsonDocument(menu->value(u"children"_s).toArray()).toJson())));
        press({u"Escape"_s});
    }

    void deleteKeyAsksFirst()
    {
        focusList();
        if (QTest::currentTestFailed())
            return;
        press({u"Delete"_s});
        const auto labels = [this] { return m_reader->names(m_pid, u"label"_s); };
        QTRY_VERIFY_WITH_TIMEOUT(labels().contains(u"Hesap silinsin mi?"_s), 5000);
        QVERIFY(m_reader->names(m_pid, u"push button"_s).contains(u"Sil"_s));
        // Declined through the screen reader's own action: nothing is deleted.
        QVERIFY(m_reader->act(m_pid, u"push button"_s, u"Vazgeç"_s, u"Press"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!labels().contains(u"Hesap silinsin mi?"_s), 5000);
        QCOMPARE(mainRows().size(), 3);
    }

    void quickPanelRowsAreSentences()
    {
        QCOMPARE(run(QStringLiteral(QUILLMINT_BINARY), {u"quillmint://search"_s}).status, 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_reader->names(m_pid, u"text"_s).contains(u"Hesap ara"_s), 10000);
        // Three rows in the main window and the same three in the panel.
        QTRY_COMPARE_WITH_TIMEOUT(m_reader->names(m_pid, u"list item"_s).size(), 6, 10000);
        QStringList titles;
        for (const QString &name : m_reader->names(m_pid, u"list item"_s)) {
            const std::optional<RowName> row = readRow(name);
            QVERIFY2(row, qPrintable(name));
            titles.append(row->title);
        }
        titles.sort();
        QCOMPARE(titles,
            QStringList({u"Acme"_s, u"Acme"_s, u"Adsız hesap"_s, u"Adsız hesap"_s, u"GitHub, deniz@example.com"_s,
                u"GitHub, deniz@example.com"_s}));
        QCOMPARE(unnamedControls(m_reader->tree(m_pid)).join(u", "_s), QString());
        QCOMPARE(run(u"xdotool"_s, {u"key"_s, u"Escape"_s}).status, 0);
    }

    // What only a tray icon or the owner's password opens, shown by this process: the tray panel
    // (a popup, found as a screen reader finds one, from the focus), the lock and the health check.
    void trayPanelAndLockInThisProcess()
    {
        const ParsedAccount github
            = *Importer::otpauth(u"otpauth://totp/GitHub:deniz@example.com?secret=%1&issuer=GitHub"_s.arg(gitHubKey));
        TraySurfaces app(github);
        QVERIFY(app.added);
        Store &store = app.store;
        AppLock &lock = app.lock;
        FakeAuthenticator &prompt = app.prompt;
        MainWindow &window = app.window;
        TrayPanel &panel = app.panel;
        const qint64 pid = QCoreApplication::applicationPid();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Qt joins the accessibility bus with its first window.
        QTRY_VERIFY_WITH_TIMEOUT(!m_reader->tree(pid).isEmpty(), 20000);
        m_reader->forgetEvents();
        panel.popUp(QRect());
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(m_reader->waitForFocus(pid, u"Hesap ara"_s));
        const QList<Node> panelTree = m_reader->tree(0);
        QCOMPARE(unnamedControls(panelTree).join(u", "_s), QString());
        QStringList names;
        for (const Node &node : panelTree)
            names.append(node.name);
        for (const QString &button :
            {u"Şimdi kilitle"_s, u"Ekranı tara"_s, u"Ana pencereyi aç"_s, u"Ayarlar"_s, u"Çık"_s})
            QVERIFY2(names.contains(button), qPrintable(names.join(u" | "_s)));
        const auto rows = [](const QList<Node> &tree) {
            QStringList rows;
            for (const Node &node : tree) {
                if (node.role == u"list item"_s)
                    rows.append(node.name);
            }
            return rows;
        };
        QCOMPARE(rows(panelTree).size(), 1);
        const std::optional<RowName> row = readRow(rows(panelTree).constFirst());
        QVERIFY2(row, qPrintable(rows(panelTree).constFirst()));
        QCOMPARE(row->title, u"GitHub, deniz@example.com"_s);

        // Locking is said aloud; then nothing in the tree, shown or hidden, gives an account away.
        m_reader->forgetEvents();
        lock.lock();
        QCOMPARE(m_reader->waitForNotification(pid, [](const QString &) { return true; }), u"Quillmint kilitlendi"_s);
        const QString code = TOTP::grouped(codeAt(gitHubKey, QDateTime::currentSecsSinceEpoch()));
        for (const QList<Node> &tree : {m_reader->tree(pid), m_reader->tree(0)}) {
            for (const Node &node : tree) {
                QVERIFY2(!node.name.contains(u"GitHub"_s) && !node.name.contains(u"deniz"_s)
                        && !node.name.contains(code.left(3)),
                    qPrintable(node.role + u": "_s + node.name));
            }
            QCOMPARE(rows(tree), QStringList(rows(tree).size(), u"Kilitli"_s));
        }

        lock.unlock();
        QCOMPARE(prompt.open(), 1);
        m_reader->forgetEvents();
        prompt.answer(true);
        QCOMPARE(
            m_reader->waitForNotification(pid, [](const QString &) { return true; }), u"Quillmint'in kilidi açıldı"_s);

        // A change of the health check's findings is said aloud, in the button's words.
        const QString before = [&] {
            for (const Node &node : m_reader->tree(pid)) {
                if (node.role == u"push button"_s && node.name.startsWith(u"Sağlık kontrolü: "_s))
                    return node.name;
            }
            return QString();
        }();
        QVERIFY(!before.isEmpty());
        ParsedAccount copy = github;
        copy.account.name = u"deniz2@example.com"_s;
        QCOMPARE(store.add({copy}), 1); // the same key twice is a finding
        const QString after = m_reader->waitForNotification(
            pid, [](const QString &name) { return name.startsWith(u"Sağlık kontrolü: "_s); });
        QVERIFY(!after.isEmpty());
        QVERIFY(after != before);
    }

    // The quick panel's arrows move its highlight while the keyboard stays in the search field, so
    // the screen reader follows the field: the row they land on is said, as the row reads.
    void quickPanelHighlightIsHeard()
    {
        QCOMPARE(run(QStringLiteral(QUILLMINT_BINARY), {u"quillmint://search"_s}).status, 0);
        QVERIFY(m_reader->waitForFocus(m_pid, u"Hesap ara"_s));
        QTRY_COMPARE_WITH_TIMEOUT(panelRows().size(), 3, 10000);
        const QStringList titles = [&] {
            QStringList titles;
            for (const Node &row : panelRows())
                titles.append(titleOf(row.name));
            return titles;
        }();
        QCOMPARE(titleOf(highlighted()), titles.constFirst());
        const QList<std::pair<QString, qsizetype>> moves {{u"Down"_s, 1}, {u"Down"_s, 2}, {u"Up"_s, 1}};
        for (const auto &[key, row] : moves) {
            m_reader->forgetEvents();
            QCOMPARE(run(u"xdotool"_s, {u"key"_s, key}).status, 0);
            const qint64 from = QDateTime::currentSecsSinceEpoch();
            const QString heard
                = m_reader->waitForNotification(m_pid, [](const QString &name) { return readRow(name).has_value(); });
            QVERIFY2(!heard.isEmpty(), qPrintable(key + u" was not heard"_s));
            QCOMPARE(readRow(heard)->title, titles.at(row));
            QCOMPARE(titleOf(highlighted()), titles.at(row));
            const QString secret = titles.at(row).startsWith(u"GitHub"_s) ? gitHubKey
                : titles.at(row) == u"Acme"_s                             ? acmeKey
                                                                          : unnamedKey;
            QVERIFY2(isCurrent(*readRow(heard), secret, from, QDateTime::currentSecsSinceEpoch()), qPrintable(heard));
        }
        QCOMPARE(run(u"xdotool"_s, {u"key"_s, u"Escape"_s}).status, 0);
    }

    // Accounts staged by an import read as the account rows do, with what the review shows of each.
    void reviewRowsAreSentences_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key"); // empty: stored already, so not added again
        QTest::newRow("new") << u"Globex, kim@example.com"_s << globexKey;
        QTest::newRow("new, neither issuer nor name") << u"Adsız hesap"_s << secondUnnamedKey;
        QTest::newRow("stored already") << u"GitHub, deniz@example.com"_s << QString();
    }
    void reviewRowsAreSentences()
    {
        QFETCH(QString, title);
        QFETCH(QString, key);
        QFile links(m_dir.filePath(u"review.txt"_s));
        QVERIFY(links.open(QIODevice::WriteOnly | QIODevice::Truncate));
        links.write(u"otpauth://totp/Globex:kim@example.com?secret=%1&issuer=Globex\n"
                    "otpauth://totp/?secret=%2\n"
                    "otpauth://totp/GitHub:deniz@example.com?secret=%3&issuer=GitHub\n"_s
                        .arg(globexKey, secondUnnamedKey, gitHubKey)
                        .toUtf8());
        links.close();
        QCOMPARE(run(QStringLiteral(QUILLMINT_BINARY), {u"import"_s, links.fileName()}).status, 0);
        // The review's list; the main window's list is hidden behind it.
        static const QRegularExpression review(u"^(?!Hesaplar$)"_s);
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(review).size(), 3, 10000);

        const qint64 from = QDateTime::currentSecsSinceEpoch();
        const QStringList rows = rowsOf(review);
        const qint64 to = QDateTime::currentSecsSinceEpoch();
        if (key.isEmpty()) {
            QVERIFY2(rows.contains(title + u", Zaten ekli"_s), qPrintable(rows.join(u" | "_s)));
        } else {
            const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const QString &name) {
                const std::optional<RowName> read = readRow(name);
                return read && read->title == title;
            });
            QVERIFY2(row != rows.cend(), qPrintable(rows.join(u" | "_s)));
            QVERIFY2(isCurrent(*readRow(*row), key, from, to), qPrintable(*row));
        }
        QVERIFY(m_reader->names(m_pid, u"list"_s).contains(u"3 hesap bulundu"_s));
        // Thrown away: nothing is added.
        press({u"Escape"_s});
        QTRY_VERIFY_WITH_TIMEOUT(rowsOf(review).isEmpty(), 10000);
        QCOMPARE(mainRows().size(), 3);
    }

    // A copy is heard whichever surface made it, with every window of the program hidden: the
    // program is started as the desktop's search starts it, with no window.
    void copyIsHeardWithEveryWindowHidden_data()
    {
        QTest::addColumn<bool>("panel"); // else the desktop's search
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("heard");
        QTest::newRow("quick panel") << true << u"GitHub, deniz@example.com"_s << gitHubKey
                                     << u"GitHub kodu kopyalandı"_s;
        QTest::newRow("quick panel, neither issuer nor name")
            << true << u"Adsız hesap"_s << unnamedKey << u"Adsız hesap kodu kopyalandı"_s;
        QTest::newRow("desktop search") << false << u"Acme"_s << acmeKey << u"Acme kodu kopyalandı"_s;
    }
    void copyIsHeardWithEveryWindowHidden()
    {
        QFETCH(bool, panel);
        QFETCH(QString, title);
        QFETCH(QString, key);
        QFETCH(QString, heard);
        if (!m_hidden)
            restartHidden();
        if (QTest::currentTestFailed())
            return;
        if (panel) {
            QCOMPARE(run(QStringLiteral(QUILLMINT_BINARY), {u"quillmint://search"_s}).status, 0);
            QVERIFY(m_reader->waitForFocus(m_pid, u"Hesap ara"_s));
            QTRY_COMPARE_WITH_TIMEOUT(panelRows().size(), 3, 10000);
            for (int move = 0; move < 3 && titleOf(highlighted()) != title; ++move) {
                QCOMPARE(run(u"xdotool"_s, {u"key"_s, u"Down"_s}).status, 0);
                QTest::qWait(150);
            }
            QCOMPARE(titleOf(highlighted()), title);
            m_reader->forgetEvents();
            QCOMPARE(run(u"xdotool"_s, {u"key"_s, u"Return"_s}).status, 0);
        } else {
            const QString path = u"/com/ferrowick/quillmint/SearchProvider"_s;
            const QString shell = u"org.gnome.Shell.SearchProvider2"_s;
            QDBusMessage search = QDBusMessage::createMethodCall(service, path, shell, u"GetInitialResultSet"_s);
            search << QStringList {title};
            const QDBusMessage found = QDBusConnection::sessionBus().call(search);
            QCOMPARE(found.type(), QDBusMessage::ReplyMessage);
            const QStringList ids = found.arguments().value(0).toStringList();
            QCOMPARE(ids.size(), 1);
            m_reader->forgetEvents();
            QDBusMessage activate = QDBusMessage::createMethodCall(service, path, shell, u"ActivateResult"_s);
            activate << ids.constFirst() << QStringList {title} << 0u;
            QCOMPARE(QDBusConnection::sessionBus().call(activate).type(), QDBusMessage::ReplyMessage);
        }
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QTRY_VERIFY_WITH_TIMEOUT(QStringList({codeAt(key, now), codeAt(key, now + 1)}).contains(clipboard()), 10000);
        QCOMPARE(m_reader->waitForNotification(m_pid, [](const QString &name) { return !readRow(name); }), heard);
        QCOMPARE(run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Quillmint$"_s}).out, QString());
    }

    // The tray panel closes as it copies, over a main window that is not shown: the copy is heard,
    // and so is the lock that comes later with nothing on screen.
    void trayPanelCopyAndLockAreHeardWithTheWindowHidden()
    {
        ParsedAccount nameless = *Importer::otpauth(u"otpauth://totp/?secret=%1"_s.arg(unnamedKey));
        nameless.account.issuer.clear();
        nameless.account.name.clear();
        TraySurfaces app(nameless);
        QVERIFY(app.added);
        AppLock &lock = app.lock;
        MainWindow &window = app.window;
        TrayPanel &panel = app.panel;
        const qint64 pid = QCoreApplication::applicationPid();
        panel.popUp(QRect());
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTRY_VERIFY_WITH_TIMEOUT(!m_reader->tree(pid).isEmpty(), 20000);
        auto *list = panel.findChild<QListView *>();
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(), 1);
        m_reader->forgetEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QVERIFY(!panel.isVisible());
        QVERIFY(!window.isVisible());
        QCOMPARE(
            m_reader->waitForNotification(pid, [](const QString &) { return true; }), u"Adsız hesap kodu kopyalandı"_s);

        m_reader->forgetEvents();
        lock.lock();
        QCOMPARE(m_reader->waitForNotification(pid, [](const QString &) { return true; }), u"Quillmint kilitlendi"_s);
    }

private:
    bool m_hidden = false;

    /// The name of the row the quick panel highlights.
    QString highlighted()
    {
        for (const Node &row : panelRows()) {
            if (row.states.contains(u"selected"_s))
                return row.name;
        }
        return {};
    }

    /// The quick panel's rows, in order: the panel is the window that has the focus.
    QList<Node> panelRows()
    {
        QList<Node> rows;
        for (const Node &node : m_reader->tree(0)) {
            if (node.role == u"list item"_s)
                rows.append(node);
        }
        return rows;
    }

    static QString titleOf(const QString &row) { return row.section(u", kod "_s, 0, 0); }

    /// The rows of the showing list whose name matches `name`, in order.
    QStringList rowsOf(const QRegularExpression &name)
    {
        QStringList rows;
        bool inList = false;
        int listDepth = 0;
        for (const Node &node : m_reader->tree(m_pid)) {
            if (inList && node.depth <= listDepth)
                inList = false;
            if (node.role == u"list"_s && name.match(node.name).hasMatch() && node.showing()) {
                inList = true;
                listDepth = node.depth;
            } else if (inList && node.role == u"list item"_s) {
                rows.append(node.name);
            }
        }
        return rows;
    }

    /// Ends the program and starts it again as the desktop's search does: hidden, no window shown.
    void restartHidden()
    {
        ::kill(pid_t(m_pid), SIGTERM);
        QVERIFY(m_app->waitForFinished(20000));
        QTRY_VERIFY_WITH_TIMEOUT(!QDBusConnection::sessionBus().interface()->isServiceRegistered(service), 10000);
        m_app = std::make_unique<QProcess>();
        m_app->setProcessEnvironment(m_env);
        m_app->start(QStringLiteral(QUILLMINT_BINARY), {u"--search-service"_s});
        QVERIFY(m_app->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(service), 20000);
        m_pid = QDBusConnection::sessionBus().interface()->servicePid(service);
        QVERIFY(m_pid > 0);
        m_hidden = true;
        QTRY_VERIFY_WITH_TIMEOUT(!m_reader->tree(m_pid).isEmpty(), 20000);
    }
};

int main(int argc, char *argv[])
{
    // The accessibility bus is started on demand, as desktops do; its settings live in memory, so
    // turning the screen reader on holds without a settings service in the test session.
    const QString services = qEnvironmentVariable("QUILLMINT_SESSION_SERVICES");
    if (services.isEmpty())
        qFatal("run in the test session (scripts/session)");
    QFile file(QDir(services).filePath(u"org.a11y.Bus.service"_s));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the accessibility bus's service file");
    file.write("[D-BUS Service]\nName=org.a11y.Bus\n"
               "Exec=/usr/bin/env GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher\n");
    file.close();
    // This process shows widgets of its own to the probe; Qt reads the screen reader's flag only as
    // it starts, before the probe has set it. The real program is started without this.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    TestAccessibility test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_accessibility.moc"
