#include "ical/IcsMerge.h"

#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/DateValue.h"
#include "platform/UserError.h"
#include "platform/Win1252.h"
#include "session/AlertSession.h"

#include <QSet>

namespace IcsMerge {

namespace {

QString keyOf(QDate first, const QString& code, const QString& message)
{
    return first.toString(Qt::ISODate) + QLatin1Char('\n') + code + QLatin1Char('\n') + message;
}

} // namespace

bool Result::failed() const
{
    for (const NotImported& n : notImported) {
        if (!n.alreadyThere)
            return true;
    }
    return false;
}

Result addAlerts(AlertSession& session, const IcsImport::Result& calendar)
{
    AlertList& list = session.list();
    const DateText& dates = session.dateText();
    const Language language = session.language();
    Result result;
    // The alerts as the data file keeps them.
    QSet<QString> known;
    for (int row = 1; row < list.gridRowCount(); ++row) {
        const QString& firstText = list.cell(AlertList::FirstDate, row);
        if (firstText.isEmpty())
            continue;
        try {
            const QDate first = DateValue::toDate(dates.ParseDateText(firstText));
            const QString message = Win1252::decode(Win1252::encode(list.cell(AlertList::Message, row)).left(255));
            known.insert(keyOf(first, list.cell(AlertList::When, row).left(3), message));
        } catch (const UserError&) { }
    }
    if (list.isEmptyForSave() && calendar.customColour)
        list.setCustomColour(*calendar.customColour);

    for (const IcsImport::Event& event : calendar.events) {
        ++result.events;
        if (!event.alert) {
            result.notImported.push_back({event.summary, event.reason, false});
            continue;
        }
        const IcsImport::Alert& a = *event.alert;
        if (known.contains(keyOf(a.firstDate, a.whenCode, a.message))) {
            result.notImported.push_back(
                {event.summary, pick(language, "staat al in de lijst", "already in the list"), true});
            continue;
        }
        AlertRowInput input;
        input.dateText = dates.dates().formatShort(a.firstDate);
        bool readsBack = false;
        try {
            readsBack = DateValue::toDate(dates.ParseDateText(input.dateText)) == a.firstDate;
        } catch (const UserError&) { }
        if (!readsBack) {
            result.notImported.push_back({event.summary,
                pick(language, "de datum past niet in de korte datumnotatie",
                    "the date does not fit the short date format"),
                false});
            continue;
        }
        const int row = session.rowForNewAlert();
        if (row < 0) {
            result.notImported.push_back({event.summary, AlertList::fullListText(language), false});
            continue;
        }
        input.whenCode = a.whenCode;
        input.daysAhead = a.daysAhead.value_or(session.settings().daysAhead);
        input.message = a.message;
        session.writeRow(row, input);
        list.setCell(AlertList::ColourText, row, ColourValueToText(a.colour));
        ++result.imported;
    }
    return result;
}

} // namespace IcsMerge
