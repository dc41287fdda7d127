#include "core/boundedread.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// A pipe-like source: hands out a fixed pattern in small pieces, endlessly or up to a length, and
/// fails after `failAfter` bytes when asked. Counts what it handed out.
class Source final : public QIODevice {
public:
    static constexpr qint64 endless = -1;

    explicit Source(qint64 length, qint64 failAfter = -1)
        : m_length(length)
        , m_failAfter(failAfter)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 delivered() const { return m_delivered; }

    static char byteAt(qint64 at) { return char(at * 7 % 251); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_failAfter >= 0 && m_delivered >= m_failAfter)
            return -1;
        qint64 count = std::min<qint64>(maxSize, 4093);
        if (m_length != endless)
            count = std::min(count, m_length - m_delivered);
        for (qint64 i = 0; i < count; ++i)
            data[i] = byteAt(m_delivered + i);
        m_delivered += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_length;
    qint64 m_failAfter;
    qint64 m_delivered = 0;
};

QByteArray pattern(qint64 length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = Source::byteAt(i);
    return bytes;
}

// Above the first buffer, so a read of this size has to grow it more than once.
constexpr qint64 limit = 300000;

} // namespace

class TestBoundedRead : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<bool>("sequential");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("accepted");
        for (const bool sequential : {true, false}) {
            const char *kind = sequential ? "pipe" : "buffer";
            QTest::addRow("%s empty", kind) << sequential << qint64(0) << true;
            QTest::addRow("%s one byte", kind) << sequential << qint64(1) << true;
            QTest::addRow("%s just under the limit", kind) << sequential << limit - 1 << true;
            QTest::addRow("%s exactly the limit", kind) << sequential << limit << true;
            QTest::addRow("%s one byte over", kind) << sequential << limit + 1 << false;
            QTest::addRow("%s far over", kind) << sequential << limit * 10 << false;
        }
    }
    void read()
    {
        QFETCH(bool, sequential);
        QFETCH(qint64, length);
        QFETCH(bool, accepted);

        const QByteArray expected = pattern(length);
        std::optional<QByteArray> got;
        if (sequential) {
            Source source(length);
            got = BoundedRead::read(source, limit);
            // Never more than one byte past the limit is taken from the source.
            QVERIFY(source.delivered() <= limit + 1);
        } else {
            QBuffer buffer;
            buffer.setData(expected);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            got = BoundedRead::read(buffer, limit);
        }
        QCOMPARE(got.has_value(), accepted);
        if (accepted)
            QCOMPARE(*got, expected);
    }

    void stopsAtTheLimitOfAnEndlessSource()
    {
        Source source(Source::endless);
        QVERIFY(!BoundedRead::read(source, limit));
        QCOMPARE(source.delivered(), limit + 1);
    }

    void failingSource()
    {
        Source source(limit, 10000);
        QVERIFY(!BoundedRead::read(source, limit));
    }

    void files()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(u"data.bin"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(pattern(limit)), limit);
        file.close();

        QCOMPARE(BoundedRead::readFile(file.fileName(), limit), std::optional(pattern(limit)));
        QVERIFY(!BoundedRead::readFile(file.fileName(), limit - 1));
        QVERIFY(!BoundedRead::readFile(dir.filePath(u"missing"_s), limit));
        QVERIFY(!BoundedRead::readFile(dir.path(), limit));
        // A device without a size and without an end.
        QVERIFY(!BoundedRead::readFile(u"/dev/zero"_s, limit));
        QCOMPARE(BoundedRead::readFile(u"/dev/null"_s, limit), std::optional(QByteArray()));
    }
};

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "tst_boundedread.moc"
