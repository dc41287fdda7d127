#include "core/base32.h"

#include "core/wipe.h"

#include <array>
#include <utility>

namespace Base32 {

namespace {

constexpr qint8 separator = -2;
constexpr qint8 invalid = -1;

// Index of every ASCII character in the alphabet; separators are skipped, anything else fails.
constexpr std::array<qint8, 128> makeIndex()
{
    std::array<qint8, 128> table {};
    table.fill(invalid);
    for (int i = 0; i < 32; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<qint8>(i);
    for (char c : {' ', '-', '=', '\t', '\n'})
        table[static_cast<unsigned char>(c)] = separator;
    return table;
}

constexpr std::array<qint8, 128> index = makeIndex();

} // namespace

std::optional<QByteArray> decode(QStringView text)
{
    // Full case mapping, as keys are typed by people: "ı" and "ß" become alphabet letters too.
    // The upper-cased copy and any partial result hold the key: wiped on every way out.
    QString upper = text.toString().toUpper();

    QByteArray bytes;
    bytes.reserve(upper.size() * 5 / 8 + 1);
    quint32 accumulator = 0;
    int bits = 0;
    bool valid = true;
    for (const QChar c : std::as_const(upper)) {
        const char16_t unit = c.unicode();
        const qint8 value = unit < 128 ? index[unit] : invalid;
        if (value == separator)
            continue;
        if (value == invalid) {
            valid = false;
            break;
        }
        // Only the pending bits matter; the mask keeps the accumulator from overflowing.
        accumulator = ((accumulator << 5) | static_cast<quint32>(value)) & 0xFFF;
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    wipeSecret(upper);
    if (!valid || bytes.isEmpty()) {
        wipeSecret(bytes);
        return std::nullopt;
    }
    return bytes;
}

QString encode(QByteArrayView bytes)
{
    QString text;
    text.reserve((bytes.size() * 8 + 4) / 5);
    quint32 accumulator = 0;
    int bits = 0;
    for (const char byte : bytes) {
        accumulator = ((accumulator << 8) | static_cast<unsigned char>(byte)) & 0xFFF;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text.append(QLatin1Char(alphabet[(accumulator >> bits) & 31]));
        }
    }
    if (bits > 0)
        text.append(QLatin1Char(alphabet[(accumulator << (5 - bits)) & 31]));
    return text;
}

} // namespace Base32
