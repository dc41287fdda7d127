// The quick panel's state without a window: the result list, the key table, and the browser
// address lookup down to the host it yields.

#include "system/browsercontext.h"
#include "system/quickpanelmodel.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using KeyAction = QuickPanelModel::KeyAction;
Q_DECLARE_METATYPE(KeyAction)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

Account account(const QString &issuer, const QString &name)
{
    Account result;
    result.issuer = issuer;
    result.name = name;
    return result;
}

// Already in display order, as Store::sorted gives it.
const QList<Account> &sortedAccounts()
{
    static const QList<Account> accounts {
        account(u"Amazon"_s, u"ali@amazon.com"_s),
        account(u"Beta"_s, u"bob"_s),
        account(u"GitHub"_s, u"ana"_s),
        account(QString(), u"Ölçüm"_s),
        account(u"Zeta"_s, u"me@github.com"_s),
    };
    return accounts;
}

QStringList labels(const QList<Account> &accounts)
{
    QStringList result;
    for (const Account &account : accounts)
        result.append(account.label());
    return result;
}

} // namespace

class TestQuickPanelModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void results_data();
    void results();
    void aNewHostIsMatchedAfresh();
    void queryAndResetMoveTheHighlight();
    void keyTable_data();
    void keyTable();
    void host_data();
    void host();
    void browsers_data();
    void browsers();
    void lookupWithoutAnAccessibleBrowserGivesNothingInTime();
};

void TestQuickPanelModel::results_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::optional<QString>>("host");
    QTest::addColumn<QStringList>("expected");

    const std::optional<QString> none;
    QTest::newRow("everything in display order")
        << QString() << none << QStringList {u"Amazon"_s, u"Beta"_s, u"GitHub"_s, u"Ölçüm"_s, u"Zeta"_s};
    QTest::newRow("issuer or name, any case") << u"GIT"_s << none << QStringList {u"GitHub"_s, u"Zeta"_s};
    QTest::newRow("name of an account without issuer, other case") << u"ÖLÇ"_s << none << QStringList {u"Ölçüm"_s};
    QTest::newRow("spaces are part of the text") << u"git "_s << none << QStringList {};
    QTest::newRow("nothing matches") << u"xyz"_s << none << QStringList {};
    QTest::newRow("the site's accounts first, each part in order")
        << QString() << std::optional(u"github.com"_s)
        << QStringList {u"GitHub"_s, u"Zeta"_s, u"Amazon"_s, u"Beta"_s, u"Ölçüm"_s};
    QTest::newRow("a search keeps the site's accounts first")
        << u"a"_s << std::optional(u"github.com"_s) << QStringList {u"GitHub"_s, u"Zeta"_s, u"Amazon"_s, u"Beta"_s};
    QTest::newRow("a site of none of them changes nothing")
        << QString() << std::optional(u"example.org"_s)
        << QStringList {u"Amazon"_s, u"Beta"_s, u"GitHub"_s, u"Ölçüm"_s, u"Zeta"_s};
}

void TestQuickPanelModel::results()
{
    QFETCH(QString, query);
    QFETCH(std::optional<QString>, host);
    QFETCH(QStringList, expected);

    QuickPanelModel model;
    model.setQuery(query);
    model.setHost(host);
    const QList<Account> rows = model.results(sortedAccounts());
    QCOMPARE(labels(rows), expected);
    for (const Account &row : rows)
        QCOMPARE(model.suggested(row), host.has_value() && row.matches(*host));
}

void TestQuickPanelModel::aNewHostIsMatchedAfresh()
{
    QuickPanelModel model;
    model.setHost(u"github.com"_s);
    QCOMPARE(labels(model.results(sortedAccounts())).first(), u"GitHub"_s);
    model.setHost(u"amazon.com"_s);
    QCOMPARE(labels(model.results(sortedAccounts())),
        (QStringList {u"Amazon"_s, u"Beta"_s, u"GitHub"_s, u"Ölçüm"_s, u"Zeta"_s}));
    QVERIFY(!model.suggested(sortedAccounts().at(2)));
    model.setHost(std::nullopt);
    QVERIFY(!model.suggested(sortedAccounts().at(0)));
}

