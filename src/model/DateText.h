// Date text <-> date value and colour text <-> colour value, as every user of the alert list needs.
#pragma once

#include "platform/Language.h"
#include "platform/LocaleDates.h"

#include <QString>
#include <optional>

QString TwoDigitMonth(int month);

// "%6.0x" as the program has always written it: upper-case hex right-aligned in six characters,
// black being five blanks and 0.
QString ColourValueToText(quint32 value);
// Blanks removed, an empty text counting as 0; throws UserError when the rest is not hexadecimal.
quint32 ColourTextValue(const QString& text);
// The same, writing "0" back into an empty cell.
quint32 ColourTextToValue(QString& cell);
// Non-throwing form for callers that check first.
std::optional<quint32> tryColourTextValue(const QString& text);

// A decimal cell; throws UserError "'x' is not a valid integer value".
int DecimalCellValue(const QString& text);
std::optional<int> tryDecimalCellValue(const QString& text);

class DateText
{
public:
    DateText(const LocaleDates& dates, Language language)
        : m_dates(dates)
        , m_language(language)
    { }

    const LocaleDates& dates() const { return m_dates; }
    Language language() const { return m_language; }

    // The date value of a date text in the user's short date format; throws UserError with
    // the parser's message or "%s has a not valid date format".
    double ParseDateText(const QString& text) const { return ParseDateText(QStringView(text)); }
    double ParseDateText(QStringView text) const;
    // The short date text of a value, date only.
    QString toText(double value) const;

private:
    const LocaleDates& m_dates;
    Language m_language;
};
