#include "core/health.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDateTime base(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);

// A small world: accounts with a key length (0 = no key), an optional key seed (equal seeds share
// a key), codes or not, and an added time in seconds after `base`.
struct Entry {
    QString issuer;
    int keyBytes = 20;
    char seed = 0; // 0: a key of its own
    bool codes = true;
    int addedAfter = 0;
};

struct World {
    QList<Account> accounts;
    QHash<QUuid, QByteArray> secrets;
    QHash<QUuid, QList<BackupCode>> codes;
};

World build(const QList<Entry> &entries)
{
    World world;
    char own = 'a';
    for (const Entry &entry : entries) {
        Account account;
        account.issuer = entry.issuer;
        account.added = base.addSecs(entry.addedAfter);
        world.accounts.append(account);
        if (entry.keyBytes > 0)
            world.secrets.insert(account.id, QByteArray(entry.keyBytes, entry.seed ? entry.seed : own++));
        if (entry.codes)
            world.codes.insert(account.id, {BackupCode {QUuid::createUuid(), u"1234-5678"_s, false}});
    }
    return world;
}

QStringList issuers(const QList<Account> &accounts)
{
    QStringList result;
    for (const Account &account : accounts)
        result.append(account.issuer);
    return result;
}

// "kind:issuer,issuer" per finding, so one comparison shows the whole result.
QStringList describe(const QList<HealthIssue> &issues)
{
    QStringList result;
    for (const HealthIssue &issue : issues)
        result.append(issue.id() + u':' + issuers(issue.accounts).join(u','));
    return result;
}

Preferences safePrefs()
{
    Preferences prefs;
    prefs.lockEnabled = true;
    prefs.lastBackup = base.addSecs(3600);
    return prefs;
}

} // namespace

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Preferences)
Q_DECLARE_METATYPE(HealthIssue::Kind)

class TestHealth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void issues_data();
    void issues();
    void noCodesFollowsDisplayOrder();
    void emptyCodeListCountsAsNone();
    void texts_data();
    void texts();
};

void TestHealth::issues_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<Preferences>("prefs");
    QTest::addColumn<QStringList>("expected");

    Preferences nothing; // no backup, lock off

    QTest::newRow("no accounts, no backup, lock off") << QList<Entry> {} << nothing << QStringList {};
    QTest::newRow("everything fine") << QList<Entry> {{u"A"_s}, {u"B"_s}} << safePrefs() << QStringList {};
    QTest::newRow("fresh install with one account")
        << QList<Entry> {{u"A"_s}} << nothing << QStringList {u"noBackup:"_s, u"noLock:"_s};
    QTest::newRow("two share a key, third differs") << QList<Entry> {{u"A"_s, 20, 'x'}, {u"B"_s}, {u"C"_s, 20, 'x'}}
                                                    << safePrefs() << QStringList {u"duplicate:A,C"_s};
    QTest::newRow("three shared pairs make one finding") << QList<Entry> {{u"A"_s, 20, 'x'}, {u"B"_s, 20, 'y'},
        {u"C"_s, 20, 'z'}, {u"D"_s, 20, 'x'}, {u"E"_s, 20, 'y'}, {u"F"_s, 20, 'z'}}
                                                         << safePrefs() << QStringList {u"duplicate:A,D,B,E,C,F"_s};
    QTest::newRow("missing keys are neither duplicates nor short")
        << QList<Entry> {{u"A"_s, 0}, {u"B"_s, 0}} << safePrefs() << QStringList {};
    QTest::newRow("10 bytes is long enough, 9 is short") << QList<Entry> {{u"Ten"_s, 10}, {u"Nine"_s, 9}, {u"One"_s, 1}}
                                                         << safePrefs() << QStringList {u"shortSecret:Nine,One"_s};
    QTest::newRow("short keys shared") << QList<Entry> {{u"A"_s, 5, 'q'}, {u"B"_s, 5, 'q'}} << safePrefs()
                                       << QStringList {u"duplicate:A,B"_s, u"shortSecret:A,B"_s};
    QTest::newRow("accounts without codes") << QList<Entry> {{u"A"_s, 20, 0, false}, {u"B"_s}, {u"C"_s, 20, 0, false}}
                                            << safePrefs() << QStringList {u"noCodes:A,C"_s};

    Preferences atAdded = safePrefs();
    atAdded.lastBackup = base.addSecs(100);
    QTest::newRow("backup at the same instant as the addition is not stale")
        << QList<Entry> {{u"A"_s, 20, 0, true, 100}} << atAdded << QStringList {};
    Preferences earlier = safePrefs();
    earlier.lastBackup = base.addSecs(99);
    QTest::newRow("backup one second earlier is stale")
        << QList<Entry> {{u"A"_s, 20, 0, true, 100}, {u"B"_s, 20, 0, true, 50}, {u"C"_s, 20, 0, true, 200}} << earlier
        << QStringList {u"staleBackup:A,C"_s};
    Preferences unlocked = safePrefs();
    unlocked.lockEnabled = false;
    QTest::newRow("lock off") << QList<Entry> {{u"A"_s}} << unlocked << QStringList {u"noLock:"_s};
    QTest::newRow("every kind, in order")
        << QList<Entry> {{u"A"_s, 5, 'q', false, 7200}, {u"B"_s, 5, 'q'}} << unlocked
        << QStringList {u"duplicate:A,B"_s, u"shortSecret:A,B"_s, u"noCodes:A"_s, u"staleBackup:A"_s, u"noLock:"_s};
}

