#include "platform/LocaleDates.h"

#include "platform/UserError.h"

#include <algorithm>

namespace {

QString stripFullStop(QString s)
{
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace

DateNames DateNames::english()
{
    return fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

DateNames DateNames::fromLocale(const QLocale& locale)
{
    DateNames n;
    for (int m = 1; m <= 12; ++m) {
        n.shortMonths[m - 1] = stripFullStop(locale.monthName(m, QLocale::ShortFormat));
        n.longMonths[m - 1] = locale.monthName(m, QLocale::LongFormat);
    }
    for (int d = 1; d <= 7; ++d) {
        n.shortDays[d - 1] = stripFullStop(locale.dayName(d, QLocale::ShortFormat));
        n.longDays[d - 1] = locale.dayName(d, QLocale::LongFormat);
    }
    return n;
}

DatePattern::DatePattern(QStringView pattern)
    : m_text(pattern.toString())
{
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('d')) {
            m_tokens.push_back({run == 1 ? Field::Day
                    : run == 2           ? Field::Day2
                    : run == 3           ? Field::DayShort
                                         : Field::DayLong,
                {}});
        } else if (c == QLatin1Char('m')) {
            m_tokens.push_back({run == 1 ? Field::Month
                    : run == 2           ? Field::Month2
                    : run == 3           ? Field::MonthShort
                                         : Field::MonthLong,
                {}});
        } else if (c == QLatin1Char('y')) {
            m_tokens.push_back({run <= 2 ? Field::Year2 : Field::Year4, {}});
        } else {
            if (m_separator.isNull())
                m_separator = pattern[i];
            if (!m_tokens.empty() && m_tokens.back().field == Field::Literal)
                m_tokens.back().literal += pattern.mid(i, run).toString();
            else
                m_tokens.push_back({Field::Literal, pattern.mid(i, run).toString()});
        }
        i += run;
    }
    findPartOrder();
}

void DatePattern::findPartOrder()
{
    bool seen[3] = {false, false, false};
    for (const Token& t : m_tokens) {
        Part p;
        switch (t.field) {
        case Field::Day:
        case Field::Day2:
            p = Part::Day;
            break;
        case Field::Month:
        case Field::Month2:
        case Field::MonthShort:
        case Field::MonthLong:
            p = Part::Month;
            break;
        case Field::Year2:
        case Field::Year4:
            p = Part::Year;
            break;
        default:
            continue;
        }
        if (!seen[static_cast<int>(p)] && m_partCount < 3) {
            seen[static_cast<int>(p)] = true;
            m_order[m_partCount++] = p;
        }
    }
}

bool DatePattern::readsBackNumerically() const
{
    // A NUL separator is no separator to the parser.
    if (m_tokens.size() != 5 || m_separator.isNull() || m_separator.isLetterOrNumber() || m_separator.isSpace())
        return false;
    bool day = false, month = false, year = false;
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        const Token& t = m_tokens[i];
        if (i % 2 == 1) {
            if (t.field != Field::Literal || t.literal != QString(m_separator))
                return false;
            continue;
        }
        switch (t.field) {
        case Field::Day:
        case Field::Day2:
            day = true;
            break;
        case Field::Month:
        case Field::Month2:
            month = true;
            break;
        case Field::Year4:
            year = true;
            break;
        default:
            return false;
        }
    }
    return day && month && year;
}

bool DatePattern::hasMonthName() const
{
    for (const Token& t : m_tokens) {
        if (t.field == Field::MonthShort || t.field == Field::MonthLong)
            return true;
    }
    return false;
}

LocaleDates::LocaleDates()
    : LocaleDates(DateNames::english(), QStringLiteral("d-M-yyyy"))
{ }

LocaleDates::LocaleDates(DateNames names, const QString& shortPattern)
    : m_names(std::move(names))
    , m_short(shortPattern)
    , m_long(QStringLiteral("ddd d MMM yyyy"))
{ }

