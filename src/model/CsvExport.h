// The CSV export beside the data file: one line per saved row, every field followed by ";".
#pragma once

#include "model/AlertList.h"
#include "model/DataFile.h"
#include "model/DateText.h"

#include <QIODevice>

namespace CsvExport {

// "KalventoE.dat" gives "KalventoE.csv".
QString fileNameFor(const QString& dataFileName);
// Writes the rows with a first date; `versionText` is "version 2.21c" or "versie 2.21c".
// Returns false when the device fails. Writes "0" into empty colour cells, as the data file does.
// Runs DataFile::validate() first, so a faulty row throws before anything is written.
bool ExportCsv(
    QIODevice& out, AlertList& list, const DateText& dates, int defaultDaysAhead, const QString& versionText);
// The lines of rows that DataFile::SavedRows::validate() accepted.
QByteArray encode(DataFile::SavedRows& rows, const QString& versionText);

} // namespace CsvExport
