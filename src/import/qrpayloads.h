#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

/// QR payloads of pictures, for code that does not draw: the pictures are read and searched in
/// libquillmint-qr.so, which brings Qt Gui and zxing-cpp and is loaded the first time a picture is read.
namespace QRScanner {

/// The outcome of one pass over every screen.
struct Result {
    enum class Kind { found, nothing, noPermission };
    Kind kind = Kind::nothing;
    /// Payloads in order of first appearance, without duplicates; never empty when `found`.
    QStringList payloads;
};

/// Payloads of an image file; nothing when the file is not a readable image.
std::optional<QStringList> readFile(const QString &path);
/// Payloads of an image file's bytes; nothing when they are not a readable image.
std::optional<QStringList> readImage(const QByteArray &bytes);
/// Whether the bytes begin as a picture format that the image reader knows by its first bytes does.
/// Cheap, and loads nothing: a text is never taken for a picture, while a picture without such a
/// mark still reads with readImage.
bool looksLikeImage(QByteArrayView bytes);

} // namespace QRScanner
