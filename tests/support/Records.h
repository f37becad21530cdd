// Data file records, data files and phrase table files made for tests.
#pragma once

#include "model/AlertList.h"
#include "platform/Language.h"
#include "platform/LocaleDates.h"

#include <QByteArray>
#include <QDate>

namespace TestSupport {

// One record as the program writes it: first date, when-code and message; no days ahead, no colour of its own.
QByteArray record(const char* whenCode, QDate firstDate, const QByteArray& message);
// `count` yearly alerts "<tag> n" on days of 2027.
QByteArray records(int count, const QByteArray& tag);
// The data file of the list's rows as the program saves it, dates read with the pattern of `dates`.
bool writeDataFile(
    const QString& path, AlertList& list, const LocaleDates& dates, Language language = Language::English);
// A phrase table file with the default word order and words, and a section that tells it from others.
QByteArray phraseTableFile(const QByteArray& note);

} // namespace TestSupport
