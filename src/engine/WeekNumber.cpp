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

// Day 0 of the date values as a count from 1 March of the year 0, the start of the arithmetic below.
constexpr qint64 kEpochFromMarch0 = 693899;
// Years 1 to 9999: the days the arithmetic agrees with QDate, which has no year 0.
constexpr qint64 kFirstArithmeticDay = -693593;
constexpr qint64 kPastArithmeticDay = 2958466;

} // namespace

// Whole 400-year cycles of 146097 days, then centuries, four-year spans and years from 1 March,
// so that the leap day is the last day of a counted year.
CivilDate civilFromDay(qint64 day)
{
    if (day < kFirstArithmeticDay || day >= kPastArithmeticDay) {
        CivilDate c;
        DateValue::toDate(static_cast<double>(day)).getDate(&c.year, &c.month, &c.day);
        return c;
    }
    const qint64 z = day + kEpochFromMarch0;
    const qint64 era = z / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 is March
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1)};
}

qint64 dayFromCivil(int year, int month, int day)
{
    if (year < 1 || year > 9999)
        return DateValue::dayNumber(DateValue::fromDate(QDate(year, month, day)));
    const qint64 y = year - (month <= 2 ? 1 : 0);
    const qint64 era = y / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - kEpochFromMarch0;
}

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
