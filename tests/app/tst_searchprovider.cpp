// The desktops' own searches as GNOME Shell and KRunner call them: the real program in the test session
// (its keys in the real keyring), reached over the session bus with the interfaces' published
// signatures, the results read back through the bus, the X clipboard (xclip) and another client's
// text field.

#include "../helpers/processrun.h"
#include "../helpers/runningapp.h"
#include "../system/fakeauthenticator.h"
#include "../system/textfield.h"
#include "app/searchprovider.h"
#include "core/totp.h"
#include "import/importer.h"
#include "store/store.h"
#include "system/applock.h"
#include "system/secretstores.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using RunningApp::service;
const QString path = u"/com/ferrowick/quillmint/SearchProvider"_s;
const QString shell = u"org.gnome.Shell.SearchProvider2"_s;
const QString krunner = u"org.kde.krunner1"_s;
const QString lockedText = u"Quillmint kilitli — açmak için seç"_s;

/// One call as the shell or KRunner makes it; an error reply fails the test.
QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 60000);
}

QStringList initial(const QStringList &terms)
{
    return call(shell, u"GetInitialResultSet"_s, {terms}).arguments().value(0).toStringList();
}

QList<QVariantMap> metas(const QStringList &ids)
{
    const QDBusMessage reply = call(shell, u"GetResultMetas"_s, {ids});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return qdbus_cast<QList<QVariantMap>>(reply.arguments().value(0));
}

RemoteMatches match(const QString &query)
{
    const QDBusMessage reply = call(krunner, u"Match"_s, {query});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return qdbus_cast<RemoteMatches>(reply.arguments().value(0));
}

RemoteActions actions()
{
    const QDBusMessage reply = call(krunner, u"Actions"_s, {});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return qdbus_cast<RemoteActions>(reply.arguments().value(0));
}

/// Every text a reply carries, to look for what must not be there.
QString everything(const QList<QVariantMap> &found)
{
    QStringList texts;
    for (const QVariantMap &meta : found) {
        for (auto it = meta.cbegin(); it != meta.cend(); ++it)
            texts << it.key() << it.value().toString();
    }
    return texts.join(u'\n');
}

QString everything(const RemoteMatches &found)
{
    QStringList texts;
    for (const RemoteMatch &one : found) {
        texts << one.id << one.text << one.iconName;
        for (auto it = one.properties.cbegin(); it != one.properties.cend(); ++it)
            texts << it.key() << it.value().toString() << it.value().toStringList().join(u' ');
    }
    return texts.join(u'\n');
}

using Result = ProcessRun;

Result run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env = {})
{
    return runProcess(program, arguments, env);
}

QString clipboard(const QString &target = u"UTF8_STRING"_s)
{
    return run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s, u"-t"_s, target}).out;
}

/// The windows of the application on screen: the main window and the password prompt are both
/// called "Quillmint", the quick panel "Hesap ara".
QStringList visibleWindows(const QString &name)
{
    return run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, name}).out.split(u'\n', Qt::SkipEmptyParts);
}

/// The provider with the application's own parts around it, served from this process on a
/// connection of its own: the store on the real keyring, the lock behind a prompt the test answers.
struct InProcess {
    FakeAuthenticator prompt;
    AppLock lock {prompt};
    std::unique_ptr<Store> store;
    SearchProvider provider;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"provider"_s);
    QStringList panelSearches;
    QStringList copied;

    InProcess() { provider.registerOn(bus); }
    ~InProcess()
    {
        bus.unregisterObject(path);
        QDBusConnection::disconnectFromBus(u"provider"_s);
    }

    /// The store as the application opens it: the keys read in the background once `startKeyringRead`.
    void open(const QString &dataDir, SecretStore &keyring, bool canType)
    {
        Store::Options options;
        options.dataDir = dataDir;
        options.secretStore = &keyring;
        options.keyringInBackground = true;
        options.keyringReadWaits = true;
        options.startLock = [this](Store &opened) {
            lock.setPolicySource([store = &opened]() -> std::optional<AppLock::Policy> {
                return AppLock::Policy {store->prefs().lockEnabled, store->prefs().lockAfterMinutes, false};
            });
            lock.start();
        };
        options.unlockThen = [this](std::function<void()> then) { lock.unlock(std::move(then)); };
        options.copyCode = [this](const QString &code, qint64, bool) { copied << code; };
        options.canType = [canType] { return canType; };
        options.typeText = [](const QString &) {};
        store = std::make_unique<Store>(std::move(options));
    }

    void attach()
    {
        SearchProvider::Hooks hooks;
        hooks.showQuickPanel = [this](const QString &query) { panelSearches << query; };
        provider.attach(*store, lock, std::move(hooks));
    }

    /// A call from the test's own connection; it is answered by this process's event loop.
    QDBusPendingCall send(const QString &interface, const QString &method, const QVariantList &arguments) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(bus.baseService(), path, interface, method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().asyncCall(message, 60000);
    }
    QDBusMessage answer(const QString &interface, const QString &method, const QVariantList &arguments) const
    {
        QDBusPendingCall pending = send(interface, method, arguments);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 60000))
            return {};
        return pending.reply();
    }
    QStringList initial(const QStringList &terms) const
    {
        return answer(shell, u"GetInitialResultSet"_s, {terms}).arguments().value(0).toStringList();
    }
};

} // namespace

