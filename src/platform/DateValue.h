// Date values: days since 30 December 1899 as a double, the fraction being the local time of day.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace DateValue {

// Julian day number of 30 December 1899.
constexpr qint64 kEpochJulianDay = 2415019;

inline double fromDate(QDate date)
{
    return static_cast<double>(date.toJulianDay() - kEpochJulianDay);
}
double fromDateTime(const QDateTime& moment);
// Whole days of a value (rounded towards minus infinity; values before the epoch carry a
// positive fraction in this program, so floor is the date).
qint64 dayNumber(double value);
QDate toDate(double value);
QDateTime toDateTime(double value);
// Round half to even, as the activation test needs.
qint64 roundHalfEven(double value);

} // namespace DateValue
