// The review of all alerts as the plain text file the review window saves.
#pragma once

#include "model/AlertList.h"
#include "platform/Language.h"

#include <QStringList>

namespace ReviewText {

QString title(Language language, const QString& todayText);
// Title, empty line, header, empty line, one line per data row; without line ends.
QStringList savedTextLines(const AlertList& list, Language language, const QString& todayText, int daysAfter);

} // namespace ReviewText
