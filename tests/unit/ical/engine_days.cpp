// Prints, for each first date and when-code, the alert's exported calendar and the days on which the engine
// puts it from its first date to the end of 2036, as JSON for expand_rules.py.
#include "engine/DueDates.h"
#include "ical/IcsExport.h"
#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/LocaleDates.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cstdio>

namespace {

constexpr int kAhead = 31;

class DaySink final : public DueEventSink
{
public:
    void EmitDueEvent(int dayOffset, const QString&, const QString&) override { offsets << dayOffset; }
    QSet<int> offsets;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const LocaleDates dates;
    const DateText dateText(dates, Language::English);
    const QDate end(2036, 12, 31);
    // The ends of years before and after the 53-week years 2026 and 2032, leap days, and every day of the
    // month where the month-end clamp begins.
    QList<QDate> firsts = {QDate(2026, 1, 31), QDate(2028, 2, 29), QDate(2027, 1, 4), QDate(2026, 1, 4)};
    for (int year : {2025, 2026, 2031, 2032})
        for (int day = 28; day <= 31; ++day)
            firsts << QDate(year, 12, day);
    for (int day : {1, 15, 28, 29, 30, 31})
        firsts << QDate(2026, 3, day) << QDate(2026, 8, day);
    firsts << QDate(2027, 2, 28) << QDate(2026, 4, 30) << QDate(2026, 2, 15);

    QJsonArray cases;
    for (const QDate& first : firsts) {
        for (const char* code : {"O", "ED", "EW", "EOW", "EEW", "EFW", "EM", "EOM", "EEM", "EQ", "EHY", "EY"}) {
            AlertList list;
            list.setGridRowCount(2);
            list.setCell(AlertList::FirstDate, 1, dates.formatShort(first));
            list.setCell(AlertList::When, 1, QString::fromLatin1(code));
            list.setCell(AlertList::Ahead, 1, QString::number(kAhead));
            list.setCell(AlertList::Message, 1, QStringLiteral("m"));
            list.setCell(AlertList::ColourText, 1, QStringLiteral("0"));
            // Each run shows the days from today to kAhead days later; runs follow each other without a gap.
            QJsonArray days;
            for (QDate today = first; today <= end; today = today.addDays(kAhead + 1)) {
                DaySink sink;
                ComputeDueAlerts(list, dateText, 0, QDateTime(today, QTime(9, 0)), sink);
                for (int k = 0; k <= kAhead; ++k) {
                    if (sink.offsets.contains(k) && today.addDays(k) <= end)
                        days.append(today.addDays(k).toString(Qt::ISODate));
                }
            }
            const IcsExport::Result r = IcsExport::calendar(
                list, dateText, 30, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC), Language::English);
            cases.append(QJsonObject {{"first", first.toString(Qt::ISODate)}, {"code", QString::fromLatin1(code)},
                {"ics", QString::fromUtf8(r.text)}, {"days", days}});
        }
    }
    const QByteArray json = QJsonDocument(cases).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    return 0;
}
