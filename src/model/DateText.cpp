#include "model/DateText.h"

#include "platform/DateValue.h"
#include "platform/UserError.h"

#include <algorithm>

namespace {

const char* const kEnglishMonths[12]
    = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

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

// "mmm" in any letter case; the due-date computation asks this for every row.
bool containsMmm(const QString& format)
{
    int run = 0;
    for (QChar c : format) {
        run = (c == QLatin1Char('m') || c == QLatin1Char('M')) ? run + 1 : 0;
        if (run == 3)
            return true;
    }
    return false;
}

} // namespace

QString TwoDigitMonth(int month)
{
    return month < 10 ? QStringLiteral("0") + QString::number(month) : QString::number(month);
}

QString ColourValueToText(quint32 value)
{
    // Built in place: the reader calls this once per record.
    char16_t digits[8];
    int n = 0;
    do {
        digits[n++] = u"0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    const int width = std::max(n, 6);
    QString out(width, QLatin1Char(' '));
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (int i = 0; i < n; ++i)
        d[width - 1 - i] = digits[i];
    return out;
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
        throw UserError(
            QStringLiteral("'%1' is not a valid integer value").arg(QStringLiteral("$") + withoutSpaces(text)));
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

double DateText::ParseDateText(QStringView text) const
{
    const QString& format = m_dates.shortDatePattern();
    if (!containsMmm(format)) {
        if (const auto d = m_dates.tryParseShort(text))
            return DateValue::fromDate(*d);
        return DateValue::fromDate(m_dates.parseShort(text.toString()));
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

    // Case-insensitive comparison is the comparison of the lower-cased texts, without the copies.
    const QStringView three = text.mid(i, 3);
    int month = 0;
    for (int m = 1; m <= 12 && month == 0; ++m) {
        if (three.compare(m_dates.names().shortMonths[m - 1], Qt::CaseInsensitive) == 0
            || three.compare(QLatin1String(kEnglishMonths[m - 1]), Qt::CaseInsensitive) == 0)
            month = m;
    }
    if (month == 0)
        return 0.0;

    const QString numericText = text.left(i).toString() + TwoDigitMonth(month) + text.mid(i + 3).toString();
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
