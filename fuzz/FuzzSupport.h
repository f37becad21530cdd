// What the fuzz targets share: date forms chosen by the input, texts and alert lists made of it.
#pragma once

#include "engine/AlertSink.h"
#include "model/AlertList.h"
#include "model/DataFile.h"
#include "model/DateText.h"
#include "platform/DateValue.h"
#include "platform/LocaleDates.h"
#include "platform/UserError.h"
#include "platform/Win1252.h"

#include <QBuffer>
#include <QLocale>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace fuzz {

// A finding that is no crash: report it and end, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

// The kinds of short date format a user's locale may have: numeric in every order, two-digit years,
// other separators, month names, and the long form.
inline const std::vector<QString>& shortPatterns()
{
    static const std::vector<QString> patterns = {
        QStringLiteral("d-M-yyyy"),
        QStringLiteral("dd/MM/yy"),
        QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("M.d.yyyy"),
        QStringLiteral("dd-MMM-yyyy"),
        QStringLiteral("dd.MM.yyyy"),
        QStringLiteral("MM/dd/yyyy"),
        QStringLiteral("d/M/yy"),
        QStringLiteral("yyyy/M/d"),
        QStringLiteral("d. M. yyyy"),
        QStringLiteral("dd MMM yyyy"),
        QStringLiteral("MMM-dd-yyyy"),
        QStringLiteral("yyyy-MMM-dd"),
        QStringLiteral("d-MMM-yy"),
        QStringLiteral("dd-mmm-yyyy"),
        QStringLiteral("d MMMM yyyy"),
        QStringLiteral("ddd d MMM yyyy"),
        QStringLiteral("dd-MM"),
        QStringLiteral("ddMMyyyy"),
        // Short formats of real locales with more than one separator between the fields, and that of C.
        QStringLiteral("yyyy. MM. dd."),
        QStringLiteral("d.MM.yyyy г."),
        QStringLiteral("dd/MM yyyy"),
        QStringLiteral("d\u200F/M\u200F/yyyy"),
        QStringLiteral("d MMM yyyy"),
    };
    return patterns;
}

enum class Names
{
    English,
    Dutch,
    French,
    FromInput
};

inline const DateNames& localeNames(Names which)
{
    static const DateNames english = DateNames::english();
    static const DateNames dutch = DateNames::fromLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    static const DateNames french = DateNames::fromLocale(QLocale(QLocale::French, QLocale::France));
    switch (which) {
    case Names::Dutch:
        return dutch;
    case Names::French:
        return french;
    default:
        return english;
    }
}

// The short date format reads back the text it writes of an ordinary date, with names of three letters.
inline bool readsOwnDates(const DateText& dates, Names names)
{
    if (names != Names::English && names != Names::Dutch)
        return false;
    const QDate sample(2024, 4, 24);
    try {
        return dates.ParseDateText(dates.dates().formatShort(sample)) == DateValue::fromDate(sample);
    } catch (const UserError&) {
        return false;
    }
}

// A numeric pattern with day, month and four-digit year once each, a literal without digits (or NUL,
// which stands for no separator) between every two of them: the parser reads back every date its
// formatter writes.
inline bool writesReadably(const DatePattern& pattern)
{
    using Field = DatePattern::Field;
    bool seen[3] = {false, false, false};
    bool afterField = false;
    for (const DatePattern::Token& t : pattern.tokens()) {
        int part;
        switch (t.field) {
        case Field::Literal:
            for (const QChar c : t.literal) {
                if (c.isDigit() || c.isNull())
                    return false;
            }
            afterField = false;
            continue;
        case Field::Day:
        case Field::Day2:
            part = 0;
            break;
        case Field::Month:
        case Field::Month2:
            part = 1;
            break;
        case Field::Year4:
            part = 2;
            break;
        default:
            return false;
        }
        if (afterField || seen[part])
            return false;
        seen[part] = true;
        afterField = true;
    }
    return seen[0] && seen[1] && seen[2];
}

// The same where the text lost its blanks, as the properties dialog removes them: every literal between
// two fields keeps a character.
inline bool writesReadablyWithoutBlanks(const DatePattern& pattern)
{
    if (!writesReadably(pattern))
        return false;
    const auto& tokens = pattern.tokens();
    for (size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens[i].field == DatePattern::Field::Literal
            && QString(tokens[i].literal).remove(QLatin1Char(' ')).isEmpty())
            return false;
    }
    return true;
}

// Any text: Windows-1252 bytes (what the files hold), UTF-8, or raw UTF-16 units (lone surrogates too).
inline QString consumeText(FuzzedDataProvider& in, size_t maxBytes)
{
    const int how = in.ConsumeIntegralInRange(0, 3);
    const std::string bytes = in.ConsumeRandomLengthString(maxBytes);
    switch (how) {
    case 0:
    case 1:
        return Win1252::decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    case 2:
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    default:
        return QString(reinterpret_cast<const QChar*>(bytes.data()), static_cast<qsizetype>(bytes.size() / 2));
    }
}

