// Week numbers, ISO weekdays and month lengths of date values.
#include "engine/WeekNumber.h"

#include "platform/DateValue.h"

#include <QDate>

namespace {

// Day 0 of the date values, 30 December 1899, is a Saturday (ISO 6).
int isoWeekdayOfDay(qint64 day)
{
    const qint64 r = (day + 5) % 7;
    return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

int weekNumberOfDay(qint64 day)
{
    for (int back = 0;; ++back) {
        const QDate date = DateValue::toDate(static_cast<double>(day));
        const qint64 jan1 = DateValue::dayNumber(DateValue::fromDate(QDate(date.year(), 1, 1)));
        const int w = isoWeekdayOfDay(jan1);
        const qint64 e = day - jan1;
        const qint64 n = (e + w + 6) / 7;
        const qint64 k = n - 1 + (w <= 4 ? 1 : 0);
        if (k != 0)
            return static_cast<int>(k) + back;
        // Before the first Monday of a year that starts on Friday to Sunday: one more than a week earlier.
        day -= 7;
    }
}

} // namespace

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

int IsoWeekday(double dateValue)
{
    return isoWeekdayOfDay(DateValue::dayNumber(dateValue));
}

int WeekNumber(double dateValue)
{
    return weekNumberOfDay(DateValue::dayNumber(dateValue));
}
