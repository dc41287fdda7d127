#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <variant>

/// A schema-less Protocol Buffers reader: just enough for transfer payloads.
namespace Proto {

struct Varint {
    quint64 value;
    friend bool operator==(const Varint &, const Varint &) = default;
};
/// Wire type 0 gives a varint, wire type 2 a byte string.
using Value = std::variant<Varint, QByteArray>;

struct Field {
    quint64 number;
    Value value;
    friend bool operator==(const Field &, const Field &) = default;
};

/// Fields in order of appearance; reading stops (keeping what it has) at the first thing it cannot read.
QList<Field> fields(QByteArrayView data);

} // namespace Proto
