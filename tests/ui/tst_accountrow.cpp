#include "pixels.h"
#include "ui/accountroles.h"
#include "ui/accountrow.h"
#include "ui/accountrowdelegate.h"
#include "ui/ds.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAccountRow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void subtitle_data();
    void subtitle();
    void accessibleName_data();
    void accessibleName();
    void hover_data();
    void hover();
    void selectionBar();
    void longTitleLeavesTheCode_data();
    void longTitleLeavesTheCode();
    void click_data();
    void click();
    void delegateMatchesWidget_data();
    void delegateMatchesWidget();
    void listViewRows_data();
    void listViewRows();
};

namespace {

constexpr int rowWidth = 400;

Account account(const QString &issuer, const QString &name, qint64 digits = 6)
{
    Account account;
    account.issuer = issuer;
    account.name = name;
    account.digits = digits;
    return account;
}

// A top-level row on the light canvas, ready to paint.
struct RowFixture {
    AccountRow row;

    explicit RowFixture(const Account &account, const QString &code = u"123456"_s, bool compact = false)
    {
        row.setPalette(DS::palette(Appearance::light));
        row.setAccount(account);
        row.setCode(code);
        row.setRemaining(20);
        row.setCompact(compact);
        row.resize(rowWidth, row.height());
    }

    void hover()
    {
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(&row, &enter);
    }
    QImage image(qreal dpr = 1) { return Pixels::grab(row, dpr); }
};

// Horizontal bands of rows that hold ink (text) between x0 and x1: the lines of text there.
int textLines(const QImage &image, int x0, int x1, const QColor &background)
{
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = x0; x < x1 && !ink; ++x)
            ink = Pixels::distance(image.pixelColor(x, y), background) > 60;
        if (ink && !inLine)
            ++lines;
        inLine = ink;
    }
    return lines;
}

} // namespace

void TestAccountRow::subtitle_data()
{
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("lines");

    for (const bool compact : {false, true}) {
        const char *form = compact ? "compact" : "normal";
        QTest::addRow("issuer and name: two lines, %s", form) << u"GitHub"_s << u"alice"_s << compact << 2;
        QTest::addRow("no issuer: the name alone, %s", form) << u""_s << u"alice"_s << compact << 1;
        QTest::addRow("no name: the issuer alone, %s", form) << u"GitHub"_s << u""_s << compact << 1;
    }
}

void TestAccountRow::subtitle()
{
    QFETCH(QString, issuer);
    QFETCH(QString, name);
    QFETCH(bool, compact);
    QFETCH(int, lines);

    RowFixture fixture(account(issuer, name), u"123456"_s, compact);
    QCOMPARE(fixture.row.height(), compact ? 46 : 60);
    const QImage image = fixture.image();
    // The text column: right of the monogram, well left of the code.
    const int left = DS::rowPadding + DS::rowMetrics(compact).monogram + DS::rowSpacing;
    QCOMPARE(textLines(image, left, left + 120, DS::of(Appearance::light).canvas), lines);
}

void TestAccountRow::accessibleName_data()
{
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    QTest::newRow("issuer and name") << u"GitHub"_s << u"alice"_s << u"123456"_s
                                     << u"GitHub, alice, kod 123 456, 20 saniye kaldı"_s;
    QTest::newRow("name when no issuer") << u""_s << u"alice"_s << u"12345678"_s
                                         << u"alice, kod 1234 5678, 20 saniye kaldı"_s;
    QTest::newRow("neither") << u" "_s << u""_s << u"123456"_s << u"Adsız hesap, kod 123 456, 20 saniye kaldı"_s;
    // Dashes stand for a key the keyring has not given yet; a screen reader would spell them out.
    QTest::newRow("code not read yet") << u"GitHub"_s << u"alice"_s << u"––––––"_s
                                       << u"GitHub, alice, kod hazır değil"_s;
}

void TestAccountRow::accessibleName()
{
    QFETCH(QString, issuer);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, expected);

    RowFixture fixture(account(issuer, name), code);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&fixture.row);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), expected);
}

void TestAccountRow::hover_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("demo");

    QTest::newRow("normal") << false << false;
    QTest::newRow("compact") << true << false;
    QTest::newRow("demo") << false << true;
}

