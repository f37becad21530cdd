// One alert row as both the properties dialog's OK and `kalvento-cli add` write it.
#pragma once

#include "platform/Language.h"

#include <QString>
#include <QStringView>
#include <optional>

class AlertList;

struct AlertRowInput
{
    QString dateText; // as typed; already checked by the caller in its stored form
    QString whenCode;
    int daysAhead = 0;
    QString message; // only its first line is kept
    // Unset: the list's custom colour flag stays as it is.
    std::optional<bool> customColour;
    // Written as the row's colour when the custom colour flag is on.
    quint32 colour = 0;
};

namespace AlertRow {

// The date as it is stored and read: without its spaces; where the short date pattern separates its parts
// by a space (as "d MMM yyyy"), trimmed with single spaces between the parts instead.
QString storedDateText(const QString& typed, QStringView shortPattern = {});
// The message up to its first line break (CR, LF, line or paragraph separator).
QString firstLine(const QString& message);
// The refusal of a date that cannot be read, showing it in its stored form.
QString invalidDateText(Language language, const QString& typed, QStringView shortPattern = {});
// Writes the row's cells (and the list's custom colour flag); returns the message as written.
QString write(AlertList& list, int row, const AlertRowInput& input, QStringView shortPattern = {});

} // namespace AlertRow
