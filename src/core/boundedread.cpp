#include "core/boundedread.h"

#include "core/wipe.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace BoundedRead {

namespace {

constexpr qint64 firstChunk = 64 * 1024;

} // namespace

std::optional<QByteArray> read(QIODevice &device, qint64 limit)
{
    if (limit < 0 || !device.isReadable())
        return std::nullopt;
    const qint64 cap = limit + 1; // one byte more than allowed tells "too long" from "exactly the limit"
    // A regular file announces its size, so it is usually read into one buffer; the size is only a hint.
    const qint64 hint = device.isSequential() ? firstChunk : std::max<qint64>(device.size() - device.pos(), 0) + 1;
    QByteArray buffer(qsizetype(std::min(cap, hint)), Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == buffer.size()) {
            if (filled >= cap)
                break;
            // Grown by hand rather than by resize(), so that the old buffer is wiped, not just freed.
            QByteArray bigger(qsizetype(std::min(cap, std::max(filled * 2, firstChunk))), Qt::Uninitialized);
            std::memcpy(bigger.data(), buffer.constData(), size_t(filled));
            wipeSecret(buffer);
            buffer = std::move(bigger);
        }
        const qint64 got = device.read(buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            wipeSecret(buffer);
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit) {
        wipeSecret(buffer);
        return std::nullopt;
    }
    buffer.truncate(qsizetype(filled)); // shrinking keeps the allocation: no unwiped copy
    return buffer;
}

std::optional<QByteArray> readFile(const QString &path, qint64 limit)
{
    QFile file(path);
    // Unbuffered: no copy of the bytes stays behind in QIODevice's own buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    return read(file, limit);
}

} // namespace BoundedRead
