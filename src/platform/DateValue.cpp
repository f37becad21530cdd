#include "platform/DateValue.h"

#include <cmath>

namespace DateValue {

double fromDateTime(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return fromDate(d) + t.msecsSinceStartOfDay() / 86400000.0;
}

qint64 dayNumber(double value)
{
    return static_cast<qint64>(std::floor(value));
}

QDate toDate(double value)
{
    return QDate::fromJulianDay(dayNumber(value) + kEpochJulianDay);
}

QDateTime toDateTime(double value)
{
    const qint64 day = dayNumber(value);
    const double fraction = value - static_cast<double>(day);
    int ms = static_cast<int>(std::llround(fraction * 86400000.0));
    if (ms >= 86400000)
        ms = 86399999;
    return QDateTime(QDate::fromJulianDay(day + kEpochJulianDay), QTime::fromMSecsSinceStartOfDay(ms));
}

qint64 roundHalfEven(double value)
{
    return static_cast<qint64>(std::nearbyint(value));
}

} // namespace DateValue
