// The main window and the tray panel driven as a user does, over a store backed by the real keyring.

#include "../store/faultysecretstore.h"
#include "../system/fakeauthenticator.h"
#include "core/base32.h"
#include "core/shortcut.h"
#include "core/totp.h"
#include "import/importer.h"
#include "store/store.h"
#include "system/applock.h"
#include "system/linux/x11screencapture.h"
#include "system/qrscan.h"
#include "ui/accountmodel.h"
#include "ui/mainwindow.h"
#include "ui/pendingmodel.h"
#include "ui/pendingreview.h"
#include "ui/transfersheet.h"
#include "ui/traypanel.h"
#include "update/feedback.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

ParsedAccount parsed(const QString &issuer, const QString &name, const QByteArray &secret)
{
    ParsedAccount result;
    result.account.issuer = issuer;
    result.account.name = name;
    result.account.added = QDateTime::currentDateTimeUtc();
    result.secret = secret;
    return result;
}

QByteArray key(char fill)
{
    return QByteArray(20, fill);
}

int labelsWithText(const QWidget &root, const QString &text)
{
    int count = 0;
    for (const QLabel *label : root.findChildren<QLabel *>())
        count += label->isVisibleTo(&root) && label->text() == text;
    return count;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultySecretStore> m_keyring;
    QList<QString> m_copies;
    X11ScreenCapture m_capture;

    std::unique_ptr<Store> open(bool keyringInBackground = false)
    {
        Store::Options options;
        options.keyringInBackground = keyringInBackground;
        options.dataDir = m_dir->filePath(u"Quillmint"_s);
        options.secretStore = m_keyring.get();
        options.copyCode = [this](const QString &code, qint64, bool) { m_copies.append(code); };
        return std::make_unique<Store>(std::move(options));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_keyring = std::make_unique<FaultySecretStore>();
        m_copies.clear();
    }

    /// A store whose scans grab this X server.
    std::unique_ptr<Store> openScanning()
    {
        Store::Options options;
        options.dataDir = m_dir->filePath(u"Quillmint"_s);
        options.secretStore = m_keyring.get();
        options.scanScreens = [this](Store &store, std::function<void(QRScanner::Result)> done) {
            QRScan::scanScreens(m_capture, &store, std::move(done));
        };
        return std::make_unique<Store>(std::move(options));
    }

    static QAction *addMenuEntry(const MainWindow &window, const QString &text)
    {
        for (QAction *action : window.findChild<QToolButton *>(u"addMenu"_s)->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    void panesFollowTheStore()
    {
        const auto store = open();
        MainWindow window(*store);
        window.show();
        QCOMPARE(window.pane(), MainWindow::Pane::empty);
        store->setPending({parsed(u"GitHub"_s, u"ana"_s, key('a'))});
        QCOMPARE(window.pane(), MainWindow::Pane::review);
        store->confirmPending();
        QCOMPARE(window.pane(), MainWindow::Pane::list);
        // Staged accounts take the window even when accounts exist, and a scan keeps the review up.
        store->setScanning(true);
        QCOMPARE(window.pane(), MainWindow::Pane::review);
        store->setScanning(false);
        QCOMPARE(window.pane(), MainWindow::Pane::list);
    }

    // The footer names the keys that open the search from anywhere: the desktop's choice where the
    // desktop holds them, and nothing where nothing holds them.
    void footerNamesWorkingShortcut_data()
    {
        QTest::addColumn<Store::ShortcutService>("service");
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QString>("shown");
        QTest::newRow("held here") << Store::ShortcutService::held << QString()
                                   << u"Her yerden ara: "_s + Shortcut::defaultShortcut().display();
        QTest::newRow("desktop chose") << Store::ShortcutService::held << u"Meta+F7"_s << u"Her yerden ara: Meta+F7"_s;
        QTest::newRow("waiting") << Store::ShortcutService::waiting << QString()
                                 << u"Her yerden ara: "_s + Shortcut::defaultShortcut().display();
        QTest::newRow("no service") << Store::ShortcutService::missing << QString() << QString();
        QTest::newRow("declined") << Store::ShortcutService::declined << QString() << QString();
    }

    void footerNamesWorkingShortcut()
    {
        QFETCH(Store::ShortcutService, service);
        QFETCH(QString, assigned);
        QFETCH(QString, shown);
        const auto store = open();
        MainWindow window(*store);
        window.show();
        auto *line = window.findChild<QLabel *>(u"footerShortcut"_s);
        QVERIFY(line);
        store->setShortcutService(service, assigned);
        QCOMPARE(line->isVisible() ? line->text() : QString(), shown);
    }

    void helpMenuUpdatesAndFeedback()
    {
        const auto store = open();
        MainWindow window(*store);
        auto *updates = window.findChild<QAction *>(u"checkForUpdates"_s);
        auto *feedback = window.findChild<QAction *>(u"sendFeedback"_s);
        QCOMPARE(updates->text(), u"Güncellemeleri denetle…"_s);
        QCOMPARE(feedback->text(), u"Geri bildirim gönder…"_s);
        // Greyed out until the application says there is an updater; feedback needs the build's site.
        QVERIFY(!updates->isEnabled());
        QCOMPARE(feedback->isEnabled(), !Feedback::url().isEmpty());
        window.setUpdateCheckAvailable(true);
        QSignalSpy requested(&window, &MainWindow::checkForUpdatesRequested);
        updates->trigger();
        QCOMPARE(requested.count(), 1);
        window.setUpdateCheckAvailable(false);
        updates->trigger();
        QCOMPARE(requested.count(), 1);
    }

    void scanEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("continuous");
        QTest::newRow("screen scan") << u"Ekrandaki QR kodu tara"_s << false;
        QTest::newRow("screen scan by shortcut") << u"Ctrl+Shift+N"_s << false;
        QTest::newRow("continuous scan") << u"Google Authenticator'dan toplu taşı…"_s << true;
    }
    void scanEntries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, continuous);
        {
            // Without a scanner the entries stay disabled.
            const auto plain = open();
            const MainWindow window(*plain);
            QVERIFY(!addMenuEntry(window, u"Ekrandaki QR kodu tara"_s)->isEnabled());
        }
        const auto store = openScanning();
        MainWindow window(*store);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (entry.startsWith(u"Ctrl"_s)) {
            QTest::keySequence(&window, QKeySequence(entry));
        } else {
            QAction *action = addMenuEntry(window, entry);
            QVERIFY(action && action->isEnabled());
            action->trigger();
        }
        if (!continuous) {
            // Nothing but this window is on the screen, and its contents do not count.
            QTRY_COMPARE_WITH_TIMEOUT(store->toast().value_or(QString()),
                u"Ekranda QR kod bulunamadı. QR kodu görünür hale getir ve yeniden dene."_s, 10000);
            QVERIFY(!store->scanning());
            return;
        }
        QVERIFY(store->scanning());
        QCOMPARE(window.pane(), MainWindow::Pane::review);
        QCOMPARE(labelsWithText(*window.review(), u"Ekran taranıyor…"_s), 1);
        // "Durdur" ends the scan; with nothing collected the review goes.
        QPushButton *stop = nullptr;
        for (QPushButton *button : window.review()->findChildren<QPushButton *>()) {
            if (button->text() == u"Durdur"_s)
                stop = button;
        }
        QVERIFY(stop && stop->isVisible());
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(!store->scanning());
        QCOMPARE(window.pane(), MainWindow::Pane::empty);
        QVERIFY(!store->toast());
    }

    void reviewMarksStoredAccounts()
    {
        const auto store = open();
        const ParsedAccount github = parsed(u"GitHub"_s, u"ana"_s, key('a'));
        QCOMPARE(store->add({github}), 1);
        MainWindow window(*store);
        window.show();
        // Shortcuts reach the active window only; without a window manager the test activates it.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The same account twice, with a new id each time as an import gives it.
        ParsedAccount again = github;
        again.account.id = QUuid::createUuid();
        store->setPending({again, again});
        PendingReview *review = window.review();
        QCOMPARE(review->model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            QVERIFY(review->model()->index(row).data(PendingModel::ExistsRole).toBool());
        QCOMPARE(labelsWithText(*review, u"2 hesap bulundu"_s), 1);
        QCOMPARE(review->confirmButton()->text(), u"0 hesabı ekle"_s);
        QVERIFY(!review->confirmButton()->isEnabled());
        // Return cannot add what is there already; Escape throws the list away.
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(store->accounts().size(), 1);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(store->pending().isEmpty());
        QCOMPARE(window.pane(), MainWindow::Pane::list);
    }

    void returnConfirmsTheReviewWithLiveCodes()
    {
        const auto store = open();
        MainWindow window(*store);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const ParsedAccount fresh = parsed(u"Example"_s, u"bob"_s, key('k'));
        store->setPending({fresh});
        const QString code = TOTP::grouped(TOTP::code(fresh.secret, fresh.account, store->now()));
        QCOMPARE(window.review()->model()->index(0).data(PendingModel::CodeRole).toString(), code);
        QCOMPARE(window.review()->confirmButton()->text(), u"1 hesabı ekle"_s);
        // Wherever the focus is, Return confirms.
        window.searchField()->setFocus();
        QTest::keyClick(window.searchField(), Qt::Key_Return);
        QCOMPARE(store->accounts().size(), 1);
        QCOMPARE(store->toast(), u"1 hesap eklendi."_s);
        // Read back from the keyring by a new start.
        const auto reopened = open();
        QCOMPARE(reopened->secrets().value(fresh.account.id), fresh.secret);
    }

    void reviewWaitsForTheKeyringWrite()
    {
        const auto store = open(true);
        QTRY_VERIFY_WITH_TIMEOUT(!store->keyringLoading(), 20000);
        MainWindow window(*store);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        store->setPending({parsed(u"Example"_s, u"bob"_s, key('k'))});
        QPushButton *confirm = window.review()->confirmButton();
        QVERIFY(confirm->isEnabled());
        m_keyring->writeDelay = std::chrono::milliseconds(500);
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The review stays up, and cannot confirm again, until the key is written.
        QVERIFY(!confirm->isEnabled());
        QCOMPARE(window.pane(), MainWindow::Pane::review);
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(window.pane(), MainWindow::Pane::list, 20000);
        m_keyring->writeDelay = std::chrono::milliseconds(0);
        QCOMPARE(store->accounts().size(), 1);
        QCOMPARE(store->toast(), u"1 hesap eklendi."_s);
        QCOMPARE(m_keyring->writes.value(u"secrets"_s), 1);
    }

    void searchFiltersAndSaysWhenNothingMatches()
    {
        const auto store = open();
        QCOMPARE(store->add({parsed(u"GitHub"_s, u"ana"_s, key('a')), parsed(u"Mail"_s, u"Gitta"_s, key('b')),
                     parsed(u"Bank"_s, u"bob"_s, key('c'))}),
            3);
        MainWindow window(*store);
        window.show();
        QCOMPARE(window.listView()->model()->rowCount(), 3);
        QTest::keyClicks(window.searchField(), u"git"_s);
        // The issuer "GitHub" and the name "Gitta", in display order.
        QCOMPARE(window.listView()->model()->rowCount(), 2);
        QCOMPARE(window.listView()->model()->index(0, 0).data().toString(), u"GitHub"_s);
        QCOMPARE(window.listView()->model()->index(1, 0).data().toString(), u"Mail"_s);
        QCOMPARE(labelsWithText(window, u"Eşleşen hesap yok."_s), 0);
        window.searchField()->setText(u"zzz"_s);
        QCOMPARE(window.listView()->model()->rowCount(), 0);
        QCOMPARE(labelsWithText(window, u"Eşleşen hesap yok."_s), 1);
    }

    void clickingARowCopiesItsCode()
    {
        const auto store = open();
        const ParsedAccount github = parsed(u"GitHub"_s, u"ana"_s, key('a'));
        QCOMPARE(store->add({github}), 1);
        MainWindow window(*store);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListView *list = window.listView();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(m_copies, QStringList {store->code(github.account)});
        QCOMPARE(store->toast(), u"GitHub kodu kopyalandı"_s);
    }

    void tabIntoTheListShowsWhereTheKeyboardIs()
    {
        const auto store = open();
        QCOMPARE(store->add({parsed(u"GitHub"_s, u"ana"_s, key('a')), parsed(u"Mail"_s, QString(), key('m'))}), 2);
        MainWindow window(*store);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QListView *list = window.listView();
        // Qt makes the first row current when Tab brings the focus in; unselected, it would not be drawn.
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(list->selectionModel()->selectedIndexes(), QModelIndexList {list->model()->index(0, 0)});
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->selectionModel()->selectedIndexes(), QModelIndexList {list->model()->index(1, 0)});
    }

    void deleteConfirmationRemovesKeyAndCodes()
    {
        const auto store = open();
        ParsedAccount github = parsed(u"GitHub"_s, u"ana"_s, key('a'));
        github.codes = {{QUuid::createUuid(), u"1111-2222"_s, false}};
        const ParsedAccount other = parsed(u"Other"_s, QString(), key('o'));
        QCOMPARE(store->add({github, other}), 2);
        MainWindow window(*store);
        window.show();

        for (const bool confirm : {false, true}) {
            window.askToDelete(github.account);
            auto *box = window.findChild<QMessageBox *>(u"deleteConfirmation"_s);
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            // The question is in the dialog itself, not only in a title the desktop may not draw.
            QStringList shown;
            for (const QLabel *label : box->findChildren<QLabel *>()) {
                if (label->isVisible() && !label->text().isEmpty())
                    shown.append(label->text());
            }
            QVERIFY2(shown.contains(u"Hesap silinsin mi?"_s), qPrintable(shown.join(u" | "_s)));
            const QStringList message = shown.filter(u"anahtarlıktan kaldırılır"_s);
            QCOMPARE(message.size(), 1);
            QCOMPARE(message.first().left(6), u"GitHub"_s);
            const QString button = confirm ? u"Sil"_s : u"Vazgeç"_s;
            for (QAbstractButton *candidate : box->buttons()) {
                if (candidate->text() == button)
                    candidate->click();
            }
            QTRY_VERIFY(!window.findChild<QMessageBox *>(u"deleteConfirmation"_s));
            QCOMPARE(store->accounts().size(), confirm ? 1 : 2);
        }
        const auto reopened = open();
        QVERIFY(!reopened->secrets().contains(github.account.id));
        QVERIFY(reopened->secrets().contains(other.account.id));
        QVERIFY(reopened->backupCodes().isEmpty());
    }

    // The context menu's transfer shows the one account under the pointer, and only once the owner
    // confirmed; a refusal opens nothing.
    void contextMenuTransfersTheAccount()
    {
        const auto store = open();
        const ParsedAccount github = parsed(u"GitHub"_s, u"ana"_s, key('a'));
        QCOMPARE(store->add({github, parsed(u"Other"_s, u"öteki"_s, key('o'))}), 2);
        FakeAuthenticator prompt;
        AppLock lock(prompt);
        MainWindow window(*store);
        window.setAppLock(&lock);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListView *list = window.listView();
        const QPoint row = list->visualRect(list->model()->index(0, 0)).center();

        for (const bool confirmed : {false, true}) {
            QTimer::singleShot(0, this, [] {
                QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                for (QAction *action : menu->actions()) {
                    if (action->text() == u"Telefona aktar…"_s)
                        action->trigger();
                }
                menu->close();
            });
            Q_EMIT list->customContextMenuRequested(row);
            QCOMPARE(prompt.reasons.value(confirmed ? 1 : 0), u"hesabı telefona aktarmak"_s);
            QVERIFY(!window.findChild<TransferSheet *>());
            prompt.answer(confirmed);
        }
        auto *sheet = window.findChild<TransferSheet *>();
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QCOMPARE(sheet->pageCount(), 1);
        const QStringList payloads = QRScanner::read(sheet->grab().toImage());
        QCOMPARE(payloads.size(), 1);
        const QList<ParsedAccount> carried = Importer::migration(payloads.first());
        QCOMPARE(carried.size(), 1);
        QCOMPARE(carried.first().account.issuer, u"GitHub"_s);
        QCOMPARE(carried.first().secret, github.secret);
        // The lock takes the keys off the screen.
        lock.setPolicySource([] { return AppLock::Policy {true, 5, false}; });
        lock.lock();
        QTRY_VERIFY(!window.findChild<TransferSheet *>());
    }

    void trayPanelListHeight_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("height");
        QTest::newRow("two") << 2 << QString() << 92;
        QTest::newRow("nine, capped") << 9 << QString() << 380;
        QTest::newRow("no match keeps one row") << 3 << u"nothing like it"_s << 46;
        QTest::newRow("one match") << 3 << u"Site 1"_s << 46;
    }
    void trayPanelListHeight()
    {
        QFETCH(int, accounts);
        QFETCH(QString, query);
        QFETCH(int, height);
        const auto store = open();
        QList<ParsedAccount> list;
        for (int i = 0; i < accounts; ++i)
            list.append(parsed(u"Site %1"_s.arg(i), u"user"_s, key(char('a' + i))));
        QCOMPARE(store->add(list), accounts);
        TrayPanel panel(*store);
        panel.popUp(QRect());
        panel.searchField()->setText(query);
        QCOMPARE(panel.listView()->height(), height);
        panel.close();
    }

    void trayPanelRowCopiesAndCloses()
    {
        const auto store = open();
        const ParsedAccount github = parsed(u"GitHub"_s, u"ana"_s, key('a'));
        QCOMPARE(store->add({github}), 1);
        TrayPanel panel(*store);
        panel.popUp(QRect());
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QListView *list = panel.listView();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QCOMPARE(m_copies.size(), 1);
        QTRY_VERIFY(!panel.isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
