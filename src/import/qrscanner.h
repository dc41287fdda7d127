#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

/// QR detection in still images (zxing-cpp, QR only).
namespace QRScanner {

/// One QR code found in an image.
struct Code {
    QString text;
    /// The middle of the code, in the image's pixels.
    QPointF centre;
};

/// The outcome of one pass over every screen.
struct Result {
    enum class Kind { found, nothing, noPermission };
    Kind kind = Kind::nothing;
    /// Payloads in order of first appearance, without duplicates; never empty when `found`.
    QStringList payloads;
};

/// Every QR code in the image with its place, in the detector's order; duplicates kept.
QList<Code> locate(const QImage &image);
/// Payload texts of every QR code in the image, in the detector's order; duplicates kept.
QStringList read(const QImage &image);
/// Payloads of an image file; nothing when the file is not a readable image.
std::optional<QStringList> readFile(const QString &path);

} // namespace QRScanner
