// Which application is in front, as the accessibility bus of a real Plasma Wayland session tells:
// other clients on that bus (tests/helpers/a11yapp, under a browser's name or another) take the
// keyboard focus in turn, and the quick panel's account of the window in front follows them.

#include "../store/faultysecretstore.h"
#include "store/store.h"
#include "system/browsercontext.h"
#include "system/linux/atspifocus.h"
#include "system/linux/x11focus.h"
#include "system/quickpanelmodel.h"
#include "ui/accountroles.h"
#include "ui/quickpanel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// Another client of the session, on the accessibility bus under `name`.
class Application {
public:
    /// With an address: a browser showing that page.
    explicit Application(const QString &name, const QString &address = {})
    {
        m_process.start(
            QStringLiteral(QUILLMINT_A11YAPP), address.isEmpty() ? QStringList {name} : QStringList {name, address});
    }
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

    QString m_service;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
        // The accessibility bus is started on demand, as every desktop has it; the session's bus starts
        // only what is put in its folder.
        const QString services = qEnvironmentVariable("QUILLMINT_SESSION_SERVICES");
        QVERIFY(!services.isEmpty());
        m_service = QDir(services).filePath(u"org.a11y.Bus.service"_s);
        if (!QFile::exists(m_service))
            QVERIFY(QFile::link(u"/usr/share/dbus-1/services/org.a11y.Bus.service"_s, m_service));
    }

    // Suites after this one in the same session start as they would without it.
    void cleanupTestCase() { QFile::remove(m_service); }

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

    void knowsTheApplicationAlreadyInFront()
    {
        Application browser(u"Firefox"_s);
        QVERIFY(browser.waitFor("active"));
        AtSpiFocus focus;
        focus.start();
        QTRY_COMPARE_WITH_TIMEOUT(focus.focusedApplication().pid, browser.pid(), 20000);
        QCOMPARE(focus.focusedApplication().instance, u"Firefox"_s);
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

    void quickPanelListsTheSiteInFrontFirst()
    {
        QTemporaryDir dir;
        FaultySecretStore keyring;
        Store::Options options;
        options.dataDir = dir.filePath(u"Quillmint"_s);
        options.secretStore = &keyring;
        Store store(std::move(options));
        const auto account = [](const QString &issuer, const QString &name, char key) {
            ParsedAccount parsed;
            parsed.account.issuer = issuer;
            parsed.account.name = name;
            parsed.secret = QByteArray(20, key);
            return parsed;
        };
        QCOMPARE(store.add({account(u"Amazon"_s, u"deniz@example.com"_s, 'a')}), 1);
        QCOMPARE(store.add({account(u"GitHub"_s, u"deniz@example.com"_s, 'g')}), 1);
        QuickPanel::setStore(&store);
        const auto unset = qScopeGuard([] {
            QuickPanel::close();
            QuickPanel::setStore(nullptr);
        });

        Application browser(u"Firefox"_s, u"https://www.github.com/login"_s);
        QVERIFY(browser.waitFor("active"));
        QTRY_COMPARE_WITH_TIMEOUT(X11Focus::describe(X11Focus::focusedWindow()).pid, browser.pid(), 20000);

        QuickPanel::show();
        QTRY_COMPARE_WITH_TIMEOUT(QuickPanel::model().host(), std::optional<QString>(u"github.com"_s), 10000);
        const QListView *list = QuickPanel::window()->findChild<QListView *>(u"quickPanelList"_s);
        QVERIFY(list);
        QCOMPARE(list->model()->index(0, 0).data(AccountRole).value<Account>().issuer, u"GitHub"_s);
        QVERIFY(list->model()->index(0, 0).data(SuggestedRole).toBool());
        QVERIFY(!list->model()->index(1, 0).data(SuggestedRole).toBool());
    }
};

QTEST_MAIN(TestAtSpiFocus)
#include "tst_atspifocus.moc"
