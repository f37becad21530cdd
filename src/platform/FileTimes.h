// Packed file dates: a file's last-write time as the 32-bit DOS date and time in local time.
#pragma once

#include <QDateTime>
#include <QString>

namespace FileTimes {

// Bits 31-25 year - 1980, 24-21 month, 20-16 day, 15-11 hour, 10-5 minute, 4-0 seconds / 2. The value is
// held unsigned in 64 bits so that dates from 2044 on (top bit set) still compare in order.
using Packed = qint64;
constexpr Packed kMissing = -1;

// 0 for a moment before 1980 or after 2099 (or an invalid one).
Packed packDateTime(const QDateTime& local);
// Invalid when the fields do not form a real date and time.
QDateTime unpackDateTime(Packed packed);
// A packed date as a date value; 0 when it is not a real date.
double packedToDateValue(Packed packed);
// A date value as a packed date; 0 before 1980 or after 2099.
Packed dateValueToPacked(double value);
// The round trip through the date value that the newer-copy comparison uses.
inline Packed normalisePacked(Packed packed)
{
    return dateValueToPacked(packedToDateValue(packed));
}

// The packed last-write date of a file; kMissing when it is no file.
Packed packedFileDate(const QString& path);
// Opens the file for writing and sets its last-write time; false when that fails or the date is not real.
bool setFileDate(const QString& path, Packed packed);

} // namespace FileTimes
