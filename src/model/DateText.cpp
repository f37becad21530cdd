#include "model/DateText.h"

#include "platform/DateValue.h"
#include "platform/UserError.h"

namespace {

const char* const kEnglishMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

std::optional<quint32> parseHex(QStringView s)
{
    if (s.isEmpty() || s.size() > 8)
        return std::nullopt;
    quint32 v = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        int d;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else
            return std::nullopt;
        v = (v << 4) | static_cast<quint32>(d);
    }
    return v;
}

QString withoutSpaces(const QString& text)
{
    if (!text.contains(QLatin1Char(' ')))
        return text;
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

} // namespace

QString TwoDigitMonth(int month)
{
    return month < 10 ? QStringLiteral("0") + QString::number(month) : QString::number(month);
}

QString ColourValueToText(quint32 value)
{
    return QString::number(value, 16).toUpper().rightJustified(6, QLatin1Char(' '));
}

std::optional<quint32> tryColourTextValue(const QString& text)
{
    const QString s = withoutSpaces(text);
    if (s.isEmpty())
        return 0u;
    return parseHex(s);
}

quint32 ColourTextValue(const QString& text)
{
    const auto v = tryColourTextValue(text);
    if (!v)
        throw UserError(QStringLiteral("'%1' is not a valid integer value").arg(QStringLiteral("$") + withoutSpaces(text)));
    return *v;
}

quint32 ColourTextToValue(QString& cell)
{
    if (withoutSpaces(cell).isEmpty())
        cell = QStringLiteral("0");
    return ColourTextValue(cell);
}

std::optional<int> tryDecimalCellValue(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

int DecimalCellValue(const QString& text)
{
    const auto v = tryDecimalCellValue(text);
    if (!v)
        throw UserError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *v;
}

double DateText::ParseDateText(const QString& text) const
{
    const QString& format = m_dates.shortDatePattern();
    if (!format.contains(QLatin1String("mmm"), Qt::CaseInsensitive)) {
        if (const auto d = m_dates.tryParseShort(text))
            return DateValue::fromDate(*d);
        return DateValue::fromDate(m_dates.parseShort(text));
    }

    qsizetype i = -1;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t u = text[k].unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
            i = k;
            break;
        }
    }
    if (i < 0)
        return 0.0;

    const QString three = text.mid(i, 3).toLower();
    int month = 0;
    for (int m = 1; m <= 12 && month == 0; ++m) {
        if (three == m_dates.names().shortMonths[m - 1].toLower() || three == QLatin1String(kEnglishMonths[m - 1]))
            month = m;
    }
    if (month == 0)
        return 0.0;

    const QString numericText = text.left(i) + TwoDigitMonth(month) + text.mid(i + 3);
    const QString numericFormat = format.left(i) + QStringLiteral("mm") + format.mid(i + 3);
    double result = 0.0;
    if (const auto d = LocaleDates::tryParse(numericText, DatePattern(numericFormat)))
        result = DateValue::fromDate(*d);
    if (result != 0.0)
        return result;
    throw UserError(m_language == Language::Dutch ? QStringLiteral("%1 heeft geen geldig datumformaat").arg(text)
                                                  : QStringLiteral("%1 has a not valid date format").arg(text));
}

QString DateText::toText(double value) const
{
    return m_dates.formatShort(DateValue::toDate(value));
}
