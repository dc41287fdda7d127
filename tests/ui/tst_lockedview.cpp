// The lock as the windows show it: the main window's lock pane, the tray panel's lock body and the
// password prompt, which checks through real PAM (the tests' own stack).

#include "../store/faultysecretstore.h"
#include "../system/fakeauthenticator.h"
#include "store/store.h"
#include "system/applock.h"
#include "system/linux/pamauthenticator.h"
#include "testpassword.h"
#include "ui/lockedview.h"
#include "ui/mainwindow.h"
#include "ui/passworddialog.h"
#include "ui/traypanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Every text a person could read in `root`: labels, buttons and fields on screen.
QStringList visibleTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>())
        if (label->isVisibleTo(&root))
            texts << label->text();
    for (const QAbstractButton *button : root.findChildren<QAbstractButton *>())
        if (button->isVisibleTo(&root))
            texts << button->text() << button->toolTip();
    for (const QLineEdit *field : root.findChildren<QLineEdit *>())
        if (field->isVisibleTo(&root))
            texts << field->text();
    return texts;
}

} // namespace

class TestLockedView : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultySecretStore> m_keyring;
    std::unique_ptr<FakeAuthenticator> m_prompt;
    std::unique_ptr<AppLock> m_lock;
    std::unique_ptr<Store> m_store;

    // A store with one account and the lock on, unlocked.
    void openStore(bool lockEnabled = true)
    {
        Store::Options options;
        options.dataDir = m_dir->filePath(u"Quillmint"_s);
        options.secretStore = m_keyring.get();
        m_store = std::make_unique<Store>(std::move(options));
        ParsedAccount github;
        github.account.issuer = u"GitHub"_s;
        github.account.name = u"octocat"_s;
        github.account.added = QDateTime::currentDateTimeUtc();
        github.secret = QByteArray(20, 'k');
        QCOMPARE(m_store->add({github}), 1);
        Preferences prefs = m_store->prefs();
        prefs.lockEnabled = lockEnabled;
        m_store->setPrefs(prefs);
        m_lock->setPolicySource([store = m_store.get()] {
            return AppLock::Policy {store->prefs().lockEnabled, store->prefs().lockAfterMinutes, false};
        });
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_keyring = std::make_unique<FaultySecretStore>();
        m_prompt = std::make_unique<FakeAuthenticator>();
        m_lock = std::make_unique<AppLock>(*m_prompt);
    }
    void cleanup()
    {
        m_store.reset();
        m_lock.reset();
        m_prompt.reset();
    }

    void windowShowsNothingOfTheAccountsWhileLocked()
    {
        openStore();
        MainWindow window(*m_store);
        window.setAppLock(m_lock.get());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.pane(), MainWindow::Pane::list);
        m_store->setSheet(MainSheet::health);
        QTRY_VERIFY(window.currentSheet());

        m_lock->lock();
        QCOMPARE(window.pane(), MainWindow::Pane::locked);
        QTRY_VERIFY(!window.currentSheet()); // a sheet may name accounts
        QVERIFY(!window.listView()->isVisibleTo(&window));
        QVERIFY(!window.searchField()->isEnabled());
        const QStringList texts = visibleTexts(window);
        QVERIFY(texts.contains(u"Kilitli"_s));
        QVERIFY(texts.contains(u"Parolayla aç"_s));
        for (const QString &text : texts) {
            QVERIFY2(!text.contains(u"GitHub"_s) && !text.contains(u"octocat"_s), qPrintable(text));
            QVERIFY2(!text.contains(m_store->code(m_store->accounts().first())), qPrintable(text));
        }

        // Return is the pane's default action, wherever the focus is; a second press while the prompt
        // is open asks nothing more.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Enter);
        QCOMPARE(m_prompt->open(), 1);
        m_prompt->answer(true);
        QCOMPARE(window.pane(), MainWindow::Pane::list);
        QVERIFY(window.searchField()->isEnabled());
    }

    void trayPanelBodies_data()
    {
        QTest::addColumn<bool>("lockEnabled");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<TrayPanel::Body>("body");
        QTest::addColumn<bool>("lockButton");
        QTest::newRow("lock off") << false << false << TrayPanel::Body::list << false;
        QTest::newRow("lock on, open") << true << false << TrayPanel::Body::list << true;
        QTest::newRow("locked") << true << true << TrayPanel::Body::locked << false;
    }
    void trayPanelBodies()
    {
        QFETCH(bool, lockEnabled);
        QFETCH(bool, locked);
        QFETCH(TrayPanel::Body, body);
        QFETCH(bool, lockButton);
        openStore(lockEnabled);
        TrayPanel panel(*m_store);
        panel.setAppLock(m_lock.get());
        if (locked)
            m_lock->lock();
        panel.popUp(QRect());
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.body(), body);
        QCOMPARE(panel.lockButton()->isVisibleTo(&panel), lockButton);
        if (locked) {
            for (const QString &text : visibleTexts(panel))
                QVERIFY2(!text.contains(u"GitHub"_s), qPrintable(text));
            panel.findChild<QPushButton *>(u"unlockButton"_s)->click();
            QCOMPARE(m_prompt->open(), 1);
        }
        if (lockButton) {
            panel.lockButton()->click();
            QVERIFY(m_lock->locked());
            QCOMPARE(panel.body(), TrayPanel::Body::locked);
            QVERIFY(!panel.lockButton()->isVisibleTo(&panel));
        }
    }

    void labelsFollowTheFingerprintReader()
    {
        LockedView view(*m_lock);
        QCOMPARE(view.unlockButton()->text(), u"Parolayla aç"_s);
        m_lock->setFingerprint(true);
        QCOMPARE(view.unlockButton()->text(), u"Parmak iziyle aç"_s);
    }

    void passwordDialogChecksThroughPam()
    {
        const PamAuthenticator pam(QStringLiteral(QUILLMINT_TEST_PAM_DIR));
        PasswordDialog dialog(
            u"kodlarını göstermek"_s, [&pam](QString password, QObject *context, std::function<void(bool)> done) {
                pam.checkInBackground(std::move(password), context, std::move(done));
            });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(visibleTexts(dialog).contains(u"Quillmint kodlarını göstermek istiyor."_s));
        QVERIFY(!dialog.confirmButton()->isEnabled()); // nothing to check yet

        QTest::keyClicks(dialog.passwordField(), u"yanlis"_s);
        QTest::keyClick(dialog.passwordField(), Qt::Key_Return);
        QVERIFY(dialog.busy());
        QVERIFY(dialog.passwordField()->isReadOnly());
        QVERIFY(dialog.passwordField()->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), 20000);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.errorLine()->isVisibleTo(&dialog));
        QCOMPARE(dialog.errorLine()->text(), u"Parola yanlış. Yeniden dene."_s);
        QVERIFY(!dialog.passwordField()->isReadOnly());

        dialog.passwordField()->setText(QString::fromUtf8(QUILLMINT_TEST_PASSWORD));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.waiting(), 5000); // the wrong answer's wait
        dialog.confirmButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 20000);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Return in the field checks the password, and the dialog waits for the answer: the field keeps
    // the focus meanwhile, so neither that Return nor another one reaches "Vazgeç".
    void returnChecksAndTheDialogWaitsForTheAnswer()
    {
        QStringList checked;
        std::function<void(bool)> answer;
        PasswordDialog dialog(
            u"kodlarını göstermek"_s, [&](QString password, QObject *, std::function<void(bool)> done) {
                checked.append(password);
                answer = std::move(done);
            });
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_COMPARE(QApplication::focusWidget(), dialog.passwordField());

        QTest::keyClicks(dialog.passwordField(), u"parola"_s);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        QCOMPARE(checked, QStringList {u"parola"_s});
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.busy());
        QCOMPARE(QApplication::focusWidget(), dialog.passwordField());
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        QCOMPARE(checked.size(), 1);

        answer(true);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void retryDelayGrows_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("seconds");
        QTest::newRow("none yet") << 0 << 0;
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("second") << 2 << 2;
        QTest::newRow("third") << 3 << 4;
        QTest::newRow("fifth") << 5 << 16;
        QTest::newRow("sixth: the longest") << 6 << 30;
        QTest::newRow("no overflow") << std::numeric_limits<int>::max() << 30;
    }
    void retryDelayGrows()
    {
        QFETCH(int, failures);
        QFETCH(int, seconds);
        QCOMPARE(PasswordDialog::retryDelay(failures), std::chrono::milliseconds(seconds * 1000));
    }

    // A wrong answer holds the next try back; asking again in a new prompt does not skip the wait,
    // and the right answer starts the count again.
    void wrongAnswerHoldsTheNextTryBack()
    {
        auto failures = std::make_shared<PasswordDialog::Failures>();
        int checks = 0;
        std::function<void(bool)> answer;
        const PasswordDialog::Check check = [&](QString, QObject *, std::function<void(bool)> done) {
            ++checks;
            answer = std::move(done);
        };
        auto dialog = std::make_unique<PasswordDialog>(u"kodlarını göstermek"_s, check, nullptr, failures);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QTest::keyClicks(dialog->passwordField(), u"yanlis"_s);
        QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
        answer(false);
        QCOMPARE(failures->count, 1);
        QVERIFY(dialog->waiting());
        QTest::keyClicks(dialog->passwordField(), u"yine"_s);
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
        QCOMPARE(checks, 1);

        dialog = std::make_unique<PasswordDialog>(u"kodlarını göstermek"_s, check, nullptr, failures);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(dialog->waiting());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->waiting(), 10000);
        QTest::keyClicks(dialog->passwordField(), u"yanlis"_s);
        QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
        QCOMPARE(checks, 2);
        answer(false);
        QCOMPARE(failures->count, 2);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->waiting(), 10000);
        QTest::keyClicks(dialog->passwordField(), u"dogru"_s);
        QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
        QCOMPARE(checks, 3);
        answer(true);
        QCOMPARE(failures->count, 0);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void promptReportsCancel()
    {
        PasswordPrompt prompt([](QString, QObject *, std::function<void(bool)>) { QFAIL("nothing to check"); });
        std::optional<bool> outcome;
        prompt.authenticate(u"kilidi kapatmak"_s, [&](bool ok) { outcome = ok; });
        auto *dialog = qobject_cast<PasswordDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == u"Vazgeç"_s)
                button->click();
        QCOMPARE(outcome, std::optional(false));
    }
};

QTEST_MAIN(TestLockedView)
#include "tst_lockedview.moc"
