// Imported events into the session's alert list, as new rows written as the properties dialog writes them.
#pragma once

#include "ical/IcsImport.h"

#include <QString>
#include <vector>

class AlertSession;

namespace IcsMerge {

struct NotImported
{
    QString summary;
    QString reason;
    // An alert that the list holds already is no failure.
    bool alreadyThere = false;
};

struct Result
{
    int imported = 0;
    int events = 0;
    std::vector<NotImported> notImported; // in the file's order
    bool failed() const;
};

// Adds the alerts that are not in the list yet (same first date, when-code and message) and marks the list
// changed; saving is the caller's. A list without alerts takes the calendar's custom colour flag.
Result addAlerts(AlertSession& session, const IcsImport::Result& calendar);

} // namespace IcsMerge
