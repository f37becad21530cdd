// Helpers shared by the tests: fixed clocks, locales and fixture files.
#pragma once

#include "platform/LocaleDates.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace TestSupport {

// Local date and time.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// English names with the given short pattern.
LocaleDates englishDates(const QString& shortPattern = QStringLiteral("d-M-yyyy"));
// Dutch names (mrt, di) with the given short pattern.
LocaleDates dutchDates(const QString& shortPattern = QStringLiteral("d-M-yyyy"));
QString dataPath(const QString& name);
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace TestSupport
