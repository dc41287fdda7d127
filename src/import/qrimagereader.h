#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

/// The picture in an image file, in the orientation a viewer shows, searched for QR codes: `payloads`
/// stays empty when the file is no readable image. Weak and loaded on demand like the decoder (see
/// import/qrdecode.h), with
/// Qt Gui, which reads the picture.
extern "C" __attribute__((weak, visibility("default"))) void quillmint_qr_read_image_file(
    const QString &path, std::optional<QStringList> &payloads);
/// The same for the bytes of an image file.
extern "C" __attribute__((weak, visibility("default"))) void quillmint_qr_read_image_bytes(
    const QByteArray &bytes, std::optional<QStringList> &payloads);
