#pragma once

#include "import/qrpayloads.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

/// QR detection in still images (zxing-cpp, QR only).
namespace QRScanner {

/// One QR code found in an image.
struct Code {
    QString text;
    /// The middle of the code, in the image's pixels.
    QPointF centre;
};

/// Every QR code in the image with its place, in the detector's order; duplicates kept.
QList<Code> locate(const QImage &image);
/// Payload texts of every QR code in the image, in the detector's order; duplicates kept.
QStringList read(const QImage &image);

} // namespace QRScanner