void TestQuickPanelModel::queryAndResetMoveTheHighlight()
{
    QuickPanelModel model;
    QSignalSpy opened(&model, &QuickPanelModel::openCountChanged);
    model.setSelection(3);
    model.setQuery(u"g"_s);
    QCOMPARE(model.selection(), 0);
    // The same text again still starts over at the first row.
    model.setSelection(2);
    model.setQuery(u"g"_s);
    QCOMPARE(model.selection(), 0);

    model.setSelection(1);
    model.setHost(u"github.com"_s);
    model.reset();
    QCOMPARE(model.query(), QString());
    QCOMPARE(model.selection(), 0);
    QCOMPARE(model.host(), std::nullopt);
    QCOMPARE(model.openCount(), 1);
    model.reset();
    QCOMPARE(model.openCount(), 2);
    QCOMPARE(opened.size(), 2);
}

void TestQuickPanelModel::keyTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("typeDirectly");
    QTest::addColumn<KeyAction>("action");
    QTest::addColumn<int>("selectionAfter");

    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    QTest::newRow("Return copies") << int(Qt::Key_Return) << plain << 1 << 3 << false << KeyAction::copy << 1;
    QTest::newRow("Alt+Return types") << int(Qt::Key_Return) << alt << 1 << 3 << false << KeyAction::type << 1;
    QTest::newRow("Return types when typing is the default")
        << int(Qt::Key_Return) << plain << 0 << 3 << true << KeyAction::type << 0;
    QTest::newRow("Alt+Return copies when typing is the default")
        << int(Qt::Key_Return) << alt << 0 << 3 << true << KeyAction::copy << 0;
    QTest::newRow("keypad Enter is Return")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 2 << 3 << false << KeyAction::copy << 2;
    QTest::newRow("Return without results")
        << int(Qt::Key_Return) << plain << 0 << 0 << false << KeyAction::ignore << 0;
    QTest::newRow("Return past the last row")
        << int(Qt::Key_Return) << plain << 3 << 3 << false << KeyAction::ignore << 3;
    QTest::newRow("Escape closes") << int(Qt::Key_Escape) << plain << 1 << 3 << false << KeyAction::close << 1;
    QTest::newRow("Down") << int(Qt::Key_Down) << plain << 0 << 3 << false << KeyAction::select << 1;
    QTest::newRow("Down on the last row") << int(Qt::Key_Down) << plain << 2 << 3 << false << KeyAction::select << 2;
    QTest::newRow("Down without results") << int(Qt::Key_Down) << plain << 0 << 0 << false << KeyAction::select << 0;
    QTest::newRow("Down after the list shrank")
        << int(Qt::Key_Down) << plain << 4 << 2 << false << KeyAction::select << 1;
    QTest::newRow("Up") << int(Qt::Key_Up) << plain << 2 << 3 << false << KeyAction::select << 1;
    QTest::newRow("Up on the first row") << int(Qt::Key_Up) << plain << 0 << 3 << false << KeyAction::select << 0;
    QTest::newRow("a letter goes to the search field")
        << int(Qt::Key_A) << plain << 1 << 3 << false << KeyAction::pass << 1;
    QTest::newRow("Alt with a letter too") << int(Qt::Key_B) << alt << 1 << 3 << false << KeyAction::pass << 1;
}

void TestQuickPanelModel::keyTable()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, selection);
    QFETCH(int, count);
    QFETCH(bool, typeDirectly);
    QFETCH(KeyAction, action);
    QFETCH(int, selectionAfter);

    const QuickPanelModel::KeyOutcome outcome
        = QuickPanelModel::keyAction(key, modifiers, selection, count, typeDirectly);
    QCOMPARE(outcome.action, action);
    QCOMPARE(outcome.selection, selectionAfter);
}