QString LocaleDates::shortPatternOf(const QLocale& locale)
{
    // Years are always read with four digits: a two-digit year would turn a birthday of 1950
    // into one of 2050 when the date text is read back.
    const QString p = locale.dateFormat(QLocale::ShortFormat);
    QString out;
    for (qsizetype i = 0; i < p.size();) {
        if (p[i] == QLatin1Char('\'')) {
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run] == p[i])
            ++run;
        if (p[i] == QLatin1Char('y') && run < 4)
            out += QStringLiteral("yyyy");
        else
            out += p.mid(i, run);
        i += run;
    }
    return out;
}

LocaleDates LocaleDates::fromLocale(const QLocale& locale)
{
    return LocaleDates(DateNames::fromLocale(locale), shortPatternOf(locale));
}

LocaleDates LocaleDates::system()
{
    return fromLocale(QLocale::system());
}

void LocaleDates::setShortDatePattern(const QString& pattern)
{
    m_short = DatePattern(pattern);
}

QString LocaleDates::format(QDate date, const DatePattern& pattern) const
{
    QString out;
    out.reserve(24);
    appendFormatted(out, date, pattern);
    return out;
}

// Assembled in a small buffer first: the text of a date is short, and one append is cheap.
void LocaleDates::appendFormatted(QString& out, QDate date, const DatePattern& pattern) const
{
    if (!date.isValid())
        return;
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    constexpr qsizetype kRoom = 64;
    char16_t text[kRoom];
    qsizetype n = 0;
    const auto put = [&](QStringView s) {
        if (n + s.size() > kRoom) {
            out.append(reinterpret_cast<const QChar*>(text), n);
            n = 0;
            if (s.size() > kRoom) {
                out.append(s);
                return;
            }
        }
        std::copy(s.utf16(), s.utf16() + s.size(), text + n);
        n += s.size();
    };
    const auto number = [&](int value, int width) {
        char16_t digits[16];
        int at = 16;
        unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
        do {
            digits[--at] = static_cast<char16_t>(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        while (16 - at < width && at > 0)
            digits[--at] = u'0';
        put(QStringView(digits + at, 16 - at));
    };
    for (const DatePattern::Token& t : pattern.tokens()) {
        switch (t.field) {
        case DatePattern::Field::Literal:
            put(t.literal);
            break;
        case DatePattern::Field::Day:
            number(day, 1);
            break;
        case DatePattern::Field::Day2:
            number(day, 2);
            break;
        case DatePattern::Field::DayShort:
            put(m_names.shortDays[date.dayOfWeek() - 1]);
            break;
        case DatePattern::Field::DayLong:
            put(m_names.longDays[date.dayOfWeek() - 1]);
            break;
        case DatePattern::Field::Month:
            number(month, 1);
            break;
        case DatePattern::Field::Month2:
            number(month, 2);
            break;
        case DatePattern::Field::MonthShort:
            put(m_names.shortMonths[month - 1]);
            break;
        case DatePattern::Field::MonthLong:
            put(m_names.longMonths[month - 1]);
            break;
        case DatePattern::Field::Year2:
            number(year % 100, 2);
            break;
        case DatePattern::Field::Year4:
            number(year, 4);
            break;
        }
    }
    out.append(reinterpret_cast<const QChar*>(text), n);
}

namespace {

// The date of day, month and year as read; a year of one or two digits is 2000-2068 or 1969-1999.
std::optional<QDate> dateOf(int day, int month, int year, int yearDigits)
{
    if (yearDigits <= 2)
        year += year <= 68 ? 2000 : 1900;
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

// The text as the formatter writes it with a numeric pattern whose literals are more than one
// separator between the fields: each literal as it stands, where a blank may also be missing or
// doubled (the text is trimmed, and the properties dialog removes the blanks), each field in
// digits. So "2024. 04. 24." and "2024.04.24." of the pattern "yyyy. MM. dd." read back. Patterns
// of one separator between the fields keep to the separator rule alone.
std::optional<QDate> parseAsWritten(QStringView text, const DatePattern& pattern)
{
    using Field = DatePattern::Field;
    const auto& tokens = pattern.tokens();
    const QString separator(pattern.separator());
    bool plain = !tokens.empty() && tokens.front().field != Field::Literal && tokens.back().field != Field::Literal;
    for (const DatePattern::Token& t : tokens)
        plain = plain && (t.field != Field::Literal || t.literal == separator);
    if (plain)
        return std::nullopt;

    text = text.trimmed();
    const auto skipBlanks = [&text](qsizetype& at) {
        while (at < text.size() && text[at].isSpace())
            ++at;
    };
    int values[3] = {-1, -1, -1}; // day, month, year
    int yearDigits = 0;
    qsizetype at = 0;
    bool afterField = false;
    for (const DatePattern::Token& t : tokens) {
        if (t.field == Field::Literal) {
            for (const QChar c : t.literal) {
                if (c.isSpace())
                    skipBlanks(at);
                else if (at < text.size() && text[at] == c)
                    ++at;
                else
                    return std::nullopt;
            }
            afterField = false;
            continue;
        }
        int part;
        int maxDigits = 2;
        switch (t.field) {
        case Field::Day:
        case Field::Day2:
            part = 0;
            break;
        case Field::Month:
        case Field::Month2:
            part = 1;
            break;
        case Field::Year2:
        case Field::Year4:
            part = 2;
            maxDigits = 4;
            break;
        default:
            return std::nullopt;
        }
        // Two fields without a literal between them cannot be told apart.
        if (afterField || values[part] >= 0)
            return std::nullopt;
        int value = 0;
        int digits = 0;
        while (at < text.size() && digits < maxDigits && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9')) {
            value = value * 10 + (text[at].unicode() - '0');
            ++digits;
            ++at;
        }
        if (digits == 0)
            return std::nullopt;
        values[part] = value;
        if (part == 2)
            yearDigits = digits;
        afterField = true;
    }
    if (at != text.size() || values[0] < 0 || values[1] < 0 || values[2] < 0)
        return std::nullopt;
    return dateOf(values[0], values[1], values[2], yearDigits);
}

// One pass: three runs of digits, split by exactly two separators.
std::optional<QDate> parseSeparated(QStringView text, const DatePattern& pattern)
{
    using Part = DatePattern::Part;
    const QChar sep = pattern.separator();
    if (pattern.partCount() != 3 || sep.isNull())
        return std::nullopt;

    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (const QChar c : text.trimmed()) {
        if (c == sep) {
            if (++part > 2)
                return std::nullopt;
            continue;
        }
        const char16_t u = c.unicode();
        const int maxDigits = pattern.partOrder()[part] == Part::Year ? 4 : 2;
        if (u < '0' || u > '9' || ++digits[part] > maxDigits)
            return std::nullopt;
        values[part] = values[part] * 10 + (u - '0');
    }
    if (part != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] == 0)
        return std::nullopt;

    int day = 0, month = 0, year = 0, yearDigits = 0;
    for (int i = 0; i < 3; ++i) {
        switch (pattern.partOrder()[i]) {
        case Part::Day:
            day = values[i];
            break;
        case Part::Month:
            month = values[i];
            break;
        case Part::Year:
            year = values[i];
            yearDigits = digits[i];
            break;
        }
    }
    return dateOf(day, month, year, yearDigits);
}

} // namespace

// The platform's rule first; then the text as the formatter writes it, for the patterns of locales
// whose literals are more than one separator ("d. M. yyyy", "yyyy. MM. dd.", "d.MM.yyyy г.").
std::optional<QDate> LocaleDates::tryParse(QStringView text, const DatePattern& pattern)
{
    if (const auto d = parseSeparated(text, pattern))
        return d;
    return parseAsWritten(text, pattern);
}

QDate LocaleDates::parseShort(const QString& text, QStringView pattern) const
{
    const auto d = tryParse(text, DatePattern(pattern));
    if (!d)
        throw UserError(QStringLiteral("'%1' is not a valid date").arg(text));
    return *d;
}
