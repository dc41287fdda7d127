// Scanning the screens for QR codes, against a private X server with two screens: the codes are shown
// by another process (tests/helpers/qrwindow), grabbed from the server and searched for real.

#include "../helpers/qrpicture.h"
#include "../import/protowriter.h"
#include "store/store.h"
#include "system/linux/x11screencapture.h"
#include "system/qrscan.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString noCodeOnScreen = u"Ekranda QR kod bulunamadı. QR kodu görünür hale getir ve yeniden dene."_s;
const QString noAccountInCodes = u"QR kod bir 2FA hesabı içermiyor."_s;

const QString alice = u"otpauth://totp/Acme:alice?secret=JBSWY3DPEHPK3PXP&issuer=Acme"_s;
// The same name and key as `alice` under another issuer.
const QString aliceElsewhere = u"otpauth://totp/Other:alice?secret=JBSWY3DPEHPK3PXP&issuer=Other"_s;
const QString bob = u"otpauth://totp/Acme:bob?secret=KRSXG5CTMVRXEZLU&issuer=Acme"_s;
const QString webAddress = u"https://example.com/setup"_s;

// The X server the whole suite runs on: a display of its own with two screens.
QString serverDisplay;

QString migration(const QList<std::pair<QByteArray, QByteArray>> &accounts)
{
    QList<QByteArray> entries;
    for (const auto &[secret, name] : accounts) {
        MigrationEntry entry;
        entry.secret = secret;
        entry.name = name;
        entry.issuer = "Phone";
        entries.append(entry.encoded());
    }
    return migrationLink(migrationPayload(entries));
}

QStringList labels(const QList<ParsedAccount> &accounts)
{
    QStringList result;
    for (const ParsedAccount &parsed : accounts)
        result.append(parsed.account.issuer + u':' + parsed.account.name);
    return result;
}

/// QR codes in a window of another process, placed at `at` on one screen of the test's X server.
class Shown {
public:
    explicit Shown(QPoint at, int screen = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, serverDisplay + u'.' + QString::number(screen));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(QUILLMINT_QRWINDOW), {QString::number(at.x()), QString::number(at.y())});
    }
    ~Shown()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished();
    }

    /// Shows the codes side by side (none: hides the window) and waits until they are on screen.
    [[nodiscard]] bool show(const QStringList &payloads)
    {
        m_process.write((payloads.join(u'\t') + u'\n').toUtf8());
        while (m_process.waitForReadyRead(10000)) {
            if (m_process.canReadLine())
                return true;
        }
        return m_process.canReadLine();
    }

private:
    QProcess m_process;
};

/// A window of the test process itself, showing codes.
class OwnWindow : public QRasterWindow {
public:
    OwnWindow(const QStringList &payloads, QPoint at, QScreen *screen)
        : m_picture(qrPictures(payloads))
    {
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setScreen(screen);
        setGeometry(QRect(at, m_picture.size()));
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_picture); }

private:
    QImage m_picture;
};

/// The real screen capture with a switch that makes the system refuse it.
class RefusableCapture : public ScreenCapture {
public:
    bool allowed() const override { return m_allowed; }
    void capture(Done done) override
    {
        if (m_refuse)
            done(std::nullopt);
        else
            m_real.capture(std::move(done));
    }

    bool m_allowed = true;
    bool m_refuse = false;

private:
    X11ScreenCapture m_real;
};

/// A store scanning the test's X server, counting the passes and the times it asked for the window.
struct Scanner {
    explicit Scanner(std::function<void(Store::Options &)> adjust = {})
    {
        Store::Options options;
        options.dataDir = dir.path();
        options.scanScreens = [this](Store &store, std::function<void(QRScanner::Result)> done) {
            ++passes;
            maxInFlight = std::max(maxInFlight, ++inFlight);
            QRScan::scanScreens(capture, &store, [this, done = std::move(done)](QRScanner::Result result) {
                --inFlight;
                done(std::move(result));
            });
        };
        options.screenCaptureAllowed = [this] { return capture.allowed(); };
        options.askScreenPermission = [this](std::function<void()> retry) { permissionAsked.append(retry); };
        options.showMainWindow = [this] { ++windowShown; };
        options.continuousScanPause = std::chrono::milliseconds(100);
        if (adjust)
            adjust(options);
        store = std::make_unique<Store>(std::move(options));
    }

