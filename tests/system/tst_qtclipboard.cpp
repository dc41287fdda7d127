#include "system/linux/qtclipboard.h"
#include "xclip.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

class TestQtClipboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void servesCodeAndMarkers_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<std::optional<QByteArray>>("expected");
        QTest::newRow("UTF8_STRING") << u"UTF8_STRING"_s << std::optional<QByteArray>("123456");
        QTest::newRow("STRING") << u"STRING"_s << std::optional<QByteArray>("123456");
        QTest::newRow("text/plain") << u"text/plain"_s << std::optional<QByteArray>("123456");
        QTest::newRow("KDE password hint") << u"x-kde-passwordManagerHint"_s << std::optional<QByteArray>("secret");
        QTest::newRow("concealed") << u"org.nspasteboard.ConcealedType"_s << std::optional<QByteArray>("");
        QTest::newRow("transient") << u"org.nspasteboard.TransientType"_s << std::optional<QByteArray>("");
    }
    void servesCodeAndMarkers()
    {
        QFETCH(QString, target);
        QFETCH(std::optional<QByteArray>, expected);
        QtClipboard clipboard;
        clipboard.writeCode(u"123456"_s);
        QCOMPARE(xclip::read(target), expected);
    }

    // Clipboard managers decide from the offered targets before they fetch anything.
    void offersTheMarkers()
    {
        QtClipboard clipboard;
        clipboard.writeCode(u"123456"_s);
        const std::optional<QByteArray> targets = xclip::read(u"TARGETS"_s);
        QVERIFY(targets);
        const QList<QByteArray> offered = targets->split('\n');
        for (const char *marker : {"UTF8_STRING", "x-kde-passwordManagerHint", "org.nspasteboard.ConcealedType",
                 "org.nspasteboard.TransientType"})
            QVERIFY2(offered.contains(marker), marker);
    }

    void countsEveryChange()
    {
        QtClipboard clipboard;
        qint64 last = clipboard.changeCount();
        const auto increased = [&] {
            const bool result = clipboard.changeCount() > last;
            last = clipboard.changeCount();
            return result;
        };
        clipboard.writeCode(u"123456"_s);
        QVERIFY2(increased(), "own write");
        clipboard.writeCode(u"123456"_s);
        QVERIFY2(increased(), "same code again");
        QVERIFY(xclip::OtherClient().copy("other", clipboard));
        QVERIFY2(increased(), "another client");
        clipboard.writeCode(u"654321"_s);
        QVERIFY2(increased(), "own write after another client");
        clipboard.clear();
        QVERIFY2(increased(), "clearing");
    }

    void clearsOnlyItsOwnCopy_data()
    {
        QTest::addColumn<bool>("otherClientCopies");
        QTest::addColumn<std::optional<QByteArray>>("expected");
        QTest::newRow("own copy") << false << std::optional<QByteArray>();
        QTest::newRow("another client's copy") << true << std::optional<QByteArray>("other");
    }
    void clearsOnlyItsOwnCopy()
    {
        QFETCH(bool, otherClientCopies);
        QFETCH(std::optional<QByteArray>, expected);
        QtClipboard clipboard;
        clipboard.writeCode(u"123456"_s);
        if (otherClientCopies)
            QVERIFY(xclip::OtherClient().copy("other", clipboard));
        clipboard.clear();
        QCOMPARE(xclip::read(), expected);
    }
};

QTEST_MAIN(TestQtClipboard)
#include "tst_qtclipboard.moc"
