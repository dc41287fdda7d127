// The quick panel as a native client of a real Plasma Wayland session: the compositor takes a copy
// only from the client that has the keyboard focus, and another client reads the clipboard.

#include "../store/faultysecretstore.h"
#include "core/totp.h"
#include "otherclient.h"
#include "remotedesktop.h"
#include "store/store.h"
#include "system/linux/qtclipboard.h"
#include "ui/quickpanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// evdev key codes
constexpr int enter = 28;

} // namespace

class TestWaylandPanel : public QObject {
    Q_OBJECT

    RemoteDesktopKeyboard m_keyboard;
    QTemporaryDir m_dir;
    FaultySecretStore m_keyring;
    std::unique_ptr<QtClipboard> m_clipboard;
    std::unique_ptr<Store> m_store;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
        const QString error = m_keyboard.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_clipboard = std::make_unique<QtClipboard>();
        Store::Options options;
        options.dataDir = m_dir.filePath(u"Quillmint"_s);
        options.secretStore = &m_keyring;
        options.copyCode = [this](const QString &code, qint64, bool) { m_clipboard->writeCode(code); };
        m_store = std::make_unique<Store>(std::move(options));
        ParsedAccount github;
        github.account.issuer = u"GitHub"_s;
        github.account.name = u"deniz@example.com"_s;
        github.secret = QByteArray(20, 'g');
        QCOMPARE(m_store->add({github}), 1);
        QuickPanel::setStore(m_store.get());
    }

    void cleanupTestCase()
    {
        QuickPanel::close();
        QuickPanel::setStore(nullptr);
        m_clipboard->clear();
    }

    void returnCopiesWhileThePanelHasTheFocus()
    {
        QVERIFY(copyElsewhere(u"before"_s));
        QTRY_COMPARE(pasted(), u"before"_s);

        QuickPanel::show();
        QVERIFY(QuickPanel::window());
        QVERIFY(QTest::qWaitForWindowExposed(QuickPanel::window()));
        QLineEdit *search = QuickPanel::window()->findChild<QLineEdit *>(u"quickPanelSearch"_s);
        QVERIFY(search);
        QTRY_COMPARE(QApplication::focusWidget(), search);
        // Return on the compositor's keyboard, as the user presses it.
        QVERIFY(m_keyboard.press({enter}));
        QTRY_VERIFY(!QuickPanel::window()->isVisible());

        // The code of the moment the copy was made, or of the next period if one began meanwhile.
        const Account account = m_store->accounts().constFirst();
        const QString code = m_store->code(account);
        QString got;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (got = pasted().value_or(u"<no answer>"_s), got == code || got == m_store->code(account)), qPrintable(got),
            10000);
    }
};

QTEST_MAIN(TestWaylandPanel)
#include "tst_waylandpanel.moc"