void TestHealth::issues()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(Preferences, prefs);
    QFETCH(QStringList, expected);

    const World world = build(entries);
    QCOMPARE(describe(Health::issues(world.accounts, world.accounts, world.secrets, world.codes, prefs)), expected);
}

void TestHealth::noCodesFollowsDisplayOrder()
{
    World world = build({{u"b"_s, 20, 0, false}, {u"a"_s, 20, 0, false}});
    const QList<Account> sorted {world.accounts[1], world.accounts[0]};
    const QList<HealthIssue> issues = Health::issues(world.accounts, sorted, world.secrets, world.codes, safePrefs());
    QCOMPARE(describe(issues), QStringList {u"noCodes:a,b"_s});
}

void TestHealth::emptyCodeListCountsAsNone()
{
    World world = build({{u"A"_s}});
    world.codes[world.accounts[0].id].clear();
    const QList<HealthIssue> issues
        = Health::issues(world.accounts, world.accounts, world.secrets, world.codes, safePrefs());
    QCOMPARE(describe(issues), QStringList {u"noCodes:A"_s});
}

void TestHealth::texts_data()
{
    QTest::addColumn<HealthIssue::Kind>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");

    using K = HealthIssue::Kind;
    QTest::newRow("duplicate") << K::duplicate << 2 << u"Aynı anahtar birden çok hesapta"_s
                               << u"Aynı hesap iki kez eklenmiş olabilir. Fazlasını sil."_s;
    QTest::newRow("shortSecret") << K::shortSecret << 1 << u"Kısa anahtar"_s
                                 << u"Anahtar 80 bitten kısa. Sitede 2FA'yı kapatıp yeniden açarak yeni anahtar al."_s;
    QTest::newRow("noCodes") << K::noCodes << 3 << u"3 hesabın yedek kodu yok"_s
                             << u"Bilgisayarına ulaşamazsan bu sitelere ancak yedek kodlarla girersin. Sitenin verdiği "
                                u"kodları hesabın yanına kaydet."_s;
    QTest::newRow("noBackup")
        << K::noBackup << 0 << u"Hiç şifreli yedek almadın"_s
        << u"Bilgisayar kaybolursa hesaplarına ulaşamazsın. Ayarlar › Veri'den şifreli yedek al."_s;
    QTest::newRow("staleBackup") << K::staleBackup << 2 << u"Son yedekten sonra 2 hesap eklendi"_s
                                 << u"Yeni hesaplar yedekte yok. Ayarlar › Veri'den yeni yedek al."_s;
    QTest::newRow("noLock") << K::noLock << 0 << u"Kilit kapalı"_s
                            << u"Bilgisayarını başkası kullanırsa kodlarını görebilir. Ayarlar › Güvenlik'ten kilidi "
                               u"aç."_s;
}

void TestHealth::texts()
{
    QFETCH(HealthIssue::Kind, kind);
    QFETCH(int, count);
    QFETCH(QString, title);
    QFETCH(QString, detail);

    const HealthIssue issue {kind, QList<Account>(count)};
    QCOMPARE(issue.title(), title);
    QCOMPARE(issue.detail(), detail);
}

QTEST_GUILESS_MAIN(TestHealth)
#include "tst_health.moc"
