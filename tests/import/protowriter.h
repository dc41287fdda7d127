#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

/// Writes Protocol Buffers wire format by hand, so tests can build exactly the bytes they mean,
/// malformed ones included.
class ProtoWriter {
public:
    static QByteArray varintBytes(quint64 value)
    {
        QByteArray out;
        do {
            quint8 group = value & 0x7f;
            value >>= 7;
            if (value)
                group |= 0x80;
            out.append(char(group));
        } while (value);
        return out;
    }

    ProtoWriter &varint(quint64 field, quint64 value)
    {
        m_bytes += varintBytes(field << 3) + varintBytes(value);
        return *this;
    }
    ProtoWriter &bytes(quint64 field, const QByteArray &value)
    {
        m_bytes += varintBytes((field << 3) | 2) + varintBytes(quint64(value.size())) + value;
        return *this;
    }
    ProtoWriter &fixed32(quint64 field, quint32 value)
    {
        m_bytes += varintBytes((field << 3) | 5);
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xff));
        return *this;
    }
    ProtoWriter &raw(const QByteArray &bytes)
    {
        m_bytes += bytes;
        return *this;
    }

    QByteArray result() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// One account of a transfer payload; absent members are left out of the message.
struct MigrationEntry {
    QByteArray secret;
    QByteArray name;
    QByteArray issuer;
    std::optional<quint64> algorithm;
    std::optional<quint64> digits;
    std::optional<quint64> type;

    QByteArray encoded() const
    {
        ProtoWriter writer;
        if (!secret.isNull())
            writer.bytes(1, secret);
        if (!name.isNull())
            writer.bytes(2, name);
        if (!issuer.isNull())
            writer.bytes(3, issuer);
        if (algorithm)
            writer.varint(4, *algorithm);
        if (digits)
            writer.varint(5, *digits);
        if (type)
            writer.varint(6, *type);
        return writer.result();
    }
};

/// A top-level message with the entries as field 1, plus the version and batch fields real exports carry.
inline QByteArray migrationPayload(const QList<QByteArray> &entries)
{
    ProtoWriter writer;
    for (const QByteArray &entry : entries)
        writer.bytes(1, entry);
    writer.varint(2, 1).varint(3, 1).varint(4, 0).varint(5, 12345);
    return writer.result();
}

/// The payload as a link, with the Base64 text percent-encoded the way exporters write it.
inline QString migrationLink(const QByteArray &payload)
{
    return QStringLiteral("otpauth-migration://offline?data=")
        + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(payload.toBase64())));
}
