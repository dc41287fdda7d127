#include "import/qrscanner.h"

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
