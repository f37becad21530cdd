// The alert data file: 369-byte little-endian records without header, texts in Windows-1252.
#pragma once

#include "model/AlertList.h"
#include "model/DateText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <vector>

namespace DataFile {

constexpr int kRecordSize = 369;
// Stored first dates above this are day numbers counted from 1 January of the year 1.
constexpr double kOldDateLimit = 700000.0;
constexpr double kOldDateOffset = 693594.0;

struct LoadOptions
{
    int defaultDaysAhead = 30;
    // The present moment as a date value.
    double now = 0.0;
    // When given, the expired one-time alerts of the days from `missedFrom` (a date value) on go into this list
    // instead of nowhere: they are still left out of `list`, and so of the next save, but a run that shows missed
    // days can show them.
    AlertList* missed = nullptr;
    double missedFrom = 0.0;
};

struct LoadResult
{
    // Complete: the end of the file was reached after a record. ReadFailed: the file held no
    // complete record, or the device failed.
    enum class Status
    {
        Complete,
        ReadFailed
    };
    Status status = Status::ReadFailed;
    // Expired one-time alerts were left out.
    bool droppedAny = false;
    int rowsAdded = 0;
};

// Replaces the list's rows with the records of `in`, streaming. Sets the list's custom colour flag
// from the last record read. A list without rows gets one empty row.
LoadResult read(QIODevice& in, AlertList& list, const DateText& dates, const LoadOptions& options);

// The values a row is saved with, shared with the CSV export.
struct RecordValues
{
    double firstDate = 0.0;
    QByteArray whenCode; // at most 3 bytes
    quint16 daysAhead = 0; // 0 when the row follows the default
    bool customColour = false;
    qint32 colour = 0;
    QByteArray message; // at most 255 bytes
};

// Prepares one row (1-based grid row with a first date): writes "0" into an empty colour cell.
// Throws UserError when the date, days ahead or colour cell cannot be read.
RecordValues recordValues(AlertList& list, int row, const DateText& dates, int defaultDaysAhead);
QByteArray encodeRecord(const RecordValues& values);

// The rows a save writes, each read once. A row that still holds its stored record is saved from the
// record's values, the first date of each distinct day checked and made once; a row changed as texts is
// read from its cells as recordValues() reads them.
class SavedRows
{
public:
    SavedRows(AlertList& list, const DateText& dates, int defaultDaysAhead);

    // Checks every row that would be saved; throws UserError naming the first faulty cell.
    void validate();

    struct Values
    {
        double firstDate = 0.0;
        QByteArrayView whenCode;
        quint16 daysAhead = 0;
        qint32 colour = 0;
        QByteArrayView message;
    };
    // The values of a 1-based grid row, valid until the next call; false for a row without a first date.
    bool values(int row, Values& v);
    // The short date text of the first date of values(), in Windows-1252; valid until the next call.
    QByteArrayView dateText(const Values& v);

    int gridRowCount() const { return m_list.gridRowCount(); }
    bool customColour() const { return m_list.customColour(); }
    // Rows of texts among those seen by values().
    int textRows() const { return m_textRows; }

private:
    struct FirstDate
    {
        double value = 0.0;
        quint32 textAt = 0;
        quint16 textLength = 0;
        bool known = false;
        bool empty = false;
        bool hasText = false;
    };
    FirstDate& firstDate(const AlertRecords::Record& r);

    AlertList& m_list;
    const DateText& m_dates;
    int m_defaultDaysAhead;
    // The records' date texts read back to their own days: no text needs to be made to know a first date.
    bool m_readBack;
    std::vector<FirstDate> m_firstDates;
    std::vector<char> m_dateTexts;
    FirstDate* m_lastDate = nullptr;
    RecordValues m_texts;
    QByteArray m_textDate;
    int m_textRows = 0;
};
// The record of a row into `out`, kRecordSize bytes that are all written.
void encodeRecord(const SavedRows::Values& v, bool customColour, char* out);
// Every saved row's record, of rows that validate() accepted.
QByteArray encode(SavedRows& rows);

// Checks every row that would be saved; throws UserError naming the first faulty cell.
void validate(const AlertList& list, const DateText& dates);

// Writes every row with a first date; returns false when the device fails. Runs validate() first,
// so a faulty row throws before anything is written.
bool write(QIODevice& out, AlertList& list, const DateText& dates, int defaultDaysAhead);

} // namespace DataFile
