// Reading and writing the 369-byte alert records.
#include "model/DataFile.h"

#include "platform/DateValue.h"
#include "platform/UserError.h"
#include "platform/Win1252.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace DataFile {

namespace {

constexpr int kFirstDateAt = 0;
constexpr int kWhenLengthAt = 8;
constexpr int kWhenAt = 9;
constexpr int kWhenWidth = 3;
constexpr int kDaysAheadAt = 12;
constexpr int kCustomColourAt = 14;
constexpr int kColourAt = 15;
constexpr int kMessageLengthAt = 113;
constexpr int kMessageAt = 114;
constexpr int kMessageWidth = 255;

// Date values of 1 January 0001 and 1 January 10000: the dates the short-date texts can hold.
constexpr double kFirstValidDate = -693593.0;
constexpr double kPastLastValidDate = 2958466.0;

// Fills `buffer` from the device as far as it goes; `failed` tells a device error from the end.
qint64 readFully(QIODevice& in, char* buffer, qint64 size, bool& failed)
{
    qint64 got = 0;
    while (got < size) {
        const qint64 n = in.read(buffer + got, size - got);
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

// Records of the same first day share it; open addressing from the day to its index.
class FirstDays
{
public:
    FirstDays(AlertRecords& records, qint64 expectedRecords)
        : m_records(records)
        , m_slots(std::bit_ceil(static_cast<size_t>(std::clamp<qint64>(expectedRecords, 8, 1 << 16))), Slot {0, kFree})
    { }

    quint32 indexOf(qint32 day)
    {
        for (size_t i = slotOf(day);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[i];
            if (slot.index == kFree) {
                if (m_used * 2 >= m_slots.size()) {
                    grow();
                    return indexOf(day);
                }
                slot = {day, m_records.addFirstDay(day)};
                ++m_used;
                return slot.index;
            }
            if (slot.day == day)
                return slot.index;
        }
    }

private:
    static constexpr quint32 kFree = ~0u;
    struct Slot
    {
        qint32 day;
        quint32 index;
    };
    size_t slotOf(qint32 day) const
    {
        return static_cast<size_t>((static_cast<quint32>(day) * 2654435761u) >> 7) & (m_slots.size() - 1);
    }
    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2, Slot {0, kFree});
        old.swap(m_slots);
        for (const Slot& s : old) {
            if (s.index == kFree)
                continue;
            size_t i = slotOf(s.day);
            while (m_slots[i].index != kFree)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = s;
        }
    }

    AlertRecords& m_records;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

// The first date a row shows: the old day-number form converted, 0 the present moment. A value
// no date text can hold (not a number, infinite, beyond the years 1 to 9999) is shown as the
// present moment too, so that the alert stays in the list and can be saved again. So is a time on
// the day of 0, 30 December 1899: saved as its day it would be 0, and a format with month names
// reads that day as no date.
double loadedFirstDate(double stored, double now)
{
    double value = stored;
    if (value > kOldDateLimit)
        value -= kOldDateOffset;
    if (!std::isfinite(value) || (value >= 0.0 && value < 1.0) || value < kFirstValidDate
        || value >= kPastLastValidDate)
        return now;
    return value;
}

} // namespace

LoadResult read(QIODevice& in, AlertList& list, const DateText& dates, const LoadOptions& options)
{
    LoadResult result;
    AlertRecords records(dates.dates());
    qint64 expected = 1024;
    if (!in.isSequential()) {
        expected = std::clamp<qint64>((in.size() - in.pos()) / kRecordSize, 0, 1 << 17);
        records.reserve(static_cast<size_t>(expected));
    }

    FirstDays firstDays(records, expected);
    AlertRecords missed(dates.dates());
    FirstDays missedDays(missed, 8);
    bool customColour = list.customColour();
    bool failed = false;
    qint64 recordsRead = 0;
    // Some records at a time: the reads stay few without holding the whole file.
    constexpr int kChunkRecords = 128;
    std::vector<char> chunk(kChunkRecords * kRecordSize);
    for (bool more = true; more;) {
        const qint64 got = readFully(in, chunk.data(), static_cast<qint64>(chunk.size()), failed);
        more = !failed && got == static_cast<qint64>(chunk.size());
        const qint64 complete = got / kRecordSize;
        recordsRead += complete;
        for (qint64 k = 0; k < complete; ++k) {
            const char* record = chunk.data() + k * kRecordSize;
            const double stored = qFromLittleEndian<double>(record + kFirstDateAt);
            const int whenLength = std::min<int>(static_cast<unsigned char>(record[kWhenLengthAt]), kWhenWidth);
            quint16 daysAhead = qFromLittleEndian<quint16>(record + kDaysAheadAt);
            if (daysAhead == 0)
                daysAhead = static_cast<quint16>(std::clamp(options.defaultDaysAhead, 0, 0xFFFF));

            const bool once = whenLength == 1 && record[kWhenAt] == 'O';
            // NaN compares false here, so such a record is never dropped.
            if (once && stored + daysAhead <= options.now) {
                result.droppedAny = true;
                if (options.missed && stored >= options.missedFrom) {
                    const auto day = static_cast<qint32>(DateValue::dayNumber(loadedFirstDate(stored, options.now)));
                    missed.append(missedDays.indexOf(day), QByteArrayView(record + kWhenAt, whenLength), daysAhead,
                        qFromLittleEndian<qint32>(record + kColourAt),
                        QByteArrayView(record + kMessageAt, static_cast<unsigned char>(record[kMessageLengthAt])));
                }
                continue;
            }

            const auto day = static_cast<qint32>(DateValue::dayNumber(loadedFirstDate(stored, options.now)));
            const int messageLength = static_cast<unsigned char>(record[kMessageLengthAt]);
            records.append(firstDays.indexOf(day), QByteArrayView(record + kWhenAt, whenLength), daysAhead,
                qFromLittleEndian<qint32>(record + kColourAt), QByteArrayView(record + kMessageAt, messageLength));
            customColour = record[kCustomColourAt] != 0;
        }
    }
    if (recordsRead == 0)
        failed = true;

    result.status = failed ? LoadResult::Status::ReadFailed : LoadResult::Status::Complete;
    result.rowsAdded = static_cast<int>(records.size());
    list.setCustomColour(customColour);
    if (options.missed) {
        options.missed->setCustomColour(customColour);
        if (missed.empty())
            options.missed->setRows(std::vector<AlertList::Row>(1));
        else
            options.missed->setRecords(std::move(missed));
    }
    if (records.empty())
        list.setRows(std::vector<AlertList::Row>(1));
    else
        list.setRecords(std::move(records));
    return result;
}

RecordValues recordValues(AlertList& list, int row, const DateText& dates, int defaultDaysAhead)
{
    RecordValues v;
    v.firstDate = dates.ParseDateText(list.cell(AlertList::FirstDate, row));
    v.whenCode = Win1252::encode(QStringView(list.cell(AlertList::When, row)).left(2 * kWhenWidth)).left(kWhenWidth);
    const int ahead = DecimalCellValue(list.cell(AlertList::Ahead, row));
    v.daysAhead = ahead == defaultDaysAhead ? 0 : static_cast<quint16>(std::clamp(ahead, 0, 0xFFFF));
    v.customColour = list.customColour();
    QString colourCell = list.cell(AlertList::ColourText, row);
    v.colour = static_cast<qint32>(ColourTextToValue(colourCell));
    list.setCell(AlertList::ColourText, row, colourCell);
    // Two UTF-16 units per character at most; Windows-1252 has one byte per character.
    v.message
        = Win1252::encode(QStringView(list.cell(AlertList::Message, row)).left(2 * kMessageWidth)).left(kMessageWidth);
    return v;
}

void encodeRecord(const SavedRows::Values& v, bool customColour, char* d)
{
    std::memset(d, 0, kRecordSize);
    qToLittleEndian(v.firstDate, d + kFirstDateAt);
    const int whenLength = static_cast<int>(std::min<qsizetype>(v.whenCode.size(), kWhenWidth));
    d[kWhenLengthAt] = static_cast<char>(whenLength);
    std::memcpy(d + kWhenAt, v.whenCode.data(), static_cast<size_t>(whenLength));
    qToLittleEndian(v.daysAhead, d + kDaysAheadAt);
    d[kCustomColourAt] = customColour ? 1 : 0;
    qToLittleEndian(v.colour, d + kColourAt);
    const int messageLength = static_cast<int>(std::min<qsizetype>(v.message.size(), kMessageWidth));
    d[kMessageLengthAt] = static_cast<char>(messageLength);
    std::memcpy(d + kMessageAt, v.message.data(), static_cast<size_t>(messageLength));
}

QByteArray encodeRecord(const RecordValues& values)
{
    QByteArray record(kRecordSize, Qt::Uninitialized);
    encodeRecord({values.firstDate, values.whenCode, values.daysAhead, values.colour, values.message},
        values.customColour, record.data());
    return record;
}

SavedRows::SavedRows(AlertList& list, const DateText& dates, int defaultDaysAhead)
    : m_list(list)
    , m_dates(dates)
    , m_defaultDaysAhead(defaultDaysAhead)
    , m_readBack(list.records().firstDatesReadBack(dates.dates()))
    , m_firstDates(list.records().firstDateTextCount())
{ }

SavedRows::FirstDate& SavedRows::firstDate(const AlertRecords::Record& r)
{
    FirstDate& d = m_firstDates[r.firstDate];
    if (d.known)
        return d;
    const AlertRecords& records = m_list.records();
    if (m_readBack) {
        d.value = DateValue::fromDate(DateValue::toDate(records.firstDay(r)));
    } else {
        const QString& text = records.firstDateText(r);
        d.empty = text.isEmpty();
        // The parser's own message already holds the date text.
        if (!d.empty)
            d.value = m_dates.ParseDateText(text);
    }
    d.known = true;
    return d;
}

void SavedRows::validate()
{
    for (int row = 1; row < m_list.gridRowCount(); ++row) {
        // A record's days ahead and colour are numbers; only its first date may not read back.
        if (const AlertRecords::Record* r = m_list.record(row)) {
            if (!m_readBack)
                firstDate(*r);
            continue;
        }
        const QString& date = m_list.cell(AlertList::FirstDate, row);
        if (date.isEmpty())
            continue;
        m_dates.ParseDateText(date);
        const QString& ahead = m_list.cell(AlertList::Ahead, row);
        const QString& colour = m_list.cell(AlertList::ColourText, row);
        if (tryDecimalCellValue(ahead) && tryColourTextValue(colour))
            continue;
        try {
            DecimalCellValue(ahead);
            ColourTextValue(colour);
        } catch (const UserError& e) {
            throw UserError(date + QStringLiteral(": ") + e.message());
        }
    }
}

bool SavedRows::values(int row, Values& v)
{
    if (const AlertRecords::Record* r = m_list.record(row)) {
        FirstDate& d = firstDate(*r);
        if (d.empty)
            return false;
        m_lastDate = &d;
        v.firstDate = d.value;
        v.whenCode = AlertRecords::when(*r);
        // As the cells read: the default written as 0.
        v.daysAhead = r->daysAhead == m_defaultDaysAhead ? 0 : r->daysAhead;
        v.colour = r->colour;
        v.message = m_list.records().message(*r);
        return true;
    }
    if (m_list.cell(AlertList::FirstDate, row).isEmpty())
        return false;
    m_lastDate = nullptr;
    ++m_textRows;
    m_texts = recordValues(m_list, row, m_dates, m_defaultDaysAhead);
    v = {m_texts.firstDate, m_texts.whenCode, m_texts.daysAhead, m_texts.colour, m_texts.message};
    return true;
}

QByteArrayView SavedRows::dateText(const Values& v)
{
    if (!m_lastDate) {
        m_textDate = Win1252::encode(m_dates.toText(v.firstDate));
        return m_textDate;
    }
    FirstDate& d = *m_lastDate;
    if (!d.hasText) {
        const QByteArray text = Win1252::encode(m_dates.toText(d.value)).left(0xFFFF);
        d.textAt = static_cast<quint32>(m_dateTexts.size());
        d.textLength = static_cast<quint16>(text.size());
        d.hasText = true;
        m_dateTexts.insert(m_dateTexts.end(), text.begin(), text.end());
    }
    return {m_dateTexts.data() + d.textAt, d.textLength};
}

QByteArray encode(SavedRows& rows)
{
    QByteArray out(qsizetype(rows.gridRowCount() - 1) * kRecordSize, Qt::Uninitialized);
    char* d = out.data();
    SavedRows::Values v;
    for (int row = 1; row < rows.gridRowCount(); ++row) {
        if (!rows.values(row, v))
            continue;
        encodeRecord(v, rows.customColour(), d);
        d += kRecordSize;
    }
    out.truncate(d - out.constData());
    return out;
}

void validate(const AlertList& list, const DateText& dates)
{
    // Checking only reads the list; values() is what writes into colour cells.
    SavedRows(const_cast<AlertList&>(list), dates, 0).validate();
}

bool write(QIODevice& out, AlertList& list, const DateText& dates, int defaultDaysAhead)
{
    SavedRows rows(list, dates, defaultDaysAhead);
    // A faulty row must not leave a file holding only the rows before it.
    rows.validate();
    // Some records at a time: the writes stay few without holding the whole file.
    constexpr int kChunkRecords = 128;
    std::vector<char> chunk(kChunkRecords * kRecordSize);
    qint64 used = 0;
    SavedRows::Values v;
    for (int row = 1; row < list.gridRowCount(); ++row) {
        if (!rows.values(row, v))
            continue;
        encodeRecord(v, rows.customColour(), chunk.data() + used);
        used += kRecordSize;
        if (used == static_cast<qint64>(chunk.size())) {
            if (out.write(chunk.data(), used) != used)
                return false;
            used = 0;
        }
    }
    return used == 0 || out.write(chunk.data(), used) == used;
}

} // namespace DataFile
