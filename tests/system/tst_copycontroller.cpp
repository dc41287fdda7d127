#include "system/copycontroller.h"
#include "system/linux/qtclipboard.h"
#include "xclip.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

enum class Between { nothing, otherClientCopies, appCopiesText, copyAgain, copyAgainWithoutClearing };

// Long enough for an xclip round trip between the checkpoints, short enough to keep the suite quick.
constexpr std::chrono::milliseconds delay = 600ms;

void waitUntil(const QElapsedTimer &clock, std::chrono::milliseconds moment)
{
    QTest::qWait(int(std::max<qint64>(moment.count() - clock.elapsed(), 0)));
}

} // namespace

Q_DECLARE_METATYPE(Between)

class TestCopyController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A code copied at 0 with the given clearing; at half the delay something else may happen. The
    // clipboard is read just after the first deadline and again after a second one would have passed.
    void clearing_data()
    {
        QTest::addColumn<std::chrono::milliseconds>("clearAfter");
        QTest::addColumn<Between>("between");
        QTest::addColumn<std::optional<QByteArray>>("afterFirstDeadline");
        QTest::addColumn<std::optional<QByteArray>>("atEnd");
        const std::optional<QByteArray> nothing;
        QTest::newRow("cleared when the delay ends") << delay << Between::nothing << nothing << nothing;
        QTest::newRow("another client's copy stays")
            << delay << Between::otherClientCopies << std::optional<QByteArray>("other")
            << std::optional<QByteArray>("other");
        // The clipboard still belongs to this process then: only the change counter tells.
        QTest::newRow("text copied elsewhere in the app stays")
            << delay << Between::appCopiesText << std::optional<QByteArray>("note")
            << std::optional<QByteArray>("note");
        QTest::newRow("newer copy starts its own delay")
            << delay << Between::copyAgain << std::optional<QByteArray>("654321") << nothing;
        QTest::newRow("newer copy without clearing stays")
            << delay << Between::copyAgainWithoutClearing << std::optional<QByteArray>("654321")
            << std::optional<QByteArray>("654321");
        QTest::newRow("no clearing") << 0ms << Between::nothing << std::optional<QByteArray>("123456")
                                     << std::optional<QByteArray>("123456");
        QTest::newRow("negative delay: no clearing")
            << -1000ms << Between::nothing << std::optional<QByteArray>("123456")
            << std::optional<QByteArray>("123456");
    }
    void clearing()
    {
        QFETCH(std::chrono::milliseconds, clearAfter);
        QFETCH(Between, between);
        QFETCH(std::optional<QByteArray>, afterFirstDeadline);
        QFETCH(std::optional<QByteArray>, atEnd);
        QtClipboard clipboard;
        CopyController controller(clipboard);
        std::optional<xclip::OtherClient> other;
        if (between == Between::otherClientCopies)
            other.emplace();
        QElapsedTimer clock;
        clock.start();

        controller.copy(u"123456"_s, clearAfter);
        QCOMPARE(xclip::read(), std::optional<QByteArray>("123456"));

        waitUntil(clock, delay / 2);
        switch (between) {
        case Between::nothing:
            break;
        case Between::otherClientCopies:
            QVERIFY(other->copy("other", clipboard));
            break;
        case Between::appCopiesText:
            QGuiApplication::clipboard()->setText(u"note"_s);
            break;
        case Between::copyAgain:
            controller.copy(u"654321"_s, delay);
            break;
        case Between::copyAgainWithoutClearing:
            controller.copy(u"654321"_s, 0ms);
            break;
        }
        QVERIFY2(clock.elapsed() < delay.count(), "the first deadline passed before the change");

        waitUntil(clock, delay + 100ms);
        QCOMPARE(xclip::read(), afterFirstDeadline);
        waitUntil(clock, delay + delay / 2 + 200ms);
        QCOMPARE(xclip::read(), atEnd);
    }
};

QTEST_MAIN(TestCopyController)
#include "tst_copycontroller.moc"
