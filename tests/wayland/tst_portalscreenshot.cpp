// The screenshot portal's request when the portal is missing, refuses, fails, goes away or keeps
// silent: every request ends, with no permission, and never waits on the bus. A portal of the test's
// own stands in where the desktop's cannot be made to misbehave; the desktop's real one answers the
// last case.

#include "../helpers/qrpicture.h"
#include "system/linux/portalscreenshot.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString standInName = u"org.quillmint.test.ScreenshotPortal"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;

enum class Behaviour {
    refuses, // Response 1, as when the user says no
    fails, // Response 2
    goesAway, // takes the request, then leaves the bus
    neverReplies, // never answers the call itself
    neverAnswers, // takes the request, never sends its Response
    answers, // a picture written for the request
    namesAnOldFile, // a file that was there before the request
};

/// A screenshot portal on a connection of its own, behaving as told.
class StandInPortal : public QDBusVirtualObject {
public:
    StandInPortal(Behaviour behaviour, QString picturePath)
        : m_behaviour(behaviour)
        , m_picturePath(std::move(picturePath))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"stand-in-portal"_s))
    { }
    ~StandInPortal() override { QDBusConnection::disconnectFromBus(u"stand-in-portal"_s); }

    bool start()
    {
        return m_bus.registerVirtualObject(portalPath, this, QDBusConnection::SubPath)
            && m_bus.registerService(standInName);
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.member() == u"Close"_s) {
            ++closed;
            m_bus.send(message.createReply());
            return true;
        }
        if (message.member() != u"Screenshot"_s)
            return false;
        if (m_behaviour == Behaviour::neverReplies)
            return true;
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        const QString token = options.value(u"handle_token"_s).toString();
        const QString handle
            = portalPath + u"/request/"_s + message.service().mid(1).replace(u'.', u'_') + u'/' + token;
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        switch (m_behaviour) {
        case Behaviour::refuses:
            respond(handle, 1, {});
            break;
        case Behaviour::fails:
            respond(handle, 2, {});
            break;
        case Behaviour::goesAway:
            m_bus.unregisterService(standInName);
            break;
        case Behaviour::answers:
        case Behaviour::namesAnOldFile:
            respond(handle, 0, {{u"uri"_s, QUrl::fromLocalFile(m_picturePath).toString()}});
            break;
        case Behaviour::neverReplies:
        case Behaviour::neverAnswers:
            break;
        }
        return true;
    }

    int closed = 0;

private:
    void respond(const QString &handle, uint code, const QVariantMap &results)
    {
        QDBusMessage response = QDBusMessage::createSignal(handle, u"org.freedesktop.portal.Request"_s, u"Response"_s);
        response << code << results;
        m_bus.send(response);
    }

    Behaviour m_behaviour;
    QString m_picturePath;
    QDBusConnection m_bus;
};

struct Outcome {
    bool answered = false;
    std::optional<QList<CapturedScreen>> screens;
};

} // namespace

class TestPortalScreenshot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failuresEndAsNoPermission_data()
    {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<bool>("standIn"); // else nobody serves the portal's name
        QTest::addColumn<int>("pictures"); // -1: no permission
        QTest::addColumn<bool>("fileLeft");

        QTest::newRow("missing") << Behaviour::answers << false << -1 << true;
        QTest::newRow("refuses") << Behaviour::refuses << true << -1 << true;
        QTest::newRow("fails") << Behaviour::fails << true << -1 << true;
        QTest::newRow("goes away mid-request") << Behaviour::goesAway << true << -1 << true;
        QTest::newRow("never replies") << Behaviour::neverReplies << true << -1 << true;
        QTest::newRow("never answers") << Behaviour::neverAnswers << true << -1 << true;
        QTest::newRow("answers") << Behaviour::answers << true << 1 << false;
        QTest::newRow("names an older file") << Behaviour::namesAnOldFile << true << 0 << true;
    }

    void failuresEndAsNoPermission()
    {
        QFETCH(Behaviour, behaviour);
        QFETCH(bool, standIn);
        QFETCH(int, pictures);
        QFETCH(bool, fileLeft);

        QTemporaryDir dir;
        const QString picture = dir.filePath(u"Screenshot.png"_s);
        QVERIFY(qrPicture(u"otpauth://totp/Example:carol?secret=JBSWY3DPEHPK3PXP"_s).save(picture));
        if (behaviour == Behaviour::namesAnOldFile) {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        }
        StandInPortal portal(behaviour, picture);
        if (standIn)
            QVERIFY(portal.start());

        // Short deadlines stand for the real ones; what counts is that each silence ends the request.
        PortalScreenshot capture(QDBusConnection::sessionBus(), standInName,
            {std::chrono::milliseconds(1500), std::chrono::milliseconds(4000)});
        Outcome outcome;
        capture.capture([&outcome](std::optional<QList<CapturedScreen>> screens) {
            outcome.answered = true;
            outcome.screens = std::move(screens);
        });
        // The request runs on the bus while the UI thread goes on.
        QVERIFY(!outcome.answered);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.answered, 30000);

        QCOMPARE(outcome.screens.has_value(), pictures >= 0);
        if (outcome.screens) {
            QCOMPARE(outcome.screens->size(), pictures);
            for (const CapturedScreen &screen : std::as_const(*outcome.screens)) {
                QVERIFY(!screen.image.isNull());
                QVERIFY(!screen.ownWindowsLocatable);
            }
        }
        QCOMPARE(QFile::exists(picture), fileLeft);
        // A question left open is withdrawn, so no dialog outlives the scan.
        QTRY_COMPARE(portal.closed, behaviour == Behaviour::neverAnswers ? 1 : 0);
        // The guide and the next scan see a missing portal as missing, without asking the bus then.
        QTRY_COMPARE(capture.allowed(), standIn && behaviour != Behaviour::goesAway);
    }

    void desktopPortalPicturesEveryMonitor()
    {
        const QDir pictures(QDir::homePath() + u"/Pictures"_s);
        PortalScreenshot capture;
        QVERIFY(capture.allowed());
        Outcome outcome;
        capture.capture([&outcome](std::optional<QList<CapturedScreen>> screens) {
            outcome.answered = true;
            outcome.screens = std::move(screens);
        });
        QTRY_VERIFY_WITH_TIMEOUT(outcome.answered, 30000);
        QVERIFY(outcome.screens);
        QCOMPARE(outcome.screens->size(), 1);
        // One picture of the whole desktop, at the monitors' pixel size, laid over all of them.
        QRect desktop;
        for (const QScreen *screen : QGuiApplication::screens())
            desktop = desktop.united(screen->geometry());
        const CapturedScreen &shot = outcome.screens->constFirst();
        QCOMPARE(shot.geometry, desktop);
        QCOMPARE(shot.image.size(), desktop.size() * QGuiApplication::primaryScreen()->devicePixelRatio());
        QCOMPARE(pictures.entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestPortalScreenshot)
#include "tst_portalscreenshot.moc"
