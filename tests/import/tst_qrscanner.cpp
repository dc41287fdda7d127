#include "import/importer.h"
#include "import/qrscanner.h"
#include "protowriter.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

using namespace Qt::StringLiterals;

namespace {

const QString asciiLink = u"otpauth://totp/Acme:bob?secret=JBSWY3DPEHPK3PXP&issuer=Acme"_s;
const QString unicodeLink = u"otpauth://totp/Ünïcødé 東京:jörg 🔐?secret=JBSWY3DPEHPK3PXP"_s;

/// A QR code drawn with `scale` pixels per module and a four-module quiet zone.
QImage qrImage(const QString &text, int scale = 4)
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(ZXing::CharacterSet::UTF8)
                                        .setMargin(0)
                                        .encode(text.toStdWString(), 0, 0);
    const int quiet = 4;
    QImage image((matrix.width() + 2 * quiet) * scale, (matrix.height() + 2 * quiet) * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
        }
    }
    return image;
}

/// Images side by side on a white canvas.
QImage sideBySide(const QList<QImage> &images)
{
    int width = 0, height = 0;
    for (const QImage &image : images) {
        width += image.width();
        height = qMax(height, image.height());
    }
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    int x = 0;
    for (const QImage &image : images) {
        painter.drawImage(x, 0, image);
        x += image.width();
    }
    return canvas;
}

/// Black modules on a transparent background, as many generators save them.
QImage transparentBackground(const QImage &code)
{
    QImage image = code.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qGray(line[x]) > 128 ? qRgba(0, 0, 0, 0) : qRgba(0, 0, 0, 255);
    }
    return image;
}

/// A phone's transfer code for ten accounts with 20-byte keys: a dense code of version 20 or so.
QString longTransferLink()
{
    QList<QByteArray> entries;
    for (int i = 0; i < 10; ++i) {
        MigrationEntry entry;
        entry.secret = QByteArray(20, char('a' + i));
        entry.name = "user" + QByteArray::number(i) + "@example.com";
        entry.issuer = "Service " + QByteArray::number(i);
        entries.append(entry.encoded());
    }
    return migrationLink(migrationPayload(entries));
}

/// Finder patterns (7 × 7 modules) repeated across the whole image, `gap` modules apart.
QImage finderTiling(QSize size, int module, int gap, QColor dark = Qt::black)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int step = (7 + gap) * module;
    for (int y = 0; y + 7 * module <= size.height(); y += step) {
        for (int x = 0; x + 7 * module <= size.width(); x += step) {
            painter.fillRect(x, y, 7 * module, 7 * module, dark);
            painter.fillRect(x + module, y + module, 5 * module, 5 * module, Qt::white);
            painter.fillRect(x + 2 * module, y + 2 * module, 3 * module, 3 * module, dark);
        }
    }
    return image;
}

/// A 3840 × 2160 screen of grey panels, window frames and rules with the code drawn at `position`.
QImage screenshot(const QImage &code, QPoint position, QColor background = QColor(0xf0, 0xf0, 0xf0))
{
    QImage screen(3840, 2160, QImage::Format_RGB32);
    screen.fill(background);
    QPainter painter(&screen);
    for (int i = 0; i < 40; ++i) {
        const QRect window((i * 397) % 3500, (i * 211) % 1900, 300 + (i * 53) % 400, 200 + (i * 31) % 300);
        painter.fillRect(window, QColor::fromHsv((i * 37) % 360, 40, 120 + (i * 13) % 120));
        painter.setPen(QColor(40, 40, 40));
        painter.drawRect(window);
        for (int line = window.top() + 20; line < window.bottom(); line += 14)
            painter.drawLine(window.left() + 10, line, window.left() + 10 + (line * 7) % (window.width() - 20), line);
    }
    painter.fillRect(QRect(position - QPoint(40, 40), code.size() + QSize(80, 80)), Qt::white);
    painter.drawImage(position, code);
    return screen;
}

} // namespace

class TestQRScanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QStringList>("payloads");

        QImage blank(400, 300, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QImage noise(200, 200, QImage::Format_Grayscale8);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.scanLine(y)[x] = ((x * 7919 + y * 104729) % 97) > 48 ? 255 : 0;

        QTest::newRow("one asciiLink") << qrImage(asciiLink) << QStringList {asciiLink};
        QTest::newRow("non-ASCII payload") << qrImage(unicodeLink) << QStringList {unicodeLink};
        QTest::newRow("greyscale input") << qrImage(asciiLink).convertToFormat(QImage::Format_Grayscale8)
                                         << QStringList {asciiLink};
        QTest::newRow("rotated") << qrImage(asciiLink).transformed(QTransform().rotate(90)) << QStringList {asciiLink};
        // Corners outside the turned picture stay transparent and are laid on white.
        QTest::newRow("rotated 30 degrees") << qrImage(asciiLink, 5)
                                                   .convertToFormat(QImage::Format_ARGB32)
                                                   .transformed(QTransform().rotate(30), Qt::SmoothTransformation)
                                            << QStringList {asciiLink};
        QTest::newRow("small code in a 4K screenshot")
            << screenshot(qrImage(asciiLink, 3), QPoint(3300, 1800)) << QStringList {asciiLink};
        QTest::newRow("code on a white card in a dark 4K screen") << screenshot(qrImage(asciiLink, 3),
            QPoint(1700, 900), QColor(0x1e, 0x1e, 0x1e)) << QStringList {asciiLink};
        QTest::newRow("large modules") << qrImage(asciiLink, 40) << QStringList {asciiLink};
        QImage strays = finderTiling(QSize(1600, 900), 4, 60);
        QPainter(&strays).drawImage(700, 300, qrImage(asciiLink, 4));
        QTest::newRow("code among stray finder patterns") << strays << QStringList {asciiLink};
        QTest::newRow("transparent background") << transparentBackground(qrImage(asciiLink)) << QStringList {asciiLink};
        QTest::newRow("no code") << blank << QStringList();
        QTest::newRow("noise") << noise << QStringList();
        QTest::newRow("null image") << QImage() << QStringList();
    }

    void read()
    {
        QFETCH(QImage, image);
        QTEST(QRScanner::read(image), "payloads");
    }

    void transferPayloadReadsBack()
    {
        const QString link = longTransferLink();
        const QStringList payloads = QRScanner::read(qrImage(link, 3));
        QCOMPARE(payloads, QStringList {link});
        QCOMPARE(Importer::migration(payloads.first()).size(), 10);
    }

    // Tiled finder patterns once kept the detector busy for minutes; they must be given up on quickly.
    // ctest's timeout guards the time; the speed itself is measured in bench_qrscanner.
    void finderPatternTilingsEnd_data()
    {
        QTest::addColumn<QImage>("image");

        QTest::newRow("1500 × 1500, 3-pixel modules") << finderTiling(QSize(1500, 1500), 3, 1);
        QTest::newRow("4K, 3-pixel modules") << finderTiling(QSize(3840, 2160), 3, 1);
        QTest::newRow("4K, 12-pixel modules") << finderTiling(QSize(3840, 2160), 12, 1);
        QTest::newRow("4K, dark grey, wide modules")
            << finderTiling(QSize(3840, 2160), 13, 1, QColor(0x11, 0x11, 0x11));
        QTest::newRow("4K, spread out") << finderTiling(QSize(3840, 2160), 8, 30);
        QTest::newRow("5600 × 5600") << finderTiling(QSize(5600, 5600), 3, 1);
    }

    void finderPatternTilingsEnd()
    {
        QFETCH(QImage, image);
        QCOMPARE(QRScanner::read(image), QStringList());
    }

    void severalCodes()
    {
        const QString other = u"otpauth://totp/Other:alice?secret=MFRGG"_s;
        const QStringList two = QRScanner::read(sideBySide({qrImage(asciiLink), qrImage(other)}));
        QCOMPARE(two.size(), 2);
        QVERIFY(two.contains(asciiLink));
        QVERIFY(two.contains(other));

        // The same code twice is reported twice.
        QCOMPARE(QRScanner::read(sideBySide({qrImage(asciiLink), qrImage(asciiLink)})),
            (QStringList {asciiLink, asciiLink}));
    }

    void readFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QStringList>("payloads");

        QTest::newRow("PNG") << u"code.png"_s << "PNG"_ba << QStringList {unicodeLink};
        QTest::newRow("JPEG") << u"code.jpg"_s << "JPEG"_ba << QStringList {unicodeLink};
        QTest::newRow("JPEG behind a wrong extension") << u"code.png"_s << "JPEG"_ba << QStringList {unicodeLink};
    }

    void readFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(fileName);
        QVERIFY(qrImage(unicodeLink, 6).save(path, format.constData(), 90));

        const std::optional<QStringList> payloads = QRScanner::readFile(path);
        QVERIFY(payloads);
        QTEST(*payloads, "payloads");
    }

    void readFileWithoutImage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        QFile text(dir.filePath(u"links.png"_s));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(asciiLink.toUtf8() + "\n");
        text.close();
        QVERIFY(!QRScanner::readFile(text.fileName()));
        QVERIFY(!QRScanner::readFile(dir.filePath(u"missing.png"_s)));
        QVERIFY(!QRScanner::readFile(dir.path()));

        // A readable picture without a code is an answer, not a failure.
        QImage blank(64, 64, QImage::Format_RGB32);
        blank.fill(Qt::white);
        const QString blankPath = dir.filePath(u"blank.png"_s);
        QVERIFY(blank.save(blankPath));
        QCOMPARE(QRScanner::readFile(blankPath), std::optional(QStringList()));
    }
};

QTEST_GUILESS_MAIN(TestQRScanner)
#include "tst_qrscanner.moc"
