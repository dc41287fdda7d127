// Which application is in front, as the accessibility bus of a real Plasma Wayland session tells:
// other clients on that bus (tests/helpers/a11yapp, under a browser's name or another) take the
// keyboard focus in turn, and the quick panel's account of the window in front follows them.

#include "system/browsercontext.h"
#include "system/linux/atspifocus.h"
#include "system/linux/x11focus.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// Another client of the session, on the accessibility bus under `name`.
class Application {
public:
    explicit Application(const QString &name) { m_process.start(QStringLiteral(QUILLMINT_A11YAPP), {name}); }
    ~Application() { quit(); }

    /// Waits until its window has (or has lost) the keyboard focus; false when it never happens.
    bool waitFor(const QByteArray &state)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            while (m_process.canReadLine()) {
                if (m_process.readLine().trimmed() == state)
                    return true;
            }
            m_process.waitForReadyRead(200);
        }
        return false;
    }

    qint64 pid() const { return m_process.processId(); }

    void quit()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

} // namespace

class TestAtSpiFocus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
        // The accessibility bus is started on demand, as every desktop has it; the session's bus starts
        // only what is put in its folder.
        const QString services = qEnvironmentVariable("QUILLMINT_SESSION_SERVICES");
        QVERIFY(!services.isEmpty());
        const QString service = u"org.a11y.Bus.service"_s;
        if (!QFile::exists(QDir(services).filePath(service)))
            QVERIFY(QFile::link(u"/usr/share/dbus-1/services/"_s + service, QDir(services).filePath(service)));
    }

    void followsTheApplicationInFront()
    {
        AtSpiFocus focus;
        focus.start();
        QTRY_VERIFY_WITH_TIMEOUT(focus.isListening(), 20000);

        const auto inFront = [&focus] { return focus.focusedApplication(); };
        Application browser(u"Firefox"_s);
        QVERIFY(browser.waitFor("active"));
        QTRY_COMPARE_WITH_TIMEOUT(inFront().instance, u"Firefox"_s, 10000);
        QCOMPARE(inFront().pid, browser.pid());
        QVERIFY(BrowserContext::isBrowser(inFront()));

        {
            Application notes(u"Notes"_s);
            QVERIFY(notes.waitFor("active"));
            QTRY_COMPARE_WITH_TIMEOUT(inFront().instance, u"Notes"_s, 10000);
            QCOMPARE(inFront().pid, notes.pid());
            QVERIFY(!BrowserContext::isBrowser(inFront()));
        }
        // The notes are gone; the compositor hands the focus back to the browser.
        QVERIFY(browser.waitFor("active"));
        QTRY_COMPARE_WITH_TIMEOUT(inFront().instance, u"Firefox"_s, 10000);

        // A client that is not on the accessibility bus takes the focus: nobody is known to be in
        // front, rather than the browser that was.
        QProcess silent;
        silent.start(QStringLiteral(QUILLMINT_QRWINDOW), {u"0"_s, u"0"_s});
        silent.write("otpauth://totp/Example:carol?secret=JBSWY3DPEHPK3PXP\n");
        QVERIFY(silent.waitForReadyRead(10000));
        QVERIFY(browser.waitFor("inactive"));
        QTRY_COMPARE_WITH_TIMEOUT(inFront().instance, QString(), 10000);
        QCOMPARE(inFront().pid, 0);
        silent.closeWriteChannel();
        QVERIFY(silent.waitForFinished(5000));
    }

    void quickPanelSeesTheBrowserInFront()
    {
        // What the quick panel asks when it opens: an answer at once, from the watch the application
        // started by itself.
        Application browser(u"Google Chrome"_s);
        QVERIFY(browser.waitFor("active"));
        BrowserContext::FrontWindow front;
        QTRY_VERIFY_WITH_TIMEOUT(
            (front = X11Focus::describe(X11Focus::focusedWindow()), front.pid == browser.pid()), 20000);
        QCOMPARE(front.instance, u"Google Chrome"_s);
        QVERIFY(BrowserContext::isBrowser(front));
        browser.quit();
        QTRY_COMPARE_WITH_TIMEOUT(X11Focus::describe(X11Focus::focusedWindow()).pid, 0, 10000);
    }
};

QTEST_MAIN(TestAtSpiFocus)
#include "tst_atspifocus.moc"
