#include "feedserver.h"
#include "update/updater.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Phase = Updater::Phase;

namespace {

const QString unreadable = u"Güncelleme bilgisi okunamadı."_s;

/// Receives the https addresses QDesktopServices would have handed to the browser, while it lives.
class Browser : public QObject {
    Q_OBJECT
public:
    Browser() { QDesktopServices::setUrlHandler(u"https"_s, this, "open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler(u"https"_s); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

char *toString(const Phase &phase)
{
    static const char *names[]
        = {"available", "downloading", "failed", "idle", "checking", "upToDate", "preparing", "installing"};
    return QTest::toString(QString::fromLatin1(names[int(phase.kind)]) + u"("_s + phase.text + u")"_s);
}

class TestUpdater : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void check_data();
    void check();
    void unreachableServer();
    void silentServer();
    void cancelWhileChecking();
    void laterAndInstall();
    void automaticPersisted();
    void automaticCheck_data();
    void automaticCheck();
    void noUpdater_data();
    void noUpdater();

private:
    /// Options for `feed` with this test's own settings file, automatic checks switched off.
    Updater::Options options(const QUrl &feed, bool automatic = false);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUpdater::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

Updater::Options TestUpdater::options(const QUrl &feed, bool automatic)
{
    Updater::Options result;
    result.feed = feed;
    result.runningVersion = u"1.9"_s;
    result.timeout = std::chrono::milliseconds(400);
    result.settingsFile = m_dir->filePath(u"Quillmint.conf"_s);
    QSettings settings(result.settingsFile, QSettings::IniFormat);
    settings.setValue(QLatin1StringView(Updater::automaticKey), automatic);
    return result;
}

void TestUpdater::check_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QUrl>("page");

    const qint64 noCap = 1 << 20;
    const QUrl none;
    QTest::newRow("newer, highest by number")
        << http(200,
               feed({{u"1.2"_s, u"https://example.org/1.2"_s}, {u"1.10"_s, u"https://example.org/1.10"_s},
                   {u"1.9.1"_s, u"https://example.org/1.9.1"_s}}))
        << noCap << Phase::available(u"1.10"_s) << QUrl(u"https://example.org/1.10"_s);
    QTest::newRow("version on the enclosure")
        << http(200, R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><item>
            <enclosure url="https://example.org/q-2.0.tar.gz" sparkle:version="200"
                       sparkle:shortVersionString="2.0"/></item></channel></rss>)")
        << noCap << Phase::available(u"2.0"_s) << QUrl(u"https://example.org/q-2.0.tar.gz"_s);
    QTest::newRow("same version") << http(200, feed({{u"1.9.0"_s, u"https://example.org/1.9"_s}})) << noCap
                                  << Phase::upToDate() << none;
    QTest::newRow("only older") << http(200, feed({{u"1.8.7"_s, u"https://example.org/1.8.7"_s}})) << noCap
                                << Phase::upToDate() << none;
    QTest::newRow("no items") << http(200, feed({})) << noCap << Phase::upToDate() << none;
    QTest::newRow("newer build for another system")
        << http(200, R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><item>
            <sparkle:version>3.0</sparkle:version>
            <enclosure url="https://example.org/q.zip" sparkle:os="macos"/></item></channel></rss>)")
        << noCap << Phase::upToDate() << none;
    QTest::newRow("not a feed") << http(200, "<html><body>Bakımdayız</body></html>") << noCap
                                << Phase::failed(unreadable) << none;
    QTest::newRow("cut short") << http(200, feed({{u"2.0"_s, u"https://example.org/2.0"_s}}).chopped(30)) << noCap
                               << Phase::failed(unreadable) << none;
    QTest::newRow("larger than the cap") << http(200, feed({{u"2.0"_s, u"https://example.org/2.0"_s}})) << qint64(100)
                                         << Phase::failed(unreadable) << none;
    QTest::newRow("HTTP error") << http(404, "not here") << noCap
                                << Phase::failed(u"Güncelleme bilgisi alınamadı (HTTP 404)."_s) << none;
    QTest::newRow("moved on the same server") << http(301, {}, "Location: /moved.xml\r\n") << noCap
                                              << Phase::available(u"2.0"_s) << QUrl(u"https://example.org/2.0"_s);
    QTest::newRow("moved to plain http elsewhere")
        << http(302, {}, "Location: http://localhost.invalid/appcast.xml\r\n") << noCap
        << Phase::failed(u"Güncelleme sunucusu güvenli olmayan bir adrese yönlendirdi."_s) << none;
}

void TestUpdater::check()
{
    QFETCH(QByteArray, answer);
    QFETCH(qint64, maxBytes);
    QFETCH(Phase, phase);
    QFETCH(QUrl, page);

    FeedServer server;
    server.answer("/appcast.xml", answer);
    server.answer("/moved.xml", http(200, feed({{u"2.0"_s, u"https://example.org/2.0"_s}})));
    Updater::Options options = this->options(server.url());
    options.maxFeedBytes = maxBytes;
    Updater updater(options);
    QVERIFY(updater.hasUpdater());
    QVERIFY(updater.canCheck());
    QSignalSpy canCheck(&updater, &Updater::canCheckChanged);

    updater.check();
    QCOMPARE(updater.phase(), Phase::checking());
    QVERIFY(!updater.canCheck());
    QTRY_VERIFY(updater.phase() != Phase::checking());
    QCOMPARE(updater.phase(), phase);
    QCOMPARE(updater.offeredPage(), page);
    QVERIFY(updater.canCheck());
    QCOMPARE(canCheck.count(), 2);
    QCOMPARE(server.paths.first(), u"/appcast.xml"_s);
}

void TestUpdater::unreachableServer()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QUrl url(u"http://127.0.0.1:%1/appcast.xml"_s.arg(closed.serverPort()));
    closed.close();

    Updater updater(options(url));
    updater.check();
    QTRY_VERIFY(updater.phase() != Phase::checking());
    QCOMPARE(updater.phase(), Phase::failed(u"Güncelleme sunucusuna ulaşılamadı."_s));
    QVERIFY(updater.canCheck());
}

void TestUpdater::silentServer()
{
    FeedServer server; // knows no path: accepts and never answers
    Updater updater(options(server.url()));
    QElapsedTimer clock;
    clock.start();
    updater.check();
    QTRY_COMPARE(server.requests, 1);
    QCOMPARE(updater.phase(), Phase::checking());
    QTRY_VERIFY(updater.phase() != Phase::checking());
    QVERIFY(clock.elapsed() >= 400);
    QCOMPARE(updater.phase(), Phase::failed(u"Güncelleme sunucusu yanıt vermedi."_s));
    QVERIFY(updater.canCheck());

    // "Şimdi denetle" tries again.
    server.answer("/appcast.xml", http(200, feed({})));
    updater.check();
    QTRY_COMPARE(updater.phase(), Phase::upToDate());
}

void TestUpdater::cancelWhileChecking()
{
    FeedServer server;
    Updater updater(options(server.url()));
    updater.check();
    QTRY_COMPARE(server.requests, 1);
    updater.cancelDownload();
    QCOMPARE(updater.phase(), Phase::idle());
    QVERIFY(updater.canCheck());
    // The abandoned request's time-out no longer reports anything.
    QTest::qWait(600);
    QCOMPARE(updater.phase(), Phase::idle());
}

void TestUpdater::laterAndInstall()
{
    Browser browser;

    FeedServer server;
    server.answer("/appcast.xml", http(200, feed({{u"2.1"_s, u"https://example.org/releases/2.1"_s}})));
    Updater updater(options(server.url()));

    updater.check();
    QTRY_COMPARE(updater.phase(), Phase::available(u"2.1"_s));
    updater.later();
    QCOMPARE(updater.phase(), Phase::idle());
    QCOMPARE(updater.offeredPage(), QUrl());
    updater.install(); // nothing on offer any more
    QVERIFY(browser.opened.isEmpty());

    updater.check();
    QTRY_COMPARE(updater.phase(), Phase::available(u"2.1"_s));
    updater.install();
    QCOMPARE(browser.opened, QList<QUrl>({QUrl(u"https://example.org/releases/2.1"_s)}));
    QCOMPARE(updater.phase(), Phase::idle());
    QCOMPARE(server.requests, 2);
}

void TestUpdater::automaticPersisted()
{
    const QString file = m_dir->filePath(u"fresh.conf"_s);
    Updater::Options options;
    options.feed = QUrl(u"https://updates.example.org/appcast.xml"_s);
    options.settingsFile = file;
    // Checked just now, so no automatic check reaches for the host during this test.
    QSettings(file, QSettings::IniFormat)
        .setValue(QLatin1StringView(Updater::lastCheckKey), QDateTime::currentDateTimeUtc());
    {
        Updater updater(options);
        QVERIFY(updater.automatic()); // on unless switched off
        QSignalSpy changed(&updater, &Updater::automaticChanged);
        updater.setAutomatic(false);
        QCOMPARE(changed.count(), 1);
        updater.setAutomatic(false);
        QCOMPARE(changed.count(), 1);
    }
    {
        Updater updater(options);
        QVERIFY(!updater.automatic());
        updater.setAutomatic(true);
    }
    QVERIFY(Updater(options).automatic());
}

void TestUpdater::automaticCheck_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("hoursSinceLastCheck"); // negative: never checked
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("requests");
    QTest::addColumn<Phase>("phase");

