// Writes the sample data files a new data folder is seeded with.
#include "model/DataFile.h"
#include "platform/DateValue.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QTextStream>

namespace {

DataFile::RecordValues alert(QDate first, const char* code, int daysAhead, const QString& message)
{
    DataFile::RecordValues v;
    v.firstDate = DateValue::fromDate(first);
    v.whenCode = code;
    v.daysAhead = static_cast<quint16>(daysAhead);
    v.message = Win1252::encode(message);
    return v;
}

bool writeSample(const QString& path, const std::vector<DataFile::RecordValues>& records)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const auto& r : records) {
        if (f.write(DataFile::encodeRecord(r)) != DataFile::kRecordSize)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_samples OUTPUT-FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QDate start(2025, 1, 1);
    // The daily welcome shows every day, from a few days back to tomorrow; the monthly example with
    // 31 days ahead always has a next 1st in sight.
    const bool ok
        = writeSample(folder + QStringLiteral("KalventoE.dat"),
              {
                  alert(start, "ED", 1,
                      QStringLiteral("Welcome to Kalvento: add your own alerts with Edit, then delete this one")),
                  alert(start, "EM", 31, QStringLiteral("Example of a monthly alert: the first of the month")),
                  alert(start, "EY", 0, QStringLiteral("Example of a yearly alert: New Year's Day")),
              })
        && writeSample(folder + QStringLiteral("KalventoN.dat"),
            {
                alert(start, "ED", 1,
                    QStringLiteral(
                        "Welkom bij Kalvento: voeg uw eigen waarschuwingen toe met Wijzigen en verwijder daarna deze")),
                alert(start, "EM", 31,
                    QStringLiteral("Voorbeeld van een maandelijkse waarschuwing: de eerste van de maand")),
                alert(start, "EY", 0, QStringLiteral("Voorbeeld van een jaarlijkse waarschuwing: Nieuwjaarsdag")),
            });
    return ok ? 0 : 1;
}
