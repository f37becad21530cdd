// The calendar order of the alert list: rows sorted by the month and day of their first date.
#pragma once

#include <vector>

class AlertList;
class DateText;

// Month * 100 + day of the first date of grid rows 1..last (index 0 holds row 1); an empty first
// date counts as `today` (a date value). Throws UserError from the date-text parser.
std::vector<int> AlertSortKeys(const AlertList& list, const DateText& dates, double today);

// The grid rows (1-based) in the order the exchange sort leaves rows 1..keys.size(): an in-place
// partition sort around the middle row's key. It is not stable; equal keys end where it leaves them.
std::vector<int> AlertSortOrder(const std::vector<int>& keys);

// Sorts the alert rows by month and day of the first date; the year plays no part. A first date the
// parser rejects throws its UserError and leaves the list as it was. Returns whether any row moved.
// When given, *followRow (a grid row) becomes the row where that row's alert stands after the sort.
bool SortAlertList(AlertList& list, const DateText& dates, double today, int* followRow = nullptr);
