// The program's week number, weekdays and month lengths.
#pragma once

int DaysInMonth(int year, int month);
// 1 Monday .. 7 Sunday, of the date part of a date value.
int IsoWeekday(double dateValue);
// 1..53; the last days of December that ISO puts in week 1 count as week 53 of their own year.
int WeekNumber(double dateValue);