void TestQuickPanelModel::host_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<std::optional<QString>>("host");

    QTest::newRow("www. and capitals dropped") << u"https://www.GitHub.com/login"_s << std::optional(u"github.com"_s);
    QTest::newRow("capital WWW with a port")
        << u"https://WWW.Example.org:8443/a?b"_s << std::optional(u"example.org"_s);
    QTest::newRow("other subdomains stay")
        << u"https://accounts.google.com/"_s << std::optional(u"accounts.google.com"_s);
    QTest::newRow("only one www. goes") << u"https://www.www.example.com/"_s << std::optional(u"www.example.com"_s);
    QTest::newRow("www without its dot stays") << u"https://wwwexample.com/"_s << std::optional(u"wwwexample.com"_s);
    QTest::newRow("user and password are not the host")
        << u"https://me:secret@www.site.com/"_s << std::optional(u"site.com"_s);
    QTest::newRow("about:blank") << u"about:blank"_s << std::optional<QString>();
    QTest::newRow("local file") << u"file:///home/me/page.html"_s << std::optional<QString>();
    QTest::newRow("not an address") << u"http://exa mple.com"_s << std::optional<QString>();
    QTest::newRow("empty") << QString() << std::optional<QString>();
}

void TestQuickPanelModel::host()
{
    QFETCH(QString, address);
    QFETCH(std::optional<QString>, host);

    QCOMPARE(BrowserContext::host(address), host);
}

void TestQuickPanelModel::browsers_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<bool>("browser");

    QTest::newRow("Firefox ESR") << u"Navigator"_s << u"firefox-esr"_s << true;
    QTest::newRow("Firefox") << u"Navigator"_s << u"firefox"_s << true;
    QTest::newRow("Chromium") << u"chromium"_s << u"Chromium"_s << true;
    QTest::newRow("Chromium, Ubuntu's name") << u"chromium-browser"_s << u"Chromium-browser"_s << true;
    QTest::newRow("Google Chrome") << u"google-chrome"_s << u"Google-chrome"_s << true;
    QTest::newRow("Chrome web app window") << u"crx_abcdef"_s << u"Google-chrome"_s << true;
    QTest::newRow("Brave") << u"brave-browser"_s << u"Brave-browser"_s << true;
    QTest::newRow("Microsoft Edge") << u"microsoft-edge"_s << u"Microsoft-edge"_s << true;
    QTest::newRow("Vivaldi") << u"vivaldi-stable"_s << u"Vivaldi-stable"_s << true;
    QTest::newRow("Opera") << u"opera"_s << u"Opera"_s << true;
    QTest::newRow("a name that only begins like one") << u"operator"_s << u"Operator"_s << false;
    QTest::newRow("terminal") << u"gnome-terminal-server"_s << u"Gnome-terminal"_s << false;
    QTest::newRow("no WM_CLASS") << QString() << QString() << false;
    // On Wayland the accessibility bus's application name stands for WM_CLASS.
    QTest::newRow("Firefox on the accessibility bus") << u"Firefox"_s << QString() << true;
    QTest::newRow("Google Chrome on the accessibility bus") << u"Google Chrome"_s << QString() << true;
    QTest::newRow("Brave on the accessibility bus") << u"Brave Browser"_s << QString() << true;
    QTest::newRow("Google Docs, not a browser") << u"Google Docs"_s << QString() << false;
}

void TestQuickPanelModel::browsers()
{
    QFETCH(QString, instance);
    QFETCH(QString, windowClass);
    QFETCH(bool, browser);

    QCOMPARE(BrowserContext::isBrowser({instance, windowClass, 1}), browser);
}

void TestQuickPanelModel::lookupWithoutAnAccessibleBrowserGivesNothingInTime()
{
    // This process is no browser on the accessibility bus; the lookup asks the real bus and comes
    // back empty-handed rather than hanging.
    const BrowserContext::FrontWindow front {u"Navigator"_s, u"firefox"_s, QCoreApplication::applicationPid()};
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(BrowserContext::host(front, 1500ms), std::nullopt);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(u"took %1 ms"_s.arg(clock.elapsed())));
    // Another application in front is never asked at all.
    clock.restart();
    QCOMPARE(BrowserContext::host({u"xterm"_s, u"XTerm"_s, QCoreApplication::applicationPid()}, 1500ms), std::nullopt);
    QVERIFY(clock.elapsed() < 100);
}

QTEST_GUILESS_MAIN(TestQuickPanelModel)
#include "tst_quickpanelmodel.moc"
