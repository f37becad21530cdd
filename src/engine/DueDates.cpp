// The due-date computation: each row's recurrence expanded over its window of day offsets.
#include "engine/DueDates.h"

#include "engine/WeekNumber.h"
#include "platform/DateValue.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <vector>

namespace {

enum class Code
{
    Once,
    Day,
    Week,
    OddWeek,
    EvenWeek,
    FourthWeek,
    Month,
    OddMonth,
    EvenMonth,
    Quarter,
    HalfYear,
    Year,
    None
};

Code codeOf(QByteArrayView s)
{
    const char a = s.size() > 0 ? s[0] : 0;
    const char b = s.size() > 1 ? s[1] : 0;
    const char c = s.size() > 2 ? s[2] : 0;
    switch (s.size()) {
    case 1:
        return a == 'O' ? Code::Once : Code::None;
    case 2:
        if (a != 'E')
            return Code::None;
        switch (b) {
        case 'D':
            return Code::Day;
        case 'W':
            return Code::Week;
        case 'M':
            return Code::Month;
        case 'Q':
            return Code::Quarter;
        case 'Y':
            return Code::Year;
        default:
            return Code::None;
        }
    case 3:
        if (a != 'E')
            return Code::None;
        if (c == 'W' && (b == 'O' || b == 'E' || b == 'F'))
            return b == 'O' ? Code::OddWeek : b == 'E' ? Code::EvenWeek : Code::FourthWeek;
        if (c == 'M' && (b == 'O' || b == 'E'))
            return b == 'O' ? Code::OddMonth : Code::EvenMonth;
        return b == 'H' && c == 'Y' ? Code::HalfYear : Code::None;
    default:
        return Code::None;
    }
}

// The codes are ASCII, so a text holding anything else is no code.
Code codeOf(const QString& s)
{
    char bytes[3];
    if (s.size() > 3)
        return Code::None;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].unicode() >= 0x80)
            return Code::None;
        bytes[i] = static_cast<char>(s[i].unicode());
    }
    return codeOf(QByteArrayView(bytes, s.size()));
}

bool monthMatches(Code code, int month, int firstMonth)
{
    switch (code) {
    case Code::OddMonth:
        return month % 2 == 1;
    case Code::EvenMonth:
        return month % 2 == 0;
    case Code::Quarter:
        return month % 3 == firstMonth % 3;
    case Code::HalfYear:
        return month % 6 == firstMonth % 6;
    case Code::Year:
        return month == firstMonth;
    default:
        return true;
    }
}

bool weekMatches(Code code, int week, int firstWeek)
{
    switch (code) {
    case Code::OddWeek:
        return week % 2 == 1;
    case Code::EvenWeek:
        return week % 2 == 0;
    case Code::FourthWeek:
        return week % 4 == firstWeek % 4;
    default:
        return true;
    }
}

// Days the window can reach with the usual settings (days after up to 10, days ahead up to 31).
constexpr int kTableFirst = -10;
constexpr int kTableLast = 31;

// The window of day offsets k from -days after to a row's days ahead, today being 0. Each row's
// events are found among its days directly: the days of its weekday, or one day per month; the
// week numbers of the usual days are worked out once per run.
class Window
{
public:
    Window(double nowValue, int daysAfter)
        : m_today(DateValue::dayNumber(nowValue))
        , m_activationDay(static_cast<double>(DateValue::roundHalfEven(nowValue)))
        , m_first(-daysAfter)
        , m_tableFirst(std::max(m_first, kTableFirst))
        , m_firstDate(civilFromDay(m_today + m_first))
        , m_firstMonthStart(dayFromCivil(m_firstDate.year, m_firstDate.month, 1) - m_today)
    {
        for (int k = m_tableFirst; k <= kTableLast; ++k)
            m_weeks.push_back(WeekNumber(static_cast<double>(m_today + k)));
    }

    // Not yet shown: the first event lies further ahead than the row's days ahead.
    bool notYetActive(double first, int ahead) const { return first - ahead > m_activationDay; }

