#include "core/crypto.h"
#include "core/totp.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(OTPAlgorithm)

namespace {

// RFC 6238 Appendix B: the ASCII seed "1234567890" repeated to the hash's preferred key length.
QByteArray rfcKey(OTPAlgorithm algorithm)
{
    const int length = algorithm == OTPAlgorithm::sha1 ? 20 : algorithm == OTPAlgorithm::sha256 ? 32 : 64;
    return QByteArray("1234567890").repeated(7).left(length);
}

const QByteArray sha1Key = rfcKey(OTPAlgorithm::sha1);

QString sha1Code(qint64 digits, qint64 period, double seconds)
{
    return TOTP::code(sha1Key, OTPAlgorithm::sha1, digits, period, seconds);
}

// The code from OpenSSL's one-shot HMAC, which keeps nothing between calls.
QString referenceCode(QByteArrayView key, OTPAlgorithm algorithm, quint64 counter)
{
    const EVP_MD *md = algorithm == OTPAlgorithm::sha256 ? EVP_sha256()
        : algorithm == OTPAlgorithm::sha512              ? EVP_sha512()
                                                         : EVP_sha1();
    unsigned char message[8];
    for (int i = 0; i < 8; ++i)
        message[i] = static_cast<unsigned char>(counter >> (56 - 8 * i));
    static const unsigned char emptyKey = 0;
    const void *keyBytes = key.isEmpty() ? &emptyKey : static_cast<const void *>(key.data());
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(md, keyBytes, static_cast<int>(key.size()), message, sizeof message, mac, &length))
        return {};
    const unsigned offset = mac[length - 1] & 0x0F;
    const quint32 value = (quint32(mac[offset] & 0x7F) << 24) | (quint32(mac[offset + 1]) << 16)
        | (quint32(mac[offset + 2]) << 8) | quint32(mac[offset + 3]);
    return u"%1"_s.arg(value % 1'000'000, 6, 10, QLatin1Char('0'));
}

// The codes by OpenSSL, as the application computes them, or by GLib, as the command line does; the
// default again at the end of the test.
[[nodiscard]] auto useHmac(bool glib)
{
    Crypto::useHmac(glib ? Crypto::hmacByGlib : nullptr);
    return qScopeGuard([] { Crypto::useHmac(nullptr); });
}

// Keys that differ only in their last byte, so a lookup that compared a prefix would mix them up.
QByteArray numberedKey(int number, qsizetype length)
{
    QByteArray key(length, 'k');
    if (length > 0)
        key[length - 1] = static_cast<char>(number);
    if (length > 1)
        key[length - 2] = static_cast<char>(number >> 8);
    return key;
}

} // namespace

class TestTotp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rfc6238_data();
    void rfc6238();
    void keysOfAnyLength_data();
    void keysOfAnyLength();
    void emptyKeyAfterAnotherKey();
    void keyedContextsNeverMixKeys_data();
    void keyedContextsNeverMixKeys();
    void moreKeysThanTheCacheHolds();
    void forgetKeys();
    void digitsAreClamped_data();
    void digitsAreClamped();
    void shortPeriodsMeanOneSecond_data();
    void shortPeriodsMeanOneSecond();
    void timesBefore1970MeanCounterZero_data();
    void timesBefore1970MeanCounterZero();
    void hugeTimesSaturate();
    void padsWithZeros();
    void threadsGetTheSameCodes();
    void grouped_data();
    void grouped();
};

void TestTotp::rfc6238_data()
{
    QTest::addColumn<bool>("glib");
    QTest::addColumn<OTPAlgorithm>("algorithm");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");

    const struct {
        qint64 seconds;
        const char16_t *sha1, *sha256, *sha512;
    } rows[] = {
        {59, u"94287082", u"46119246", u"90693936"},
        {1111111109, u"07081804", u"68084774", u"25091201"},
        {1111111111, u"14050471", u"67062674", u"99943326"},
        {1234567890, u"89005924", u"91819424", u"93441116"},
        {2000000000, u"69279037", u"90698825", u"38618901"},
        {20000000000, u"65353130", u"77737706", u"47863826"},
    };
    for (const bool glib : {false, true}) {
        const char *by = glib ? "GLib" : "OpenSSL";
        for (const auto &row : rows) {
            QTest::addRow("%s SHA1 %lld", by, row.seconds)
                << glib << OTPAlgorithm::sha1 << row.seconds << QString::fromUtf16(row.sha1);
            QTest::addRow("%s SHA256 %lld", by, row.seconds)
                << glib << OTPAlgorithm::sha256 << row.seconds << QString::fromUtf16(row.sha256);
            QTest::addRow("%s SHA512 %lld", by, row.seconds)
                << glib << OTPAlgorithm::sha512 << row.seconds << QString::fromUtf16(row.sha512);
        }
    }
}

