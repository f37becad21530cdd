#include "TestSupport.h"

#include <QFile>

namespace TestSupport {

QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

LocaleDates englishDates(const QString& shortPattern)
{
    return LocaleDates(DateNames::english(), shortPattern);
}

LocaleDates dutchDates(const QString& shortPattern)
{
    return LocaleDates(DateNames::fromLocale(QLocale(QLocale::Dutch, QLocale::Netherlands)), shortPattern);
}

QString dataPath(const QString& name)
{
    return QStringLiteral(KALVENTO_TEST_DATA_DIR "/") + name;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace TestSupport
