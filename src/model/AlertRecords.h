// Alert rows as the data file reader leaves them: each record's values, turned into text cells
// only when a cell is asked for, so that loading and the due computation of large files stay cheap.
#pragma once

#include "platform/LocaleDates.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class AlertRecords
{
public:
    struct Record
    {
        quint32 firstDate; // index among the distinct first dates
        quint32 messageAt; // in the message bytes
        qint32 colour;
        quint16 daysAhead;
        quint8 messageLength;
        quint8 whenLength;
        std::array<char, 3> when;
    };

    AlertRecords() = default;
    // First dates are written in the short date form of `dates` when their texts are asked for,
    // as they would have been when the records were read.
    explicit AlertRecords(const LocaleDates& dates);

    void reserve(size_t records);
    // A first date (whole days of a date value) that records can share; returns its index.
    quint32 addFirstDay(qint32 day);
    // `when` up to 3 bytes and `message` up to 255 bytes, Windows-1252.
    void append(quint32 firstDate, QByteArrayView when, quint16 daysAhead, qint32 colour, QByteArrayView message);

    bool empty() const { return m_records.empty(); }
    size_t size() const { return m_records.size(); }
    const Record& operator[](size_t index) const { return m_records[index]; }
    size_t firstDateTextCount() const { return m_firstDays.size(); }

    qint32 firstDay(const Record& r) const { return m_firstDays[r.firstDate]; }
    const QString& firstDateText(const Record& r) const;
    // True when reading the first-date texts with `dates` gives back their own days: a numeric
    // date form that both write and read alike. Readers can then take the days as they are.
    bool firstDatesReadBack(const LocaleDates& dates) const;
    static QByteArrayView when(const Record& r) { return {r.when.data(), r.whenLength}; }
    QByteArrayView message(const Record& r) const { return {m_messages.data() + r.messageAt, r.messageLength}; }

    // The six cells of the alert list (first date, when-code, days ahead, message, swatch, colour
    // text). Dates, codes and small numbers are made once and shared by the rows.
    std::array<QString, 6> cellTexts(const Record& r) const;

private:
    std::shared_ptr<const LocaleDates> m_dates;
    std::vector<Record> m_records;
    std::vector<qint32> m_firstDays;
    std::vector<char> m_messages;

    mutable std::vector<QString> m_dateTexts;
    mutable std::vector<std::pair<QByteArray, QString>> m_codeTexts;
    mutable std::array<QString, 256> m_numberTexts;
};