    const QByteArray newer = http(200, feed({{u"2.0"_s, u"https://example.org/2.0"_s}}));
    QTest::newRow("never checked, newer") << true << -1 << newer << 1 << Phase::available(u"2.0"_s);
    QTest::newRow("a day ago, newer") << true << 25 << newer << 1 << Phase::available(u"2.0"_s);
    QTest::newRow("never checked, nothing newer says nothing")
        << true << -1 << http(200, feed({{u"1.9"_s, u"https://example.org/1.9"_s}})) << 1 << Phase::idle();
    QTest::newRow("never checked, a failure says nothing") << true << -1 << http(500, "down") << 1 << Phase::idle();
    QTest::newRow("an hour ago") << true << 1 << newer << 0 << Phase::idle();
    QTest::newRow("switched off") << false << -1 << newer << 0 << Phase::idle();
}

void TestUpdater::automaticCheck()
{
    QFETCH(bool, automatic);
    QFETCH(int, hoursSinceLastCheck);
    QFETCH(QByteArray, answer);
    QFETCH(int, requests);
    QFETCH(Phase, phase);

    FeedServer server;
    server.answer("/appcast.xml", answer);
    const QDateTime now(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    Updater::Options options = this->options(server.url(), automatic);
    options.clock = [now] { return now; };
    if (hoursSinceLastCheck >= 0) {
        QSettings(options.settingsFile, QSettings::IniFormat)
            .setValue(QLatin1StringView(Updater::lastCheckKey), now.addSecs(-3600 * hoursSinceLastCheck));
    }
    Updater updater(options);
    QList<Phase> seen;
    connect(&updater, &Updater::phaseChanged, this, [&] { seen.append(updater.phase()); });

    if (requests > 0) {
        QTRY_COMPARE(server.requests, requests);
        QTRY_VERIFY(updater.canCheck());
        QCOMPARE(QSettings(options.settingsFile, QSettings::IniFormat)
                     .value(QLatin1StringView(Updater::lastCheckKey))
                     .toDateTime(),
            now);
    } else {
        QTest::qWait(300);
        QCOMPARE(server.requests, 0);
    }
    QCOMPARE(updater.phase(), phase);
    // A check nobody asked for never shows "checking".
    QVERIFY(!seen.contains(Phase::checking()));
}

void TestUpdater::noUpdater_data()
{
    QTest::addColumn<QUrl>("feed");
    QTest::addColumn<bool>("demo");
    QTest::newRow("no feed") << QUrl() << false;
    QTest::newRow("demo mode") << QUrl(u"http://127.0.0.1:9/appcast.xml"_s) << true;
}

void TestUpdater::noUpdater()
{
    QFETCH(QUrl, feed);
    QFETCH(bool, demo);

    FeedServer server;
    Updater::Options options = this->options(feed.isEmpty() ? feed : server.url(), true);
    options.demo = demo;
    Updater updater(options);
    QVERIFY(!updater.hasUpdater());
    QVERIFY(!updater.canCheck());
    QVERIFY(!updater.automatic());
    QCOMPARE(updater.feed(), QUrl());
    updater.setAutomatic(true);
    QVERIFY(!updater.automatic());
    updater.check();
    QCOMPARE(updater.phase(), Phase::idle());
    QTest::qWait(200);
    QCOMPARE(server.requests, 0);
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
