#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

/// QR detection in still images (zxing-cpp, QR only).
namespace QRScanner {

/// Payload texts of every QR code in the image, in the detector's order; duplicates kept.
QStringList read(const QImage &image);
/// Payloads of an image file; nothing when the file is not a readable image.
std::optional<QStringList> readFile(const QString &path);

} // namespace QRScanner
