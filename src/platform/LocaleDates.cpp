#include "platform/LocaleDates.h"

#include "platform/UserError.h"

namespace {

QString stripFullStop(QString s)
{
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

void appendNumber(QString& out, int value, int width)
{
    char buf[16];
    int n = 0;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < width; ++i)
        out.append(QLatin1Char('0'));
    while (n > 0)
        out.append(QLatin1Char(buf[--n]));
}

// Digits only, 1..maxLen of them.
std::optional<int> readNumber(QStringView s, int maxLen)
{
    if (s.isEmpty() || s.size() > maxLen)
        return std::nullopt;
    int v = 0;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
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

DatePattern::DatePattern(QStringView pattern) : m_text(pattern.toString())
{
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('d')) {
            m_tokens.push_back({run == 1 ? Field::Day : run == 2 ? Field::Day2 : run == 3 ? Field::DayShort : Field::DayLong, {}});
        } else if (c == QLatin1Char('m')) {
            m_tokens.push_back({run == 1   ? Field::Month
                                : run == 2 ? Field::Month2
                                : run == 3 ? Field::MonthShort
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
}

bool DatePattern::hasMonthName() const
{
    for (const Token& t : m_tokens) {
        if (t.field == Field::MonthShort || t.field == Field::MonthLong)
            return true;
    }
    return false;
}

LocaleDates::LocaleDates() : LocaleDates(DateNames::english(), QStringLiteral("d-M-yyyy")) { }

LocaleDates::LocaleDates(DateNames names, const QString& shortPattern)
    : m_names(std::move(names)), m_short(shortPattern), m_long(QStringLiteral("ddd d MMM yyyy"))
{
}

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
    if (!date.isValid())
        return out;
    for (const DatePattern::Token& t : pattern.tokens()) {
        switch (t.field) {
        case DatePattern::Field::Literal: out += t.literal; break;
        case DatePattern::Field::Day: appendNumber(out, date.day(), 1); break;
        case DatePattern::Field::Day2: appendNumber(out, date.day(), 2); break;
        case DatePattern::Field::DayShort: out += m_names.shortDays[date.dayOfWeek() - 1]; break;
        case DatePattern::Field::DayLong: out += m_names.longDays[date.dayOfWeek() - 1]; break;
        case DatePattern::Field::Month: appendNumber(out, date.month(), 1); break;
        case DatePattern::Field::Month2: appendNumber(out, date.month(), 2); break;
        case DatePattern::Field::MonthShort: out += m_names.shortMonths[date.month() - 1]; break;
        case DatePattern::Field::MonthLong: out += m_names.longMonths[date.month() - 1]; break;
        case DatePattern::Field::Year2: appendNumber(out, date.year() % 100, 2); break;
        case DatePattern::Field::Year4: appendNumber(out, date.year(), 4); break;
        }
    }
    return out;
}

std::optional<QDate> LocaleDates::tryParse(QStringView text, const DatePattern& pattern)
{
    // Order of day, month and year as the pattern writes them.
    enum Part { D, M, Y };
    Part order[3];
    int count = 0;
    bool seen[3] = {false, false, false};
    for (const DatePattern::Token& t : pattern.tokens()) {
        Part p;
        switch (t.field) {
        case DatePattern::Field::Day:
        case DatePattern::Field::Day2: p = D; break;
        case DatePattern::Field::Month:
        case DatePattern::Field::Month2:
        case DatePattern::Field::MonthShort:
        case DatePattern::Field::MonthLong: p = M; break;
        case DatePattern::Field::Year2:
        case DatePattern::Field::Year4: p = Y; break;
        default: continue;
        }
        if (!seen[p] && count < 3) {
            seen[p] = true;
            order[count++] = p;
        }
    }
    const QChar sep = pattern.separator();
    if (count != 3 || sep.isNull())
        return std::nullopt;

    const QStringView s = text.trimmed();
    const qsizetype a = s.indexOf(sep);
    if (a < 0)
        return std::nullopt;
    const qsizetype b = s.indexOf(sep, a + 1);
    if (b < 0 || s.indexOf(sep, b + 1) >= 0)
        return std::nullopt;
    const QStringView parts[3] = {s.left(a), s.mid(a + 1, b - a - 1), s.mid(b + 1)};

    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const auto v = readNumber(parts[i], order[i] == Y ? 4 : 2);
        if (!v)
            return std::nullopt;
        if (order[i] == D)
            day = *v;
        else if (order[i] == M)
            month = *v;
        else {
            year = *v;
            if (parts[i].size() <= 2)
                year += year <= 68 ? 2000 : 1900;
        }
    }
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

QDate LocaleDates::parseShort(const QString& text, QStringView pattern) const
{
    const auto d = tryParse(text, DatePattern(pattern));
    if (!d)
        throw UserError(QStringLiteral("'%1' is not a valid date").arg(text));
    return *d;
}
