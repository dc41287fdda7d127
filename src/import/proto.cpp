#include "import/proto.h"

#include <optional>

namespace {

/// Walks the bytes once; every read checks the remaining size first, so no position ever passes the end.
class Reader {
public:
    explicit Reader(QByteArrayView data)
        : m_data(data)
    { }

    bool atEnd() const { return m_pos >= m_data.size(); }
    quint64 remaining() const { return quint64(m_data.size() - m_pos); }

    /// Base-128, least significant group first, at most ten bytes; the tenth byte only lends its lowest bit.
    std::optional<quint64> varint()
    {
        quint64 value = 0;
        for (int index = 0; index < 10; ++index) {
            if (atEnd())
                return std::nullopt;
            const auto byte = quint8(m_data[m_pos++]);
            if (index == 9) {
                if (byte & 0x80)
                    return std::nullopt;
                return value | (quint64(byte & 1) << 63);
            }
            value |= quint64(byte & 0x7f) << (7 * index);
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt; // not reached: the tenth byte always returns
    }

    /// Lengths are compared with what is left, never added to the position first.
    std::optional<QByteArray> bytes(quint64 length)
    {
        if (length > remaining())
            return std::nullopt;
        QByteArray result = m_data.sliced(m_pos, qsizetype(length)).toByteArray();
        m_pos += qsizetype(length);
        return result;
    }

    /// Fixed-width values carry nothing the decoder uses; a skip that lands on or beyond the end stops reading.
    bool skip(quint64 count)
    {
        if (count >= remaining())
            return false;
        m_pos += qsizetype(count);
        return true;
    }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace

namespace Proto {

QList<Field> fields(QByteArrayView data)
{
    QList<Field> result;
    Reader reader(data);
    while (!reader.atEnd()) {
        const std::optional<quint64> key = reader.varint();
        if (!key)
            break;
        const quint64 number = *key >> 3;
        switch (*key & 7) {
        case 0: {
            const std::optional<quint64> value = reader.varint();
            if (!value)
                return result;
            result.append({number, Varint {*value}});
            break;
        }
        case 2: {
            const std::optional<quint64> length = reader.varint();
            if (!length)
                return result;
            std::optional<QByteArray> value = reader.bytes(*length);
            if (!value)
                return result;
            result.append({number, std::move(*value)});
            break;
        }
        case 1:
            if (!reader.skip(8))
                return result;
            break;
        case 5:
            if (!reader.skip(4))
                return result;
            break;
        default: // groups and unassigned wire types
            return result;
        }
    }
    return result;
}

} // namespace Proto
