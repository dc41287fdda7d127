#include "../update/feedserver.h"
#include "ui/ds.h"
#include "ui/updatesettings.h"
#include "update/appinfo.h"
#include "update/updater.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Kind = Updater::Phase::Kind;

namespace {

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

/// The section on screen over a real updater reading the local feed server.
struct Fixture {
    explicit Fixture(const QUrl &feed, bool automatic = false)
    {
        Updater::Options options;
        options.feed = feed;
        options.runningVersion = u"1.9"_s;
        options.timeout = std::chrono::milliseconds(2000);
        options.settingsFile = dir.filePath(u"Quillmint.conf"_s);
        QSettings settings(options.settingsFile, QSettings::IniFormat);
        settings.setValue(QLatin1StringView(Updater::automaticKey), automatic);
        // Checked just now: switching automatic checks on does not reach for the feed at once.
        settings.setValue(QLatin1StringView(Updater::lastCheckKey), QDateTime::currentDateTimeUtc());
        updater = std::make_unique<Updater>(options);
        section = std::make_unique<UpdateSettings>(*updater);
        section->show();
    }

    QString status() const
    {
        const auto *label = section->findChild<QLabel *>(u"status"_s);
        return label->isVisible() ? label->text() : QString();
    }
    /// The names of the visible action widgets, left to right.
    QStringList actions() const
    {
        QStringList result;
        for (const QString &name :
            {u"later"_s, u"install"_s, u"progress"_s, u"cancel"_s, u"spinner"_s, u"checkNow"_s}) {
            if (section->findChild<QWidget *>(name)->isVisible())
                result.append(name);
        }
        return result;
    }
    QPushButton *button(const QString &name) const { return section->findChild<QPushButton *>(name); }

    QTemporaryDir dir;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<UpdateSettings> section;
};

} // namespace

class TestUpdateSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void phases_data();
    void phases();
    void offer();
    void automaticSwitch();
    void noUpdater();
};

void TestUpdateSettings::phases_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QColor>("color");

    const DS &ds = DS::of(Appearance::light);
    QTest::newRow("newer") << http(200, feed({{u"2.0"_s, u"https://example.org/2.0"_s}})) << u"Yeni sürüm var: 2.0"_s
                           << QStringList({u"later"_s, u"install"_s}) << Brand::of(Appearance::light).primary;
    QTest::newRow("up to date") << http(200, feed({{u"1.9"_s, u"https://example.org/1.9"_s}}))
                                << u"Güncelsin. En yeni sürümü kullanıyorsun."_s << QStringList({u"checkNow"_s})
                                << ds.up;
    QTest::newRow("failed") << http(503, "busy") << u"Güncelleme bilgisi alınamadı (HTTP 503)."_s
                            << QStringList({u"checkNow"_s}) << ds.down;
}

void TestUpdateSettings::phases()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, status);
    QFETCH(QStringList, actions);
    QFETCH(QColor, color);

    FeedServer server;
    Fixture fixture(server.url());
    QCOMPARE(fixture.status(), QString());
    QCOMPARE(fixture.actions(), QStringList({u"checkNow"_s}));
    QVERIFY(fixture.button(u"checkNow"_s)->isEnabled());

    // The server answers only once the "checking" state has been seen.
    QTest::mouseClick(fixture.button(u"checkNow"_s), Qt::LeftButton);
    QTRY_COMPARE(server.requests, 1);
    QCOMPARE(fixture.status(), u"Denetleniyor…"_s);
    QCOMPARE(fixture.actions(), QStringList({u"spinner"_s}));

    server.answer("/appcast.xml", answer);
    fixture.updater->cancelDownload();
    QTest::mouseClick(fixture.button(u"checkNow"_s), Qt::LeftButton);
    QTRY_VERIFY(fixture.updater->phase().kind != Kind::checking);
    QCOMPARE(fixture.status(), status);
    QCOMPARE(fixture.actions(), actions);
    QCOMPARE(fixture.section->findChild<QLabel *>(u"status"_s)->palette().color(QPalette::WindowText), color);
}

void TestUpdateSettings::offer()
{
    Browser browser;
    FeedServer server;
    server.answer("/appcast.xml", http(200, feed({{u"2.0"_s, u"https://example.org/2.0"_s}})));
    Fixture fixture(server.url());

    fixture.updater->check();
    QTRY_COMPARE(fixture.status(), u"Yeni sürüm var: 2.0"_s);
    QTest::mouseClick(fixture.button(u"later"_s), Qt::LeftButton);
    QCOMPARE(fixture.status(), QString());
    QCOMPARE(fixture.actions(), QStringList({u"checkNow"_s}));
    QVERIFY(browser.opened.isEmpty());

    fixture.updater->check();
    QTRY_COMPARE(fixture.status(), u"Yeni sürüm var: 2.0"_s);
    QVERIFY(fixture.button(u"install"_s)->isDefault());
    QTest::mouseClick(fixture.button(u"install"_s), Qt::LeftButton);
    QCOMPARE(browser.opened, QList<QUrl>({QUrl(u"https://example.org/2.0"_s)}));
    QCOMPARE(fixture.actions(), QStringList({u"checkNow"_s}));
}

void TestUpdateSettings::automaticSwitch()
{
    Fixture fixture(QUrl(u"https://updates.quillmint.example/appcast.xml"_s));
    auto *box = fixture.section->findChild<QCheckBox *>(u"automatic"_s);
    QCOMPARE(box->text(), u"Güncellemeleri otomatik denetle"_s);
    QVERIFY(!box->isChecked());
    box->click();
    QVERIFY(fixture.updater->automatic());
    fixture.updater->setAutomatic(false);
    QVERIFY(!box->isChecked());
    QCOMPARE(fixture.section->title(), u"Güncelleme"_s);
    QCOMPARE(fixture.section->findChild<QLabel *>(u"version"_s)->text(), u"Sürüm "_s + AppInfo::version());
    QCOMPARE(fixture.section->findChild<QLabel *>(u"note"_s)->text(),
        u"Quillmint günde bir kez updates.quillmint.example adresinden yalnız sürüm bilgisini okur. Kişisel veri "
        "gönderilmez."_s);
}

void TestUpdateSettings::noUpdater()
{
    // Made inside a settings pane, the section without an updater stays out of sight when the pane
    // shows its children.
    QTemporaryDir dir;
    Updater::Options options;
    options.settingsFile = dir.filePath(u"Quillmint.conf"_s);
    Updater none(options);
    options.feed = QUrl(u"https://updates.quillmint.example/appcast.xml"_s);
    options.demo = true;
    Updater demo(options);
    QWidget pane;
    auto *withoutFeed = new UpdateSettings(none, &pane);
    auto *inDemo = new UpdateSettings(demo, &pane);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QVERIFY(!withoutFeed->isVisible());
    QVERIFY(!inDemo->isVisible());
}

QTEST_MAIN(TestUpdateSettings)
#include "tst_updatesettings.moc"
