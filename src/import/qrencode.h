#pragma once

#include <QColor>
#include <QImage>
#include <QString>

/// QR codes for texts this program shows (zxing-cpp, loaded on first use like the decoder).
namespace QREncoder {

/// Modules of white space around a code: what the standard asks for so a reader finds the edges.
inline constexpr int quietZone = 4;

/// The code of `text` at medium error correction, one pixel per module, no quiet zone; set modules
/// are black (0) in a greyscale image. Null when the text fits no code or the module is missing.
QImage modules(const QString &text);
/// The code drawn `moduleSize` pixels per module inside a quiet zone, dark on white whatever the
/// theme (readers expect dark modules on a light ground). Null as `modules`.
QImage render(const QString &text, int moduleSize);
/// The same for a code made by `modules`.
QImage draw(const QImage &code, int moduleSize);

} // namespace QREncoder
