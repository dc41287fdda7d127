#include "ui/apptheme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;

/// The desktop portal's settings, served from a connection and a thread of its own: the application
/// waits for the answer on its main thread, as it does at start-up.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::atomic<uint> scheme = 0;

public Q_SLOTS:
    // The portal wraps the value in one variant more than the signature says.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (group != u"org.freedesktop.appearance"_s || key != u"color-scheme"_s)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme.load())));
    }
};

} // namespace

class TestAppTheme : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QThread m_portalThread;
    FakePortal m_portal;
    std::unique_ptr<QDBusConnection> m_portalBus;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void followsTheDesktop();
};

void TestAppTheme::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    m_portal.moveToThread(&m_portalThread);
    m_portalThread.start();
    m_portalBus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fakePortal"_s));
    QVERIFY(m_portalBus->isConnected());
    QVERIFY(m_portalBus->registerObject(portalPath, &m_portal, QDBusConnection::ExportAllSlots));
    QVERIFY(m_portalBus->registerService(portalService));
}

void TestAppTheme::cleanupTestCase()
{
    m_portalBus->unregisterObject(portalPath);
    m_portalThread.quit();
    m_portalThread.wait();
}

void TestAppTheme::followsTheDesktop()
{
    ThemeController &theme = ThemeController::instance();
    ThemeController::setCurrent(AppTheme::system);
    m_portal.scheme = 1;

    // At start-up the question goes out first and the answer is taken later.
    theme.askDesktop();
    theme.apply();
    QCOMPARE(theme.appearance(), Appearance::dark);
    QCOMPARE(DS::appearanceOf(QApplication::palette()), Appearance::dark);

    // The desktop switching to light while the application runs.
    QDBusMessage changed
        = QDBusMessage::createSignal(portalPath, u"org.freedesktop.portal.Settings"_s, u"SettingChanged"_s);
    changed << u"org.freedesktop.appearance"_s << u"color-scheme"_s << QVariant::fromValue(QDBusVariant(2u));
    QVERIFY(m_portalBus->send(changed));
    QTRY_COMPARE(theme.appearance(), Appearance::light);

    // A choice of its own wins over the desktop's.
    ThemeController::setCurrent(AppTheme::dark);
    theme.apply();
    QCOMPARE(theme.appearance(), Appearance::dark);
}

QTEST_MAIN(TestAppTheme)
#include "tst_apptheme.moc"
