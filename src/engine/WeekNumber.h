// The program's week number, weekdays, month lengths and calendar dates of day numbers.
#pragma once

#include <QtGlobal>

int DaysInMonth(int year, int month);
// 1 Monday .. 7 Sunday, of the date part of a date value.
int IsoWeekday(double dateValue);
// 1..53; the last days of December that ISO puts in week 1 count as week 53 of their own year.
int WeekNumber(double dateValue);

// A date of the proleptic Gregorian calendar, as QDate counts it.
struct CivilDate
{
    int year;
    int month; // 1..12
    int day; // 1..31
};
// Day numbers count days from 30 December 1899, as the whole days of date values do.
CivilDate civilFromDay(qint64 day);
qint64 dayFromCivil(int year, int month, int day);
