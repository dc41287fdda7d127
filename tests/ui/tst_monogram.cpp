#include "pixels.h"
#include "ui/ds.h"
#include "ui/monogram.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestMonogram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void letter_data();
    void letter();
};

namespace {

QImage tile(const QString &issuer, const QString &name, qreal dpr)
{
    Account account;
    account.issuer = issuer;
    account.name = name;
    Monogram monogram(32);
    monogram.setPalette(DS::palette(Appearance::light));
    monogram.setAccount(account);
    return Pixels::grab(monogram, dpr);
}

} // namespace

// Two accounts whose tiles must look the same (or must not): the tile shows the initial, taken
// from the issuer, else from the name.
void TestMonogram::letter_data()
{
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("otherIssuer");
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<bool>("same");
    QTest::addColumn<qreal>("dpr");

    for (const qreal dpr : {1.0, 2.0}) {
        const auto row = [dpr](const char *name) -> QTestData & { return QTest::addRow("%s @%gx", name, dpr); };
        row("name's letter when the issuer is empty") << u""_s << u"alice"_s << u"Apple"_s << u"zed"_s << true << dpr;
        row("issuer's letter before the name's") << u"zeta"_s << u"alice"_s << u"Zulu"_s << u""_s << true << dpr;
        row("different letters differ") << u""_s << u"alice"_s << u""_s << u"bob"_s << false << dpr;
        row("issuer of spaces is a blank tile") << u"  "_s << u"alice"_s << u""_s << u""_s << true << dpr;
        row("a letter is drawn") << u""_s << u""_s << u""_s << u"a"_s << false << dpr;
    }
}

void TestMonogram::letter()
{
    QFETCH(QString, issuer);
    QFETCH(QString, name);
    QFETCH(QString, otherIssuer);
    QFETCH(QString, otherName);
    QFETCH(bool, same);
    QFETCH(qreal, dpr);

    QCOMPARE(tile(issuer, name, dpr) == tile(otherIssuer, otherName, dpr), same);
}

QTEST_MAIN(TestMonogram)
#include "tst_monogram.moc"
