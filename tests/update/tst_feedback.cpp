#include "update/appinfo.h"
#include "update/feedback.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestFeedback : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void url_data();
    void url();
    void systemVersion_data();
    void systemVersion();
    void thisBuild();
};

void TestFeedback::url_data()
{
    QTest::addColumn<QUrl>("site");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");

    const QUrl site(u"https://quillmint.example"_s);
    QTest::newRow("Turkish") << site << u"tr"_s
                             << u"https://quillmint.example/feedback/quillmint?v=1.2.0&os=6.1.0&lang=tr"_s;
    QTest::newRow("Spanish is sent as English")
        << site << u"es"_s << u"https://quillmint.example/feedback/quillmint?v=1.2.0&os=6.1.0&lang=en"_s;
    QTest::newRow("English") << site << u"en"_s
                             << u"https://quillmint.example/feedback/quillmint?v=1.2.0&os=6.1.0&lang=en"_s;
    QTest::newRow("site with a path and a slash")
        << QUrl(u"https://example.org/apps/"_s) << u"tr"_s
        << u"https://example.org/apps/feedback/quillmint?v=1.2.0&os=6.1.0&lang=tr"_s;
    QTest::newRow("no site") << QUrl() << u"tr"_s << QString();
    QTest::newRow("not a web address") << QUrl(u"quillmint.example"_s) << u"tr"_s << QString();
}

void TestFeedback::url()
{
    QFETCH(QUrl, site);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    const QUrl url = Feedback::url(site, u"1.2.0"_s, u"6.1.0"_s, language);
    QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
}

void TestFeedback::systemVersion_data()
{
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Debian") << u"6.1.0-18-amd64"_s << u"6.1.0"_s;
    QTest::newRow("two parts") << u"5.15"_s << u"5.15.0"_s;
    QTest::newRow("four parts") << u"6.8.0.1"_s << u"6.8.0"_s;
    QTest::newRow("release candidate") << u"6.9-rc2"_s << u"6.9.0"_s;
    QTest::newRow("leading zeros") << u"4.019.01"_s << u"4.19.1"_s;
    QTest::newRow("none") << QString() << u"0.0.0"_s;
    QTest::newRow("no number first") << u"v6.1"_s << u"0.0.0"_s;
}

void TestFeedback::systemVersion()
{
    QFETCH(QString, kernel);
    QFETCH(QString, expected);
    QCOMPARE(Feedback::systemVersion(kernel), expected);
}

void TestFeedback::thisBuild()
{
    QVERIFY(!AppInfo::version().isEmpty());
    QVERIFY(!AppInfo::build().isEmpty());
    QVERIFY(QStringList({u"en"_s, u"tr"_s, u"es"_s}).contains(activeLanguage()));
    // A build without a web site has no feedback page.
    QCOMPARE(Feedback::url().isEmpty(), AppInfo::website().isEmpty());
    if (!Feedback::url().isEmpty())
        QVERIFY(Feedback::url().query().contains(u"&os="_s + Feedback::systemVersion()));
}

QTEST_APPLESS_MAIN(TestFeedback)
#include "tst_feedback.moc"
