// Rows kept as the values of their records, and the cell texts made from them.
#include "model/AlertRecords.h"

#include "model/DateText.h"
#include "platform/DateValue.h"
#include "platform/Win1252.h"

#include <algorithm>

AlertRecords::AlertRecords(const LocaleDates& dates)
    : m_dates(std::make_shared<LocaleDates>(dates))
{ }

// Room that is reserved but never written costs no memory; growing a large vector costs a copy.
void AlertRecords::reserve(size_t records)
{
    m_records.reserve(records);
    m_messages.reserve(records * 255);
    m_firstDays.reserve(records);
}

quint32 AlertRecords::addFirstDay(qint32 day)
{
    m_firstDays.push_back(day);
    return static_cast<quint32>(m_firstDays.size() - 1);
}

void AlertRecords::append(
    quint32 firstDate, QByteArrayView when, quint16 daysAhead, qint32 colour, QByteArrayView message)
{
    Record r {};
    r.firstDate = firstDate;
    r.messageAt = static_cast<quint32>(m_messages.size());
    r.colour = colour;
    r.daysAhead = daysAhead;
    r.messageLength = static_cast<quint8>(std::min<qsizetype>(message.size(), 255));
    r.whenLength = static_cast<quint8>(std::min<qsizetype>(when.size(), 3));
    std::copy_n(when.data(), r.whenLength, r.when.begin());
    m_messages.insert(m_messages.end(), message.data(), message.data() + r.messageLength);
    m_records.push_back(r);
}

const QString& AlertRecords::firstDateText(const Record& r) const
{
    m_dateTexts.resize(m_firstDays.size());
    QString& text = m_dateTexts[r.firstDate];
    if (text.isNull() && m_dates)
        text = m_dates->formatShort(DateValue::toDate(firstDay(r)));
    return text;
}

bool AlertRecords::firstDatesReadBack(const LocaleDates& dates) const
{
    return m_dates && m_dates->shortDatePattern() == dates.shortDatePattern()
        && DatePattern(m_dates->shortDatePattern()).readsBackNumerically();
}

std::array<QString, 6> AlertRecords::cellTexts(const Record& r) const
{
    const QString& date = firstDateText(r);

    const QByteArrayView code = when(r);
    const auto known
        = std::find_if(m_codeTexts.begin(), m_codeTexts.end(), [&code](const auto& c) { return c.first == code; });
    // Odd codes of a damaged file are not kept, so the search stays short.
    QString codeText = known != m_codeTexts.end() ? known->second : Win1252::decode(code);
    if (known == m_codeTexts.end() && m_codeTexts.size() < 32)
        m_codeTexts.emplace_back(code.toByteArray(), codeText);

    QString ahead;
    if (r.daysAhead < m_numberTexts.size()) {
        if (m_numberTexts[r.daysAhead].isNull())
            m_numberTexts[r.daysAhead] = QString::number(r.daysAhead);
        ahead = m_numberTexts[r.daysAhead];
    } else {
        ahead = QString::number(r.daysAhead);
    }
    return {date, codeText, ahead, Win1252::decode(message(r)), QString(),
        ColourValueToText(static_cast<quint32>(r.colour))};
}
