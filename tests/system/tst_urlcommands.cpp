// quillmint:// addresses carried out against a real store (its keys in the session's keyring, under
// a service of this suite's own); what reaches the clipboard and the keyboard is recorded at the
// store's seams.

#include "fakeauthenticator.h"
#include "store/store.h"
#include "system/applock.h"
#include "system/linux/libsecretstore.h"
#include "system/urlcommands.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QDateTime instant(QDate(2025, 6, 1), QTime(9, 30, 5), Qt::UTC);

ParsedAccount account(const QString &issuer, const QString &name, const QByteArray &secret)
{
    ParsedAccount parsed;
    parsed.account.issuer = issuer;
    parsed.account.name = name;
    parsed.account.added = instant;
    parsed.secret = secret;
    return parsed;
}

// Stored in this order; shown as Amazon, bob@gitlab.com, GitHub, Zulip. "git" is in three of them.
const QList<ParsedAccount> fixture {
    account(u"GitHub"_s, u"alice"_s, "github-key-000000000"),
    account(u"Zulip"_s, u"digits"_s, "zulip-key-0000000000"),
    account(QString(), u"bob@gitlab.com"_s, "gitlab-key-000000000"),
    account(u"Amazon"_s, u"me"_s, "amazon-key-000000000"),
};

/// A store of its own in a temporary folder, with every copy, typing and window request recorded.
struct Fixture {
    QTemporaryDir dir;
    LibSecretStore keyring {u"com.ferrowick.quillmint.test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    std::unique_ptr<Store> store;
    UrlCommands commands;
    QStringList copied;
    QStringList typed;
    int mainWindow = 0;
    int scans = 0;
    int searches = 0;

    Store::Options options()
    {
        Store::Options options;
        options.dataDir = dir.filePath(u"Quillmint"_s);
        options.secretStore = &keyring;
        options.clock = [] { return instant; };
        options.toastDuration = std::chrono::minutes(1);
        options.copyCode = [this](const QString &code, qint64, bool) { copied.append(code); };
        options.canType = [] { return true; };
        options.typeText = [this](const QString &text) { typed.append(text); };
        return options;
    }

    void open(Store::Options options)
    {
        store = std::make_unique<Store>(std::move(options));
        commands.setStore(store.get());
        commands.hooks.showMainWindow = [this] { ++mainWindow; };
        commands.hooks.scanScreen = [this] { ++scans; };
        commands.hooks.showQuickPanel = [this] { ++searches; };
    }

    QString codeOf(const QString &label) const
    {
        for (const Account &stored : store->accounts()) {
            if (stored.label() == label)
                return store->code(stored);
        }
        return u"<no account %1>"_s.arg(label);
    }
};

} // namespace

class TestUrlCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void run_data()
    {
        QTest::addColumn<bool>("withAccounts");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("copied"); // label of the account whose code is copied
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast"); // null: none
        QTest::addColumn<int>("mainWindow");
        QTest::addColumn<int>("scans");
        QTest::addColumn<int>("searches");
        const QString none;
        const auto copiedToast = [](const QString &label) { return label + u" kodu kopyalandı"_s; };

        QTest::newRow("copy GIT: first in display order, any case")
            << true << u"quillmint://copy?account=GIT"_s << u"bob@gitlab.com"_s << none
            << copiedToast(u"bob@gitlab.com"_s) << 0 << 0 << 0;
        QTest::newRow("copy without a query: first of all")
            << true << u"quillmint://copy"_s << u"Amazon"_s << none << copiedToast(u"Amazon"_s) << 0 << 0 << 0;
        QTest::newRow("copy with an empty value: first of all")
            << true << u"quillmint://copy?account="_s << u"Amazon"_s << none << copiedToast(u"Amazon"_s) << 0 << 0 << 0;
        QTest::newRow("copy with a value-less item: first of all")
            << true << u"quillmint://copy?account"_s << u"Amazon"_s << none << copiedToast(u"Amazon"_s) << 0 << 0 << 0;
        QTest::newRow("matches the name when the issuer does not")
            << true << u"quillmint://copy?account=DIGITS"_s << u"Zulip"_s << none << copiedToast(u"Zulip"_s) << 0 << 0
            << 0;
        QTest::newRow("first account item wins") << true << u"quillmint://copy?account=zul&account=amazon"_s
                                                 << u"Zulip"_s << none << copiedToast(u"Zulip"_s) << 0 << 0 << 0;
        QTest::newRow("other items ignored") << true << u"quillmint://copy?query=amazon&account=hub&x"_s << u"GitHub"_s
                                             << none << copiedToast(u"GitHub"_s) << 0 << 0 << 0;
        QTest::newRow("percent-encoded value") << true << u"quillmint://copy?account=git%68ub"_s << u"GitHub"_s << none
                                               << copiedToast(u"GitHub"_s) << 0 << 0 << 0;
        QTest::newRow("copy, no match: toast and main window")
            << true << u"quillmint://copy?account=nobody"_s << none << none << u"nobody için hesap bulunamadı."_s << 1
            << 0 << 0;
        QTest::newRow("plus is no space") << true << u"quillmint://copy?account=git+hub"_s << none << none
                                          << u"git+hub için hesap bulunamadı."_s << 1 << 0 << 0;
        QTest::newRow("type") << true << u"quillmint://type?account=hub"_s << none << u"GitHub"_s << none << 0 << 0
                              << 0;
        QTest::newRow("type with no accounts")
            << false << u"quillmint://type"_s << none << none << u" için hesap bulunamadı."_s << 1 << 0 << 0;
        QTest::newRow("copy with no accounts")
            << false << u"quillmint://copy?account=x"_s << none << none << u"x için hesap bulunamadı."_s << 1 << 0 << 0;
        QTest::newRow("capitalised scheme ignored")
            << true << u"Quillmint://copy?account=git"_s << none << none << none << 0 << 0 << 0;
        QTest::newRow("other scheme ignored")
            << true << u"otpauth://copy?account=git"_s << none << none << none << 0 << 0 << 0;
        QTest::newRow("no scheme ignored") << true << u"copy?account=git"_s << none << none << none << 0 << 0 << 0;
        QTest::newRow("no URL ignored") << true << u"quillmint://[copy"_s << none << none << none << 0 << 0 << 0;
        QTest::newRow("Copy: main window only")
            << true << u"quillmint://Copy?account=git"_s << none << none << none << 1 << 0 << 0;
        QTest::newRow("TYPE: main window only")
            << true << u"quillmint://TYPE?account=git"_s << none << none << none << 1 << 0 << 0;
        QTest::newRow("unknown command") << true << u"quillmint://open"_s << none << none << none << 1 << 0 << 0;
        QTest::newRow("empty host") << true << u"quillmint://?account=git"_s << none << none << none << 1 << 0 << 0;
        QTest::newRow("no host") << true << u"quillmint:copy"_s << none << none << none << 1 << 0 << 0;
        QTest::newRow("command in the path is no command")
            << true << u"quillmint:///copy"_s << none << none << none << 1 << 0 << 0;
        // Anything longer than a real address is dropped before it is parsed, whatever it asks for.
        const auto padded = [](const QString &address, qsizetype length) -> QString {
            return address + u"&pad="_s + QString(length - address.size() - 5, u'x');
        };
        QTest::newRow("longest address carried out")
            << true << padded(u"quillmint://copy?account=hub"_s, UrlCommands::maxAddressLength) << u"GitHub"_s << none
            << copiedToast(u"GitHub"_s) << 0 << 0 << 0;
        QTest::newRow("one character longer: ignored")
            << true << padded(u"quillmint://copy?account=hub"_s, UrlCommands::maxAddressLength + 1) << none << none
            << none << 0 << 0 << 0;
        QTest::newRow("unknown command, too long: ignored")
            << true << padded(u"quillmint://open?x"_s, UrlCommands::maxAddressLength + 1) << none << none << none << 0
            << 0 << 0;
        QTest::newRow("scan") << true << u"quillmint://scan"_s << none << none << none << 0 << 1 << 0;
        QTest::newRow("search") << true << u"quillmint://search?account=git"_s << none << none << none << 0 << 0 << 1;
    }
    void run()
    {
        QFETCH(bool, withAccounts);
        QFETCH(QString, address);
        QFETCH(QString, copied);
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        QFETCH(int, mainWindow);
        QFETCH(int, scans);
        QFETCH(int, searches);

        Fixture f;
        f.open(f.options());
        if (withAccounts)
            QCOMPARE(f.store->add(fixture), fixture.size());
        f.copied.clear();

        f.commands.run(address);
        QCOMPARE(f.copied, copied.isNull() ? QStringList() : QStringList {f.codeOf(copied)});
        if (typed.isNull())
            QVERIFY(f.typed.isEmpty());
        else
            QTRY_COMPARE(f.typed, QStringList {f.codeOf(typed)});
        QCOMPARE(f.store->toast().value_or(QString()), toast);
        QCOMPARE(f.mainWindow, mainWindow);
        QCOMPARE(f.scans, scans);
        QCOMPARE(f.searches, searches);
    }

    // The fixture's keys give four different codes at its instant, so a copied code names its account.
    void fixtureCodesDiffer()
    {
        Fixture f;
        f.open(f.options());
        QCOMPARE(f.store->add(fixture), fixture.size());
        QSet<QString> codes;
        for (const Account &stored : f.store->accounts())
            codes.insert(f.store->code(stored));
        QCOMPARE(codes.size(), fixture.size());
    }

    // Where a copy from the background would be dropped (Wayland without our window in front), the
    // address opens the panel on its search instead of saying "copied" over an unchanged clipboard.
    void copyThatWouldBeDroppedOpensThePanel()
    {
        Fixture f;
        f.open(f.options());
        QCOMPARE(f.store->add(fixture), fixture.size());
        bool reaches = false;
        QStringList searched;
        f.commands.hooks.copyReachesClipboard = [&reaches] { return reaches; };
        f.commands.hooks.searchFor = [&searched](const QString &query) { searched.append(query); };

        f.commands.run(u"quillmint://copy?account=git"_s);
        QCOMPARE(searched, QStringList {u"git"_s});
        QVERIFY(f.copied.isEmpty());
        QVERIFY(!f.store->toast());

        // Typing is not a copy; with the focus ours, the copy is made as before.
        f.commands.run(u"quillmint://type?account=git"_s);
        QTRY_COMPARE(f.typed.size(), 1);
        reaches = true;
        f.commands.run(u"quillmint://copy?account=git"_s);
        QCOMPARE(f.copied, QStringList {f.store->code(*f.store->firstMatch(u"git"_s))});
        QCOMPARE(searched.size(), 1);
    }

    void typingWaitsForTheUnlock()
    {
        Fixture f;
        f.open(f.options());
        QCOMPARE(f.store->add(fixture), fixture.size());
        std::function<void()> held;
        f.commands.hooks.whenUnlocked
            = [&held](const QString &, std::function<void()> action) { held = std::move(action); };

        f.commands.run(u"quillmint://type?account=amazon"_s);
        QTest::qWait(300);
        QVERIFY(f.typed.isEmpty());
        QVERIFY(f.copied.isEmpty());
        QVERIFY(held);
        held();
        QTRY_COMPARE(f.typed, QStringList {f.codeOf(u"Amazon"_s)});
    }

    // Any web page can open these addresses. While locked, the prompt says what the address will do
    // and to which account, and the unlock carries out that one address: others that arrive while the
    // prompt is open do not ride along, and a cancelled prompt does nothing.
    void lockedPromptNamesTheActionAndRunsOnlyIt_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("typed");
        const QString none;
        QTest::newRow("type") << u"quillmint://type?account=hub"_s << u"GitHub kodunu yazmak"_s << true << none
                              << u"GitHub"_s;
        QTest::newRow("copy") << u"quillmint://copy?account=hub"_s << u"GitHub kodunu kopyalamak"_s << true
                              << u"GitHub"_s << none;
        QTest::newRow("account without an issuer: its name")
            << u"quillmint://copy?account=gitlab"_s << u"bob@gitlab.com kodunu kopyalamak"_s << true
            << u"bob@gitlab.com"_s << none;
        QTest::newRow("type, cancelled") << u"quillmint://type?account=hub"_s << u"GitHub kodunu yazmak"_s << false
                                         << none << none;
        QTest::newRow("copy, cancelled") << u"quillmint://copy?account=hub"_s << u"GitHub kodunu kopyalamak"_s << false
                                         << none << none;
    }
    void lockedPromptNamesTheActionAndRunsOnlyIt()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        QFETCH(bool, unlocked);
        QFETCH(QString, copied);
        QFETCH(QString, typed);

        FakeAuthenticator prompt;
        AppLock lock(prompt);
        lock.setPolicySource([] { return AppLock::Policy {true, 5, false}; });
        Fixture f;
        Store::Options options = f.options();
        options.unlockThen = [&lock](std::function<void()> then) { lock.unlock(std::move(then)); };
        f.open(std::move(options));
        QCOMPARE(f.store->add(fixture), fixture.size());
        f.commands.hooks.whenUnlocked
            = [&lock](const QString &why, std::function<void()> action) { lock.unlock(why, std::move(action)); };
        lock.lock();
        f.copied.clear();

        f.commands.run(address);
        f.commands.run(u"quillmint://copy?account=amazon"_s);
        f.commands.run(u"quillmint://type?account=zulip"_s);
        QCOMPARE(prompt.reasons, QStringList {reason});
        QVERIFY(f.copied.isEmpty());
        QVERIFY(f.typed.isEmpty());

        prompt.answer(unlocked);
        QCOMPARE(lock.locked(), !unlocked);
        if (!typed.isNull())
            QTRY_COMPARE(f.typed, QStringList {f.codeOf(typed)});
        QTest::qWait(300); // room for anything else to arrive
        QCOMPARE(f.typed, typed.isNull() ? QStringList() : QStringList {f.codeOf(typed)});
        QCOMPARE(f.copied, copied.isNull() ? QStringList() : QStringList {f.codeOf(copied)});
        QCOMPARE(prompt.open(), 0);
    }

    void nothingHappensWithoutAStore()
    {
        Fixture f;
        f.open(f.options());
        QCOMPARE(f.store->add(fixture), fixture.size());
        f.store.reset();
        f.commands.run(u"quillmint://copy?account=nobody"_s);
        f.commands.run(u"quillmint://open"_s);
        f.commands.run(u"quillmint://scan"_s);
        QCOMPARE(f.mainWindow, 0);
        QCOMPARE(f.scans, 0);

        UrlCommands neverRegistered;
        neverRegistered.hooks.showMainWindow = [&f] { ++f.mainWindow; };
        neverRegistered.run(u"quillmint://open"_s);
        QCOMPARE(f.mainWindow, 0);
    }

    // An address handed over with the start arrives while the keys are still being read; it waits for
    // them rather than copying dashes, even when the read is done but not yet taken in.
    void copyWaitsForTheKeyring()
    {
        Fixture f;
        f.open(f.options());
        QCOMPARE(f.store->add(fixture), fixture.size());
        const QString expected = f.codeOf(u"GitHub"_s);

        Store::Options background = f.options();
        background.keyringInBackground = true;
        f.open(std::move(background));
        QSignalSpy loaded(f.store.get(), &Store::keyringLoaded);
        // No events meanwhile: the worker finishes, its result waits in the queue.
        QThread::msleep(1000);
        f.commands.run(u"quillmint://copy?account=github"_s);
        QVERIFY(f.copied.isEmpty());
        QVERIFY(loaded.wait(20000));
        QCOMPARE(f.copied, QStringList {expected});
    }
};

QTEST_GUILESS_MAIN(TestUrlCommands)
#include "tst_urlcommands.moc"
