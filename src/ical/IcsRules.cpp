#include "ical/IcsRules.h"

#include "engine/WeekNumber.h"
#include "platform/DateValue.h"

#include <QCryptographicHash>

namespace IcsRules {

namespace {

const char* const kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

QString numbers(int from, int to, int step)
{
    QStringList list;
    for (int n = from; n <= to; n += step)
        list << QString::number(n);
    return list.join(QLatin1Char(','));
}

// BYMONTHDAY of the month rules: the day itself, or for days 29-31 the last of 28..day in each month.
QString monthDayRule(int day)
{
    if (day <= 28)
        return QStringLiteral("BYMONTHDAY=%1").arg(day);
    return QStringLiteral("BYMONTHDAY=%1;BYSETPOS=-1").arg(numbers(28, day, 1));
}

QString monthsWithRemainder(int month, int modulus)
{
    QStringList list;
    for (int m = 1; m <= 12; ++m) {
        if (m % modulus == month % modulus)
            list << QString::number(m);
    }
    return list.join(QLatin1Char(','));
}

int weekNumber(QDate day)
{
    return WeekNumber(DateValue::fromDate(day));
}

bool monthDayMatches(QDate candidate, QDate first)
{
    return candidate.day() == std::min(first.day(), candidate.daysInMonth());
}

// The when-code's condition on one candidate day, as the due-date computation tests it.
bool fallsOn(QDate c, QDate f, const QString& code)
{
    const bool weekday = c.dayOfWeek() == f.dayOfWeek();
    if (code == QLatin1String("ED"))
        return true;
    if (code == QLatin1String("EW"))
        return weekday;
    if (code == QLatin1String("EOW"))
        return weekday && weekNumber(c) % 2 == 1;
    if (code == QLatin1String("EEW"))
        return weekday && weekNumber(c) % 2 == 0;
    if (code == QLatin1String("EFW"))
        return weekday && weekNumber(c) % 4 == weekNumber(f) % 4;
    if (!monthDayMatches(c, f))
        return false;
    if (code == QLatin1String("EM"))
        return true;
    if (code == QLatin1String("EOM"))
        return c.month() % 2 == 1;
    if (code == QLatin1String("EEM"))
        return c.month() % 2 == 0;
    if (code == QLatin1String("EQ"))
        return c.month() % 3 == f.month() % 3;
    if (code == QLatin1String("EHY"))
        return c.month() % 6 == f.month() % 6;
    if (code == QLatin1String("EY"))
        return c.month() == f.month();
    return false;
}

} // namespace

const QStringList& whenCodes()
{
    static const QStringList codes
        = {QStringLiteral("O"), QStringLiteral("ED"), QStringLiteral("EW"), QStringLiteral("EOW"),
            QStringLiteral("EEW"), QStringLiteral("EFW"), QStringLiteral("EM"), QStringLiteral("EOM"),
            QStringLiteral("EEM"), QStringLiteral("EQ"), QStringLiteral("EHY"), QStringLiteral("EY")};
    return codes;
}

QString ruleFor(QDate f, const QString& code)
{
    const QString weekday = QLatin1String(kDays[f.dayOfWeek() - 1]);
    const QString weeks = QStringLiteral("FREQ=YEARLY;WKST=MO;BYWEEKNO=%1;BYDAY=") + weekday;
    if (code == QLatin1String("O"))
        return QLatin1String("");
    if (code == QLatin1String("ED"))
        return QStringLiteral("FREQ=DAILY");
    if (code == QLatin1String("EW"))
        return QStringLiteral("FREQ=WEEKLY");
    if (code == QLatin1String("EOW"))
        return weeks.arg(numbers(1, 53, 2));
    if (code == QLatin1String("EEW"))
        return weeks.arg(numbers(2, 52, 2));
    if (code == QLatin1String("EFW")) {
        const int remainder = weekNumber(f) % 4;
        return weeks.arg(numbers(remainder == 0 ? 4 : remainder, 53, 4));
    }
    const QString day = monthDayRule(f.day());
    if (code == QLatin1String("EM"))
        return QStringLiteral("FREQ=MONTHLY;") + day;
    if (code == QLatin1String("EOM"))
        return QStringLiteral("FREQ=MONTHLY;BYMONTH=1,3,5,7,9,11;") + day;
    if (code == QLatin1String("EEM"))
        return QStringLiteral("FREQ=MONTHLY;BYMONTH=2,4,6,8,10,12;") + day;
    if (code == QLatin1String("EQ"))
        return QStringLiteral("FREQ=MONTHLY;BYMONTH=%1;").arg(monthsWithRemainder(f.month(), 3)) + day;
    if (code == QLatin1String("EHY"))
        return QStringLiteral("FREQ=MONTHLY;BYMONTH=%1;").arg(monthsWithRemainder(f.month(), 6)) + day;
    if (code == QLatin1String("EY")) {
        if (f.month() == 2 && f.day() == 29)
            return QStringLiteral("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1");
        return QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYMONTHDAY=%2").arg(f.month()).arg(f.day());
    }
    return {};
}

QDate firstEventDay(QDate first, const QString& code)
{
    if (code == QLatin1String("O"))
        return first;
    // Every condition is met again within 400 days.
    for (int k = 0; k <= 400; ++k) {
        const QDate c = first.addDays(k);
        if (fallsOn(c, first, code))
            return c;
    }
    return {};
}

QString uidFor(QDate first, const QString& code, const QString& message)
{
    const QByteArray key = first.toString(Qt::ISODate).toUtf8() + '\n' + code.toUtf8() + '\n' + message.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32))
        + QStringLiteral("@kalvento");
}

} // namespace IcsRules
