// Writes a data file of N alerts in the real record format: 60 % yearly, 15 % monthly, 10 % weekly,
// 10 % once, 5 % daily, days ahead 0..31. The same seed gives the same file.
#include "model/DataFile.h"
#include "platform/DateValue.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: kalvento-generate COUNT OUTPUT [SEED] [YYYY-MM-DD]\n";
        return 2;
    }
    const int count = args[1].toInt();
    const quint32 seed = args.size() > 3 ? args[3].toUInt() : 1;
    const QDate today = args.size() > 4 ? QDate::fromString(args[4], Qt::ISODate) : QDate(2026, 12, 24);
    if (count < 0 || count > 65535 || !today.isValid()) {
        QTextStream(stderr) << "COUNT is 0..65535, the date YYYY-MM-DD\n";
        return 2;
    }
    QFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream(stderr) << "cannot write " << args[2] << "\n";
        return 1;
    }
    QRandomGenerator rng(seed);
    const char* weekly[] = {"EW", "EOW", "EEW", "EFW"};
    const char* words[] = {"birthday", "pay", "dentist", "rent", "insurance", "call", "anniversary", "day off",
        "water the plants", "car service", "taxes", "meeting"};
    QByteArray buffer;
    for (int i = 0; i < count; ++i) {
        DataFile::RecordValues v;
        const int kind = static_cast<int>(rng.bounded(100));
        QDate first;
        if (kind < 60) {
            v.whenCode = "EY";
            first = QDate(1940 + static_cast<int>(rng.bounded(80)), 1, 1).addDays(rng.bounded(365));
        } else if (kind < 75) {
            v.whenCode = "EM";
            first = today.addDays(-static_cast<int>(rng.bounded(2000)));
        } else if (kind < 85) {
            v.whenCode = weekly[rng.bounded(4)];
            first = today.addDays(-static_cast<int>(rng.bounded(2000)));
        } else if (kind < 95) {
            v.whenCode = "O";
            first = today.addDays(static_cast<int>(rng.bounded(120)) - 40);
        } else {
            v.whenCode = "ED";
            first = today.addDays(-static_cast<int>(rng.bounded(2000)));
        }
        v.firstDate = DateValue::fromDate(first);
        v.daysAhead = static_cast<quint16>(rng.bounded(32));
        v.customColour = false;
        v.colour = static_cast<qint32>(rng.bounded(0x1000000));
        v.message = QByteArray(words[rng.bounded(12)]) + ' ' + QByteArray::number(i);
        buffer += DataFile::encodeRecord(v);
        if (buffer.size() > (1 << 20)) {
            out.write(buffer);
            buffer.clear();
        }
    }
    out.write(buffer);
    return out.flush() ? 0 : 1;
}
