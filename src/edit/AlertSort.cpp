#include "edit/AlertSort.h"

#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/DateValue.h"

#include <QHash>
#include <climits>
#include <utility>

namespace {

int keyOf(double dateValue)
{
    const QDate date = DateValue::toDate(dateValue);
    return date.month() * 100 + date.day();
}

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

    auto parse = [&](QStringView text) { return text.isEmpty() ? todayKey : keyOf(dates.ParseDateText(text)); };
    for (int row = 1; row <= count; ++row) {
        int& key = keys[static_cast<size_t>(row - 1)];
        if (const AlertRecords::Record* record = list.record(row)) {
            int& known = recordKeys[record->firstDate];
            if (known < 0)
                known = parse(records.firstDateText(*record));
            key = known;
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
    // Index = grid row; row 0 is the header, whose (empty) key is below every date key.
    std::vector<int> key(static_cast<size_t>(last) + 1, INT_MIN);
    std::vector<int> order(static_cast<size_t>(last) + 1);
    for (int row = 0; row <= last; ++row) {
        order[static_cast<size_t>(row)] = row;
        if (row > 0)
            key[static_cast<size_t>(row)] = keys[static_cast<size_t>(row - 1)];
    }
    auto k = [&key](int row) { return key[static_cast<size_t>(row)]; };

    // The ranges are disjoint, so an explicit stack gives the same result as recursing and cannot
    // run out of stack on an unlucky order.
    std::vector<std::pair<int, int>> ranges;
    if (last > 1)
        ranges.emplace_back(1, last);
    while (!ranges.empty()) {
        const auto [lo, hi] = ranges.back();
        ranges.pop_back();
        const int pivot = k((lo + hi) / 2);
        int i = lo;
        int j = hi;
        do {
            while (k(i) < pivot && i < hi)
                ++i;
            while (pivot < k(j) && j > 0)
                --j;
            if (i <= j) {
                std::swap(key[static_cast<size_t>(i)], key[static_cast<size_t>(j)]);
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (i < hi)
            ranges.emplace_back(i, hi);
        if (lo < j)
            ranges.emplace_back(lo, j);
    }
    order.erase(order.begin());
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