void TestTotp::rfc6238()
{
    QFETCH(bool, glib);
    QFETCH(OTPAlgorithm, algorithm);
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    const auto restore = useHmac(glib);

    Account account;
    account.algorithm = algorithm;
    account.digits = 8;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    QCOMPARE(TOTP::code(rfcKey(algorithm), account, at), expected);

    account.digits = 6;
    QCOMPARE(TOTP::code(rfcKey(algorithm), account, at), expected.right(6));
}

void TestTotp::keysOfAnyLength_data()
{
    QTest::addColumn<bool>("glib");
    QTest::addColumn<OTPAlgorithm>("algorithm");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("expected");

    // References from an independent HMAC; the long keys exceed each hash's block and get hashed first.
    QByteArray longKey(200, Qt::Uninitialized);
    for (int i = 0; i < longKey.size(); ++i)
        longKey[i] = static_cast<char>(i);
    for (const bool glib : {false, true}) {
        const char *by = glib ? "GLib" : "OpenSSL";
        QTest::addRow("%s SHA1 empty", by) << glib << OTPAlgorithm::sha1 << QByteArray() << u"812658"_s;
        QTest::addRow("%s SHA256 empty", by) << glib << OTPAlgorithm::sha256 << QByteArray() << u"007993"_s;
        QTest::addRow("%s SHA512 empty", by) << glib << OTPAlgorithm::sha512 << QByteArray() << u"772963"_s;
        QTest::addRow("%s SHA1 200 bytes", by) << glib << OTPAlgorithm::sha1 << longKey << u"876009"_s;
        QTest::addRow("%s SHA256 200 bytes", by) << glib << OTPAlgorithm::sha256 << longKey << u"657596"_s;
        QTest::addRow("%s SHA512 200 bytes", by) << glib << OTPAlgorithm::sha512 << longKey << u"518001"_s;
    }
}

void TestTotp::keysOfAnyLength()
{
    QFETCH(bool, glib);
    QFETCH(OTPAlgorithm, algorithm);
    QFETCH(QByteArray, key);
    QFETCH(QString, expected);
    const auto restore = useHmac(glib);
    QCOMPARE(TOTP::code(key, algorithm, 6, 30, 59), expected);
}

void TestTotp::emptyKeyAfterAnotherKey()
{
    // The per-thread context must not carry the previous key into an empty-key call.
    QCOMPARE(sha1Code(6, 30, 59), u"287082"_s);
    QCOMPARE(TOTP::code(QByteArrayView(), OTPAlgorithm::sha1, 6, 30, 59), u"812658"_s);
    QCOMPARE(TOTP::code(QByteArrayView(""), OTPAlgorithm::sha1, 6, 30, 59), u"812658"_s);
    QCOMPARE(sha1Code(6, 30, 59), u"287082"_s);
}

void TestTotp::keyedContextsNeverMixKeys_data()
{
    QTest::addColumn<QList<QByteArray>>("keys");
    QTest::addColumn<QList<OTPAlgorithm>>("algorithms");

    const QByteArray a = numberedKey(1, 20), b = numberedKey(2, 20);
    const OTPAlgorithm sha1 = OTPAlgorithm::sha1, sha256 = OTPAlgorithm::sha256, sha512 = OTPAlgorithm::sha512;
    // Each row is a sequence of calls, every one checked against a fresh HMAC.
    QTest::newRow("same length alternating") << QList<QByteArray> {a, b, a, b, b, a} << QList {sha1};
    QTest::newRow("one key a prefix of the other")
        << QList<QByteArray> {a, a.left(19), a, a.left(19), a + 'x', a} << QList {sha1};
    QTest::newRow("empty after non-empty and back")
        << QList<QByteArray> {a, {}, a, QByteArray(""), {}, b, {}} << QList {sha1, sha256, sha512};
    QTest::newRow("zero bytes versus empty") << QList<QByteArray> {{}, QByteArray(1, '\0'), {}, QByteArray(2, '\0'),
        QByteArray(1, '\0')} << QList {sha1, sha256};
    QTest::newRow("same key, each hash in turn") << QList<QByteArray> {a, a, a, a} << QList {sha1, sha256, sha512};
    QTest::newRow("long keys hashed first")
        << QList<QByteArray> {numberedKey(1, 200), numberedKey(2, 200), numberedKey(1, 200), a} << QList {sha512, sha1};
    // SHA-1 and SHA-256 take 64-byte blocks, SHA-512 128: a key up to a block is padded, a longer one hashed.
    QTest::newRow("keys at the block's edges") << QList<QByteArray> {numberedKey(1, 63), numberedKey(1, 64),
        numberedKey(1, 65), numberedKey(1, 127), numberedKey(1, 128), numberedKey(1, 129)}
                                               << QList {sha1, sha256, sha512};
}

