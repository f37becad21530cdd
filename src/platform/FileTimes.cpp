#include "platform/FileTimes.h"

#include "platform/DateValue.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

FileTimes::Packed pack(QDate d, QTime t)
{
    if (!d.isValid() || !t.isValid() || d.year() < 1980 || d.year() > 2099)
        return 0;
    const quint32 v = (static_cast<quint32>(d.year() - 1980) << 25) | (static_cast<quint32>(d.month()) << 21)
        | (static_cast<quint32>(d.day()) << 16) | (static_cast<quint32>(t.hour()) << 11)
        | (static_cast<quint32>(t.minute()) << 5) | static_cast<quint32>(t.second() / 2);
    return static_cast<FileTimes::Packed>(v);
}

} // namespace

namespace FileTimes {

Packed packDateTime(const QDateTime& local)
{
    if (!local.isValid())
        return 0;
    return pack(local.date(), local.time());
}

QDateTime unpackDateTime(Packed packed)
{
    if (packed < 0 || packed > 0xFFFFFFFFLL)
        return {};
    const auto v = static_cast<quint32>(packed);
    const int year = 1980 + static_cast<int>(v >> 25);
    const int month = static_cast<int>((v >> 21) & 0xF);
    const int day = static_cast<int>((v >> 16) & 0x1F);
    const int hour = static_cast<int>((v >> 11) & 0x1F);
    const int minute = static_cast<int>((v >> 5) & 0x3F);
    const int second = static_cast<int>(v & 0x1F) * 2;
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return {};
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

double packedToDateValue(Packed packed)
{
    const QDateTime dt = unpackDateTime(packed);
    if (!dt.isValid())
        return 0.0;
    // From the fields, not through the time zone: a wall-clock time in a daylight gap stays as written.
    return DateValue::fromDate(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

Packed dateValueToPacked(double value)
{
    static const double first = DateValue::fromDate(QDate(1980, 1, 1));
    static const double end = DateValue::fromDate(QDate(2100, 1, 1));
    if (!(value >= first && value < end))
        return 0;
    // The fields of the value itself; a local QDateTime would move a time inside a daylight gap.
    const qint64 day = DateValue::dayNumber(value);
    qint64 ms = std::llround((value - static_cast<double>(day)) * 86400000.0);
    if (ms >= 86400000)
        ms = 86399999;
    return pack(DateValue::toDate(value), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

Packed packedFileDate(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return kMissing;
    return packDateTime(info.lastModified());
}

bool setFileDate(const QString& path, Packed packed)
{
    const QDateTime dt = unpackDateTime(packed);
    if (!dt.isValid())
        return false;
    QFile f(path);
    // Append, so that opening for writing leaves the contents alone.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return false;
    const bool ok = f.setFileTime(dt, QFileDevice::FileModificationTime);
    f.close();
    return ok;
}

} // namespace FileTimes
