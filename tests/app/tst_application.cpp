// The desktop application as a user meets it: started as its own process in the test session (a
// bare X server without window manager or tray), driven with real key and mouse events (xdotool),
// read back through the command line and the real X clipboard (xclip).

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

struct Result {
    int status = -1;
    QString out;
};

/// Asks an X window to close, as a window manager would on a click of its close button (the test
/// session has no window manager).
bool closeWindow(const QString &id)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id.toUInt();
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    return xcb_flush(connection) > 0;
}

/// A command as a user without privileges runs it: for root, with every capability dropped, so that
/// the kernel's checks between two processes of one user apply as they do on a desktop.
std::pair<QString, QStringList> unprivileged(const QString &program, const QStringList &arguments)
{
    if (::geteuid() != 0)
        return {program, arguments};
    return {u"setpriv"_s, QStringList {u"--bounding-set=-all"_s, u"--inh-caps=-all"_s, u"--"_s, program} + arguments};
}

/// Whether another program of the same user may read the process's memory-backed files, as a
/// debugger would.
bool readableBySameUser(qint64 pid)
{
    const auto [program, arguments] = unprivileged(u"cat"_s, {u"/proc/%1/environ"_s.arg(pid)});
    QProcess reader;
    reader.start(program, arguments);
    return reader.waitForFinished(10000) && reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
}

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_env;

    Result run(const QString &program, const QStringList &arguments, int timeout = 30000)
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(program, arguments);
        if (!process.waitForFinished(timeout)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
    }

    Result quillmint(const QStringList &arguments) { return run(QStringLiteral(QUILLMINT_BINARY), arguments); }

    Result xdotool(const QStringList &arguments) { return run(u"xdotool"_s, arguments); }

    /// The id of the application's main window once it is mapped.
    QString mainWindow()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const Result found = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Quillmint$"_s});
            const QString id = found.out.section(u'\n', 0, 0).trimmed();
            if (!id.isEmpty())
                return id;
            QTest::qWait(100);
        }
        return {};
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(u"XDG_DATA_HOME"_s, m_dir->filePath(u"data"_s));
        m_env.insert(u"XDG_CONFIG_HOME"_s, m_dir->filePath(u"config"_s));
        m_env.insert(u"LANG"_s, u"tr_TR.UTF-8"_s);
        m_env.insert(u"LC_ALL"_s, u"tr_TR.UTF-8"_s);
        m_env.remove(u"QUILLMINT_SNAPSHOT"_s);
    }

    void demoModeWritesThreePicturesAndTouchesNothing_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("X server") << u"xcb"_s;
        QTest::newRow("offscreen") << u"offscreen"_s;
    }
    void demoModeWritesThreePicturesAndTouchesNothing()
    {
        QFETCH(QString, platform);
        const QString out = m_dir->filePath(u"pictures"_s);
        m_env.insert(u"QT_QPA_PLATFORM"_s, platform);
        m_env.insert(u"QUILLMINT_SNAPSHOT"_s, out);
        m_env.insert(u"QUILLMINT_SNAPSHOT_WIDTH"_s, u"500"_s);
        QCOMPARE(run(QStringLiteral(QUILLMINT_BINARY), {}, 60000).status, 0);
        for (const QString &name : {u"01-accounts.png"_s, u"02-manual.png"_s, u"03-importing.png"_s}) {
            const QImage picture(QDir(out).filePath(name));
            QVERIFY2(!picture.isNull(), qPrintable(name));
            QCOMPARE(picture.width(), 1000); // twice the asked width
        }
        // The user's folders stay as they were: nothing created, nothing read into the pictures.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"data/Quillmint"_s)));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"config/Quillmint"_s)));
    }

    void addByKeyThenCopyFromTheList()
    {
        QProcess app;
        QProcessEnvironment env = m_env;
        env.insert(u"LD_DEBUG"_s, u"files"_s);
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(QUILLMINT_BINARY), {});
        QVERIFY(app.waitForStarted());
        const auto stop = qScopeGuard([&app] {
            app.terminate();
            if (!app.waitForFinished(5000))
                app.kill();
        });
        // No tray here: the window opens by itself and holds the keyboard focus.
        const QString window = mainWindow();
        QVERIFY2(!window.isEmpty(), "the main window did not appear");

        // A second start hands over to the running one and ends at once.
        QCOMPARE(quillmint({}).status, 0);
        QCOMPARE(app.state(), QProcess::Running);

        // The drawn window needed no icon theme: no icon engine and no image plugin got loaded. The
        // loader says what it loads (the process's own maps are closed to other programs).
        const QByteArray loaded = app.readAllStandardError();
        QVERIFY2(loaded.contains("file="), "the loader reported nothing");
        QVERIFY2(!loaded.contains("/iconengines/") && !loaded.contains("/imageformats/"), loaded.constData());

        QCOMPARE(xdotool({u"key"_s, u"ctrl+n"_s}).status, 0);
        QTest::qWait(500);
        // Key, then Tab to the issuer and the name; Return adds, Return again confirms the review.
        QCOMPARE(xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"jbsw y3dp ehpk 3pxp"_s}).status, 0);
        QCOMPARE(xdotool({u"key"_s, u"Tab"_s}).status, 0);
        QCOMPARE(xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"Example"_s}).status, 0);
        QCOMPARE(xdotool({u"key"_s, u"Tab"_s}).status, 0);
        QCOMPARE(xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"bob"_s}).status, 0);
        QCOMPARE(xdotool({u"key"_s, u"Return"_s}).status, 0);
        QTest::qWait(500);
        QCOMPARE(xdotool({u"key"_s, u"Return"_s}).status, 0);

        QJsonArray listed;
        for (int attempt = 0; attempt < 50 && listed.isEmpty(); ++attempt) {
            QTest::qWait(100);
            listed = QJsonDocument::fromJson(quillmint({u"list"_s, u"--json"_s}).out.toUtf8()).array();
        }
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.at(0).toObject().value("issuer"_L1).toString(), u"Example"_s);
        QCOMPARE(listed.at(0).toObject().value("name"_L1).toString(), u"bob"_s);

        // The first row sits right under the toolbar.
        QCOMPARE(xdotool({u"mousemove"_s, u"--window"_s, window, u"120"_s, u"95"_s, u"click"_s, u"1"_s}).status, 0);
        QString pasted;
        for (int attempt = 0; attempt < 50 && pasted.isEmpty(); ++attempt) {
            QTest::qWait(100);
            pasted = run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s}, 5000).out;
        }
        // The code may turn over between the copy and this read: it is the current or the one before.
        const QString now = quillmint({u"code"_s, u"Example"_s}).out.trimmed();
        const QString before
            = quillmint({u"code"_s, u"Example"_s, u"--at"_s, QString::number(QDateTime::currentSecsSinceEpoch() - 30)})
                  .out.trimmed();
        QVERIFY(QRegularExpression(u"^[0-9]{6}$"_s).match(pasted).hasMatch());
        QVERIFY2(pasted == now || pasted == before, qPrintable(pasted));
    }

    // Keys and codes pass through the program's memory: neither the application nor a command that
    // reads a key lets a debugger or a core dump of the same user at it. A plain process of the same
    // user shows that the check can read one that does allow it.
    void keysStayOutOfReach_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("readable");
        QTest::newRow("a plain process") << u"sleep"_s << QStringList {u"60"_s} << true;
        QTest::newRow("the application") << QStringLiteral(QUILLMINT_BINARY) << QStringList() << false;
        QTest::newRow("totp reading its key")
            << QStringLiteral(QUILLMINT_BINARY) << QStringList {u"totp"_s, u"-"_s} << false;
    }
    void keysStayOutOfReach()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, readable);
        QProcess process;
        process.setProcessEnvironment(m_env);
        const auto [command, commandArguments] = unprivileged(program, arguments);
        process.start(command, commandArguments);
        QVERIFY(process.waitForStarted());
        const auto stop = qScopeGuard([&process] {
            process.closeWriteChannel();
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
        });
        if (readable) {
            QVERIFY(readableBySameUser(process.processId()));
            return;
        }
        // From the start of its own code on; the loader's moments before do not count.
        QTRY_VERIFY_WITH_TIMEOUT(!readableBySameUser(process.processId()), 20000);
        QCOMPARE(process.state(), QProcess::Running);
    }

    // A permission guide is one of the application's windows. Without a tray, closing the last window
    // ends the application: closing the main window while a guide is open must not, closing the guide
    // then does.
    void permissionGuideCountsAsAWindow()
    {
        // The program without its input module, beside the others: nothing can be typed, so typing a
        // code opens the accessibility guide.
        QTemporaryDir programDir;
        const QFileInfo original(QStringLiteral(QUILLMINT_BINARY));
        const QString program = programDir.filePath(u"quillmint"_s);
        QVERIFY(QFile::copy(original.filePath(), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(original.filePath())));
        for (const QFileInfo &module : original.dir().entryInfoList({u"libquillmint*.so"_s}, QDir::Files)) {
            if (module.fileName() != u"libquillmint-xinput.so"_s)
                QVERIFY(QFile::link(module.absoluteFilePath(), programDir.filePath(module.fileName())));
        }

        QProcess app;
        app.setProcessEnvironment(m_env);
        app.start(program, {});
        QVERIFY(app.waitForStarted());
        const auto stop = qScopeGuard([&app] {
            app.terminate();
            if (!app.waitForFinished(5000))
                app.kill();
        });
        const QString window = mainWindow();
        QVERIFY2(!window.isEmpty(), "the main window did not appear");

        QFile link(m_dir->filePath(u"link.txt"_s));
        QVERIFY(link.open(QIODevice::WriteOnly));
        link.write("otpauth://totp/Example:carol?secret=JBSWY3DPEHPK3PXP&issuer=Example\n");
        link.close();
        QCOMPARE(quillmint({u"import"_s, link.fileName()}).status, 0);
        QTest::qWait(1000);
        QCOMPARE(xdotool({u"key"_s, u"Return"_s}).status, 0);
        QJsonArray listed;
        for (int attempt = 0; attempt < 50 && listed.isEmpty(); ++attempt) {
            QTest::qWait(100);
            listed = QJsonDocument::fromJson(quillmint({u"list"_s, u"--json"_s}).out.toUtf8()).array();
        }
        QCOMPARE(listed.size(), 1);

        QCOMPARE(quillmint({u"quillmint://type?account=Example"_s}).status, 0);
        QString guide;
        for (int attempt = 0; attempt < 100 && guide.isEmpty(); ++attempt) {
            QTest::qWait(100);
            guide = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Kodu tek "_s})
                        .out.section(u'\n', 0, 0)
                        .trimmed();
        }
        QVERIFY2(!guide.isEmpty(), "the guide did not appear");

        const auto mainWindowShown = [this] {
            return !xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Quillmint$"_s}).out.trimmed().isEmpty();
        };
        for (int attempt = 0; attempt < 20 && mainWindowShown(); ++attempt) {
            QVERIFY(closeWindow(window));
            QTest::qWait(500);
        }
        QVERIFY(!mainWindowShown());
        QTest::qWait(1000);
        QCOMPARE(app.state(), QProcess::Running);

        QVERIFY(closeWindow(guide));
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }

    void scanAddressStagesTheCodeOnScreen()
    {
        // A site's set-up code in another program's window, clear of where the main window opens.
        QProcess site;
        site.setProcessEnvironment(m_env);
        site.start(QStringLiteral(QUILLMINT_QRWINDOW), {u"900"_s, u"300"_s});
        const auto closeSite = qScopeGuard([&site] {
            site.closeWriteChannel();
            if (!site.waitForFinished(3000))
                site.kill();
        });
        site.write("otpauth://totp/Example:carol?secret=JBSWY3DPEHPK3PXP&issuer=Example\n");
        QVERIFY(site.waitForReadyRead(10000));

        QProcess app;
        app.setProcessEnvironment(m_env);
        app.start(QStringLiteral(QUILLMINT_BINARY), {});
        QVERIFY(app.waitForStarted());
        const auto stop = qScopeGuard([&app] {
            app.terminate();
            if (!app.waitForFinished(5000))
                app.kill();
        });
        QVERIFY2(!mainWindow().isEmpty(), "the main window did not appear");

        // Handed to the running application, which scans and shows the review; Return adds.
        QCOMPARE(quillmint({u"quillmint://scan"_s}).status, 0);
        QTest::qWait(1500);
        QCOMPARE(quillmint({u"list"_s, u"--json"_s}).out.trimmed(), u"[]"_s);
        QCOMPARE(xdotool({u"key"_s, u"Return"_s}).status, 0);

        QJsonArray listed;
        for (int attempt = 0; attempt < 50 && listed.isEmpty(); ++attempt) {
            QTest::qWait(100);
            listed = QJsonDocument::fromJson(quillmint({u"list"_s, u"--json"_s}).out.toUtf8()).array();
        }
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.at(0).toObject().value("issuer"_L1).toString(), u"Example"_s);
        QCOMPARE(listed.at(0).toObject().value("name"_L1).toString(), u"carol"_s);
    }
};

QTEST_GUILESS_MAIN(TestApplication)
#include "tst_application.moc"
