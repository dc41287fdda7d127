#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

/// RFC 4648 Base32, read leniently (case, spaces, hyphens, tabs, line feeds and "=" ignored anywhere).
namespace Base32 {

inline constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

/// Nothing for an empty result or any character outside the alphabet.
std::optional<QByteArray> decode(QStringView text);
/// Upper case, no padding.
QString encode(QByteArrayView bytes);

} // namespace Base32