void TestTotp::keyedContextsNeverMixKeys()
{
    QFETCH(QList<QByteArray>, keys);
    QFETCH(QList<OTPAlgorithm>, algorithms);

    // Start from an empty cache so the first call of each key is a miss and the next ones hits.
    TOTP::forgetKeys();
    for (int round = 0; round < 2; ++round) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const OTPAlgorithm algorithm = algorithms[(i + round) % algorithms.size()];
            const quint64 counter = 1000 + static_cast<quint64>(i);
            QCOMPARE(TOTP::code(keys[i], algorithm, 6, 30, static_cast<double>(counter * 30)),
                referenceCode(keys[i], algorithm, counter));
        }
    }
}

void TestTotp::moreKeysThanTheCacheHolds()
{
    // Well past any bound the cache may have, then the first keys again: whether they were dropped
    // or kept, each must still give its own code.
    TOTP::forgetKeys();
    constexpr int keyCount = 1000;
    for (int pass = 0; pass < 2; ++pass) {
        for (int number = 0; number < keyCount; ++number) {
            const QByteArray key = numberedKey(number, 10 + number % 3);
            const OTPAlgorithm algorithm = allOTPAlgorithms[static_cast<std::size_t>(number % 3)];
            QCOMPARE(TOTP::code(key, algorithm, 6, 30, 59), referenceCode(key, algorithm, 1));
        }
        for (int number = 0; number < 10; ++number) {
            const QByteArray key = numberedKey(number, 10 + number % 3);
            const OTPAlgorithm algorithm = allOTPAlgorithms[static_cast<std::size_t>(number % 3)];
            QCOMPARE(TOTP::code(key, algorithm, 6, 30, 59), referenceCode(key, algorithm, 1));
        }
    }
    QCOMPARE(sha1Code(8, 30, 59), u"94287082"_s);
}

void TestTotp::forgetKeys()
{
    QCOMPARE(sha1Code(8, 30, 59), u"94287082"_s);
    QCOMPARE(TOTP::code(QByteArrayView(), OTPAlgorithm::sha1, 6, 30, 59), u"812658"_s);
    TOTP::forgetKeys();
    TOTP::forgetKeys(); // twice in a row is harmless
    QCOMPARE(TOTP::code(QByteArrayView(), OTPAlgorithm::sha1, 6, 30, 59), u"812658"_s);
    QCOMPARE(sha1Code(8, 30, 59), u"94287082"_s);
    QCOMPARE(sha1Code(8, 30, 1111111109), u"07081804"_s);

    // Another thread empties the shared cache while this one holds keys in it; both keep their codes.
    std::atomic<int> failures = 0;
    std::thread other([&failures] {
        TOTP::forgetKeys();
        for (int i = 0; i < 3; ++i) {
            if (sha1Code(8, 30, 59) != u"94287082"_s)
                ++failures;
        }
    });
    other.join();
    QCOMPARE(failures.load(), 0);
    QCOMPARE(sha1Code(8, 30, 59), u"94287082"_s);
}

void TestTotp::digitsAreClamped_data()
{
    QTest::addColumn<qint64>("digits");
    QTest::addColumn<QString>("expected");

    // SHA-1 RFC key at 1111111109: truncated value 907081804.
    QTest::newRow("minimum") << std::numeric_limits<qint64>::min() << u"081804"_s;
    QTest::newRow("0") << qint64(0) << u"081804"_s;
    QTest::newRow("4") << qint64(4) << u"081804"_s;
    QTest::newRow("6") << qint64(6) << u"081804"_s;
    QTest::newRow("7") << qint64(7) << u"7081804"_s;
    QTest::newRow("9") << qint64(9) << u"907081804"_s;
    QTest::newRow("12") << qint64(12) << u"907081804"_s;
    QTest::newRow("maximum") << std::numeric_limits<qint64>::max() << u"907081804"_s;
}

void TestTotp::digitsAreClamped()
{
    QFETCH(qint64, digits);
    QFETCH(QString, expected);
    QCOMPARE(sha1Code(digits, 30, 1111111109), expected);
}