// The first input bytes choose the short date format and the month and day names.
// `patternChoice` one of shortPatterns() or, past them, a pattern of the input's own; `namesChoice`
// one of Names.
inline LocaleDates consumeDates(unsigned patternChoice, unsigned namesChoice, FuzzedDataProvider& in)
{
    const auto& patterns = shortPatterns();
    const size_t choice = patternChoice % (patterns.size() + 1);
    const auto names = static_cast<Names>(namesChoice % 4);
    QString pattern = choice < patterns.size() ? patterns[choice] : consumeText(in, 24);
    if (names != Names::FromInput)
        return LocaleDates(localeNames(names), pattern);
    DateNames own;
    for (QString& m : own.shortMonths)
        m = consumeText(in, 8);
    for (QString& m : own.longMonths)
        m = consumeText(in, 8);
    for (QString& d : own.shortDays)
        d = consumeText(in, 8);
    for (QString& d : own.longDays)
        d = consumeText(in, 8);
    return LocaleDates(own, pattern);
}

inline LocaleDates consumeDates(FuzzedDataProvider& in)
{
    const auto patternChoice = in.ConsumeIntegral<quint8>();
    return consumeDates(patternChoice, in.ConsumeIntegral<quint8>(), in);
}

// Cells as they come: the texts of the edit window, of a file, or of nothing sensible.
inline QString consumeCell(FuzzedDataProvider& in, int column, const LocaleDates& dates)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
        // A well-formed cell, so that the writers get past their checks.
        switch (column) {
        case AlertList::FirstDate:
            return dates.formatShort(QDate(1, 1, 1).addDays(in.ConsumeIntegralInRange<qint64>(0, 3652058)));
        case AlertList::When: {
            static const char* const codes[]
                = {"O", "ED", "EW", "EOW", "EEW", "EFW", "EM", "EOM", "EEM", "EQ", "EHY", "EY"};
            return QString::fromLatin1(codes[in.ConsumeIntegralInRange(0, 11)]);
        }
        case AlertList::Ahead:
            return QString::number(in.ConsumeIntegralInRange(0, 31));
        case AlertList::ColourText: {
            const auto v = in.ConsumeIntegral<quint32>();
            return QStringLiteral("%1").arg(v, 6, 16, QLatin1Char(' ')).toUpper();
        }
        default:
            return consumeText(in, 300);
        }
    }
    case 1:
        return {};
    default:
        return consumeText(in, column == AlertList::Message ? 600 : 40);
    }
}

// An alert list as the edit window, the data file reader and the options can leave it: rows of texts,
// rows that are still their records, edited records, rows added and dropped, any header.
inline void consumeAlertList(FuzzedDataProvider& in, AlertList& list, const LocaleDates& dates)
{
    const int steps = in.ConsumeIntegralInRange(0, 24);
    for (int s = 0; s < steps && in.remaining_bytes() > 0; ++s) {
        switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0:
            list.setGridRowCount(in.ConsumeIntegralInRange(-2, 200));
            break;
        case 1:
        case 2: {
            const int column = in.ConsumeIntegralInRange(0, AlertList::kColumns);
            const int row = in.ConsumeIntegralInRange(-1, list.gridRowCount());
            list.setCell(column, row, consumeCell(in, column, dates));
            break;
        }
        case 3: {
            std::vector<AlertList::Row> rows(in.ConsumeIntegralInRange<size_t>(0, 40));
            for (AlertList::Row& r : rows) {
                for (int c = 0; c < AlertList::kColumns; ++c)
                    r[static_cast<size_t>(c)] = consumeCell(in, c, dates);
            }
            list.setRows(std::move(rows));
            break;
        }
        case 4: {
            QByteArray bytes = QByteArray::fromStdString(
                in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 8) * DataFile::kRecordSize));
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            DataFile::LoadOptions options;
            options.defaultDaysAhead = in.ConsumeIntegralInRange(0, 31);
            options.now = 45406.5;
            const DateText text(dates, Language::English);
            DataFile::read(buffer, list, text, options);
            break;
        }
        case 5:
            list.setCustomColour(in.ConsumeBool());
            break;
        default:
            list.clearRows();
            break;
        }
    }
}

// An alert box that keeps only the count of its lines.
class CountingSink final : public AlertSink
{
public:
    void clearAlerts() override { lines = 0; }
    void appendAlertLine(const QString& text, quint32) override
    {
        ++lines;
        characters += text.size();
    }
    void appendAlertLineBytes(QByteArrayView win1252, quint32) override
    {
        ++lines;
        characters += win1252.size();
    }
    void moveCaretToStart() override { }
    int alertLineCount() const override { return lines; }

    int lines = 0;
    qsizetype characters = 0;
};

} // namespace fuzz
