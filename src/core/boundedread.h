#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

/// Reads an input once and whole, but never more than a limit: pipes, FIFOs and devices such as
/// /dev/zero have no size to check up front.
namespace BoundedRead {

/// Everything an open, blocking device delivers until its end, stopping after limit + 1 bytes.
/// Nothing when the device fails or holds more than `limit` bytes. Every buffer the read outgrows
/// is wiped, so the result may be a secret; the caller wipes the result itself.
[[nodiscard]] std::optional<QByteArray> read(QIODevice &device, qint64 limit);
/// The same for a path, opened once and unbuffered; nothing when it cannot be opened.
[[nodiscard]] std::optional<QByteArray> readFile(const QString &path, qint64 limit);

} // namespace BoundedRead
