#pragma once

#include <QDateTime>
#include <QDebug>

#include <compare>
#include <optional>

/// A point in time as seconds since 2001-01-01T00:00:00Z, the number the files store. The number is kept as
/// read, so a record read from a file is written back with every fraction it had (QDateTime holds milliseconds).
class Timestamp {
public:
    /// 2001-01-01T00:00:00Z.
    constexpr Timestamp() = default;
    /// Implicit, so clocks and tests keep handing in QDateTime values. An invalid QDateTime is the reference date.
    Timestamp(const QDateTime &time);

    static Timestamp now();
    /// Nothing for a number that is not finite or lies absurdly far from today.
    static std::optional<Timestamp> fromReferenceSeconds(double seconds);

    double referenceSeconds() const { return m_seconds; }
    /// Rounded to the millisecond.
    QDateTime toDateTime() const;

    friend bool operator==(Timestamp, Timestamp) = default;
    friend std::partial_ordering operator<=>(Timestamp, Timestamp) = default;

private:
    explicit constexpr Timestamp(double seconds)
        : m_seconds(seconds)
    { }

    double m_seconds = 0;
};

QDebug operator<<(QDebug debug, Timestamp time);
