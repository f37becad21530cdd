// The alert list as iCalendar text (RFC 5545): one VEVENT per alert, read back exactly by IcsImport.
#pragma once

#include "platform/Language.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

class AlertList;
class DateText;

namespace IcsExport {

struct Result
{
    QByteArray text; // UTF-8, CRLF line ends, lines folded at 75 octets
    // Alerts left out, as "<message>: <reason>": a when-code that never falls due has no recurrence.
    QStringList leftOut;
};

// Every row with a first date, as the data file keeps it. `stamp` is DTSTAMP. Throws UserError at a row whose
// first date, days ahead or colour cannot be read, as a save would.
Result calendar(
    const AlertList& list, const DateText& dates, int defaultDaysAhead, const QDateTime& stamp, Language language);

// Replaces `path` by a staged file of its own folder and a rename, so that it holds all of `bytes` or stays as it
// was. Returns the error text, empty on success.
QString writeFile(const QString& path, const QByteArray& bytes);

} // namespace IcsExport