    /// Waits until a one-shot scan has staged or said something.
    [[nodiscard]] bool finishScan(QSignalSpy &pending)
    {
        return QTest::qWaitFor([&] { return pending.count() > 0 || store->toast().has_value(); }, 10000);
    }

    QTemporaryDir dir;
    RefusableCapture capture;
    int passes = 0;
    int inFlight = 0;
    int maxInFlight = 0;
    int windowShown = 0;
    QList<std::function<void()>> permissionAsked;
    std::unique_ptr<Store> store;
};

ParsedAccount placeholder()
{
    ParsedAccount parsed;
    parsed.account.issuer = u"Earlier"_s;
    parsed.account.name = u"staged"_s;
    parsed.secret = "0123456789";
    return parsed;
}

} // namespace

class TestScanning : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    void oneShotScan_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("staged");
        QTest::addColumn<QString>("toast");
        QTest::newRow("an account") << QStringList {alice} << QStringList {u"Acme:alice"_s} << QString();
        QTest::newRow("a web address beside an account")
            << QStringList {webAddress, alice} << QStringList {u"Acme:alice"_s} << QString();
        QTest::newRow("two accounts, in order")
            << QStringList {bob, alice} << QStringList {u"Acme:bob"_s, u"Acme:alice"_s} << QString();
        QTest::newRow("the same code twice")
            << QStringList {alice, alice} << QStringList {u"Acme:alice"_s} << QString();
        // Only the continuous scan folds accounts with the same name and key together.
        QTest::newRow("same name and key, two issuers")
            << QStringList {alice, aliceElsewhere} << QStringList {u"Acme:alice"_s, u"Other:alice"_s} << QString();
        QTest::newRow("a web address only") << QStringList {webAddress} << QStringList() << noAccountInCodes;
        QTest::newRow("no code on screen") << QStringList() << QStringList() << noCodeOnScreen;
    }
    void oneShotScan()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, staged);
        QFETCH(QString, toast);
        Shown window(QPoint(300, 200));
        QVERIFY(window.show(shown));
        Scanner scanner;
        scanner.store->setPending({placeholder()});
        QSignalSpy pending(scanner.store.get(), &Store::pendingChanged);

        scanner.store->scanScreen();
        QVERIFY(scanner.finishScan(pending));
        if (toast.isEmpty()) {
            QCOMPARE(labels(scanner.store->pending()), staged);
            QCOMPARE(scanner.windowShown, 1);
            QVERIFY(!scanner.store->toast());
        } else {
            QCOMPARE(scanner.store->toast().value_or(QString()), toast);
            QCOMPARE(labels(scanner.store->pending()), labels({placeholder()}));
            QCOMPARE(scanner.windowShown, 0);
        }
    }

    void everyScreenIsReadAndACodeOnTwoIsStagedOnce()
    {
        Shown first(QPoint(100, 100), 0);
        Shown second(QPoint(100, 100), 1);
        QVERIFY(first.show({alice}));
        QVERIFY(second.show({bob, alice}));
        Scanner scanner;
        QSignalSpy pending(scanner.store.get(), &Store::pendingChanged);
        scanner.store->scanScreen();
        QVERIFY(scanner.finishScan(pending));
        QCOMPARE(labels(scanner.store->pending()), (QStringList {u"Acme:alice"_s, u"Acme:bob"_s}));
    }

    void codeInOwnWindowIsNotSeen_data()
    {
        QTest::addColumn<QPoint>("otherAt");
        QTest::addColumn<int>("otherScreen");
        QTest::newRow("other window beside it") << QPoint(700, 100) << 0;
        // A separate X screen has its own coordinates: the same place there is not our window.
        QTest::newRow("other window at the same place on the other screen") << QPoint(100, 100) << 1;
    }
    void codeInOwnWindowIsNotSeen()
    {
        QFETCH(QPoint, otherAt);
        QFETCH(int, otherScreen);
        OwnWindow own({alice}, QPoint(100, 100), QGuiApplication::screens().at(0));
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        Shown other(otherAt, otherScreen);
        QVERIFY(other.show({bob}));
        QGuiApplication::sync();
        Scanner scanner;
        QSignalSpy pending(scanner.store.get(), &Store::pendingChanged);
        scanner.store->scanScreen();
        QVERIFY(scanner.finishScan(pending));
        QCOMPARE(labels(scanner.store->pending()), QStringList {u"Acme:bob"_s});

        // With nothing else on screen, our own code is not there at all.
        QVERIFY(other.show({}));
        scanner.store->flash({});
        scanner.store->scanScreen();
        QTRY_COMPARE_WITH_TIMEOUT(scanner.store->toast().value_or(QString()), noCodeOnScreen, 10000);
    }

    void continuousScanCollectsCodesShownInTurn()
    {
        Shown phone(QPoint(300, 150));
        Scanner scanner([](Store::Options &options) { options.continuousScanLimit = std::chrono::minutes(2); });
        Store &store = *scanner.store;
        store.setPending({placeholder()});
        QList<qint64> ticks;
        QElapsedTimer clock;
        clock.start();
        connect(&store, &Store::nowChanged, this, [&] { ticks.append(clock.elapsed()); });

        store.startContinuousScan();
        QVERIFY(store.scanning());
        QVERIFY(store.pending().isEmpty());
        QCOMPARE(scanner.windowShown, 1);

        const QStringList first {u"Phone:alice"_s, u"Phone:bob"_s};
        const QStringList second {u"Phone:carol"_s};
        const QStringList third {u"Phone:dave"_s, u"Phone:erin"_s};
        QVERIFY(phone.show({migration({{"key-a-1234", "alice"}, {"key-b-1234", "bob"}})}));
        QTRY_COMPARE_WITH_TIMEOUT(labels(store.pending()), first, 10000);
        QVERIFY(phone.show({migration({{"key-c-1234", "carol"}})}));
        QTRY_COMPARE_WITH_TIMEOUT(labels(store.pending()), first + second, 10000);
        QVERIFY(phone.show({migration({{"key-d-1234", "dave"}, {"key-e-1234", "erin"}})}));
        QTRY_COMPARE_WITH_TIMEOUT(labels(store.pending()), first + second + third, 10000);

        // The first code again, and an account with a collected name and key under another issuer:
        // nothing new. A different key under a collected name is new.
        QVERIFY(phone.show({migration({{"key-a-1234", "alice"}, {"key-b-1234", "bob"}}),
            migration({{"key-c-1234", "carol"}, {"key-f-1234", "carol"}})}));
        QTRY_COMPARE_WITH_TIMEOUT(labels(store.pending()), first + second + third + second, 10000);
        const int passes = scanner.passes;
        QTRY_VERIFY_WITH_TIMEOUT(scanner.passes >= passes + 2, 10000);
        QCOMPARE(store.pending().size(), 6);
        QCOMPARE(store.pending().last().secret, QByteArray("key-f-1234"));

        // The clock ticks on while the screens are searched.
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() > 3000, 5000);
        QVERIFY(ticks.size() >= 2);
        for (qsizetype i = 1; i < ticks.size(); ++i)
            QVERIFY2(ticks[i] - ticks[i - 1] < 1500, qPrintable(QString::number(ticks[i] - ticks[i - 1])));

        // "Durdur": the loop ends after the pass under way; what it collected stays.
        store.setScanning(false);
        QTest::qWait(1000);
        const int stoppedAt = scanner.passes;
        QTest::qWait(1000);
        QCOMPARE(scanner.passes, stoppedAt);
        QVERIFY(!store.scanning());
        QCOMPARE(store.pending().size(), 6);
        QCOMPARE(scanner.windowShown, 1);
    }

    void continuousScanRunsOnceAndEndsByItself()
    {
        Shown site(QPoint(300, 150));
        QVERIFY(site.show({alice}));
        Scanner scanner([](Store::Options &options) { options.continuousScanLimit = std::chrono::milliseconds(1500); });
        Store &store = *scanner.store;
        QSignalSpy scanning(&store, &Store::scanningChanged);
        QElapsedTimer clock;
        clock.start();
        store.startContinuousScan();
        store.startContinuousScan();
        QCOMPARE(scanner.windowShown, 1);

        QTRY_VERIFY_WITH_TIMEOUT(!store.scanning(), 10000);
        QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(scanning.count(), 2);
        QCOMPARE(scanner.maxInFlight, 1);
        QVERIFY(scanner.passes >= 2);
        QCOMPARE(labels(store.pending()), QStringList {u"Acme:alice"_s});
        QVERIFY(!store.toast());
    }

    void permissionMissingBeforeScan_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::newRow("one-shot") << false;
        QTest::newRow("continuous") << true;
    }
    void permissionMissingBeforeScan()
    {
        QFETCH(bool, continuous);
        Shown site(QPoint(300, 150));
        QVERIFY(site.show({alice}));
        Scanner scanner;
        Store &store = *scanner.store;
        scanner.capture.m_allowed = false;
        continuous ? store.startContinuousScan() : store.scanScreen();
        QCOMPARE(scanner.passes, 0);
        QVERIFY(!store.scanning());
        QCOMPARE(scanner.permissionAsked.size(), 1);
        QVERIFY(scanner.permissionAsked.first());

        // Granted: the same scan runs again.
        scanner.capture.m_allowed = true;
        scanner.permissionAsked.first()();
        QTRY_COMPARE_WITH_TIMEOUT(labels(store.pending()), QStringList {u"Acme:alice"_s}, 10000);
        QCOMPARE(store.scanning(), continuous);
        QCOMPARE(scanner.permissionAsked.size(), 1);
        store.setScanning(false);
    }

    void captureRefusedDuringScan()
    {
        Scanner scanner;
        Store &store = *scanner.store;
        scanner.capture.m_refuse = true;

        // A one-shot scan asks again, with nothing to retry; it is over then, and the next one runs.
        store.scanScreen();
        QTRY_COMPARE(scanner.permissionAsked.size(), 1);
        QVERIFY(!scanner.permissionAsked.first());
        QVERIFY(!store.toast());
        store.scanScreen();
        QTRY_COMPARE(scanner.permissionAsked.size(), 2);
        QCOMPARE(scanner.passes, 2);
        scanner.permissionAsked.removeLast();

        // The continuous scan lets such passes go by.
        store.startContinuousScan();
        QTRY_VERIFY_WITH_TIMEOUT(scanner.passes >= 6, 10000);
        QVERIFY(store.scanning());
        QCOMPARE(scanner.permissionAsked.size(), 1);
        QVERIFY(!store.toast());
        store.setScanning(false);
    }

    // Asked for again and again while a scan runs (a script opening "scan" in a loop), the screens are
    // read once: every request is merged into the scan under way. Whatever that scan ends with, the
    // next request reads them afresh.
    void scansAskedForMeanwhileAreMerged_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("toast");
        QTest::newRow("an account found") << QStringList {alice} << QString();
        QTest::newRow("no code on screen") << QStringList() << noCodeOnScreen;
    }
    void scansAskedForMeanwhileAreMerged()
    {
        QFETCH(QStringList, shown);
        QFETCH(QString, toast);
        Shown site(QPoint(300, 150));
        QVERIFY(site.show(shown));
        Scanner scanner;
        Store &store = *scanner.store;
        QSignalSpy pending(&store, &Store::pendingChanged);

        for (int request = 0; request < 200; ++request)
            store.scanScreen();
        QTRY_COMPARE_WITH_TIMEOUT(scanner.inFlight, 0, 10000);
        QCOMPARE(scanner.passes, 1);
        QCOMPARE(pending.count(), toast.isEmpty() ? 1 : 0);
        QCOMPARE(scanner.windowShown, toast.isEmpty() ? 1 : 0);
        QCOMPARE(store.toast().value_or(QString()), toast);

        QVERIFY(site.show({bob}));
        store.scanScreen();
        QTRY_COMPARE_WITH_TIMEOUT(labels(store.pending()), QStringList {u"Acme:bob"_s}, 10000);
        QCOMPARE(scanner.passes, 2);
    }

    void scanImage_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("staged");
        QTest::newRow("two pictures and a file that is none") << QStringList {
            u"alice.png"_s, u"notes.png"_s, u"bob.jpg"_s} << QStringList {u"Acme:alice"_s, u"Acme:bob"_s};
        QTest::newRow("a missing file") << QStringList {u"missing.png"_s, u"bob.jpg"_s} << QStringList {u"Acme:bob"_s};
        QTest::newRow("no account in the codes") << QStringList {u"web.png"_s, u"notes.png"_s} << QStringList();
        QTest::newRow("nothing chosen") << QStringList() << QStringList();
    }
    void scanImage()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, staged);
        Scanner scanner;
        QVERIFY(qrPicture(alice).save(scanner.dir.filePath(u"alice.png"_s)));
        QVERIFY(qrPicture(bob, 6).save(scanner.dir.filePath(u"bob.jpg"_s), "JPG", 90));
        QVERIFY(qrPicture(webAddress).save(scanner.dir.filePath(u"web.png"_s)));
        QFile notes(scanner.dir.filePath(u"notes.png"_s));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(alice.toUtf8());
        notes.close();
        QStringList paths;
        for (const QString &file : files)
            paths.append(scanner.dir.filePath(file));
        scanner.store->setPending({placeholder()});

        scanner.store->scanImage(paths);
        if (staged.isEmpty()) {
            QCOMPARE(scanner.store->toast().value_or(QString()), noAccountInCodes);
            QCOMPARE(labels(scanner.store->pending()), labels({placeholder()}));
        } else {
            QCOMPARE(labels(scanner.store->pending()), staged);
            QCOMPARE(scanner.windowShown, 1);
        }
        QCOMPARE(scanner.passes, 0);
    }

    void demoModeDoesNotScan()
    {
        Shown site(QPoint(300, 150));
        QVERIFY(site.show({alice}));
        Scanner scanner([](Store::Options &options) { options.demo = true; });
        QVERIFY(!scanner.store->canScan());
        scanner.store->scanScreen();
        scanner.store->startContinuousScan();
        QTest::qWait(300);
        QCOMPARE(scanner.passes, 0);
        QVERIFY(!scanner.store->scanning());
        QCOMPARE(scanner.windowShown, 0);
    }
};

// The suite brings its own X server with two separate screens, so the session's display (and what
// other suites show on it) stays out of the pictures.
int main(int argc, char *argv[])
{
    int number = 140 + int(QCoreApplication::applicationPid() % 500);
    while (QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)) || QFile::exists(u"/tmp/.X%1-lock"_s.arg(number)))
        ++number;
    serverDisplay = u":%1"_s.arg(number);
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(u"Xvfb"_s,
        {serverDisplay, u"-screen"_s, u"0"_s, u"1280x800x24"_s, u"-screen"_s, u"1"_s, u"1024x768x24"_s, u"-nolisten"_s,
            u"tcp"_s});
    if (!server.waitForStarted())
        return 1;
    for (int i = 0; i < 100 && !QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)); ++i)
        QThread::msleep(100);
    qputenv("DISPLAY", serverDisplay.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status;
    {
        QGuiApplication app(argc, argv);
        TestScanning test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished();
    return status;
}

#include "tst_scanning.moc"