void TestTotp::shortPeriodsMeanOneSecond_data()
{
    QTest::addColumn<qint64>("period");
    QTest::newRow("1") << qint64(1);
    QTest::newRow("0") << qint64(0);
    QTest::newRow("-30") << qint64(-30);
    QTest::newRow("minimum") << std::numeric_limits<qint64>::min();
}

void TestTotp::shortPeriodsMeanOneSecond()
{
    QFETCH(qint64, period);
    // With one-second steps the counter is the time itself: second 1 gives the code that a
    // 30-second period gives for seconds 30 to 59, and the next second gives another code.
    QCOMPARE(sha1Code(6, period, 1), sha1Code(6, 30, 59));
    QCOMPARE(sha1Code(6, period, 1.9), sha1Code(6, 30, 30));
    QCOMPARE(sha1Code(6, period, 2), sha1Code(6, 30, 60));
    QVERIFY(sha1Code(6, period, 1) != sha1Code(6, period, 2));
}

void TestTotp::timesBefore1970MeanCounterZero_data()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("one second before") << -1.0;
    QTest::newRow("fraction before") << -0.25;
    QTest::newRow("far before") << -1e300;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
}

void TestTotp::timesBefore1970MeanCounterZero()
{
    QFETCH(double, seconds);
    const QString counterZero = sha1Code(6, 30, 0);
    QCOMPARE(sha1Code(6, 30, 29.9), counterZero);
    QVERIFY(sha1Code(6, 30, 30) != counterZero);
    QCOMPARE(sha1Code(6, 30, seconds), counterZero);
}

void TestTotp::hugeTimesSaturate()
{
    // Beyond 2^64 steps the counter stays at its maximum instead of wrapping (undefined in C++).
    const QString maximum = u"094451"_s;
    QCOMPARE(sha1Code(6, 1, 1e30), maximum);
    QCOMPARE(sha1Code(6, 1, std::numeric_limits<double>::infinity()), maximum);
    QCOMPARE(sha1Code(6, 1, std::numeric_limits<double>::max()), maximum);
    QCOMPARE(sha1Code(6, 1, 18446744073709551616.0), maximum);
    QCOMPARE(sha1Code(6, std::numeric_limits<qint64>::max(), std::numeric_limits<double>::max()), maximum);
    // The largest double below 2^64 still converts exactly.
    QCOMPARE(sha1Code(6, 1, 18446744073709549568.0), u"397366"_s);
}

void TestTotp::padsWithZeros()
{
    // Counter 25193 truncates to 1424000039.
    QCOMPARE(sha1Code(6, 30, 25193 * 30), u"000039"_s);
    QCOMPARE(sha1Code(8, 30, 25193 * 30), u"24000039"_s);
    QCOMPARE(sha1Code(9, 30, 25193 * 30), u"424000039"_s);
}

void TestTotp::threadsGetTheSameCodes()
{
    // Each thread keeps its own keyed contexts; interleaved use must not mix keys or hashes.
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            const OTPAlgorithm algorithm = allOTPAlgorithms[static_cast<std::size_t>(t % 3)];
            const QByteArray key = rfcKey(algorithm);
            const QString expected = TOTP::code(key, algorithm, 8, 30, 1234567890);
            const QByteArray ownKey = numberedKey(t, 20);
            const QString ownExpected = referenceCode(ownKey, algorithm, 1);
            for (int i = 0; i < 300; ++i) {
                if (TOTP::code(key, algorithm, 8, 30, 1234567890) != expected
                    || TOTP::code(QByteArrayView(), OTPAlgorithm::sha1, 6, 30, 59) != u"812658"_s
                    || TOTP::code(ownKey, algorithm, 6, 30, 59) != ownExpected)
                    ++failures;
                if (i % 100 == 99)
                    TOTP::forgetKeys();
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
    QCOMPARE(TOTP::code(rfcKey(OTPAlgorithm::sha512), OTPAlgorithm::sha512, 8, 30, 1234567890), u"93441116"_s);
}

void TestTotp::grouped_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("5 unchanged") << u"12345"_s << u"12345"_s;
    QTest::newRow("6") << u"123456"_s << u"123 456"_s;
    QTest::newRow("7") << u"1234567"_s << u"123 4567"_s;
    QTest::newRow("8") << u"12345678"_s << u"1234 5678"_s;
    QTest::newRow("9") << u"123456789"_s << u"1234 56789"_s;
}

void TestTotp::grouped()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(TOTP::grouped(code), expected);
}

QTEST_GUILESS_MAIN(TestTotp)
#include "tst_totp.moc"
