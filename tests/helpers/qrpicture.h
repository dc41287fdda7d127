#pragma once

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

/// A QR code of `text`, `modulePixels` pixels per module with a four-module white border.
inline QImage qrPicture(const QString &text, int modulePixels = 4)
{
    constexpr int quietModules = 4;
    const ZXing::BitMatrix matrix
        = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(text.toStdString(), 0, 0);
    const int side = (matrix.width() + 2 * quietModules) * modulePixels;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                painter.fillRect((x + quietModules) * modulePixels, (y + quietModules) * modulePixels, modulePixels,
                    modulePixels, Qt::black);
        }
    }
    return image;
}

/// QR codes of the texts side by side on white, in order.
inline QImage qrPictures(const QStringList &texts)
{
    QList<QImage> codes;
    int width = 0, height = 0;
    for (const QString &text : texts) {
        codes.append(qrPicture(text));
        width += codes.last().width();
        height = std::max(height, codes.last().height());
    }
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int x = 0;
    for (const QImage &code : codes) {
        painter.drawImage(x, 0, code);
        x += code.width();
    }
    return picture;
}
