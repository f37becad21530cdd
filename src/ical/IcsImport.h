// iCalendar text (RFC 5545) back into alerts: only the events that an alert can represent exactly.
#pragma once

#include "platform/Language.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace IcsImport {

struct Alert
{
    QDate firstDate;
    QString whenCode;
    // None: the default days ahead.
    std::optional<int> daysAhead;
    quint32 colour = 0;
    QString message;
};

struct Event
{
    QString summary; // as far as it could be read
    // Set when the event can be an alert; otherwise `reason` says why not.
    std::optional<Alert> alert;
    QString reason;
};

struct Result
{
    // Not empty when the text is no iCalendar at all; nothing else is then set.
    QString error;
    std::vector<Event> events;
    // The custom colour flag of a calendar that Kalvento wrote.
    std::optional<bool> customColour;
};

// `text` is the file's bytes (UTF-8). Times in UTC count on their local date.
Result calendar(const QByteArray& text, Language language);
// The same of a file; a file that cannot be read, or is far larger than any list of alerts, is an error.
Result fromFile(const QString& path, Language language);

} // namespace IcsImport
