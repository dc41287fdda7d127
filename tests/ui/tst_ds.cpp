#include "pixels.h"
#include "ui/accountrow.h"
#include "ui/countdownring.h"
#include "ui/ds.h"
#include "ui/monogram.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Appearance)

class TestDS : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appearanceOfPalette_data();
    void appearanceOfPalette();
    void piecesFollowThePalette_data();
    void piecesFollowThePalette();
};

void TestDS::appearanceOfPalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<Appearance>("expected");

    QTest::newRow("own light palette") << DS::palette(Appearance::light) << Appearance::light;
    QTest::newRow("own dark palette") << DS::palette(Appearance::dark) << Appearance::dark;
    QTest::newRow("light text on a dark window")
        << QPalette(QColor(0xee, 0xee, 0xee), QColor(0x30, 0x30, 0x30)) << Appearance::dark;
    QTest::newRow("dark text on a light window")
        << QPalette(QColor(0x10, 0x10, 0x10), QColor(0xf0, 0xf0, 0xf0)) << Appearance::light;
}

void TestDS::appearanceOfPalette()
{
    QFETCH(QPalette, palette);
    QFETCH(Appearance, expected);
    QCOMPARE(DS::appearanceOf(palette), expected);
}

void TestDS::piecesFollowThePalette_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QPointF>("point");

    QTest::newRow("monogram tile") << u"monogram"_s << QPointF(4, 4);
    QTest::newRow("ring track") << u"ring"_s << QPointF(39, 20);
    QTest::newRow("selected row") << u"row"_s << QPointF(200, 2);
    QTest::newRow("code text") << u"code"_s << QPointF();
}

// A widget given the dark palette paints with the dark tokens: the same pixel differs between
// the two appearances and matches each one's token.
void TestDS::piecesFollowThePalette()
{
    QFETCH(QString, piece);
    QFETCH(QPointF, point);

    QList<QColor> seen;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const DS &ds = DS::of(appearance);
        std::unique_ptr<QWidget> widget;
        QColor expected;
        if (piece == u"monogram") {
            widget = std::make_unique<Monogram>(32);
            expected = ds.band;
        } else if (piece == u"ring") {
            auto ring = std::make_unique<CountdownRing>(40);
            ring->setRemaining(0); // all track
            widget = std::move(ring);
            expected = Pixels::over(ds.hairline, ds.canvas);
        } else {
            auto row = std::make_unique<AccountRow>();
            Account account;
            account.issuer = u"GitHub"_s;
            row->setAccount(account);
            row->setCode(u"888888"_s);
            row->setSelected(piece == u"row");
            row->resize(400, row->height());
            widget = std::move(row);
            expected = piece == u"row" ? Pixels::over(Brand::of(appearance).railSelected, ds.canvas) : ds.label;
        }
        widget->setPalette(DS::palette(appearance));
        const QImage image = Pixels::grab(*widget);

        QColor pixel;
        if (piece == u"code") {
            // The darkest (light) or lightest (dark) pixel of the code's digits is the label colour.
            pixel = Pixels::at(image, {300, 30});
            for (int x = 250; x < 370; ++x) {
                for (int y = 20; y < 40; ++y) {
                    const QColor candidate = image.pixelColor(x, y);
                    if (Pixels::distance(candidate, ds.canvas) > Pixels::distance(pixel, ds.canvas))
                        pixel = candidate;
                }
            }
        } else {
            pixel = Pixels::at(image, point);
        }
        QVERIFY2(Pixels::near(pixel, expected, 6),
            qPrintable(u"%1: %2, expected %3"_s.arg(piece, Pixels::describe(pixel), Pixels::describe(expected))));
        seen.append(pixel);
    }
    QVERIFY(Pixels::distance(seen.at(0), seen.at(1)) > 40);
}

QTEST_MAIN(TestDS)
#include "tst_ds.moc"
