// The due-date computation: each row's recurrence expanded over its window of day offsets.
#include "engine/DueDates.h"

#include "engine/WeekNumber.h"
#include "platform/DateValue.h"

#include <algorithm>
#include <vector>

namespace {

enum class Code { Once, Day, Week, OddWeek, EvenWeek, FourthWeek, Month, OddMonth, EvenMonth, Quarter, HalfYear, Year, None };

Code codeOf(const QString& s)
{
    switch (s.size()) {
    case 1:
        return s == QLatin1String("O") ? Code::Once : Code::None;
    case 2:
        if (s == QLatin1String("ED"))
            return Code::Day;
        if (s == QLatin1String("EW"))
            return Code::Week;
        if (s == QLatin1String("EM"))
            return Code::Month;
        if (s == QLatin1String("EQ"))
            return Code::Quarter;
        if (s == QLatin1String("EY"))
            return Code::Year;
        return Code::None;
    case 3:
        if (s == QLatin1String("EOW"))
            return Code::OddWeek;
        if (s == QLatin1String("EEW"))
            return Code::EvenWeek;
        if (s == QLatin1String("EFW"))
            return Code::FourthWeek;
        if (s == QLatin1String("EOM"))
            return Code::OddMonth;
        if (s == QLatin1String("EEM"))
            return Code::EvenMonth;
        if (s == QLatin1String("EHY"))
            return Code::HalfYear;
        return Code::None;
    default: return Code::None;
    }
}

struct DayFacts
{
    int weekday = 0; // 1 Monday .. 7 Sunday
    int week = 0;
    int day = 0;
    int month = 0;
    int monthLength = 0;
};

DayFacts factsOf(qint64 dayNumber, bool withWeek = true)
{
    const double value = static_cast<double>(dayNumber);
    const QDate date = DateValue::toDate(value);
    DayFacts f;
    f.weekday = IsoWeekday(value);
    if (withWeek)
        f.week = WeekNumber(value);
    int year = 0;
    date.getDate(&year, &f.month, &f.day);
    f.monthLength = DaysInMonth(year, f.month);
    return f;
}

bool isWeekly(Code c)
{
    return c == Code::Week || c == Code::OddWeek || c == Code::EvenWeek || c == Code::FourthWeek;
}

bool matches(Code code, const DayFacts& c, const DayFacts& first)
{
    if (code == Code::Day)
        return true;
    if (isWeekly(code)) {
        if (c.weekday != first.weekday)
            return false;
        switch (code) {
        case Code::OddWeek: return c.week % 2 == 1;
        case Code::EvenWeek: return c.week % 2 == 0;
        case Code::FourthWeek: return c.week % 4 == first.week % 4;
        default: return true;
        }
    }
    if (c.day != std::min(first.day, c.monthLength))
        return false;
    switch (code) {
    case Code::OddMonth: return c.month % 2 == 1;
    case Code::EvenMonth: return c.month % 2 == 0;
    case Code::Quarter: return c.month % 3 == first.month % 3;
    case Code::HalfYear: return c.month % 6 == first.month % 6;
    case Code::Year: return c.month == first.month;
    default: return true;
    }
}

// Days the window can reach with the usual settings (days after up to 10, days ahead up to 31).
constexpr int kTableFirst = -10;
constexpr int kTableLast = 31;

} // namespace

void ComputeDueAlerts(const AlertList& list, const DateText& dates, int daysAfter, const QDateTime& now,
    DueEventSink& sink)
{
    const double nowValue = DateValue::fromDateTime(now);
    const qint64 today = DateValue::dayNumber(nowValue);
    const double activationDay = static_cast<double>(DateValue::roundHalfEven(nowValue));
    const int g = -daysAfter;

    const int tableFirst = std::max(g, kTableFirst);
    std::vector<DayFacts> table;
    table.reserve(kTableLast - kTableFirst + 1);
    for (int k = tableFirst; k <= kTableLast; ++k)
        table.push_back(factsOf(today + k));

    for (const AlertList::Row& row : list.rows()) {
        const QString& message = row[AlertList::Message];
        if (message.isEmpty())
            continue;
        const QString& firstText = row[AlertList::FirstDate];
        const double first = firstText.isEmpty() ? nowValue : dates.ParseDateText(firstText);
        const int ahead = DecimalCellValue(row[AlertList::Ahead]);
        if (first - ahead > activationDay)
            continue;

        const Code code = codeOf(row[AlertList::When]);
        if (code == Code::None)
            continue;
        const QString& colourText = row[AlertList::ColourText];
        const qint64 firstDay = DateValue::dayNumber(first);
        if (code == Code::Once) {
            const qint64 k = firstDay - today;
            if (k >= g && k <= ahead)
                sink.EmitDueEvent(static_cast<int>(k), message, colourText);
            continue;
        }

        // The walk ends at the first matching day beyond the window, so only days g..ahead count.
        const DayFacts firstFacts = factsOf(firstDay, code == Code::FourthWeek);
        DayFacts onDemand;
        for (qint64 k = g; k <= ahead; ++k) {
            const DayFacts* c;
            if (k >= tableFirst && k <= kTableLast) {
                c = &table[static_cast<size_t>(k - tableFirst)];
            } else {
                onDemand = factsOf(today + k);
                c = &onDemand;
            }
            if (matches(code, *c, firstFacts))
                sink.EmitDueEvent(static_cast<int>(k), message, colourText);
        }
    }
}
