// The user's short date format with month and day names, and the platform's short-date
// formatter and parser. Pattern letters d, M, y in any case; every other character is literal.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

struct DateNames
{
    // Months 1..12 at index 0..11; days Monday..Sunday at index 0..6 (QDate::dayOfWeek() - 1).
    std::array<QString, 12> shortMonths;
    std::array<QString, 12> longMonths;
    std::array<QString, 7> shortDays;
    std::array<QString, 7> longDays;

    static DateNames english();
    // Short names lose a trailing full stop ("mrt." becomes "mrt").
    static DateNames fromLocale(const QLocale& locale);
};

// A pattern split into fields once, so that formatting many dates is cheap.
class DatePattern
{
public:
    enum class Field
    {
        Literal,
        Day,
        Day2,
        DayShort,
        DayLong,
        Month,
        Month2,
        MonthShort,
        MonthLong,
        Year2,
        Year4
    };
    struct Token
    {
        Field field;
        QString literal;
    };

    DatePattern() = default;
    explicit DatePattern(QStringView pattern);

    const QString& text() const { return m_text; }
    const std::vector<Token>& tokens() const { return m_tokens; }
    // The first literal character; the date separator. Null when the pattern has none.
    QChar separator() const { return m_separator; }
    bool hasMonthName() const;

    // The order in which the pattern first writes day, month and year; fewer than three when one
    // of them is missing.
    enum class Part : quint8
    {
        Day,
        Month,
        Year
    };
    const std::array<Part, 3>& partOrder() const { return m_order; }
    int partCount() const { return m_partCount; }
    // Day, month and four-digit year in numbers, split by one separator that is no letter, digit
    // or blank: what the formatter writes of a date of the years 1 to 9999, the parser reads back.
    bool readsBackNumerically() const;

private:
    void findPartOrder();

    QString m_text;
    std::vector<Token> m_tokens;
    QChar m_separator;
    std::array<Part, 3> m_order {};
    int m_partCount = 0;
};

class LocaleDates
{
public:
    static constexpr const char* kLongPattern = "ddd d MMM yyyy";

    // English names and the pattern d-M-yyyy; tests and the CLI choose their own.
    LocaleDates();
    LocaleDates(DateNames names, const QString& shortPattern);
    static LocaleDates fromLocale(const QLocale& locale);
    // QLocale::system(), which honours LC_ALL, LC_TIME and LANG.
    static LocaleDates system();
    // A locale's short pattern with a lone y read as yyyy.
    static QString shortPatternOf(const QLocale& locale);

    const DateNames& names() const { return m_names; }
    const QString& shortDatePattern() const { return m_short.text(); }
    void setShortDatePattern(const QString& pattern);

    QString format(QDate date, const DatePattern& pattern) const;
    void appendFormatted(QString& out, QDate date, const DatePattern& pattern) const;
    QString format(QDate date, QStringView pattern) const { return format(date, DatePattern(pattern)); }
    QString formatShort(QDate date) const { return format(date, m_short); }
    QString formatLong(QDate date) const { return format(date, m_long); }

    // The platform parser: three runs of digits split by the pattern's separator, in the pattern's
    // order of day, month and year; or the text exactly as the formatter writes it with a numeric
    // pattern. Throws UserError "'text' is not a valid date".
    QDate parseShort(const QString& text, QStringView pattern) const;
    QDate parseShort(const QString& text) const { return parseShort(text, m_short.text()); }
    // The same without an exception.
    static std::optional<QDate> tryParse(QStringView text, const DatePattern& pattern);
    std::optional<QDate> tryParseShort(QStringView text) const { return tryParse(text, m_short); }

private:
    DateNames m_names;
    DatePattern m_short;
    DatePattern m_long;
};
