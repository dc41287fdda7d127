// Typing a code from the quick panel into another client of a real Plasma Wayland session, driven
// from outside as a user would: the program runs as it ships, the keys are pressed on the
// compositor's keyboard, and the text arrives in the text field of another process.

#include "../system/textfield.h"
#include "barebus.h"
#include "core/preferences.h"
#include "kwinwindows.h"
#include "otherclient.h"
#include "remotedesktop.h"
#include "store/store.h"
#include "system/secretstores.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// evdev key codes
constexpr int ctrl = 29;
constexpr int alt = 56;
constexpr int key6 = 7;
constexpr int enter = 28;
constexpr int backspace = 14;
constexpr int keyG = 34;
constexpr int keyI = 23;
constexpr int keyT = 20;
constexpr int keyQ = 16; // "a" under fr
constexpr int shift = 42;

const QString appService = u"com.ferrowick.quillmint"_s;
const QString fieldCaption = u"Quillmint test field"_s;
// The session speaks English (C.UTF-8).
const QString mainCaption = u"Quillmint"_s;
const QString panelCaption = u"Search accounts"_s;
const QString typingGuideCaption = u"Type the code with one shortcut"_s;

/// The compositor's layout, as the desktop's keyboard settings set it: KWin reads the list again
/// when told that the settings changed.
void setLayout(const QString &layout)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config);
    QFile file(QDir(config).filePath(u"kxkbrc"_s));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Layout]\nLayoutList=" + layout.toUtf8() + "\nUse=true\n");
    file.close();
    QVERIFY(QDBusConnection::sessionBus().send(
        QDBusMessage::createSignal(u"/Layouts"_s, u"org.kde.keyboard"_s, u"reloadConfig"_s)));
}

} // namespace

class TestWaylandTyping : public QObject {
    Q_OBJECT

    RemoteDesktopKeyboard m_keyboard;
    KWinWindows m_windows;
    std::unique_ptr<SecretStore> m_keyring;
    std::unique_ptr<Store> m_store; // the accounts the program reads, and their codes
    QProcess m_app;

    Account account(const QString &issuer) const
    {
        for (const Account &account : m_store->accounts()) {
            if (account.issuer == issuer)
                return account;
        }
        return {};
    }

    bool shows(const QString &caption)
    {
        const std::optional<KWinWindows::Windows> windows = m_windows.list();
        return windows && windows->captions.contains(caption);
    }
    QString active()
    {
        const std::optional<KWinWindows::Windows> windows = m_windows.list();
        return windows ? windows->active : u"<no answer>"_s;
    }

    /// The text field in front with the keyboard focus, as after a click on it.
    bool focusField(TextField &field)
    {
        return QTest::qWaitFor([&] { return shows(fieldCaption); }, 10000) && m_windows.activate(fieldCaption)
            && field.waitForFocus();
    }

    /// Empties the field with Backspace.
    bool clear(TextField &field)
    {
        for (qsizetype left = field.text().size(); left > 0; --left)
            m_keyboard.press({backspace});
        return QTest::qWaitFor([&] { return field.text().isEmpty(); }, 5000);
    }

