// Scanning the screen as a native client of a real Plasma Wayland session: the program asks the
// desktop's screenshot portal for a picture, another client shows the code, and the compositor's
// keyboard confirms the review, as a user would.

#include "remotedesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// evdev key code
constexpr int enter = 28;

const QString instanceName = u"com.ferrowick.quillmint"_s;

QDir pictures()
{
    return QDir(QDir::homePath() + u"/Pictures"_s);
}

QStringList picturesLeft()
{
    return pictures().entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class TestWaylandScan : public QObject {
    Q_OBJECT

    RemoteDesktopKeyboard m_keyboard;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_env;

    QJsonArray listed()
    {
        QProcess list;
        list.setProcessEnvironment(m_env);
        list.start(QStringLiteral(QUILLMINT_BINARY), {u"list"_s, u"--json"_s});
        if (!list.waitForFinished(30000))
            return {};
        return QJsonDocument::fromJson(list.readAllStandardOutput()).array();
    }

    int handOver(const QString &url)
    {
        QProcess command;
        command.setProcessEnvironment(m_env);
        command.start(QStringLiteral(QUILLMINT_BINARY), {url});
        return command.waitForFinished(30000) ? command.exitCode() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
        const QString error = m_keyboard.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init()
    {
        // Each case starts with no accounts and no settings; the portal keeps the session's home.
        m_dir = std::make_unique<QTemporaryDir>();
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(u"XDG_DATA_HOME"_s, m_dir->filePath(u"data"_s));
        m_env.insert(u"XDG_CONFIG_HOME"_s, m_dir->filePath(u"config"_s));
        QVERIFY(QDir().mkpath(pictures().path()));
    }

    void scanStagesTheCodeOfAnotherClient_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QStringList>("place"); // inside the monitor; the middle when empty
        QTest::newRow("first monitor") << 0 << QStringList();
        // Where Qt believes the main window is, since the compositor never says where it put it.
        QTest::newRow("top left of the first monitor") << 0 << QStringList {u"40"_s, u"40"_s};
        QTest::newRow("second monitor") << 1 << QStringList();
    }

    void scanStagesTheCodeOfAnotherClient()
    {
        QFETCH(int, screen);
        QFETCH(QStringList, place);
        if (screen >= QGuiApplication::screens().size())
            QSKIP("the session has one monitor; QUILLMINT_WAYLAND_OUTPUTS=2 scripts/session --wayland gives two");

        QProcess app;
        app.setProcessEnvironment(m_env);
        app.start(QStringLiteral(QUILLMINT_BINARY), {});
        QVERIFY(app.waitForStarted());
        const auto stop = qScopeGuard([&app] {
            app.terminate();
            if (!app.waitForFinished(10000))
                app.kill();
            app.waitForFinished();
        });
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(instanceName), 20000);
        // The main window opens at launch in a session without a tray; give it time to be mapped.
        QTest::qWait(1500);

        // A site's set-up code on the chosen monitor, in front of everything.
        QProcess site;
        site.start(QStringLiteral(QUILLMINT_QRWINDOW), QStringList {u"--screen"_s, QString::number(screen)} + place);
        const auto closeSite = qScopeGuard([&site] {
            site.closeWriteChannel();
            if (!site.waitForFinished(3000))
                site.kill();
        });
        site.write("otpauth://totp/Example:carol?secret=JBSWY3DPEHPK3PXP&issuer=Example\n");
        QVERIFY(site.waitForReadyRead(10000));
        QCOMPARE(site.readLine().trimmed(), "shown");

        QFileSystemWatcher watcher({pictures().path()});
        int changes = 0;
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [&changes] { ++changes; });
        QCOMPARE(handOver(u"quillmint://scan"_s), 0);
        // The portal writes its picture into the pictures folder; the program reads it and removes it.
        QTRY_VERIFY_WITH_TIMEOUT(changes >= 2 && picturesLeft().isEmpty(), 20000);

        // Once the site's window is gone the focus falls back to the main window, whose review takes
        // Return for its confirmation.
        site.write("\n");
        QVERIFY(site.waitForReadyRead(10000));
        QCOMPARE(site.readLine().trimmed(), "hidden");
        QJsonArray accounts;
        for (int attempt = 0; attempt < 20 && accounts.isEmpty(); ++attempt) {
            QTest::qWait(500);
            QVERIFY(m_keyboard.press({enter}));
            QTest::qWait(500);
            accounts = listed();
        }
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts.at(0).toObject().value("issuer"_L1).toString(), u"Example"_s);
        QCOMPARE(accounts.at(0).toObject().value("name"_L1).toString(), u"carol"_s);
        QVERIFY2(picturesLeft().isEmpty(), qPrintable(picturesLeft().join(u' ')));
    }
};

QTEST_MAIN(TestWaylandScan)
#include "tst_waylandscan.moc"
