// How each when-code reads as an iCalendar recurrence rule, and what stays the same for an unchanged alert.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace IcsRules {

const QStringList& whenCodes();

// The RRULE value of an alert (without "RRULE:"): empty for "O", null for a code that never falls due.
QString ruleFor(QDate first, const QString& whenCode);
// The first day on or after `first` on which the alert falls due, by the when-code's condition; invalid for
// a code that never falls due. Week and month codes whose first date is not one of their days start later.
QDate firstEventDay(QDate first, const QString& whenCode);
// The same for every export of the alert: from its first date, when-code and message (as the data file keeps it).
QString uidFor(QDate first, const QString& whenCode, const QString& message);

} // namespace IcsRules
