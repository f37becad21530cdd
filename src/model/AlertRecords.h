// Alert rows as the data file reader leaves them: each record's values, turned into text cells
// only when a cell is asked for, so that loading and the due computation of large files stay cheap.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

class AlertRecords
{
public:
    struct Record
    {
        quint32 firstDate; // index of the first-date text
        quint32 messageAt; // in the message bytes
        qint32 colour;
        quint16 daysAhead;
        quint8 messageLength;
        quint8 whenLength;
        std::array<char, 3> when;
    };

    void reserve(size_t records);
    // First-date texts are shared by the records that have the same day.
    quint32 addFirstDateText(QStringView text);
    // `when` up to 3 bytes and `message` up to 255 bytes, Windows-1252.
    void append(quint32 firstDate, QByteArrayView when, quint16 daysAhead, qint32 colour, QByteArrayView message);

    bool empty() const { return m_records.empty(); }
    size_t size() const { return m_records.size(); }
    const Record& operator[](size_t index) const { return m_records[index]; }
    size_t firstDateTextCount() const { return m_dateEnds.size(); }

    QStringView firstDateText(const Record& r) const;
    static QByteArrayView when(const Record& r) { return {r.when.data(), r.whenLength}; }
    QByteArrayView message(const Record& r) const { return {m_messages.data() + r.messageAt, r.messageLength}; }

    // The six cells of the alert list (first date, when-code, days ahead, message, swatch, colour
    // text). Dates, codes and small numbers are made once and shared by the rows.
    std::array<QString, 6> cellTexts(const Record& r) const;

private:
    std::vector<Record> m_records;
    std::vector<char16_t> m_dateChars;
    std::vector<quint32> m_dateEnds;
    std::vector<char> m_messages;

    mutable std::vector<QString> m_dateTexts;
    mutable std::vector<std::pair<QByteArray, QString>> m_codeTexts;
    mutable std::array<QString, 256> m_numberTexts;
};