    /// Presses the shortcut until the panel is in front with the keyboard focus. The program binds
    /// the shortcut after its first frame, so the first presses may go nowhere; a press while the
    /// panel is showing would close it again.
    bool openPanel(bool shifted = false)
    {
        return QTest::qWaitFor(
            [&] {
                if (!shows(panelCaption)) {
                    if (shifted)
                        m_keyboard.press({ctrl, alt, shift, key6});
                    else
                        m_keyboard.press({ctrl, alt, key6});
                }
                (void)QTest::qWaitFor([&] { return active() == panelCaption; }, 1000);
                return active() == panelCaption;
            },
            20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
        const QString error = m_keyboard.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        setLayout(u"us"_s);

        // Two accounts; the one typed sorts last, so the search has to find it.
        m_keyring = makeSystemSecretStore();
        Store::Options options;
        options.secretStore = m_keyring.get();
        m_store = std::make_unique<Store>(std::move(options));
        QList<ParsedAccount> accounts(2);
        accounts[0].account.issuer = u"Amazon"_s;
        accounts[0].account.name = u"ali@example.com"_s;
        accounts[0].secret = QByteArray(20, 'a');
        accounts[1].account.issuer = u"GitHub"_s;
        accounts[1].account.name = u"deniz@example.com"_s;
        accounts[1].secret = QByteArray(20, 'g');
        QCOMPARE(m_store->add(accounts), 2);

        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.start(QStringLiteral(QUILLMINT_BINARY), {});
        QVERIFY(m_app.waitForStarted());
        // No tray in this session: the main window opens.
        QTRY_VERIFY_WITH_TIMEOUT(shows(mainCaption), 30000);
    }

    void init() { setLayout(u"us"_s); }

    void cleanupTestCase()
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.terminate();
            if (!m_app.waitForFinished(10000))
                m_app.kill();
        }
        setLayout(u"us"_s);
    }

    // Alt+Return in the panel types the chosen account's code into the window that was in front,
    // whatever the layout; under fr the digits are on the shift level.
    void altReturnTypesIntoTheWindowInFront_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("letterOfKeyQ");
        QTest::addColumn<bool>("shiftedDigits");
        QTest::newRow("us") << u"us"_s << u"q"_s << false;
        QTest::newRow("fr") << u"fr"_s << u"a"_s << true;
    }
    void altReturnTypesIntoTheWindowInFront()
    {
        QFETCH(QString, layout);
        QFETCH(QString, letterOfKeyQ);
        QFETCH(bool, shiftedDigits);
        setLayout(layout);
        TextField field;
        QVERIFY(focusField(field));
        // The layout is in force once a key gives its letter.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (clear(field), m_keyboard.press({keyQ}), field.settledText(letterOfKeyQ) == letterOfKeyQ),
            qPrintable(field.text()), 10000);
        QVERIFY(clear(field));

        QVERIFY2(openPanel(shiftedDigits), "the shortcut did not open the panel");
        QVERIFY(m_keyboard.press({keyG}));
        QVERIFY(m_keyboard.press({keyI}));
        QVERIFY(m_keyboard.press({keyT}));
        QTest::qWait(200);
        const Account github = account(u"GitHub"_s);
        const QString before = m_store->code(github);
        QElapsedTimer sinceReturn;
        sinceReturn.start();
        QVERIFY(m_keyboard.press({alt, enter}));

        // The code of the moment it was typed, or of the next period if one began meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(field.text().size() >= before.size(), 15000);
        qInfo("Alt+Return to the whole code in the other client: %lld ms", sinceReturn.elapsed());
        const QString typed = field.settledText(before);
        QVERIFY2(typed == before || typed == m_store->code(github), qPrintable(typed));
        // The panel is gone and the window that was in front has the focus again.
        QVERIFY(!shows(panelCaption));
        QCOMPARE(active(), fieldCaption);
    }

    // Another window taking the focus (a click elsewhere) closes the panel; nothing is typed.
    void panelClosesWhenItLosesTheFocus()
    {
        TextField field;
        QVERIFY(focusField(field));
        QVERIFY2(openPanel(), "the shortcut did not open the panel");
        QVERIFY(m_windows.activate(fieldCaption));
        QTRY_VERIFY(!shows(panelCaption));
        QCOMPARE(active(), fieldCaption);
        QCOMPARE(field.text(), QString());
    }

    // Where no portal offers a remote desktop, Alt+Return copies the code while the panel still has
    // the focus and opens the guide; nothing is typed.
    void withoutThePortalAltReturnCopiesAndShowsTheGuide()
    {
        m_app.terminate();
        QVERIFY(m_app.waitForFinished(10000));
        QTRY_VERIFY(!shows(mainCaption));

        // The program alone on a bus of its own, where only a keyring answers.
        BareBus bus;
        const QString address = bus.address();
        QVERIFY(!address.isEmpty());
        const QString runtime = bus.filePath(u"run"_s);
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(
            QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
        // The keyring's own socket goes elsewhere than the session's keyring's; the display stays.
        env.insert(u"WAYLAND_DISPLAY"_s,
            qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + qEnvironmentVariable("WAYLAND_DISPLAY"));
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        QProcess keyring;
        keyring.setProcessEnvironment(env);
        keyring.start(
            u"sh"_s, {u"-c"_s, u"printf test | gnome-keyring-daemon --unlock --components=secrets --daemonize"_s});
        QVERIFY(keyring.waitForFinished(10000));
        for (const QByteArray &line : keyring.readAllStandardOutput().split('\n')) {
            if (const qsizetype equals = line.indexOf('='); equals > 0)
                env.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }

        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(QUILLMINT_BINARY), {});
        QVERIFY(app.waitForStarted());
        const auto stopApp = qScopeGuard([&app] {
            app.terminate();
            if (!app.waitForFinished(10000))
                app.kill();
        });
        QTRY_VERIFY_WITH_TIMEOUT(shows(mainCaption), 30000);

        QVERIFY(copyElsewhere(u"before"_s));
        QTRY_COMPARE(pasted(), u"before"_s);
        TextField field;
        QVERIFY(focusField(field));
        // Without the portal there is no global shortcut either: the address opens the panel.
        QProcess search;
        search.setProcessEnvironment(env);
        search.start(QStringLiteral(QUILLMINT_BINARY), {u"quillmint://search"_s});
        QVERIFY(search.waitForFinished(20000));
        QTRY_COMPARE_WITH_TIMEOUT(active(), panelCaption, 20000);
        QVERIFY(m_keyboard.press({keyG}));
        QVERIFY(m_keyboard.press({keyI}));
        QVERIFY(m_keyboard.press({keyT}));
        QTest::qWait(200);
        const Account github = account(u"GitHub"_s);
        const QString before = m_store->code(github);
        QVERIFY(m_keyboard.press({alt, enter}));

        QTRY_VERIFY_WITH_TIMEOUT(shows(typingGuideCaption), 20000);
        QVERIFY(!shows(panelCaption));
        QString got;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (got = pasted().value_or(u"<no answer>"_s), got == before || got == m_store->code(github)), qPrintable(got),
            10000);
        QCOMPARE(field.text(), QString());
    }

    // The desktop's permission is kept for the next start where the portal gives a restore token
    // (remote desktop version 2); where it gives none, no stale token is left in the settings.
    void permissionTokenKeptInTheSettings()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(u"org.freedesktop.portal.Desktop"_s,
            u"/org/freedesktop/portal/desktop"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << u"org.freedesktop.portal.RemoteDesktop"_s << u"version"_s;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const uint version = reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();

        // Nothing to keep writes no settings file.
        QFile file(m_store->prefsPath());
        const std::optional<Preferences> prefs
            = file.open(QIODevice::ReadOnly) ? Preferences::fromJson(file.readAll()) : Preferences();
        QVERIFY(prefs);
        QCOMPARE(!prefs->remoteDesktopToken.isEmpty(), version >= 2);
    }
};

QTEST_MAIN(TestWaylandTyping)
#include "tst_waylandtyping.moc"
