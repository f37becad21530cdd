#include "edit/AlertSort.h"

#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/DateValue.h"
#include "platform/UserError.h"

#include <QHash>
#include <climits>
#include <utility>

namespace {

int keyOf(double dateValue)
{
    int month = 0;
    int day = 0;
    // One conversion into the parts, where month() and day() would make two.
    DateValue::toDate(dateValue).getDate(nullptr, &month, &day);
    return month * 100 + day;
}

// 1 January of the year 1 to 31 December 9999: the days whose texts can read back.
constexpr qint32 kFirstReadBackDay = -693593;
constexpr qint32 kPastReadBackDay = 2958466;
// No key is negative.
constexpr int kUnreadable = -2;

} // namespace

std::vector<int> AlertSortKeys(const AlertList& list, const DateText& dates, double today)
{
    const int count = list.gridRowCount() - 1;
    std::vector<int> keys(static_cast<size_t>(count));
    const int todayKey = keyOf(today);
    // Many rows share a first date: parse each text once.
    const AlertRecords& records = list.records();
    std::vector<int> recordKeys(records.firstDateTextCount(), -1);
    QHash<QString, int> textKeys;

    // Where the texts read back to their own days, a record's day is what its text would give.
    const bool readBack = records.firstDatesReadBack(dates.dates());
    auto parse = [&](QStringView text) { return text.isEmpty() ? todayKey : keyOf(dates.ParseDateText(text)); };
    auto keyOfFirstDate = [&](const AlertRecords::Record& record) {
        int& known = recordKeys[record.firstDate];
        if (known < 0) {
            const qint32 day = records.firstDay(record);
            known = readBack && day >= kFirstReadBackDay && day < kPastReadBackDay
                ? keyOf(day)
                : parse(records.firstDateText(record));
        }
        return known;
    };
    // The records in their stored order first: after a sort the rows point all over them, and reading them in
    // the rows' order would wait on memory for nearly every one.
    std::vector<int> keyOfRecord;
    const AlertRecords::Record* const firstRecord = records.empty() ? nullptr : &records[0];
    for (int row = 1; row <= count; ++row) {
        int& key = keys[static_cast<size_t>(row - 1)];
        if (const AlertRecords::Record* record = list.record(row)) {
            if (keyOfRecord.empty()) {
                keyOfRecord.resize(records.size());
                for (size_t i = 0; i < records.size(); ++i) {
                    // A record that no row uses any more must not fail the sort: its text is tried again
                    // below only when a row still has it.
                    try {
                        keyOfRecord[i] = keyOfFirstDate(records[i]);
                    } catch (const UserError&) {
                        keyOfRecord[i] = kUnreadable;
                    }
                }
            }
            key = keyOfRecord[static_cast<size_t>(record - firstRecord)];
            if (key == kUnreadable)
                key = keyOfFirstDate(*record);
            continue;
        }
        const QString& text = list.cell(AlertList::FirstDate, row);
        const auto found = textKeys.constFind(text);
        if (found != textKeys.cend()) {
            key = *found;
        } else {
            key = parse(text);
            textKeys.insert(text, key);
        }
    }
    return keys;
}

std::vector<int> AlertSortOrder(const std::vector<int>& keys)
{
    const int last = static_cast<int>(keys.size());
    // Index = grid row; row 0 is the header, whose (empty) key is below every date key. Each entry holds its
    // key and the row it came from, so that an exchange moves both at once.
    struct Entry
    {
        int key;
        int row;
    };
    std::vector<Entry> rows(static_cast<size_t>(last) + 1);
    rows[0] = {INT_MIN, 0};
    for (int row = 1; row <= last; ++row)
        rows[static_cast<size_t>(row)] = {keys[static_cast<size_t>(row - 1)], row};
    Entry* const e = rows.data();

    // The ranges are disjoint, so an explicit stack gives the same result as recursing and cannot
    // run out of stack on an unlucky order.
    std::vector<std::pair<int, int>> ranges;
    if (last > 1)
        ranges.emplace_back(1, last);
    while (!ranges.empty()) {
        const auto [lo, hi] = ranges.back();
        ranges.pop_back();
        const int pivot = e[(lo + hi) / 2].key;
        int i = lo;
        int j = hi;
        do {
            while (e[i].key < pivot && i < hi)
                ++i;
            while (pivot < e[j].key && j > 0)
                --j;
            if (i <= j) {
                std::swap(e[i], e[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (i < hi)
            ranges.emplace_back(i, hi);
        if (lo < j)
            ranges.emplace_back(lo, j);
    }
    std::vector<int> order(static_cast<size_t>(last));
    for (int row = 1; row <= last; ++row)
        order[static_cast<size_t>(row - 1)] = e[row].row;
    return order;
}

bool SortAlertList(AlertList& list, const DateText& dates, double today, int* followRow)
{
    const std::vector<int> order = AlertSortOrder(AlertSortKeys(list, dates, today));
    bool moved = false;
    for (size_t i = 0; i < order.size() && !moved; ++i)
        moved = order[i] != static_cast<int>(i) + 1;
    if (!moved)
        return false;
    if (followRow) {
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == *followRow) {
                *followRow = static_cast<int>(i) + 1;
                break;
            }
        }
    }
    list.reorderRows(order);
    return true;
}
