// Reading and writing the 369-byte alert records.
#include "model/DataFile.h"

#include "platform/DateValue.h"
#include "platform/UserError.h"
#include "platform/Win1252.h"

#include <QtEndian>
#include <algorithm>
#include <array>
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

// Texts many records share (dates, codes, numbers, colours) are built once and then shared.
class RowTexts
{
public:
    // The date cache grows with the file, up to about 45 years of distinct days.
    RowTexts(const DateText& dates, qint64 expectedRecords)
        : m_dates(dates)
        , m_datesByDay(std::bit_ceil(static_cast<size_t>(std::clamp<qint64>(expectedRecords, 16, 16384))))
    { }

    const QString& whenCode(const char* bytes, int length)
    {
        const QByteArrayView key(bytes, length);
        for (const auto& [code, text] : m_codes) {
            if (code == key)
                return text;
        }
        // Odd codes in a damaged file are not kept, so the search stays short.
        if (m_codes.size() >= kMaxCodes)
            return m_scratch = Win1252::decode(key);
        m_codes.push_back({key.toByteArray(), Win1252::decode(key)});
        return m_codes.back().second;
    }

    const QString& number(quint16 value)
    {
        if (value >= m_numbers.size())
            return m_scratch = QString::number(value);
        QString& s = m_numbers[value];
        if (s.isNull())
            s = QString::number(value);
        return s;
    }

    const QString& colour(quint32 value)
    {
        ColourSlot& slot = m_colours[(value ^ (value >> 8) ^ (value >> 16)) % m_colours.size()];
        if (slot.text.isNull() || slot.value != value) {
            slot.value = value;
            slot.text = ColourValueToText(value);
        }
        return slot.text;
    }

    const QString& date(double value)
    {
        const qint64 day = DateValue::dayNumber(value);
        DateSlot& slot = m_datesByDay[static_cast<size_t>(day) % m_datesByDay.size()];
        if (slot.text.isNull() || slot.day != day) {
            slot.day = day;
            slot.text = m_dates.toText(value);
        }
        return slot.text;
    }

    static QString message(const char* bytes, int length)
    {
        for (int i = 0; i < length; ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                return Win1252::decode(QByteArrayView(bytes, length));
        }
        return QString::fromLatin1(bytes, length);
    }

private:
    static constexpr size_t kMaxCodes = 32;
    const DateText& m_dates;
    std::vector<std::pair<QByteArray, QString>> m_codes;
    std::array<QString, 256> m_numbers;
    QString m_scratch;
    struct ColourSlot
    {
        quint32 value = 0;
        QString text;
    };
    std::array<ColourSlot, 256> m_colours;
    struct DateSlot
    {
        qint64 day = 0;
        QString text;
    };
    std::vector<DateSlot> m_datesByDay;
};

// The first date a row shows: the old day-number form converted, 0 the present moment. A value
// no date text can hold (not a number, infinite, beyond the years 1 to 9999) is shown as the
// present moment too, so that the alert stays in the list and can be saved again.
double loadedFirstDate(double stored, double now)
{
    double value = stored;
    if (value > kOldDateLimit)
        value -= kOldDateOffset;
    if (value == 0.0 || !std::isfinite(value) || value < kFirstValidDate || value >= kPastLastValidDate)
        return now;
    return value;
}

} // namespace

LoadResult read(QIODevice& in, AlertList& list, const DateText& dates, const LoadOptions& options)
{
    LoadResult result;
    std::vector<AlertList::Row> rows;
    qint64 expected = 1024;
    if (!in.isSequential()) {
        expected = std::clamp<qint64>((in.size() - in.pos()) / kRecordSize, 0, 1 << 17);
        rows.reserve(static_cast<size_t>(expected));
    }

    RowTexts texts(dates, expected);
    bool customColour = list.customColour();
    bool failed = false;
    qint64 recordsRead = 0;
    // A few records at a time: the reads stay few without holding the whole file.
    constexpr int kChunkRecords = 64;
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
                continue;
            }

            const qint32 colour = qFromLittleEndian<qint32>(record + kColourAt);
            const int messageLength = static_cast<unsigned char>(record[kMessageLengthAt]);

            AlertList::Row& row = rows.emplace_back();
            row[AlertList::FirstDate] = texts.date(loadedFirstDate(stored, options.now));
            row[AlertList::When] = texts.whenCode(record + kWhenAt, whenLength);
            row[AlertList::Ahead] = texts.number(daysAhead);
            row[AlertList::Message] = RowTexts::message(record + kMessageAt, messageLength);
            row[AlertList::ColourText] = texts.colour(static_cast<quint32>(colour));
            customColour = record[kCustomColourAt] != 0;
        }
    }
    if (recordsRead == 0)
        failed = true;

    result.status = failed ? LoadResult::Status::ReadFailed : LoadResult::Status::Complete;
    result.rowsAdded = static_cast<int>(rows.size());
    if (rows.empty())
        rows.emplace_back();
    list.setCustomColour(customColour);
    list.setRows(std::move(rows));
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

QByteArray encodeRecord(const RecordValues& values)
{
    QByteArray record(kRecordSize, '\0');
    char* d = record.data();
    qToLittleEndian(values.firstDate, d + kFirstDateAt);
    const int whenLength = static_cast<int>(std::min<qsizetype>(values.whenCode.size(), kWhenWidth));
    d[kWhenLengthAt] = static_cast<char>(whenLength);
    std::memcpy(d + kWhenAt, values.whenCode.constData(), static_cast<size_t>(whenLength));
    qToLittleEndian(values.daysAhead, d + kDaysAheadAt);
    d[kCustomColourAt] = values.customColour ? 1 : 0;
    qToLittleEndian(values.colour, d + kColourAt);
    const int messageLength = static_cast<int>(std::min<qsizetype>(values.message.size(), kMessageWidth));
    d[kMessageLengthAt] = static_cast<char>(messageLength);
    std::memcpy(d + kMessageAt, values.message.constData(), static_cast<size_t>(messageLength));
    return record;
}

void validate(const AlertList& list, const DateText& dates)
{
    for (int row = 1; row < list.gridRowCount(); ++row) {
        const QString& date = list.cell(AlertList::FirstDate, row);
        if (date.isEmpty())
            continue;
        // The parser's own message already holds the date text.
        dates.ParseDateText(date);
        const QString& ahead = list.cell(AlertList::Ahead, row);
        const QString& colour = list.cell(AlertList::ColourText, row);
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

bool write(QIODevice& out, AlertList& list, const DateText& dates, int defaultDaysAhead)
{
    // A faulty row must not leave a file holding only the rows before it.
    validate(list, dates);
    for (int row = 1; row < list.gridRowCount(); ++row) {
        if (list.cell(AlertList::FirstDate, row).isEmpty())
            continue;
        const QByteArray record = encodeRecord(recordValues(list, row, dates, defaultDaysAhead));
        if (out.write(record) != kRecordSize)
            return false;
    }
    return true;
}

} // namespace DataFile
