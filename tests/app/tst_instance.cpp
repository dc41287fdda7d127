// A second start of the program reaching the running application over the session bus, as scripts,
// launchers and browsers do it: real processes in the test session, the real X clipboard (xclip),
// real keys (xdotool), the results read back through the command line.

#include "../helpers/runningapp.h"
#include "core/base32.h"
#include "import/backup.h"
#include "import/importer.h"
#include "store/store.h"
#include "system/secretstores.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <signal.h>

using namespace Qt::StringLiterals;

namespace {

using RunningApp::service;
const QString objectPath = u"/com/ferrowick/quillmint"_s;
const QString interface = u"com.ferrowick.quillmint.Instance"_s;
const QString notAnswering = u"Quillmint çalışıyor ama yanıt vermiyor.\n"_s;
const QString tooLarge = u"Dosya çok büyük: en çok 16 MiB içe aktarılabilir."_s;

struct Result {
    int status = -1;
    QString out;
    QString err;
};

const QString links = u"otpauth://totp/Acme:al?secret=JBSWY3DPEHPK3PXP&issuer=Acme\n"
                      "otpauth://totp/Beta:bo?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&issuer=Beta\n"_s;

} // namespace

class TestInstance : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_app;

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
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    Result quillmint(const QStringList &arguments) { return run(QStringLiteral(QUILLMINT_BINARY), arguments); }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        file.write(content);
        return path;
    }

    /// Stores accounts the way the application does, in the folder and keyring the children use.
    void seed()
    {
        auto keyring = makeSystemSecretStore();
        Store::Options options;
        options.dataDir = m_dir->filePath(u"data/Quillmint"_s);
        options.secretStore = keyring.get();
        Store store(options);
        QList<ParsedAccount> accounts;
        for (const QString &link : {u"otpauth://totp/Amazon:me?secret=GEZDGNBVGY3TQOJQ&issuer=Amazon"_s,
                 u"otpauth://totp/GitHub:alice?secret=JBSWY3DPEHPK3PXP&issuer=GitHub"_s})
            accounts.append(*Importer::otpauth(link));
        QCOMPARE(store.add(accounts), accounts.size());
    }

    /// Starts the application with `arguments` and waits until it owns the bus name.
    void startApplication(const QStringList &arguments = {}) { m_app = RunningApp::start(m_env, arguments); }

    /// Sends a call to the running application without waiting for its answer.
    static void send(const QString &method, const QVariantList &arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface, method);
        call.setArguments(arguments);
        QVERIFY(QDBusConnection::sessionBus().send(call));
    }

    /// Waits until the application's connection has read everything sent to it so far: what comes
    /// later is carried out after that.
    static void waitUntilDelivered()
    {
        QDBusMessage ping
            = QDBusMessage::createMethodCall(service, objectPath, u"org.freedesktop.DBus.Peer"_s, u"Ping"_s);
        QCOMPARE(QDBusConnection::sessionBus().call(ping, QDBus::Block, 120000).type(), QDBusMessage::ReplyMessage);
    }

    /// Something else on the clipboard; xclip serves it until the application takes over.
    void offerOnClipboard(const QByteArray &text)
    {
        QProcess other;
        other.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-i"_s});
        other.write(text);
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(5000));
        QTRY_COMPARE(clipboard(), QString::fromUtf8(text));
    }

    /// A later start hands a copy address to the running application, which carries it out.
    void copyIsCarriedOut()
    {
        offerOnClipboard("before");
        if (QTest::currentTestFailed())
            return;
        const Result handedOver = quillmint({u"quillmint://copy?account=git"_s});
        QCOMPARE(handedOver.err, QString());
        QCOMPARE(handedOver.status, 0);
        QTRY_VERIFY_WITH_TIMEOUT(clipboard() != u"before"_s, 10000);
        QVERIFY2(gitHubCodes().contains(clipboard()), qPrintable(clipboard()));
    }

    /// What the X clipboard holds as text; empty when nobody offers any.
    QString clipboard() { return run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s}, 5000).out; }

    /// GitHub's code now or one period ago: the code may turn over between the copy and this read.
    QStringList gitHubCodes()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        return {quillmint({u"code"_s, u"GitHub"_s, u"--at"_s, QString::number(now)}).out.trimmed(),
            quillmint({u"code"_s, u"GitHub"_s, u"--at"_s, QString::number(now - 30)}).out.trimmed()};
    }

    QJsonArray listed() { return QJsonDocument::fromJson(quillmint({u"list"_s, u"--json"_s}).out.toUtf8()).array(); }

    /// The id of the application's main window once it is on screen; empty when it does not appear.
    QString mainWindow()
    {
        QString window;
        for (int attempt = 0; attempt < 100 && window.isEmpty(); ++attempt) {
            const Result found = run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Quillmint$"_s});
            window = found.out.section(u'\n', 0, 0).trimmed();
            if (window.isEmpty())
                QTest::qWait(100);
        }
        return window;
    }

    /// Return confirms the review the main window shows; then the accounts are stored.
    void confirmReview(qsizetype expected)
    {
        const QString window = mainWindow();
        QVERIFY2(!window.isEmpty(), "the main window did not appear");
        QCOMPARE(run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, window}).status, 0);
        QTest::qWait(300);
        QCOMPARE(run(u"xdotool"_s, {u"key"_s, u"Return"_s}).status, 0);
        QTRY_COMPARE_WITH_TIMEOUT(listed().size(), expected, 10000);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(!RunningApp::runs(), "an application of an earlier test still runs");
        m_dir = std::make_unique<QTemporaryDir>();
        m_env = RunningApp::environment(*m_dir);
    }

    void cleanup() { QVERIFY(RunningApp::stop(m_app)); }

    void addressCopiesInTheRunningApplication_data()
    {
        QTest::addColumn<bool>("alreadyRunning");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("copies");
        QTest::newRow("handed over") << true << u"quillmint://copy?account=git"_s << true;
        // The keys are still being read in the background then.
        QTest::newRow("with the first start") << false << u"quillmint://copy?account=git"_s << true;
        QTest::newRow("capitalised scheme") << true << u"Quillmint://copy?account=git"_s << false;
        QTest::newRow("capitalised command") << true << u"quillmint://COPY?account=git"_s << false;
    }
    void addressCopiesInTheRunningApplication()
    {
        QFETCH(bool, alreadyRunning);
        QFETCH(QString, address);
        QFETCH(bool, copies);
        seed();
        if (QTest::currentTestFailed())
            return;
        offerOnClipboard("before");
        if (QTest::currentTestFailed())
            return;

        if (alreadyRunning) {
            startApplication();
            if (QTest::currentTestFailed())
                return;
            const Result handedOver = quillmint({address});
            QCOMPARE(handedOver.status, 0);
            QCOMPARE(handedOver.out, QString());
            QCOMPARE(handedOver.err, QString());
        } else {
            startApplication({address});
        }
        if (QTest::currentTestFailed())
            return;

        if (copies) {
            QTRY_VERIFY_WITH_TIMEOUT(clipboard() != u"before"_s, 10000);
            const QString pasted = clipboard();
            QVERIFY(QRegularExpression(u"^[0-9]{6}$"_s).match(pasted).hasMatch());
            QVERIFY2(gitHubCodes().contains(pasted), qPrintable(pasted));
        } else {
            QTest::qWait(1000);
            QCOMPARE(clipboard(), u"before"_s);
        }
        QVERIFY(RunningApp::runs());
    }

    void importStagesForReview_data()
    {
        QTest::addColumn<bool>("alreadyRunning");
        QTest::addColumn<bool>("ownBackup");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("leftOut");
        QTest::newRow("links, running") << true << false << QString() << QString();
        QTest::newRow("links, started for it") << false << false << QString() << QString();
        QTest::newRow("links, some left out") << true << false << u"otpauth://hotp/H:h?secret=JBSWY3DPEHPK3PXP\n"_s
                                              << u"1 hesap alınmadı: 1 sayaç tabanlı (HOTP).\n"_s;
        QTest::newRow("own backup with its password") << true << true << QString() << QString();
    }
    void importStagesForReview()
    {
        QFETCH(bool, alreadyRunning);
        QFETCH(bool, ownBackup);
        QFETCH(QString, extra);
        QFETCH(QString, leftOut);
        QStringList arguments {u"import"_s};
        if (ownBackup) {
            const ImportResult accounts = Importer::parse(links);
            QVERIFY(accounts.ok());
            arguments << writeFile(u"backup.quillmint"_s, Backup::seal(accounts.accounts(), u"doğru parola"_s).value())
                      << u"--password-file"_s << writeFile(u"password"_s, "doğru parola\n");
        } else {
            arguments << writeFile(u"accounts.txt"_s, (links + extra).toUtf8());
        }
        if (alreadyRunning)
            startApplication();
        if (QTest::currentTestFailed())
            return;

        const Result imported = quillmint(arguments);
        QCOMPARE(imported.err, leftOut);
        QCOMPARE(imported.out, QString());
        QCOMPARE(imported.status, 0);
        QVERIFY(RunningApp::runs());
        // Staged only: nothing is stored before the review is confirmed.
        QCOMPARE(listed().size(), 0);

        confirmReview(2);
        if (QTest::currentTestFailed())
            return;
        const QJsonArray stored = listed();
        QCOMPARE(stored.at(0).toObject().value("issuer"_L1).toString(), u"Acme"_s);
        QCOMPARE(stored.at(1).toObject().value("issuer"_L1).toString(), u"Beta"_s);
        QCOMPARE(quillmint({u"code"_s, u"beta"_s, u"--at"_s, u"59"_s}).out, u"287082\n"_s);
    }

    // The session ending, Ctrl+C and a closed terminal end the application as quitting does, not as a
    // crash: a clean exit, with the bus name given back.
    void signalsQuitCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalsQuitCleanly()
    {
        QFETCH(int, signal);
        startApplication();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(::kill(pid_t(m_app->processId()), signal), 0);
        QVERIFY(m_app->waitForFinished(10000));
        QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_app->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!RunningApp::runs(), 5000);
    }

    // An application that holds the bus name but does not answer (here stopped) is never joined by a
    // second one: both would write the same files, the last erasing what the other added. A later start
    // says so and ends.
    void silentApplicationIsNotJoined_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain start") << QStringList();
        QTest::newRow("address") << QStringList {u"quillmint://copy?account=git"_s};
        QTest::newRow("import") << QStringList {u"import"_s, u"accounts.txt"_s};
    }
    void silentApplicationIsNotJoined()
    {
        QFETCH(QStringList, arguments);
        if (arguments.value(0) == u"import"_s)
            arguments[1] = writeFile(arguments[1], links.toUtf8());
        startApplication();
        if (QTest::currentTestFailed())
            return;
        // Started for good: stopped in the middle of its start, it could not end on the signal of the
        // clean-up in time.
        QVERIFY(!mainWindow().isEmpty());
        const pid_t pid = pid_t(m_app->processId());
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        const auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });

        const Result later = run(QStringLiteral(QUILLMINT_BINARY), arguments, 60000);
        // Its first line: Qt's bus thread may add a warning of its own while a command ends after a call
        // that went unanswered.
        QCOMPARE(later.err.left(notAnswering.size()), notAnswering);
        QCOMPARE(later.status, 1);
        QCOMPARE(QDBusConnection::sessionBus().interface()->servicePid(service).value(), uint(pid));
    }

    // One large import, whether from the command line or any other program on the bus, is refused at
    // once, and the application goes on reading the bus: a copy handed over afterwards is carried out.
    void largeImportLeavesTheBusAnswering_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("command line, valid 63.5 MiB file") << true;
        QTest::newRow("bus call of 64 MiB") << false;
    }
    void largeImportLeavesTheBusAnswering()
    {
        QFETCH(bool, commandLine);
        seed();
        startApplication();
        if (QTest::currentTestFailed())
            return;
        if (commandLine) {
            QByteArray content = links.toUtf8().repeated(63 * 1024 * 1024 / links.size());
            content.append(QByteArray(63 * 1024 * 1024 + 512 * 1024 - content.size(), '\n'));
            const Result imported = quillmint({u"import"_s, writeFile(u"large.txt"_s, content)});
            QCOMPARE(imported.err, tooLarge + u'\n');
            QCOMPARE(imported.status, 1);
        } else {
            QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface, u"Import"_s);
            call << QByteArray(64 * 1024 * 1024, '\n') << u"accounts.txt"_s << QString();
            const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 120000);
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            QCOMPARE(reply.arguments().value(0).toString(), tooLarge);
        }
        copyIsCarriedOut();
        QCOMPARE(listed().size(), 2);
    }

    // What another program may send on the bus in bulk: addresses of 60 MB, thousands of "scan"
    // addresses in a row, a large import. The application stays free to answer the next address and to
    // end on a signal, as quitting does.
    void busyApplication_data()
    {
        QTest::addColumn<QString>("load");
        QTest::newRow("addresses of 60 MB") << u"address"_s;
        QTest::newRow("5000 scans") << u"scans"_s;
        QTest::newRow("import under way") << u"import"_s;
    }
    void busyApplication()
    {
        QFETCH(QString, load);
        seed();
        // LeakSanitizer's own tracer now and then crashes in a process that ends with its threads busy;
        // the leaks of these paths are checked where the application ends at rest.
        if (const QString asan = m_env.value(u"ASAN_OPTIONS"_s); !asan.isEmpty())
            m_env.insert(u"ASAN_OPTIONS"_s, asan + u":detect_leaks=0"_s);
        startApplication();
        if (QTest::currentTestFailed())
            return;
        const auto burden = [&load] {
            if (load == u"address"_s) {
                const QString huge = u"quillmint://"_s + QString(60 * 1000 * 1000, u'x');
                for (int i = 0; i < 5; ++i)
                    send(u"OpenUrl"_s, {huge});
            } else if (load == u"scans"_s) {
                for (int i = 0; i < 5000; ++i)
                    send(u"OpenUrl"_s, {u"quillmint://scan"_s});
            } else {
                // Long to read through, with two accounts to stage at the end.
                const QByteArray notes = QByteArray("a line of notes, no link in it\n").repeated(500 * 1000);
                send(u"Import"_s, {QByteArray(notes + links.toUtf8()), u"accounts.txt"_s, QString()});
            }
            waitUntilDelivered();
        };
        burden();
        if (QTest::currentTestFailed())
            return;
        copyIsCarriedOut();
        if (QTest::currentTestFailed())
            return;

        burden();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(::kill(pid_t(m_app->processId()), SIGTERM), 0);
        QVERIFY(m_app->waitForFinished(60000));
        QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_app->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!RunningApp::runs(), 5000);
    }

    // A file that does not import fails in the command line, before anything is started or handed over.
    void importFailuresEndInTheCommandLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no accounts") << u"notes.txt"_s << QByteArray("nothing here\n") << QString() << 1
                                     << u"Bu içerikte iki adımlı doğrulama hesabı bulunamadı.\n"_s;
        QTest::newRow("missing file") << u"missing.txt"_s << QByteArray() << QString() << 1 << u"Dosya okunamadı.\n"_s;
        QTest::newRow("wrong password") << u"backup.quillmint"_s << QByteArray() << u"yanlış parola"_s << 1
                                        << u"Parola yanlış ya da dosya bozuk.\n"_s;
        QTest::newRow("backup without a password")
            << u"backup.quillmint"_s << QByteArray() << QString() << 2
            << u"Yedek dosyası için --password-file gerekli.\nYardım için: quillmint --help\n"_s;
    }
    void importFailuresEndInTheCommandLine()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, message);
        QString path = m_dir->filePath(file);
        if (file.endsWith(u".quillmint"_s))
            writeFile(file, Backup::seal(Importer::parse(links).accounts(), u"doğru parola"_s).value());
        else if (!content.isEmpty())
            writeFile(file, content);
        QStringList arguments {u"import"_s, path};
        if (!password.isEmpty())
            arguments << u"--password-file"_s << writeFile(u"password"_s, password.toUtf8());

        const Result result = quillmint(arguments);
        QCOMPARE(result.err, message);
        QCOMPARE(result.status, status);
        QVERIFY(!RunningApp::runs());
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
