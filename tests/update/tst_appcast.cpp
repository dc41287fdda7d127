#include "update/appcast.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Item = Appcast::Item;

namespace {

QByteArray rss(const QByteArray &items)
{
    return R"(<?xml version="1.0"?><rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>)"
        + items + "</channel></rss>";
}

} // namespace

class TestAppcast : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void notAFeed_data();
    void notAFeed();
    void compareVersions_data();
    void compareVersions();
    void newest();
};

void TestAppcast::parse_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QUrl>("page");

    QTest::newRow("short version wins over the build number")
        << QByteArray("<sparkle:version>412</sparkle:version><sparkle:shortVersionString>1.4"
                      "</sparkle:shortVersionString><link>https://example.org/1.4</link>")
        << u"1.4"_s << QUrl(u"https://example.org/1.4"_s);
    QTest::newRow("build number alone") << QByteArray("<sparkle:version> 7 </sparkle:version>") << u"7"_s << QUrl();
    QTest::newRow("item's version over the enclosure's")
        << QByteArray(R"(<sparkle:shortVersionString>2.0</sparkle:shortVersionString>
            <enclosure url="https://example.org/q.tar.gz" sparkle:shortVersionString="9.9"/>)")
        << u"2.0"_s << QUrl(u"https://example.org/q.tar.gz"_s);
    QTest::newRow("link over release notes and enclosure")
        << QByteArray(R"(<sparkle:releaseNotesLink>https://example.org/notes</sparkle:releaseNotesLink>
            <enclosure url="https://example.org/q.tar.gz" sparkle:version="3"/><link>https://example.org/page</link>)")
        << u"3"_s << QUrl(u"https://example.org/page"_s);
    QTest::newRow("release notes over enclosure")
        << QByteArray(R"(<enclosure url="https://example.org/q.tar.gz" sparkle:version="3"/>
            <sparkle:releaseNotesLink>https://example.org/notes</sparkle:releaseNotesLink>)")
        << u"3"_s << QUrl(u"https://example.org/notes"_s);
    QTest::newRow("only web pages are taken") << QByteArray(
        R"(<link>file:///etc/passwd</link><sparkle:releaseNotesLink>javascript:alert(1)</sparkle:releaseNotesLink>
            <enclosure url="https://example.org/q.tar.gz" sparkle:version="3"/>)")
                                              << u"3"_s << QUrl(u"https://example.org/q.tar.gz"_s);
    QTest::newRow("enclosure for linux") << QByteArray(R"(<enclosure sparkle:os="Linux" sparkle:version="4"/>)")
                                         << u"4"_s << QUrl();
}

void TestAppcast::parse()
{
    QFETCH(QByteArray, item);
    QFETCH(QString, version);
    QFETCH(QUrl, page);

    const auto items = Appcast::parse(rss("<item><title>Quillmint</title>" + item + "</item>"));
    QVERIFY(items);
    QCOMPARE(*items, QList<Item>({{version, page}}));
}

void TestAppcast::notAFeed_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("HTML") << QByteArray("<html><body>502 Bad Gateway</body></html>");
    QTest::newRow("JSON") << QByteArray(R"({"version": "2.0"})");
    QTest::newRow("no channel") << QByteArray("<rss version=\"2.0\"></rss>");
    QTest::newRow("cut short") << rss("<item><sparkle:version>3</sparkle:version></item>").chopped(12);
    QTest::newRow("undeclared prefix") << QByteArray(
        "<rss><channel><item><sparkle:version>3</sparkle:version></item></channel></rss>");
}

void TestAppcast::notAFeed()
{
    QFETCH(QByteArray, data);
    QCOMPARE(Appcast::parse(data), std::nullopt);
}

void TestAppcast::compareVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");

    QTest::newRow("by number, not by text") << u"1.10"_s << u"1.9"_s << 1;
    QTest::newRow("missing parts are 0") << u"1.0"_s << u"1"_s << 0;
    QTest::newRow("a further part") << u"1.0.1"_s << u"1.0"_s << 1;
    QTest::newRow("major decides") << u"2.0"_s << u"10.0"_s << -1;
    QTest::newRow("leading digits count") << u"2.1-beta"_s << u"2.1"_s << 0;
    QTest::newRow("leading zeros") << u"1.02"_s << u"1.2"_s << 0;
    QTest::newRow("words are 0") << u"latest"_s << u"0.0.1"_s << -1;
    QTest::newRow("beyond 32 bits") << u"1.4294967296"_s << u"1.4294967295"_s << 1;
}

void TestAppcast::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(Appcast::compareVersions(a, b), order);
    QCOMPARE(Appcast::compareVersions(b, a), -order);
}

void TestAppcast::newest()
{
    const QList<Item> items {
        {u"1.2"_s, {}}, {u"1.10"_s, QUrl(u"https://example.org/a"_s)}, {u"1.10.0"_s, {}}, {u"1.9"_s, {}}};
    // The first of equal versions stays.
    QCOMPARE(Appcast::newest(items, u"1.9"_s), items.at(1));
    QCOMPARE(Appcast::newest(items, u"1.10"_s), std::nullopt);
    QCOMPARE(Appcast::newest({}, u"0.1"_s), std::nullopt);
}

QTEST_APPLESS_MAIN(TestAppcast)
#include "tst_appcast.moc"
