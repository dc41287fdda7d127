// The quick panel on the X server, driven by keys and clicks as a user does, over a store backed
// by the real keyring. A plain window of this process stands for the application that was in front.

#include "../store/faultysecretstore.h"
#include "../system/fakeauthenticator.h"
#include "store/store.h"
#include "system/applock.h"
#include "system/linux/x11focus.h"
#include "system/quickpanelmodel.h"
#include "ui/accountroles.h"
#include "ui/quickpanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

ParsedAccount parsed(const QString &issuer, const QString &name, char fill)
{
    ParsedAccount result;
    result.account.issuer = issuer;
    result.account.name = name;
    result.secret = QByteArray(20, fill);
    return result;
}

QLineEdit *searchField()
{
    return QuickPanel::window()->findChild<QLineEdit *>(u"quickPanelSearch"_s);
}

QListView *list()
{
    return QuickPanel::window()->findChild<QListView *>(u"quickPanelList"_s);
}

QStringList shownLabels()
{
    QStringList labels;
    const QAbstractItemModel *model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        labels.append(model->index(row, 0).data().toString());
    return labels;
}

/// Keys as the X server would deliver them: to the window, which hands them to its focus widget.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QuickPanel::window()->windowHandle(), key, modifiers);
}

void type(const QString &text)
{
    for (const QChar character : text)
        QTest::keyClick(QuickPanel::window()->windowHandle(), character.toLatin1());
}

bool visibleLabel(const QString &text)
{
    for (const QLabel *label : QuickPanel::window()->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    return false;
}

} // namespace

class TestQuickPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FaultySecretStore> m_keyring;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<QWidget> m_front;
    QStringList m_copies;
    QStringList m_typed;
    QList<quint32> m_focusWhenTyped;

    void open(bool demo = false)
    {
        Store::Options options;
        options.dataDir = m_dir->filePath(u"Quillmint"_s);
        options.secretStore = m_keyring.get();
        options.demo = demo;
        options.copyCode = [this](const QString &code, qint64, bool) { m_copies.append(code); };
        options.canType = [] { return true; };
        options.typeText = [this](const QString &text) {
            m_typed.append(text);
            m_focusWhenTyped.append(X11Focus::focusedWindow());
        };
        m_store = std::make_unique<Store>(std::move(options));
        QuickPanel::setStore(m_store.get());
    }

    void addAccounts()
    {
        QCOMPARE(m_store->add({parsed(u"Gamma"_s, u"gus"_s, 'g'), parsed(u"Alpha"_s, u"ali"_s, 'a'),
                     parsed(u"Beta"_s, u"bob@example.com"_s, 'b')}),
            3);
    }

    Account byIssuer(const QString &issuer) const
    {
        for (const Account &account : m_store->accounts()) {
            if (account.issuer == issuer)
                return account;
        }
        return {};
    }

    /// Shows the panel over the front window and waits until it has the keyboard.
    bool showPanel()
    {
        QuickPanel::show();
        return QuickPanel::window() && QTest::qWaitForWindowActive(QuickPanel::window())
            && QTest::qWaitFor([] { return QApplication::focusWidget() == searchField(); });
    }

    bool focusIsBackOnTheFront() const
    {
        return QTest::qWaitFor([this] {
            return X11Focus::focusedWindow() == m_front->winId() && QApplication::activeWindow() == m_front.get();
        });
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_keyring = std::make_unique<FaultySecretStore>();
        m_copies.clear();
        m_typed.clear();
        m_focusWhenTyped.clear();
        m_front = std::make_unique<QWidget>();
        m_front->setWindowTitle(u"front"_s);
        m_front->resize(300, 200);
        m_front->show();
        m_front->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_front.get()));
    }

    void cleanup()
    {
        QuickPanel::setAppLock(nullptr);
        QuickPanel::setUnlockThen({});
        QuickPanel::setStore(nullptr);
        m_store.reset();
        m_front.reset();
    }

    void typedSearchThenReturnCopiesAndGivesTheFocusBack()
    {
        open();
        addAccounts();
        QVERIFY(showPanel());
        QCOMPARE(X11Focus::focusedWindow(), QuickPanel::window()->winId());
        QCOMPARE(shownLabels(), (QStringList {u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));

        type(u"BET"_s);
        QCOMPARE(searchField()->text(), u"BET"_s);
        QCOMPARE(QuickPanel::model().query(), u"BET"_s);
        QCOMPARE(shownLabels(), QStringList {u"Beta"_s});
        QCOMPARE(QuickPanel::results().size(), 1);

        press(Qt::Key_Return);
        QVERIFY(!QuickPanel::isVisible());
        QCOMPARE(m_copies, QStringList {m_store->code(byIssuer(u"Beta"_s))});
        QVERIFY(m_typed.isEmpty());
        QVERIFY(focusIsBackOnTheFront());
    }

    void returnCopiesOrTypes_data()
    {
        QTest::addColumn<bool>("typeDirectly");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("footer");

        const QString copyFirst = u"↩ kopyala · Alt+↩ yaz"_s;
        const QString typeFirst = u"↩ yaz · Alt+↩ kopyala"_s;
        QTest::newRow("Return copies") << false << false << false << copyFirst;
        QTest::newRow("Alt+Return types") << false << true << true << copyFirst;
        QTest::newRow("Return types when typing comes first") << true << false << true << typeFirst;
        QTest::newRow("Alt+Return copies when typing comes first") << true << true << false << typeFirst;
    }

    void returnCopiesOrTypes()
    {
        QFETCH(bool, typeDirectly);
        QFETCH(bool, alt);
        QFETCH(bool, typed);
        QFETCH(QString, footer);

        open();
        addAccounts();
        Preferences prefs = m_store->prefs();
        prefs.typeDirectly = typeDirectly;
        m_store->setPrefs(prefs);
        QVERIFY(showPanel());
        QVERIFY(visibleLabel(footer));
        QVERIFY(visibleLabel(u"↑↓ seç · Esc kapat"_s));

        press(Qt::Key_Down);
        press(Qt::Key_Return, alt ? Qt::AltModifier : Qt::NoModifier);
        QVERIFY(!QuickPanel::isVisible());
        const QString code = m_store->code(byIssuer(u"Beta"_s));
        if (typed) {
            QVERIFY(QTest::qWaitFor([this] { return !m_typed.isEmpty(); }));
            QCOMPARE(m_typed, QStringList {code});
            // The code goes to the window that was in front, which has the keyboard back by then.
            QCOMPARE(m_focusWhenTyped, QList<quint32> {quint32(m_front->winId())});
            QVERIFY(m_copies.isEmpty());
        } else {
            QCOMPARE(m_copies, QStringList {code});
            QTest::qWait(300); // longer than typing waits: nothing is typed after all
            QVERIFY(m_typed.isEmpty());
        }
    }

    void arrowsStayInsideTheListAndEscapeCloses()
    {
        open();
        addAccounts();
        QVERIFY(showPanel());
        const auto selectedRow = [] {
            const QModelIndexList selected = list()->selectionModel()->selectedIndexes();
            return selected.size() == 1 ? selected.first().row() : -1;
        };
        QCOMPARE(selectedRow(), 0);
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Down);
        QCOMPARE(QuickPanel::model().selection(), 2);
        QCOMPARE(selectedRow(), 2);
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Up);
        QCOMPARE(QuickPanel::model().selection(), 0);
        QCOMPARE(selectedRow(), 0);
        // A typed character starts over at the first row.
        press(Qt::Key_Down);
        type(u"a"_s);
        QCOMPARE(QuickPanel::model().selection(), 0);
        QCOMPARE(shownLabels(), (QStringList {u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));

        press(Qt::Key_Escape);
        QVERIFY(!QuickPanel::isVisible());
        QVERIFY(m_copies.isEmpty() && m_typed.isEmpty());
        QVERIFY(focusIsBackOnTheFront());

        // Opening again starts with an empty search on the first row.
        QVERIFY(showPanel());
        QCOMPARE(searchField()->text(), QString());
        QCOMPARE(selectedRow(), 0);
        QCOMPARE(QuickPanel::model().openCount() >= 2, true);
    }

    void emptyTextsAndReturnWithoutResults()
    {
        open();
        QVERIFY(showPanel());
        QVERIFY(visibleLabel(u"Henüz hesap yok. Sistem tepsisinden ya da ana pencereden ekle."_s));
        press(Qt::Key_Return);
        QVERIFY(QuickPanel::isVisible());
        press(Qt::Key_Escape);

        addAccounts();
        QVERIFY(showPanel());
        type(u"zzz"_s);
        QVERIFY(visibleLabel(u"Eşleşen hesap yok."_s));
        press(Qt::Key_Down);
        QCOMPARE(QuickPanel::model().selection(), 0);
        press(Qt::Key_Return);
        QVERIFY(QuickPanel::isVisible());
        QVERIFY(m_copies.isEmpty());
        press(Qt::Key_Backspace);
        press(Qt::Key_Backspace);
        press(Qt::Key_Backspace);
        QVERIFY(list()->isVisible());
        QCOMPARE(list()->model()->rowCount(), 3);
    }

    void theSitesAccountComesFirstMarked()
    {
        open();
        addAccounts();
        QVERIFY(showPanel());
        QuickPanel::model().setHost(u"example.com"_s); // what the browser lookup sets
        QCOMPARE(shownLabels(), (QStringList {u"Beta"_s, u"Alpha"_s, u"Gamma"_s}));
        QVERIFY(list()->model()->index(0, 0).data(SuggestedRole).toBool());
        QVERIFY(!list()->model()->index(1, 0).data(SuggestedRole).toBool());
        // Searching keeps the site's account ahead among what is left.
        type(u"a"_s);
        QCOMPARE(shownLabels(), (QStringList {u"Beta"_s, u"Alpha"_s, u"Gamma"_s}));
        press(Qt::Key_Return);
        QCOMPARE(m_copies, QStringList {m_store->code(byIssuer(u"Beta"_s))});
    }

    // Opened again while open (the shortcut pressed twice), the panel starts over but stays on the
    // same page: the site's account is still first.
    void reopeningWhileOpenKeepsTheSiteFirst()
    {
        open();
        addAccounts();
        QVERIFY(showPanel());
        QuickPanel::model().setHost(u"example.com"_s);
        type(u"a"_s);
        press(Qt::Key_Down);
        QuickPanel::show();
        QVERIFY(QuickPanel::isVisible());
        QVERIFY(searchField()->text().isEmpty());
        QCOMPARE(shownLabels(), (QStringList {u"Beta"_s, u"Alpha"_s, u"Gamma"_s}));
        QVERIFY(list()->model()->index(0, 0).data(SuggestedRole).toBool());
        press(Qt::Key_Return);
        QCOMPARE(m_copies, QStringList {m_store->code(byIssuer(u"Beta"_s))});
    }

    // Whatever locks the application (sleep, the screen saver, idle time, the lock command), the
    // open panel and its codes go at once; opening it again asks first.
    void lockingClosesTheOpenPanel()
    {
        open();
        addAccounts();
        FakeAuthenticator prompt;
        AppLock lock(prompt);
        lock.setPolicySource([] { return AppLock::Policy {true, 5, false}; });
        QuickPanel::setAppLock(&lock);
        QVERIFY(showPanel());

        lock.lock();
        QVERIFY(!QuickPanel::isVisible());
        QuickPanel::show();
        QVERIFY(!QuickPanel::isVisible());
        QCOMPARE(prompt.open(), 1);
        prompt.answer(true);
        QVERIFY(QTest::qWaitForWindowActive(QuickPanel::window()));
        QCOMPARE(shownLabels(), (QStringList {u"Alpha"_s, u"Beta"_s, u"Gamma"_s}));
        QuickPanel::setAppLock(nullptr);
    }

    void clickClosesThenCopies()
    {
        open();
        addAccounts();
        QVERIFY(showPanel());
        const QRect gamma = list()->visualRect(list()->model()->index(2, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::AltModifier, gamma.center());
        QVERIFY(!QuickPanel::isVisible());
        // A click never reads Alt.
        QCOMPARE(m_copies, QStringList {m_store->code(byIssuer(u"Gamma"_s))});
        QVERIFY(focusIsBackOnTheFront());
    }

    void placedOnTheScreenUnderTheMouse()
    {
        open();
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center());
        QVERIFY(showPanel());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = QuickPanel::window()->frameGeometry();
        QCOMPARE(frame.size(), QSize(520, 384));
        QCOMPARE(frame.center().x(), available.center().x());
        QCOMPARE(frame.top(), available.top() + qRound(0.18 * available.height()));
        // On a screen that does not start at the origin.
        QCOMPARE(QuickPanel::position(QRect(1920, 40, 1280, 1000)), QPoint(1920 + 380, 40 + 180));
    }

    // The rows can be rebuilt while the panel is hidden (the keys arrive, an account is added), which
    // drops the list's selection; opening again must mark the first row anyway.
    void reopeningMarksTheFirstRow()
    {
        open();
        addAccounts();
        QVERIFY(showPanel());
        QuickPanel::close();
        list()->selectionModel()->clearSelection();
        QVERIFY(showPanel());
        const QModelIndexList selected = list()->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 0);
    }

    void losingTheFocusClosesWithoutTakingItBack()
    {
        open();
        addAccounts();
        QVERIFY(showPanel());
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!QuickPanel::isVisible());
        QTest::qWait(100);
        QCOMPARE(X11Focus::focusedWindow(), other.winId());
        QVERIFY(m_copies.isEmpty());
    }

    void opensOnlyWhenItMay()
    {
        // Without a store, and in demo mode, nothing opens.
        QuickPanel::show();
        QVERIFY(!QuickPanel::isVisible());
        open(true);
        QuickPanel::show();
        QVERIFY(!QuickPanel::isVisible());

        // Locked: the panel waits for the unlock.
        open();
        std::function<void()> afterUnlock;
        QuickPanel::setUnlockThen([&afterUnlock](std::function<void()> then) { afterUnlock = std::move(then); });
        QuickPanel::show();
        QVERIFY(!QuickPanel::isVisible());
        QVERIFY(afterUnlock);
        afterUnlock();
        QVERIFY(QTest::qWaitForWindowActive(QuickPanel::window()));

        // The shortcut's toggle closes an open panel.
        QuickPanel::toggle();
        QVERIFY(!QuickPanel::isVisible());
        QVERIFY(focusIsBackOnTheFront());
    }
};

QTEST_MAIN(TestQuickPanel)
#include "tst_quickpanel.moc"
