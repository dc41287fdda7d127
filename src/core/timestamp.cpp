#include "core/timestamp.h"

#include <cmath>

namespace {

const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

// Far beyond any real date; keeps the millisecond conversion of toDateTime() within 64 bits.
constexpr double farthest = 1e13;

} // namespace

Timestamp::Timestamp(const QDateTime &time)
    : m_seconds(time.isValid() ? double(referenceDate().msecsTo(time)) / 1000.0 : 0.0)
{ }

Timestamp Timestamp::now()
{
    return Timestamp(QDateTime::currentDateTimeUtc());
}

std::optional<Timestamp> Timestamp::fromReferenceSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > farthest)
        return std::nullopt;
    return Timestamp(seconds);
}

QDateTime Timestamp::toDateTime() const
{
    return referenceDate().addMSecs(static_cast<qint64>(std::llround(m_seconds * 1000.0)));
}

QDebug operator<<(QDebug debug, Timestamp time)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << time.toDateTime().toString(Qt::ISODateWithMs) << " ("
                    << QByteArray::number(time.referenceSeconds(), 'g', 17).constData() << " s since 2001)";
    return debug;
}
