// Clearing a copied code in a real Plasma Wayland session: the copy is made from a window of this
// process that has the focus, as the panel and the main window make it; the process then steps
// back, and another client (wl-paste, wl-copy) pastes, lists, reads the markers or copies, as
// other applications and clipboard managers do.

#include "../store/faultysecretstore.h"
#include "core/totp.h"
#include "otherclient.h"
#include "remotedesktop.h"
#include "store/store.h"
#include "system/copycontroller.h"
#include "system/linux/qtclipboard.h"
#include "system/pastewatcher.h"
#include "system/secretstores.h"
#include "ui/settingswindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// What another client sees offered, without reading any of it; empty when nothing is.
QStringList offeredTypes()
{
    return wlPaste({u"--list-types"_s}).value_or(QString()).split(u'\n', Qt::SkipEmptyParts);
}

// Runs a shell command of another client; its output, or nothing when it did not end.
std::optional<QString> otherClient(const QString &command)
{
    QProcess shell;
    shell.start(u"sh"_s, {u"-c"_s, command});
    if (!QTest::qWaitFor([&shell] { return shell.state() == QProcess::NotRunning; }, 10000)) {
        shell.kill();
        shell.waitForFinished();
        return std::nullopt;
    }
    return QString::fromUtf8(shell.readAllStandardOutput());
}

// What another client does after the application's copy.
enum class After { managerReadThenPaste, paste, anotherCopy };

// evdev key codes
constexpr int ctrl = 29;
constexpr int alt = 56;
constexpr int key6 = 7;
constexpr int enter = 28;

// Longer than the clearing delay after a paste, with room for a loaded machine.
constexpr int settle = int(PasteWatcher::pasteDelay.count()) + 1000;

} // namespace

Q_DECLARE_METATYPE(After)

class TestWaylandClipboard : public QObject {
    Q_OBJECT

    std::unique_ptr<QtClipboard> m_clipboard;
    std::unique_ptr<PasteKeyWatch> m_pastes;
    std::unique_ptr<PasteWatcher> m_watcher;
    std::unique_ptr<CopyController> m_copier;