class TestSearchProvider : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_app;
    // Seeded accounts: the id the application knows each by, and what its code is made of.
    QHash<QString, QString> m_ids; // by label
    QHash<QString, ParsedAccount> m_accounts; // by label
    QString m_serviceFile;

    /// Stores the accounts the way the application does, in the folder and keyring it uses.
    void seed(bool lockEnabled = false, qint64 clearAfter = 30)
    {
        auto keyring = makeSystemSecretStore();
        Store::Options options;
        options.dataDir = m_dir->filePath(u"data/Quillmint"_s);
        options.secretStore = keyring.get();
        Store store(options);
        QList<ParsedAccount> parsed;
        for (const QString &link : {u"otpauth://totp/GitLab:deniz?secret=GEZDGNBVGY3TQOJQ&issuer=GitLab"_s,
                 u"otpauth://totp/Amazon:git-bot?secret=JBSWY3DPEHPK3PXQ&issuer=Amazon"_s,
                 u"otpauth://totp/GitHub:alice?secret=JBSWY3DPEHPK3PXP&issuer=GitHub"_s,
                 u"otpauth://totp/Acme%20Corp:ops?secret=MFRGGZDFMZTWQ2LK&issuer=Acme%20Corp"_s,
                 // No issuer: the name is the title.
                 u"otpauth://totp/laptop?secret=KRSXG5CTMVRXEZLU"_s})
            parsed.append(*Importer::otpauth(link));
        QCOMPARE(store.add(parsed), parsed.size());
        Preferences prefs = store.prefs();
        prefs.lockEnabled = lockEnabled;
        prefs.clearClipboardAfter = clearAfter;
        store.setPrefs(prefs);
        for (const ParsedAccount &one : parsed) {
            const auto stored = std::find_if(store.accounts().cbegin(), store.accounts().cend(),
                [&](const Account &account) { return account.name == one.account.name; });
            QVERIFY(stored != store.accounts().cend());
            m_ids.insert(stored->label(), stored->id.toString(QUuid::WithoutBraces));
            m_accounts.insert(stored->label(), {*stored, one.secret, {}});
        }
    }

    /// The account's code now and a period ago, grouped as the application shows it: the code may
    /// turn over between the answer and this check.
    QStringList codes(const QString &label, bool grouped = true) const
    {
        const ParsedAccount &account = m_accounts.value(label);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QStringList found;
        for (const QDateTime &at : {now, now.addSecs(-account.account.period)}) {
            const QString code = TOTP::code(account.secret, account.account, at);
            found << (grouped ? TOTP::grouped(code) : code);
        }
        return found;
    }

    QStringList labels(const QStringList &ids) const
    {
        QStringList found;
        for (const QString &id : ids)
            found << m_ids.key(id, u"?"_s + id);
        return found;
    }

    void startApplication() { m_app = RunningApp::start(m_env, {u"--search-service"_s}); }

    void offerOnClipboard(const QByteArray &text)
    {
        QProcess other;
        other.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-i"_s});
        other.write(text);
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(5000));
        QTRY_COMPARE(clipboard(), QString::fromUtf8(text));
    }

    static bool reloadBus()
    {
        const QDBusMessage reload = QDBusMessage::createMethodCall(
            u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, u"ReloadConfig"_s);
        return QDBusConnection::sessionBus().call(reload).type() == QDBusMessage::ReplyMessage;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qDBusRegisterMetaType<RemoteAction>();
        qDBusRegisterMetaType<RemoteActions>();
        qDBusRegisterMetaType<RemoteMatch>();
        qDBusRegisterMetaType<RemoteMatches>();
        QVERIFY2(!qEnvironmentVariableIsEmpty("QUILLMINT_SESSION_SERVICES"), "run inside scripts/session");
    }

    void init()
    {
        QVERIFY2(!RunningApp::runs(), "an application of an earlier test still runs");
        m_dir = std::make_unique<QTemporaryDir>();
        m_env = RunningApp::environment(*m_dir);
        m_ids.clear();
        m_accounts.clear();
    }

    void cleanup()
    {
        // Also an application the bus started.
        const bool stopped = RunningApp::stop(m_app);
        if (!m_serviceFile.isEmpty()) {
            QFile::remove(std::exchange(m_serviceFile, QString()));
            QVERIFY(reloadBus());
        }
        QVERIFY(stopped);
    }

    /// What the quick panel would list for the same text, in its order, from both desktops' calls.
    void findsWhatThePanelLists_data()
    {
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<QStringList>("expected");
        // By title; an account found by its name sorts by its issuer.
        QTest::newRow("issuer or name") << QStringList {u"git"_s}
                                        << QStringList {u"Amazon"_s, u"GitHub"_s, u"GitLab"_s};
        QTest::newRow("any letter case") << QStringList {u"gitHUB"_s} << QStringList {u"GitHub"_s};
        QTest::newRow("name only") << QStringList {u"alice"_s} << QStringList {u"GitHub"_s};
        QTest::newRow("without issuer") << QStringList {u"lap"_s} << QStringList {u"laptop"_s};
        // The shell splits the text at spaces; every word must be found, in the issuer or the name.
        QTest::newRow("words of one issuer") << QStringList {u"acme"_s, u"corp"_s} << QStringList {u"Acme Corp"_s};
        QTest::newRow("issuer and name") << QStringList {u"github"_s, u"alice"_s} << QStringList {u"GitHub"_s};
        QTest::newRow("a word of no account") << QStringList {u"git"_s, u"zzz"_s} << QStringList();
        QTest::newRow("nothing") << QStringList {u"zzz"_s} << QStringList();
    }
    void findsWhatThePanelLists()
    {
        QFETCH(QStringList, terms);
        QFETCH(QStringList, expected);
        seed();
        if (QTest::currentTestFailed())
            return;
        startApplication();
        if (QTest::currentTestFailed())
            return;

        const QStringList ids = initial(terms);
        QCOMPARE(labels(ids), expected);
        // Typing on narrows from what was found; a result found before that no longer fits goes.
        const QStringList wider = initial({terms.first().left(1)});
        QCOMPARE(labels(call(shell, u"GetSubsearchResultSet"_s, {wider, terms}).arguments().value(0).toStringList()),
            expected);

        QStringList runnerIds;
        for (const RemoteMatch &one : match(terms.join(u' ')))
            runnerIds << one.id;
        QCOMPARE(labels(runnerIds), expected);
    }

    /// Each result shows its title, the name beside it and the code of the moment.
    void resultsShowIssuerNameAndCode_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("detailPrefix");
        QTest::newRow("issuer and name") << u"GitHub"_s << u"alice · "_s;
        QTest::newRow("name only") << u"laptop"_s << QString();
    }
    void resultsShowIssuerNameAndCode()
    {
        QFETCH(QString, label);
        QFETCH(QString, detailPrefix);
        seed();
        if (QTest::currentTestFailed())
            return;
        startApplication();
        if (QTest::currentTestFailed())
            return;
        const QString id = m_ids.value(label);

        const QList<QVariantMap> found = metas({id});
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value(u"id"_s).toString(), id);
        QCOMPARE(found.first().value(u"name"_s).toString(), label);
        QCOMPARE(found.first().value(u"gicon"_s).toString(), u"com.ferrowick.quillmint"_s);
        const QString description = found.first().value(u"description"_s).toString();
        QVERIFY2(description.startsWith(detailPrefix), qPrintable(description));
        QVERIFY2(codes(label).contains(description.mid(detailPrefix.size())), qPrintable(description));

        const RemoteMatches matches = match(label);
        QCOMPARE(matches.size(), 1);
        QCOMPARE(matches.first().id, id);
        QCOMPARE(matches.first().text, label);
        const QString subtext = matches.first().properties.value(u"subtext"_s).toString();
        QVERIFY2(codes(label).contains(subtext.mid(detailPrefix.size())), qPrintable(subtext));
        // An id the application does not know, or no longer, has no meta.
        QCOMPARE(metas({u"00000000-0000-0000-0000-000000000001"_s, u"locked"_s}), QList<QVariantMap>());
    }

    /// Choosing a result copies its code as the quick panel does: marked for clipboard managers and
    /// removed again after the chosen time.
    void choosingCopiesTheCode_data()
    {
        QTest::addColumn<bool>("gnome");
        QTest::newRow("GNOME Shell") << true;
        QTest::newRow("KRunner, Enter") << false;
    }
    void choosingCopiesTheCode()
    {
        QFETCH(bool, gnome);
        seed(false, 3);
        if (QTest::currentTestFailed())
            return;
        startApplication();
        if (QTest::currentTestFailed())
            return;
        offerOnClipboard("before");
        if (QTest::currentTestFailed())
            return;

        const QString id = m_ids.value(u"GitHub"_s);
        if (gnome) {
            QCOMPARE(
                call(shell, u"ActivateResult"_s, {id, QStringList {u"git"_s}, 0u}).type(), QDBusMessage::ReplyMessage);
        } else {
            QCOMPARE(match(u"git"_s).size(), 3);
            QCOMPARE(call(krunner, u"Run"_s, {id, QString()}).type(), QDBusMessage::ReplyMessage);
        }
        QTRY_VERIFY_WITH_TIMEOUT(clipboard() != u"before"_s, 10000);
        QVERIFY2(codes(u"GitHub"_s, false).contains(clipboard()), qPrintable(clipboard()));
        QVERIFY(clipboard(u"TARGETS"_s).contains(u"x-kde-passwordManagerHint"_s));
        // Cleared after the three seconds of the settings.
        QTRY_COMPARE_WITH_TIMEOUT(clipboard(), QString(), 15000);
        QVERIFY(visibleWindows(u"."_s).isEmpty());
    }

    /// "Search in the application": the quick panel opens on the same search, and Return copies what
    /// it lists first.
    void launchSearchOpensThePanel()
    {
        seed();
        if (QTest::currentTestFailed())
            return;
        startApplication();
        if (QTest::currentTestFailed())
            return;
        offerOnClipboard("before");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(call(shell, u"LaunchSearch"_s, {QStringList {u"ama"_s}, 0u}).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(u"^Hesap ara$"_s).size(), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(run(u"xdotool"_s, {u"key"_s, u"Return"_s}).status, 0);
        QTRY_VERIFY_WITH_TIMEOUT(clipboard() != u"before"_s, 10000);
        QVERIFY2(codes(u"Amazon"_s, false).contains(clipboard()), qPrintable(clipboard()));
    }

    /// KRunner's second action types the code into the window in front, where this session can type.
    void runnerTypesTheCode()
    {
        seed();
        if (QTest::currentTestFailed())
            return;
        startApplication();
        if (QTest::currentTestFailed())
            return;
        const RemoteActions offered = actions();
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().id, u"type"_s);
        QCOMPARE(offered.first().text, u"Kodu yaz"_s);
        const RemoteMatches matches = match(u"hub"_s);
        QCOMPARE(matches.size(), 1);
        QCOMPARE(matches.first().properties.value(u"actions"_s).toStringList(), QStringList {u"type"_s});

        TextField field;
        QVERIFY(field.waitForFocus());
        QCOMPARE(call(krunner, u"Run"_s, {matches.first().id, u"type"_s}).type(), QDBusMessage::ReplyMessage);
        const QStringList expected = codes(u"GitHub"_s, false);
        const QString typed = field.settledText(expected.first());
        QVERIFY2(expected.contains(typed), qPrintable(typed));
    }

    /// Locked, every search answers with the one locked result: no name, no code, not even whether
    /// or how many accounts match; choosing anything asks for the unlock and copies nothing.
    void lockedGivesNothingAway_data()
    {
        QTest::addColumn<QString>("chosen"); // label of the result chosen, empty: the locked result
        QTest::addColumn<bool>("gnome");
        QTest::newRow("GNOME Shell, the locked result") << QString() << true;
        QTest::newRow("KRunner, the locked result") << QString() << false;
        // An id from before the lock came.
        QTest::newRow("GNOME Shell, an account's id") << u"GitHub"_s << true;
        QTest::newRow("KRunner, typing an account's code") << u"GitHub"_s << false;
    }
    void lockedGivesNothingAway()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, gnome);
        seed(true);
        if (QTest::currentTestFailed())
            return;
        startApplication();
        if (QTest::currentTestFailed())
            return;
        offerOnClipboard("before");
        if (QTest::currentTestFailed())
            return;

        for (const QString &query : {u"git"_s, u"zzz"_s})
            QCOMPARE(initial({query}), QStringList {u"locked"_s});
        const QList<QVariantMap> found = metas({u"locked"_s, m_ids.value(u"GitHub"_s)});
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.first().value(u"name"_s).toString(), lockedText);
        const RemoteMatches matches = match(u"git"_s);
        QCOMPARE(matches.size(), 1);
        QCOMPARE(matches.first().id, u"locked"_s);
        QCOMPARE(matches.first().text, lockedText);
        QCOMPARE(actions().size(), 0);
        const QString replies = everything(found) + everything(matches);
        for (const QString &secret : {u"GitHub"_s, u"alice"_s, u"Amazon"_s, u"git-bot"_s})
            QVERIFY2(!replies.contains(secret, Qt::CaseInsensitive), qPrintable(replies));
        for (const QString &code : codes(u"GitHub"_s) + codes(u"GitHub"_s, false))
            QVERIFY2(!replies.contains(code), qPrintable(replies));

        const QString id = chosen.isEmpty() ? u"locked"_s : m_ids.value(chosen);
        const QDBusMessage reply = gnome ? call(shell, u"ActivateResult"_s, {id, QStringList {u"git"_s}, 0u})
                                         : call(krunner, u"Run"_s, {id, chosen.isEmpty() ? QString() : u"type"_s});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // The password prompt: a hidden start shows no other window.
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(u"^Quillmint$"_s).size(), 1, 10000);
        QTest::qWait(500);
        QCOMPARE(clipboard(), u"before"_s);
        QVERIFY(visibleWindows(u"^Hesap ara$"_s).isEmpty());
    }

    /// A search that comes before the keys are read (the application just started) is answered once
    /// they are, with the codes, rather than at once with nothing.
    void searchWaitsForTheKeys()
    {
        seed();
        if (QTest::currentTestFailed())
            return;
        auto keyring = makeSystemSecretStore();
        InProcess app;
        QVERIFY(app.bus.isConnected());
        QDBusPendingCall early = app.send(shell, u"GetInitialResultSet"_s, {QStringList {u"hub"_s}});
        QTest::qWait(300);
        QVERIFY(!early.isFinished());
        app.open(m_dir->filePath(u"data/Quillmint"_s), *keyring, true);
        app.attach();
        QDBusPendingCall metas = app.send(shell, u"GetResultMetas"_s, {QStringList {m_ids.value(u"GitHub"_s)}});
        QTest::qWait(300);
        QVERIFY(!early.isFinished());
        QVERIFY(!metas.isFinished());

        app.store->startKeyringRead();
        QTRY_VERIFY_WITH_TIMEOUT(early.isFinished() && metas.isFinished(), 30000);
        QCOMPARE(early.reply().arguments().value(0).toStringList(), QStringList {m_ids.value(u"GitHub"_s)});
        const QString description = qdbus_cast<QList<QVariantMap>>(metas.reply().arguments().value(0))
                                        .value(0)
                                        .value(u"description"_s)
                                        .toString();
        QVERIFY2(codes(u"GitHub"_s).contains(description.section(u" · "_s, 1)), qPrintable(description));
    }

    /// The locked result asks for the unlock; once unlocked, the panel opens on the same search and a
    /// fresh search lists the accounts. Cancelled, nothing opens and the search stays locked.
    void unlockingShowsTheAccounts_data()
    {
        QTest::addColumn<bool>("gnome");
        QTest::addColumn<bool>("approve");
        QTest::newRow("GNOME Shell, unlocked") << true << true;
        QTest::newRow("GNOME Shell, cancelled") << true << false;
        QTest::newRow("KRunner, unlocked") << false << true;
    }
    void unlockingShowsTheAccounts()
    {
        QFETCH(bool, gnome);
        QFETCH(bool, approve);
        seed(true);
        if (QTest::currentTestFailed())
            return;
        auto keyring = makeSystemSecretStore();
        InProcess app;
        app.open(m_dir->filePath(u"data/Quillmint"_s), *keyring, true);
        app.attach();
        app.store->startKeyringRead();
        QVERIFY(app.lock.locked());
        QCOMPARE(app.initial({u"git"_s, u"hub"_s}), QStringList {u"locked"_s});

        if (gnome) {
            QCOMPARE(app.answer(shell, u"ActivateResult"_s, {u"locked"_s, QStringList {u"git"_s, u"hub"_s}, 0u}).type(),
                QDBusMessage::ReplyMessage);
        } else {
            QCOMPARE(app.answer(krunner, u"Match"_s, {u"git hub"_s}).type(), QDBusMessage::ReplyMessage);
            QCOMPARE(app.answer(krunner, u"Run"_s, {u"locked"_s, QString()}).type(), QDBusMessage::ReplyMessage);
        }
        QCOMPARE(app.prompt.open(), 1);
        QCOMPARE(app.panelSearches, QStringList());
        app.prompt.answer(approve);

        if (approve) {
            QCOMPARE(app.panelSearches, QStringList {u"git hub"_s});
            QTRY_COMPARE_WITH_TIMEOUT(app.initial({u"git"_s}).size(), 3, 30000);
        } else {
            QCOMPARE(app.panelSearches, QStringList());
            QCOMPARE(app.initial({u"git"_s}), QStringList {u"locked"_s});
        }
        QCOMPARE(app.copied, QStringList());
    }

    /// Where this session cannot type, KRunner is offered no typing action, and a request to type
    /// anyway copies, as the panel does.
    void noTypingNoTypeAction()
    {
        seed();
        if (QTest::currentTestFailed())
            return;
        auto keyring = makeSystemSecretStore();
        InProcess app;
        app.open(m_dir->filePath(u"data/Quillmint"_s), *keyring, false);
        app.attach();
        app.store->startKeyringRead();
        QCOMPARE(qdbus_cast<RemoteActions>(app.answer(krunner, u"Actions"_s, {}).arguments().value(0)).size(), 0);
        const RemoteMatches matches
            = qdbus_cast<RemoteMatches>(app.answer(krunner, u"Match"_s, {u"hub"_s}).arguments().value(0));
        QCOMPARE(matches.size(), 1);
        QCOMPARE(matches.first().properties.value(u"actions"_s).toStringList(), QStringList());
        QCOMPARE(app.answer(krunner, u"Run"_s, {matches.first().id, u"type"_s}).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(app.copied.size(), 1);
        QVERIFY2(codes(u"GitHub"_s, false).contains(app.copied.first()), qPrintable(app.copied.first()));
    }

    /// With no application running, the first search starts it through the bus, hidden, and gets
    /// its answer once the keys are read; a later hidden start leaves it be.
    void firstSearchStartsTheApplication()
    {
        seed();
        if (QTest::currentTestFailed())
            return;
        QStringList exec {u"/usr/bin/env"_s};
        for (const QString &name : {u"XDG_DATA_HOME"_s, u"XDG_CONFIG_HOME"_s, u"LANG"_s, u"LC_ALL"_s, u"ASAN_OPTIONS"_s,
                 u"LSAN_OPTIONS"_s, u"UBSAN_OPTIONS"_s}) {
            if (m_env.contains(name))
                exec << name + u'=' + m_env.value(name);
        }
        exec << QStringLiteral(QUILLMINT_BINARY) << u"--search-service"_s;
        m_serviceFile = QDir(qEnvironmentVariable("QUILLMINT_SESSION_SERVICES")).filePath(service + u".service"_s);
        QFile file(m_serviceFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[D-BUS Service]\nName=" + service.toUtf8() + "\nExec=" + exec.join(u' ').toUtf8() + '\n');
        file.close();
        QVERIFY(reloadBus());
        QVERIFY(!RunningApp::runs());

        const QStringList ids = initial({u"git"_s});
        QCOMPARE(labels(ids), (QStringList {u"Amazon"_s, u"GitHub"_s, u"GitLab"_s}));
        QVERIFY(RunningApp::runs());
        const QString description = metas({m_ids.value(u"GitHub"_s)}).value(0).value(u"description"_s).toString();
        QVERIFY2(codes(u"GitHub"_s).contains(description.section(u" · "_s, 1)), qPrintable(description));

        // Hidden, and it stays so when a login start finds it running.
        const Result later = run(QStringLiteral(QUILLMINT_BINARY), {u"--background"_s}, m_env);
        QCOMPARE(later.status, 0);
        QTest::qWait(500);
        QVERIFY(visibleWindows(u"."_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSearchProvider)
#include "tst_searchprovider.moc"