    // Calls onEvent(k) for every day offset k of the row's window on which an event falls, in
    // increasing order.
    template <typename OnEvent> void events(Code code, double first, int ahead, OnEvent onEvent) const
    {
        const qint64 firstDay = DateValue::dayNumber(first);
        switch (code) {
        case Code::Once:
            if (firstDay - m_today >= m_first && firstDay - m_today <= ahead)
                onEvent(static_cast<int>(firstDay - m_today));
            return;
        case Code::Day:
            for (qint64 k = m_first; k <= ahead; ++k)
                onEvent(static_cast<int>(k));
            return;
        case Code::Week:
        case Code::OddWeek:
        case Code::EvenWeek:
        case Code::FourthWeek: {
            const int firstWeek = code == Code::FourthWeek ? WeekNumber(static_cast<double>(firstDay)) : 0;
            const int weekday = IsoWeekday(static_cast<double>(firstDay));
            const int shift = (weekday - IsoWeekday(static_cast<double>(m_today + m_first)) + 7) % 7;
            for (qint64 k = m_first + shift; k <= ahead; k += 7) {
                if (weekMatches(code, weekOf(k), firstWeek))
                    onEvent(static_cast<int>(k));
            }
            return;
        }
        default:
            monthlyEvents(code, civilFromDay(firstDay), ahead, onEvent);
        }
    }

private:
    // The event of a month falls on the first date's day of the month, or on the month's last day.
    template <typename OnEvent> void monthlyEvents(Code code, CivilDate first, int ahead, OnEvent onEvent) const
    {
        int year = m_firstDate.year;
        int month = m_firstDate.month;
        for (qint64 monthStart = m_firstMonthStart; monthStart <= ahead;) {
            const int length = DaysInMonth(year, month);
            const qint64 k = monthStart + std::min(first.day, length) - 1;
            if (k >= m_first && k <= ahead && monthMatches(code, month, first.month))
                onEvent(static_cast<int>(k));
            monthStart += length;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }

    int weekOf(qint64 k) const
    {
        if (k >= m_tableFirst && k <= kTableLast)
            return m_weeks[static_cast<size_t>(k - m_tableFirst)];
        return WeekNumber(static_cast<double>(m_today + k));
    }

    qint64 m_today;
    double m_activationDay;
    int m_first;
    int m_tableFirst;
    CivilDate m_firstDate; // of the first day of the window
    qint64 m_firstMonthStart; // the day offset of the first day of its month
    std::vector<int> m_weeks;
};

// The first dates of rows that are still records: read once per distinct day from the text the
// row shows, or taken as they are where that text reads back to its own day.
class FirstDates
{
public:
    FirstDates(const AlertRecords& records, const DateText& dates, double nowValue)
        : m_records(records)
        , m_dates(dates)
        , m_now(nowValue)
        , m_readBack(records.firstDatesReadBack(dates.dates()))
        , m_values(records.firstDateTextCount())
        , m_known(records.firstDateTextCount(), false)
    { }

    double of(const AlertRecords::Record& r)
    {
        const qint32 day = m_records.firstDay(r);
        if (m_readBack && day >= kFirstReadBackDay && day < kPastReadBackDay)
            return day;
        if (!m_known[r.firstDate]) {
            const QString& text = m_records.firstDateText(r);
            m_values[r.firstDate] = text.isEmpty() ? m_now : m_dates.ParseDateText(text);
            m_known[r.firstDate] = true;
        }
        return m_values[r.firstDate];
    }

private:
    // 1 January of the year 1 to 31 December 9999.
    static constexpr qint32 kFirstReadBackDay = -693593;
    static constexpr qint32 kPastReadBackDay = 2958466;
    const AlertRecords& m_records;
    const DateText& m_dates;
    double m_now;
    bool m_readBack;
    std::vector<double> m_values;
    std::vector<bool> m_known;
};

} // namespace

void DueEventSink::EmitRecordEvent(int dayOffset, QByteArrayView message, quint32 colour)
{
    EmitDueEvent(dayOffset, Win1252::decode(message), ColourValueToText(colour));
}

void ComputeDueAlerts(
    const AlertList& list, const DateText& dates, int daysAfter, const QDateTime& now, DueEventSink& sink)
{
    const double nowValue = DateValue::fromDateTime(now);
    const Window window(nowValue, daysAfter);
    const AlertRecords& records = list.records();
    FirstDates firstDates(records, dates, nowValue);

    for (int row = 1; row < list.gridRowCount(); ++row) {
        if (const AlertRecords::Record* r = list.record(row)) {
            if (r->messageLength == 0)
                continue;
            const double first = firstDates.of(*r);
            if (window.notYetActive(first, r->daysAhead))
                continue;
            const Code code = codeOf(AlertRecords::when(*r));
            if (code == Code::None)
                continue;
            const QByteArrayView message = records.message(*r);
            const auto colour = static_cast<quint32>(r->colour);
            window.events(code, first, r->daysAhead, [&](int k) { sink.EmitRecordEvent(k, message, colour); });
            continue;
        }

        const QString& message = list.cell(AlertList::Message, row);
        if (message.isEmpty())
            continue;
        const QString& firstText = list.cell(AlertList::FirstDate, row);
        const double first = firstText.isEmpty() ? nowValue : dates.ParseDateText(firstText);
        const int ahead = DecimalCellValue(list.cell(AlertList::Ahead, row));
        if (window.notYetActive(first, ahead))
            continue;
        const Code code = codeOf(list.cell(AlertList::When, row));
        if (code == Code::None)
            continue;
        const QString& colourText = list.cell(AlertList::ColourText, row);
        window.events(code, first, ahead, [&](int k) { sink.EmitDueEvent(k, message, colourText); });
    }
}

int daysAfterSince(int daysAfter, const QDate& lastShown, const QDate& today)
{
    if (!lastShown.isValid() || !today.isValid())
        return daysAfter;
    const qint64 missed = lastShown.daysTo(today) - 1;
    return missed > daysAfter ? static_cast<int>(std::min<qint64>(missed, kMostDaysMissed)) : daysAfter;
}
