// The review of all alerts as the plain text file the review window saves.
#pragma once

#include "model/AlertList.h"
#include "platform/Language.h"

#include <QByteArrayView>
#include <QStringList>
#include <functional>

namespace ReviewText {

QString title(Language language, const QString& todayText);
// Title, empty line, header, empty line, one line per data row; without line ends.
QStringList savedTextLines(const AlertList& list, Language language, const QString& todayText, int daysAfter);

// The lines of savedTextLines as UTF-8, each with its line end and every character first passed through
// `shown`, handed to `write` in pieces as they are made. Rows that are still their records are written
// from the records' bytes, without making their cells.
void writeUtf8Lines(const AlertList& list, Language language, const QString& todayText, int daysAfter,
    char16_t (*shown)(char16_t), const std::function<void(QByteArrayView)>& write);

} // namespace ReviewText