// Hovering highlights the row like a selection (without its bar) and, in the normal form, shows
// "Kopyala"; in demo mode the pointer changes nothing.
void TestAccountRow::hover()
{
    QFETCH(bool, compact);
    QFETCH(bool, demo);

    RowFixture plain(account(u"GitHub"_s, u"alice"_s), u"123456"_s, compact);
    RowFixture selected(account(u"GitHub"_s, u"alice"_s), u"123456"_s, compact);
    selected.row.setSelected(true);
    RowFixture hovered(account(u"GitHub"_s, u"alice"_s), u"123456"_s, compact);
    hovered.row.setDemo(demo);
    hovered.hover();
    const QImage image = hovered.image();

    if (demo) {
        QCOMPARE(image, plain.image());
        return;
    }
    const QColor highlight = Pixels::over(Brand::of(Appearance::light).railSelected, DS::of(Appearance::light).canvas);
    QVERIFY2(Pixels::near(Pixels::at(image, {200, 2}), highlight),
        qPrintable(Pixels::describe(Pixels::at(image, {200, 2}))));
    // Past the selection bar, a hovered row differs from a selected one only by the hint.
    const QImage reference = selected.image();
    const QRect afterBar(DS::selectionBarWidth, 0, rowWidth - DS::selectionBarWidth, image.height());
    QCOMPARE(image.copy(afterBar) != reference.copy(afterBar), !compact);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&hovered.row, &leave);
    QCOMPARE(hovered.image(), plain.image());
}

void TestAccountRow::selectionBar()
{
    RowFixture fixture(account(u"GitHub"_s, u"alice"_s));
    fixture.row.setSelected(true);
    const Brand &brand = Brand::of(Appearance::light);
    const QColor highlight = Pixels::over(brand.railSelected, DS::of(Appearance::light).canvas);
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage image = fixture.image(dpr);
        for (const int y : {0, 30, 59}) {
            QVERIFY(Pixels::near(Pixels::at(image, QPointF(0.5, y + 0.5)), brand.primary));
            QVERIFY(Pixels::near(Pixels::at(image, QPointF(1.5, y + 0.5)), brand.primary));
            QVERIFY(Pixels::near(Pixels::at(image, QPointF(2.5, y + 0.5)), highlight));
        }
    }
}

void TestAccountRow::longTitleLeavesTheCode_data()
{
    QTest::addColumn<bool>("suggested");
    QTest::newRow("title alone") << false;
    QTest::newRow("title with the site tag") << true;
}

// A title too long for the row is cut short before the code, never drawn over it.
void TestAccountRow::longTitleLeavesTheCode()
{
    QFETCH(bool, suggested);

    const QString longText = u"An issuer with a name far too long to fit in one account row"_s;
    RowFixture shortRow(account(u"X"_s, u"y"_s, 8), u"12345678"_s);
    RowFixture longRow(account(longText, longText, 8), u"12345678"_s);
    shortRow.row.setSuggested(suggested);
    longRow.row.setSuggested(suggested);
    const QImage shortImage = shortRow.image();
    const QImage longImage = longRow.image();
    QVERIFY(shortImage != longImage);
    // The code, its ring and the padding, with room to spare: an 8-digit code is about 130 px here.
    const QRect codeArea(rowWidth - 170, 0, 170, shortImage.height());
    QCOMPARE(longImage.copy(codeArea), shortImage.copy(codeArea));
}

void TestAccountRow::click_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("clicks");

    QTest::newRow("press and release inside") << QPoint(300, 30) << 1;
    QTest::newRow("released outside") << QPoint(300, 90) << 0;
}

void TestAccountRow::click()
{
    QFETCH(QPoint, release);
    QFETCH(int, clicks);

    RowFixture fixture(account(u"GitHub"_s, u"alice"_s));
    fixture.row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.row));
    QSignalSpy clicked(&fixture.row, &AccountRow::clicked);
    QTest::mousePress(&fixture.row, Qt::LeftButton, {}, QPoint(20, 30));
    QTest::mouseRelease(&fixture.row, Qt::LeftButton, {}, release);
    QCOMPARE(clicked.count(), clicks);
    QTest::mouseClick(&fixture.row, Qt::RightButton, {}, QPoint(20, 30));
    QCOMPARE(clicked.count(), clicks);
}