    // Copies from a window that has the keyboard focus, the only client the compositor takes a copy
    // from, then closes the window, so that the rest happens with this process in the background.
    bool copyFromWindow(const QString &code, std::chrono::milliseconds clearAfter, bool clearOnPaste)
    {
        QWidget window;
        window.resize(240, 120);
        window.show();
        if (!QTest::qWaitFor([&window] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 10000))
            return false;
        m_copier->copy(code, clearAfter, clearOnPaste);
        // The compositor tells the focused client of its own copy too; let that arrive first.
        QTest::qWait(300);
        window.hide();
        const bool copied = QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 10000)
            && offeredTypes().contains(u"x-kde-passwordManagerHint"_s);
        // Until then a read is a clipboard manager's, not a paste.
        QTest::qWait(int(QtClipboard::justCopied.count()));
        return copied;
    }

    bool clearedForOthers() const { return !QGuiApplication::clipboard()->ownsClipboard() && offeredTypes().isEmpty(); }

    // One account in the session's keyring, with its data folder under `dataHome`, as the real
    // program reads them.
    struct Seeded {
        Account account;
        QByteArray secret;
        // The code of the copy's moment: this period's or, when one began meanwhile, the last one's.
        bool isTheCode(const std::optional<QString> &text) const
        {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            return text == TOTP::code(secret, account, now)
                || text == TOTP::code(secret, account, now.addSecs(-account.period));
        }
    };
    Seeded seed(const QTemporaryDir &dataHome, qint64 clearAfter, bool clearOnPaste)
    {
        auto keyring = makeSystemSecretStore();
        Store::Options options;
        options.dataDir = dataHome.filePath(u"Quillmint"_s);
        options.secretStore = keyring.get();
        Store store(std::move(options));
        ParsedAccount account;
        account.account.issuer = u"GitHub"_s;
        account.account.name = u"deniz@example.com"_s;
        account.secret = QByteArray(20, 'q');
        if (store.add({account}) != 1) {
            QTest::qFail("the account was not stored", __FILE__, __LINE__);
            return {};
        }
        Preferences prefs = store.prefs();
        prefs.clearClipboardAfter = clearAfter;
        prefs.clearOnPaste = clearOnPaste;
        store.setPrefs(prefs);
        return {store.accounts().constFirst(), account.secret};
    }

    // The real program on the data under `dataHome`; ended when the returned guard goes.
    [[nodiscard]] auto startApplication(QProcess &app, const QTemporaryDir &dataHome, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, dataHome.path());
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(QUILLMINT_BINARY), arguments);
        if (!app.waitForStarted())
            QTest::qFail("quillmint did not start", __FILE__, __LINE__);
        return qScopeGuard([&app] {
            app.terminate();
            if (!app.waitForFinished(10000))
                app.kill();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
        m_clipboard = std::make_unique<QtClipboard>();
        QVERIFY(m_clipboard->canClearInBackground());
        // The system's own choice: on Wayland a paste is seen as the clipboard being read.
        QVERIFY(!systemPasteWatchSeesKeys());
        m_pastes = makeSystemPasteKeyWatch(*m_clipboard);
        m_watcher = std::make_unique<PasteWatcher>(*m_clipboard, *m_pastes);
        m_copier = std::make_unique<CopyController>(*m_clipboard, m_watcher.get());
    }

    void cleanupTestCase()
    {
        m_copier.reset();
        m_watcher.reset();
        m_pastes.reset();
        m_clipboard->clear();
    }

    // What the clipboard reports as reads of a copy: another client's request for the text, and
    // neither Qt's own look at the text while it takes the copy nor a listing of the types.
    void reportsReads()
    {
        int reads = 0;
        QVERIFY(m_clipboard->watchReads([&reads] { ++reads; }));
        QWidget window;
        window.show();
        QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle());
        m_clipboard->writeCode(u"975310"_s);
        window.hide();
        QTRY_VERIFY(offeredTypes().contains(u"text/plain"_s));
        QCOMPARE(reads, 0);
        QTest::qWait(int(QtClipboard::justCopied.count()));
        QCOMPARE(pasted(), u"975310"_s);
        QCOMPARE(reads, 1);
        QVERIFY(m_clipboard->watchReads({}));
        QCOMPARE(pasted(), u"975310"_s);
        QCOMPARE(reads, 1);
        m_clipboard->clear();
    }

    // The timed clearing runs with another application in front and removes the code for every
    // client; another client's copy made in between stays.
    void timedClear_data()
    {
        QTest::addColumn<bool>("otherCopies");
        QTest::newRow("nothing in between") << false;
        QTest::newRow("another client copies in between") << true;
    }
    void timedClear()
    {
        QFETCH(bool, otherCopies);
        QVERIFY(copyFromWindow(u"246810"_s, 2500ms, false));
        QCOMPARE(pasted(), u"246810"_s);
        if (otherCopies) {
            QVERIFY(copyElsewhere(u"other"_s));
            QTRY_COMPARE(pasted(), u"other"_s);
        }
        QTest::qWait(3000);
        if (otherCopies) {
            QCOMPARE(pasted(), u"other"_s);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(clearedForOthers(), 10000);
        }
    }

    // A copy made with no window of ours in front is refused by the compositor, though Qt takes
    // this process for the owner; its clearing must not empty what another client holds.
    void refusedCopyClearsNothing()
    {
        QVERIFY(copyElsewhere(u"other"_s));
        QTRY_COMPARE(pasted(), u"other"_s);
        m_copier->copy(u"202020"_s, 1000ms, true);
        QCOMPARE(pasted(), u"other"_s);
        QTest::qWait(1000 + settle);
        QCOMPARE(pasted(), u"other"_s);
    }

    // Another client's requests after a copy watched for its first paste. A paste gets the code and
    // clears it 0.4 s later; listing the types, or a manager's read that asks for a marker first,
    // is no paste: the code stays and a later paste still clears it. Without the paste option
    // nothing is watched.
    void firstPaste_data()
    {
        QTest::addColumn<bool>("clearOnPaste");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("isPaste");
        QTest::newRow("paste") << true << u"wl-paste --no-newline"_s << true;
        QTest::newRow("paste of the plain type") << true << u"wl-paste --no-newline --type text/plain"_s << true;
        QTest::newRow("types listed") << true << u"wl-paste --list-types"_s << false;
        QTest::newRow("password hint, then the text")
            << true << u"wl-paste --type x-kde-passwordManagerHint && wl-paste --no-newline"_s << false;
        QTest::newRow("concealed marker, then the text")
            << true << u"wl-paste --type org.nspasteboard.ConcealedType && wl-paste --no-newline"_s << false;
        QTest::newRow("transient marker only") << true << u"wl-paste --type org.nspasteboard.TransientType"_s << false;
        QTest::newRow("paste without the option") << false << u"wl-paste --no-newline"_s << false;
    }
    void firstPaste()
    {
        QFETCH(bool, clearOnPaste);
        QFETCH(QString, reader);
        QFETCH(bool, isPaste);
        QVERIFY(copyFromWindow(u"135790"_s, 0ms, clearOnPaste));
        const qint64 afterCopy = m_clipboard->changeCount();
        QCOMPARE(m_watcher->isArmed(), clearOnPaste);

        const std::optional<QString> read = otherClient(reader);
        QVERIFY(read);
        if (isPaste) {
            QCOMPARE(*read, u"135790"_s);
            QTRY_VERIFY_WITH_TIMEOUT(clearedForOthers(), 10000);
            QVERIFY(!m_watcher->isArmed());
            return;
        }
        QTest::qWait(settle);
        QCOMPARE(m_clipboard->changeCount(), afterCopy);
        QCOMPARE(m_watcher->isArmed(), clearOnPaste);
        // Past the manager's reading, a paste is one again; it gets the code either way.
        QTest::qWait(int(QtClipboard::managerReading.count()));
        QCOMPARE(pasted(), u"135790"_s);
        if (clearOnPaste) {
            QTRY_VERIFY_WITH_TIMEOUT(clearedForOthers(), 10000);
        } else {
            QTest::qWait(settle);
            QCOMPARE(pasted(), u"135790"_s);
        }
    }

    // A clipboard manager that reads every new copy at once, without asking for the markers (as
    // wl-paste --watch does), gets the code but is no paste; the first paste after it clears.
    void managerReadingEveryCopy()
    {
        QTemporaryDir dir;
        const QString history = dir.filePath(u"history"_s);
        QProcess manager;
        manager.start(u"wl-paste"_s, {u"--watch"_s, u"sh"_s, u"-c"_s, u"cat >> \"$0\"; echo >> \"$0\""_s, history});
        QVERIFY(manager.waitForStarted());
        const auto stop = qScopeGuard([&manager] {
            manager.terminate();
            manager.waitForFinished();
        });
        const auto managerGot = [&history](const QString &text) {
            QFile file(history);
            return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text);
        };
        QVERIFY(copyFromWindow(u"864200"_s, 0ms, true));
        QTRY_VERIFY(managerGot(u"864200"_s));
        QTest::qWait(settle);
        QVERIFY(offeredTypes().contains(u"x-kde-passwordManagerHint"_s));
        QCOMPARE(pasted(), u"864200"_s);
        QTRY_VERIFY_WITH_TIMEOUT(clearedForOthers(), 10000);
    }

    // The application itself, driven from outside: the shortcut opens the quick panel and Return
    // copies. A clipboard manager's read leaves the code in place and the first paste by another
    // client gets it and removes it soon after, long before the timed clearing; without the paste
    // option the timed clearing removes it; another client's copy stays through both.
    void theApplication_data()
    {
        QTest::addColumn<qint64>("clearAfter");
        QTest::addColumn<bool>("clearOnPaste");
        QTest::addColumn<After>("after");
        QTest::newRow("first paste, after a manager's read") << qint64(120) << true << After::managerReadThenPaste;
        QTest::newRow("timed, a paste in between") << qint64(6) << false << After::paste;
        QTest::newRow("another client copies") << qint64(3) << true << After::anotherCopy;
    }
    void theApplication()
    {
        QFETCH(qint64, clearAfter);
        QFETCH(bool, clearOnPaste);
        QFETCH(After, after);
        RemoteDesktopKeyboard keyboard;
        const QString error = keyboard.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTemporaryDir dataHome;
        const Seeded seeded = seed(dataHome, clearAfter, clearOnPaste);
        if (QTest::currentTestFailed())
            return;
        const auto isTheCode = [&seeded](const std::optional<QString> &text) { return seeded.isTheCode(text); };
        QProcess app;
        const auto stop = startApplication(app, dataHome, {u"--background"_s});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(copyElsewhere(u"before"_s));
        QTRY_COMPARE(pasted(), u"before"_s);

        // The shortcut counts once the desktop holds it; the copy is there once the panel took Return.
        const auto holdsTheCopy = [] { return offeredTypes().contains(u"x-kde-passwordManagerHint"_s); };
        QTRY_VERIFY_WITH_TIMEOUT((keyboard.press({ctrl, alt, key6}), QTest::qWait(800), keyboard.press({enter}),
                                     QTest::qWait(500), holdsTheCopy()),
            30000);

        switch (after) {
        case After::managerReadThenPaste:
            QVERIFY(otherClient(u"wl-paste --type x-kde-passwordManagerHint && wl-paste --no-newline"_s));
            QTest::qWait(settle);
            QVERIFY(holdsTheCopy());
            QTest::qWait(int(QtClipboard::managerReading.count()));
            QVERIFY(isTheCode(pasted()));
            QTRY_VERIFY_WITH_TIMEOUT(offeredTypes().isEmpty(), 10000);
            break;
        case After::paste:
            QVERIFY(isTheCode(pasted()));
            QTest::qWait(settle);
            QVERIFY(holdsTheCopy());
            QTRY_VERIFY_WITH_TIMEOUT(offeredTypes().isEmpty(), 15000);
            break;
        case After::anotherCopy:
            QVERIFY(copyElsewhere(u"other"_s));
            QTRY_COMPARE(pasted(), u"other"_s);
            QTest::qWait(int(clearAfter) * 1000 + settle);
            QCOMPARE(pasted(), u"other"_s);
            break;
        }
    }

    // The desktop's search reaches the application in the background, which may not take the
    // clipboard without the focus there: activating a result opens the quick panel on that search
    // instead, and Return there copies.
    void theDesktopSearch()
    {
        RemoteDesktopKeyboard keyboard;
        const QString error = keyboard.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTemporaryDir dataHome;
        const Seeded seeded = seed(dataHome, 120, false);
        if (QTest::currentTestFailed())
            return;
        QProcess app;
        const auto stop = startApplication(app, dataHome, {u"--search-service"_s});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(copyElsewhere(u"before"_s));
        QTRY_COMPARE(pasted(), u"before"_s);

        const auto shell = [](const QString &method, const QVariantList &arguments) {
            QDBusMessage message = QDBusMessage::createMethodCall(u"com.ferrowick.quillmint"_s,
                u"/com/ferrowick/quillmint/SearchProvider"_s, u"org.gnome.Shell.SearchProvider2"_s, method);
            message.setArguments(arguments);
            return QDBusConnection::sessionBus().call(message, QDBus::Block, 60000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(u"com.ferrowick.quillmint"_s), 20000);
        const QDBusMessage found = shell(u"GetInitialResultSet"_s, {QStringList {u"git"_s}});
        QVERIFY2(found.type() == QDBusMessage::ReplyMessage, qPrintable(found.errorMessage()));
        const QStringList ids = found.arguments().value(0).toStringList();
        QCOMPARE(ids.size(), 1);
        const QDBusMessage activated = shell(
            u"ActivateResult"_s, {ids.first(), QStringList {u"git"_s}, uint(QDateTime::currentSecsSinceEpoch())});
        QVERIFY2(activated.type() == QDBusMessage::ReplyMessage, qPrintable(activated.errorMessage()));
        // Nothing reached the clipboard behind the user's back.
        QTest::qWait(1000);
        QCOMPARE(pasted(), u"before"_s);

        const auto holdsTheCopy = [] { return offeredTypes().contains(u"x-kde-passwordManagerHint"_s); };
        QTRY_VERIFY_WITH_TIMEOUT((keyboard.press({enter}), QTest::qWait(500), holdsTheCopy()), 20000);
        QVERIFY(seeded.isTheCode(pasted()));
    }

    // The clipboard settings tell what this desktop allows: where nothing may clear the clipboard
    // from the background (GNOME's compositor) they say so once and promise no clearing after a
    // paste; the paste option looks at no key here and so asks for no permission.
    void settingsSayWhatTheDesktopAllows_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<bool>("clears");
        QTest::newRow("Plasma") << QByteArray("KDE") << true;
        QTest::newRow("GNOME") << QByteArray("GNOME") << false;
        QTest::newRow("Ubuntu's GNOME") << QByteArray("ubuntu:GNOME") << false;
    }
    void settingsSayWhatTheDesktopAllows()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(bool, clears);
        const QByteArray before = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        const auto restore = qScopeGuard([&before] { qputenv("XDG_CURRENT_DESKTOP", before); });
        QCOMPARE(QtClipboard().canClearInBackground(), clears);

        QTemporaryDir dir;
        FaultySecretStore keyring;
        Store::Options options;
        options.dataDir = dir.filePath(u"Quillmint"_s);
        options.secretStore = &keyring;
        Store store(std::move(options));
        SettingsWindow window(store, {});
        window.showPane(SettingsWindow::Pane::security);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto labelsWith = [&window](const QString &text) {
            qsizetype count = 0;
            for (const QLabel *label : window.findChildren<QLabel *>())
                count += label->text().contains(text);
            return count;
        };
        QCOMPARE(labelsWith(u"arka plandaki uygulamaların panoyu silmesine izin vermiyor"_s), clears ? 0 : 1);
        QCOMPARE(labelsWith(u"Ctrl+V"_s), 0);
        QCOMPARE(labelsWith(u"Hiçbir tuşa bakılmaz"_s), clears ? 1 : 0);

        QCheckBox *onPaste = nullptr;
        for (QCheckBox *box : window.findChildren<QCheckBox *>())
            if (box->text() == u"İlk yapıştırmadan sonra panodan sil"_s)
                onPaste = box;
        QVERIFY(onPaste);
        const QWidgetList windowsBefore = QApplication::topLevelWidgets();
        onPaste->setChecked(!onPaste->isChecked());
        QTest::qWait(200);
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible() || windowsBefore.contains(top), qPrintable(top->windowTitle()));
    }
};

QTEST_MAIN(TestWaylandClipboard)
#include "tst_waylandclipboard.moc"