namespace {

struct RowCase {
    bool selected = false;
    bool compact = false;
    bool suggested = false;
    bool hovered = false;
    bool demo = false;
    Appearance appearance = Appearance::light;
};

} // namespace

Q_DECLARE_METATYPE(RowCase)

void TestAccountRow::delegateMatchesWidget_data()
{
    QTest::addColumn<RowCase>("state");
    QTest::addColumn<qreal>("dpr");

    for (const qreal dpr : {1.0, 2.0}) {
        const auto row = [dpr](const char *name) -> QTestData & { return QTest::addRow("%s @%gx", name, dpr); };
        row("plain") << RowCase {} << dpr;
        row("selected") << RowCase {.selected = true} << dpr;
        row("compact and suggested") << RowCase {.compact = true, .suggested = true} << dpr;
        row("hovered") << RowCase {.hovered = true} << dpr;
        row("hovered in demo mode") << RowCase {.hovered = true, .demo = true} << dpr;
        row("dark, selected") << RowCase {.selected = true, .appearance = Appearance::dark} << dpr;
    }
}

// The list delegate and the widget paint the same pixels for the same state.
void TestAccountRow::delegateMatchesWidget()
{
    QFETCH(RowCase, state);
    QFETCH(qreal, dpr);

    const Account github = account(u"GitHub"_s, u"alice@example.com"_s);
    const QPalette palette = DS::palette(state.appearance);

    AccountRow widget;
    widget.setPalette(palette);
    widget.setAccount(github);
    widget.setCode(u"123456"_s);
    widget.setRemaining(4.5);
    widget.setSelected(state.selected);
    widget.setCompact(state.compact);
    widget.setSuggested(state.suggested);
    widget.setDemo(state.demo);
    widget.resize(rowWidth, widget.height());
    if (state.hovered) {
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(&widget, &enter);
    }
    const QImage expected = Pixels::grab(widget, dpr);

    QStandardItemModel model;
    auto *item = new QStandardItem;
    item->setData(QVariant::fromValue(github), AccountRole);
    item->setData(u"123456"_s, CodeRole);
    item->setData(4.5, RemainingRole);
    item->setData(state.suggested, SuggestedRole);
    model.appendRow(item);

    AccountRowDelegate delegate;
    delegate.setCompact(state.compact);
    delegate.setHoverEnabled(!state.demo);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, rowWidth, DS::rowMetrics(state.compact).height);
    option.palette = palette;
    option.font = widget.font();
    option.state = QStyle::State_Enabled;
    if (state.selected)
        option.state |= QStyle::State_Selected;
    if (state.hovered)
        option.state |= QStyle::State_MouseOver;
    QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), option.rect.height());

    QImage painted(option.rect.size() * dpr, expected.format());
    painted.setDevicePixelRatio(dpr);
    painted.fill(palette.color(QPalette::Window));
    QPainter painter(&painted);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    QCOMPARE(painted, expected);
}

void TestAccountRow::listViewRows_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("normal") << false;
    QTest::newRow("compact") << true;
}

// In a real list view the delegate's rows have the row height and span the viewport.
void TestAccountRow::listViewRows()
{
    QFETCH(bool, compact);

    QStandardItemModel model;
    for (const QString &issuer : {u"GitHub"_s, u"Google"_s, u"Slack"_s}) {
        auto *item = new QStandardItem;
        item->setData(QVariant::fromValue(account(issuer, u"alice"_s)), AccountRole);
        item->setData(u"123456"_s, CodeRole);
        item->setData(12.0, RemainingRole);
        model.appendRow(item);
    }
    QListView view;
    view.setPalette(DS::palette(Appearance::light));
    view.setFrameShape(QFrame::NoFrame);
    AccountRowDelegate delegate;
    delegate.setCompact(compact);
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.resize(rowWidth, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const int height = DS::rowMetrics(compact).height;
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(view.visualRect(model.index(row, 0)), QRect(0, row * height, view.viewport()->width(), height));
}

QTEST_MAIN(TestAccountRow)
#include "tst_accountrow.moc"
