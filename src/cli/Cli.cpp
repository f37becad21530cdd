#include "cli/Cli.h"

#include "edit/ReviewText.h"
#include "engine/DueDates.h"
#include "ical/IcsExport.h"
#include "ical/IcsImport.h"
#include "ical/IcsMerge.h"
#include "ical/IcsModule.h"
#include "model/DateText.h"
#include "platform/ColourRef.h"
#include "platform/DateValue.h"
#include "platform/FolderPath.h"
#include "platform/UserError.h"
#include "platform/Win1252.h"
#include "product/Product.h"
#include "session/AlertSession.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace {

const QStringList kWhenCodes = {QStringLiteral("O"), QStringLiteral("ED"), QStringLiteral("EW"), QStringLiteral("EOW"),
    QStringLiteral("EEW"), QStringLiteral("EFW"), QStringLiteral("EM"), QStringLiteral("EOM"), QStringLiteral("EEM"),
    QStringLiteral("EQ"), QStringLiteral("EHY"), QStringLiteral("EY")};

const char* const kCommonOptions = R"(Common options (for this run only; the settings are never written):
  --data FILE            the data file (its folder becomes the data folder)
  --now YYYY-MM-DD[THH:MM[:SS]]
                         the present moment
  --days-after N         days back that events are still shown (0-10)
  --days-ahead N         the default days ahead of an alert (0-31)
  --date-format PATTERN  the short date pattern (d, dd, M, MM, MMM, yy, yyyy)
  --long-date            dates as "ddd d MMM yyyy"
)";

const char* const kDueOptions
    = R"(  --lines                the sorted sentence-buffer lines (order code, colour field, sentence)
  --json                 the due alerts as one JSON array
  --since YYYY-MM-DD     also the past events of the days after that day, up to 100 days back (as the
                         window shows them at its first start after that day)
  --color WHEN           colour each sentence: auto (when stdout is a terminal), always or never;
                         auto gives no colour when NO_COLOR is set or TERM is dumb (also --colour)
)";

const char* const kListOptions = R"(  --json                 the alerts as one JSON array
)";

const char* const kAddOptions = R"(  --date TEXT            the first date, in the short date format
  --when CODE            O ED EW EOW EEW EFW EM EOM EEM EQ EHY EY
  --message TEXT         the message
  --ahead N              days ahead (0-31); default: the default days ahead
  --colour BBGGRR        the alert's own colour in hexadecimal; shows every alert in its own colour
                         (also --color)
)";

const char* const kExportOptions
    = R"(  --ics [FILE]           as iCalendar (RFC 5545), to FILE or else to standard output; a FILE is
                         replaced whole or not at all
)";

const char* const kImportOptions = R"(  --ics FILE             the iCalendar file (RFC 5545) to read
  --dry-run              only tell what would be imported; write nothing
Events that no alert can represent exactly are not imported: each gets one line with its reason on
standard error. The exit status is 1 when any was not imported; alerts already in the list are left out
without being a failure.
)";

struct CommandHelp
{
    const char* name;
    const char* synopsis;
    const char* summary;
    const char* options;
};

const std::array<CommandHelp, 5> kCommands = {{
    {"due", "[common] [--since YYYY-MM-DD] [--lines | --json] [--color auto|always|never]",
        "print the alerts that fall due now, one sentence per line", kDueOptions},
    {"list", "[common] [--json]", "print the review of all alerts", kListOptions},
    {"add", "[common] --date TEXT --when CODE --message TEXT [--ahead N] [--colour BBGGRR]",
        "add one alert and save the data file (with its older copies and the CSV export)", kAddOptions},
    {"export", "[common] --ics [FILE]", "write every alert as an iCalendar event", kExportOptions},
    {"import", "[common] --ics FILE [--dry-run]",
        "add the events of an iCalendar file as alerts and save the data file, as add does", kImportOptions},
}};

QByteArray usageText()
{
    QByteArray text = "Usage:\n";
    for (const CommandHelp& c : kCommands)
        text += QByteArray("  kalvento-cli ")
            + QByteArray(c.name).leftJustified(std::max<qsizetype>(5, qstrlen(c.name) + 1)) + c.synopsis + '\n';
    text += "  kalvento-cli help [COMMAND] | COMMAND --help | --help | --version\n\nCommands:\n";
    for (const CommandHelp& c : kCommands)
        text += QByteArray("  ") + QByteArray(c.name).leftJustified(8) + c.summary + '\n';
    text += QByteArray("  help    print this help, or the help of one command\n\n") + kCommonOptions;
    for (const CommandHelp& c : kCommands)
        text += QByteArray("\n") + c.name + ":\n" + c.options;
    text += "\nWith no data folder yet, add starts one as the first start of kalvento does.\n";
    return text;
}

QByteArray commandHelpText(const CommandHelp& c)
{
    QByteArray summary = c.summary;
    if (summary[0] >= 'a' && summary[0] <= 'z')
        summary[0] = static_cast<char>(summary[0] - 'a' + 'A');
    return QByteArray("Usage: kalvento-cli ") + c.name + ' ' + c.synopsis + "\n\n" + summary + ".\n\nOptions:\n"
        + c.options + '\n' + kCommonOptions;
}

// Characters of a message that the data file keeps.
constexpr qsizetype kMessageLimit = 255;

struct UsageError
{
    QString text;
};

// What an error quotes of the command line: its start, so that a huge argument gives no huge error.
QString quoted(const QString& text)
{
    constexpr qsizetype kMostQuoted = 60;
    if (text.size() <= kMostQuoted)
        return text;
    const qsizetype keep = text[kMostQuoted - 1].isHighSurrogate() ? kMostQuoted - 1 : kMostQuoted;
    return text.left(keep) + QStringLiteral("...");
}

class Options
{
public:
    explicit Options(const QStringList& args)
    {
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            if (a == QLatin1String("-h")) {
                m_values.insert(QStringLiteral("help"), QString());
                continue;
            }
            if (!a.startsWith(QStringLiteral("--"))) {
                m_positional << a;
                continue;
            }
            QString name = a.mid(2);
            QString value;
            bool hasValue = false;
            const qsizetype eq = name.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                value = name.mid(eq + 1);
                name.truncate(eq);
                hasValue = true;
            }
            if (takesValue(name) && !hasValue) {
                if (i + 1 >= args.size())
                    throw UsageError {QStringLiteral("option --%1 needs a value").arg(quoted(name))};
                value = args[++i];
                hasValue = true;
            } else if (!takesValue(name) && hasValue) {
                throw UsageError {QStringLiteral("option --%1 takes no value").arg(quoted(name))};
            }
            if (!takesValue(name) && !isFlag(name))
                throw UsageError {QStringLiteral("unknown option --%1").arg(quoted(name))};
            m_values.insert(name, value);
        }
    }

    static bool takesValue(const QString& n)
    {
        static const QStringList names = {QStringLiteral("data"), QStringLiteral("now"), QStringLiteral("days-after"),
            QStringLiteral("days-ahead"), QStringLiteral("date-format"), QStringLiteral("color"),
            QStringLiteral("date"), QStringLiteral("when"), QStringLiteral("message"), QStringLiteral("ahead"),
            QStringLiteral("colour"), QStringLiteral("since")};
        return names.contains(n);
    }
    static bool isFlag(const QString& n)
    {
        return n == QLatin1String("lines") || n == QLatin1String("long-date") || n == QLatin1String("help")
            || n == QLatin1String("version") || n == QLatin1String("json") || n == QLatin1String("ics")
            || n == QLatin1String("dry-run");
    }

    // The other spelling of an option counts as the option itself.
    void takeSpelling(const char* other, const char* own)
    {
        const QString from = QLatin1String(other);
        if (!m_values.contains(from))
            return;
        if (has(own))
            throw UsageError {QStringLiteral("give --%1 or --%2, not both").arg(QLatin1String(own), from)};
        m_values.insert(QLatin1String(own), m_values.take(from));
    }

    bool has(const char* n) const { return m_values.contains(QLatin1String(n)); }
    QString value(const char* n) const { return m_values.value(QLatin1String(n)); }
    const QStringList& positional() const { return m_positional; }
    QStringList names() const { return m_values.keys(); }

    std::optional<int> number(const char* n, int min, int max) const
    {
        if (!has(n))
            return std::nullopt;
        bool ok = false;
        const int v = value(n).toInt(&ok, 10);
        if (!ok || v < min || v > max)
            throw UsageError {
                QStringLiteral("--%1 must be a whole number from %2 to %3").arg(QLatin1String(n)).arg(min).arg(max)};
        return v;
    }

private:
    QHash<QString, QString> m_values;
    QStringList m_positional;
};

QDateTime parseNow(const QString& text)
{
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    QTime time(0, 0);
    if (text.size() > 10) {
        const QString clock = text.mid(10);
        time = QTime::fromString(clock, clock.size() == 6 ? QStringLiteral("'T'HH:mm") : QStringLiteral("'T'HH:mm:ss"));
        if (clock.size() != 6 && clock.size() != 9)
            time = {};
    }
    if (!day.isValid() || !time.isValid())
        throw UsageError {QStringLiteral("--now must be YYYY-MM-DD[THH:MM[:SS]]: %1").arg(quoted(text))};
    const QDateTime local(day, time);
    if (local.isValid())
        return local;
    // A time the clocks skip when summer time starts moves forward by the skipped hour, as clocks do.
    const QDateTime asUtc(day, time, Qt::UTC);
    const int offsetBefore = QTimeZone::systemTimeZone().offsetFromUtc(asUtc.addDays(-1));
    return asUtc.addSecs(-offsetBefore).toLocalTime();
}

bool isAsciiHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Whether dates in the short date format read back as themselves: the list keeps its dates as text and
// every command reads them. Every month's first and last day and a week of days cover every month and day
// name and days and months of one and two digits.
bool readsBack(const LocaleDates& dates, Language language)
{
    const DateText parser(dates, language);
    QList<QDate> days;
    for (int day = 1; day <= 7; ++day)
        days << QDate(2026, 1, day);
    for (int month = 1; month <= 12; ++month)
        days << QDate(2026, month, 1) << QDate(2026, month, 1).addMonths(1).addDays(-1);
    for (const QDate& d : days) {
        try {
            if (parser.ParseDateText(dates.formatShort(d)) != DateValue::fromDate(d))
                return false;
        } catch (const UserError&) {
            return false;
        }
    }
    return true;
}

// Control characters from the data folder's files reach the terminal as visible pictures, so that a
// file cannot move the cursor, retitle the window or hide text: C0 as U+2400.., DEL as U+2421 and
// the C1 controls that Windows-1252 leaves undefined as U+FFFD.
char16_t visibleChar(char16_t u)
{
    if (u < 0x20)
        return char16_t(0x2400 + u);
    if (u == 0x7F)
        return char16_t(0x2421);
    if (u >= 0x80 && u < 0xA0)
        return char16_t(0xFFFD);
    return u;
}

QString visible(const QString& text)
{
    const auto plain = [](QChar c) { return visibleChar(c.unicode()) == c.unicode(); };
    if (std::all_of(text.begin(), text.end(), plain))
        return text;
    QString out = text;
    for (QChar& c : out) {
        if (!plain(c))
            c = QChar(visibleChar(c.unicode()));
    }
    return out;
}

bool isControlByte(char b)
{
    static const std::array<bool, 256> control = [] {
        std::array<bool, 256> table {};
        for (int i = 0; i < 256; ++i) {
            const char16_t u = Win1252::decodeChar(static_cast<unsigned char>(i)).unicode();
            table[i] = visibleChar(u) != u;
        }
        return table;
    }();
    return control[static_cast<unsigned char>(b)];
}

// As Win1252::writeUtf8, with the control characters as their pictures; each takes three bytes.
char* writeVisibleUtf8(QByteArrayView bytes, char* out)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (!isControlByte(bytes[i]))
            continue;
        out = Win1252::writeUtf8(bytes.sliced(start, i - start), out);
        const char16_t v = visibleChar(Win1252::decodeChar(static_cast<unsigned char>(bytes[i])).unicode());
        *out++ = static_cast<char>(0xE0 | (v >> 12));
        *out++ = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (v & 0x3F));
        start = i + 1;
    }
    return Win1252::writeUtf8(bytes.sliced(start), out);
}

// What the program would show in its alert box, written as UTF-8 lines, coloured or not. With a
// writer, the text goes there in pieces of about kPiece bytes as it grows.
class LineSink final : public AlertSink
{
public:
    // With colour, the list tells whether the lines have timing colours or the alerts' own.
    LineSink(bool colour, const AlertList& list)
        : m_colour(colour)
        , m_list(list)
    { }

    void setWriter(std::function<void(QByteArrayView)> writer) { m_writer = std::move(writer); }

    void clearAlerts() override
    {
        m_text.clear();
        m_used = 0;
        m_count = 0;
    }
    void appendAlertLine(const QString& text, quint32 colour) override
    {
        const QByteArray utf8 = visible(text).toUtf8();
        char* d = begin(colour, utf8.size());
        d = std::copy(utf8.begin(), utf8.end(), d);
        end(colour, d);
    }
    void appendAlertLineBytes(QByteArrayView win1252, quint32 colour) override
    {
        char* d = begin(colour, 3 * win1252.size());
        end(colour, writeVisibleUtf8(win1252, d));
    }
    void moveCaretToStart() override { }
    int alertLineCount() const override { return m_count; }

    QByteArray takeText()
    {
        m_text.truncate(m_used);
        m_used = 0;
        return std::exchange(m_text, {});
    }

private:
    static constexpr qsizetype kMostAround = 32; // the colour's escape sequences and the line end
    static constexpr qsizetype kPiece = 1 << 16;

    // Colour 0 is the window's own text colour: the terminal's default.
    bool coloured(quint32 colour) const { return m_colour && colour != 0; }
    char* begin(quint32 colour, qsizetype room)
    {
        ++m_count;
        const qsizetype needed = m_used + room + kMostAround;
        if (needed > m_text.size())
            m_text.resize(std::max(needed, 2 * m_text.size()));
        char* d = m_text.data() + m_used;
        if (coloured(colour)) {
            if (const char* ansi = m_list.customColour() ? nullptr : timingEscape(colour)) {
                d = std::copy_n(ansi, 5, d);
            } else {
                const ColourChannels c = colourChannels(colour);
                d += std::snprintf(d, kMostAround, "\x1b[38;2;%u;%u;%um", c.red, c.green, c.blue);
            }
        }
        return d;
    }
    // The timing colours (BBGGRR) as the terminal's own blue, red and green, which its theme keeps readable.
    static const char* timingEscape(quint32 colour)
    {
        switch (colour) {
        case TimingColour::Past:
            return "\x1b[34m";
        case TimingColour::Today:
            return "\x1b[31m";
        case TimingColour::Coming:
            return "\x1b[32m";
        default:
            return nullptr;
        }
    }
    void end(quint32 colour, char* d)
    {
        if (coloured(colour))
            d = std::copy_n("\x1b[0m", 4, d);
        *d++ = '\n';
        m_used = d - m_text.constData();
        if (m_writer && m_used >= kPiece) {
            m_writer(QByteArrayView(m_text.constData(), m_used));
            m_used = 0;
        }
    }

    bool m_colour;
    const AlertList& m_list;
    std::function<void(QByteArrayView)> m_writer;
    QByteArray m_text;
    qsizetype m_used = 0;
    int m_count = 0;
};

// What the session reports: every notice and error ends the command with a failure.
class CliReport final : public QObject
{
public:
    CliReport(AlertSession& session, const QString& dataPath)
    {
        connect(&session, &AlertSession::dataFileMissing, this,
            [this, dataPath] { errors << QStringLiteral("cannot find the data file %1").arg(dataPath); });
        connect(&session, &AlertSession::notice, this, [this](const QString& text, int) { errors << text; });
        connect(&session, &AlertSession::error, this, [this](const QString& text) { errors << text; });
    }

    bool failed() const { return !errors.isEmpty(); }
    QStringList errors;
};

const CommandHelp& commandNamed(const QString& name)
{
    for (const CommandHelp& c : kCommands) {
        if (name == QLatin1String(c.name))
            return c;
    }
    throw UsageError {QStringLiteral("unknown command %1").arg(quoted(name))};
}

// `help [COMMAND]`, `COMMAND --help` or `-h`: the help of the program or of one command.
QByteArray helpText(QStringList topics)
{
    if (!topics.isEmpty() && topics.first() == QLatin1String("help"))
        topics.removeFirst();
    if (topics.size() > 1)
        throw UsageError {QStringLiteral("one command only")};
    return topics.isEmpty() ? usageText() : commandHelpText(commandNamed(topics.first()));
}

QString isoDate(QDate date)
{
    return date.toString(Qt::ISODate);
}

QString colourHex(quint32 colour)
{
    return QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// A row's fields as the data file keeps them, each null where the cell cannot be read.
QJsonObject alertFields(const AlertList& list, int row, const DateText& dateText)
{
    QJsonObject o;
    const QString& first = list.cell(AlertList::FirstDate, row);
    o.insert(QStringLiteral("firstDateText"), visible(first));
    try {
        o.insert(QStringLiteral("firstDate"), isoDate(DateValue::toDate(dateText.ParseDateText(first))));
    } catch (const UserError&) {
        o.insert(QStringLiteral("firstDate"), QJsonValue::Null);
    }
    o.insert(QStringLiteral("when"), visible(QString(list.cell(AlertList::When, row)).remove(QLatin1Char(' '))));
    const std::optional<int> ahead = tryDecimalCellValue(list.cell(AlertList::Ahead, row));
    o.insert(QStringLiteral("ahead"), ahead ? QJsonValue(*ahead) : QJsonValue(QJsonValue::Null));
    // The file's control characters as the other outputs show them, so that no reader passes them to a terminal.
    o.insert(QStringLiteral("message"), visible(list.cell(AlertList::Message, row)));
    const std::optional<quint32> colour = tryColourTextValue(list.cell(AlertList::ColourText, row));
    o.insert(QStringLiteral("colour"), colour ? QJsonValue(colourHex(*colour)) : QJsonValue(QJsonValue::Null));
    return o;
}

QByteArray jsonText(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

// A JSON string as QJsonDocument writes it, of UTF-8 text that `visible` has shown: it holds no control
// characters, so quotes and backslashes are all that is escaped.
void appendJsonString(QByteArray& out, QByteArrayView utf8)
{
    out += '"';
    qsizetype start = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '"' && utf8[i] != '\\')
            continue;
        out += utf8.sliced(start, i - start);
        out += '\\';
        start = i;
    }
    out += utf8.sliced(start);
    out += '"';
}

// The fields of alertFields, each as its JSON value.
struct JsonFields
{
    QByteArray ahead, colour, firstDate, firstDateText, message, when;
};

QByteArray jsonString(const QString& text)
{
    QByteArray out;
    appendJsonString(out, visible(text).toUtf8());
    return out;
}

QByteArray jsonFirstDate(const QString& text, const DateText& dateText)
{
    try {
        return '"' + isoDate(DateValue::toDate(dateText.ParseDateText(text))).toUtf8() + '"';
    } catch (const UserError&) {
        return QByteArrayLiteral("null");
    }
}

JsonFields jsonFieldsOfCells(const AlertList& list, int row, const DateText& dateText)
{
    JsonFields f;
    const std::optional<int> ahead = tryDecimalCellValue(list.cell(AlertList::Ahead, row));
    f.ahead = ahead ? QByteArray::number(*ahead) : QByteArrayLiteral("null");
    const std::optional<quint32> colour = tryColourTextValue(list.cell(AlertList::ColourText, row));
    f.colour = colour ? '"' + colourHex(*colour).toUtf8() + '"' : QByteArrayLiteral("null");
    const QString& first = list.cell(AlertList::FirstDate, row);
    f.firstDate = jsonFirstDate(first, dateText);
    f.firstDateText = jsonString(first);
    f.message = jsonString(list.cell(AlertList::Message, row));
    f.when = jsonString(QString(list.cell(AlertList::When, row)).remove(QLatin1Char(' ')));
    return f;
}

// The array of listed alerts as QJsonDocument's indented form of alertFields gives it, written in pieces as it is
// made; rows that are still their records are written from their values.
void writeListJson(const AlertList& list, const DateText& dateText, const std::function<void(QByteArrayView)>& write)
{
    const AlertRecords& records = list.records();
    // Many rows share a first date: its text and value are made once.
    std::vector<std::pair<QByteArray, QByteArray>> dates(records.firstDateTextCount());
    QByteArray out = "[\n";
    QByteArray visibleBytes(3 * 255, Qt::Uninitialized);
    QByteArray when;
    QByteArray message;
    // Records hold at most 255 bytes and 3 bytes of code; `visibleBytes` has room for their pictures.
    auto jsonOfBytes = [&visibleBytes](QByteArray& json, QByteArrayView win1252) {
        json.resize(0);
        char* end = writeVisibleUtf8(win1252, visibleBytes.data());
        appendJsonString(json, QByteArrayView(visibleBytes.constData(), end));
    };
    bool first = true;
    auto object = [&](QByteArrayView ahead, QByteArrayView colour, QByteArrayView firstDate,
                      QByteArrayView firstDateText, QByteArrayView messageJson, QByteArrayView whenJson) {
        out += first ? "    {\n        \"ahead\": " : ",\n    {\n        \"ahead\": ";
        first = false;
        out += ahead;
        out += ",\n        \"colour\": ";
        out += colour;
        out += ",\n        \"firstDate\": ";
        out += firstDate;
        out += ",\n        \"firstDateText\": ";
        out += firstDateText;
        out += ",\n        \"message\": ";
        out += messageJson;
        out += ",\n        \"when\": ";
        out += whenJson;
        out += "\n    }";
        if (out.size() >= (1 << 16)) {
            write(out);
            out.resize(0);
        }
    };
    for (int row = 1; row < list.gridRowCount(); ++row) {
        if (const AlertRecords::Record* r = list.record(row)) {
            auto& date = dates[r->firstDate];
            if (date.first.isNull()) {
                date.first = jsonFirstDate(records.firstDateText(*r), dateText);
                date.second = jsonString(records.firstDateText(*r));
            }
            char code[3];
            const QByteArrayView stored = AlertRecords::when(*r);
            const auto codeEnd = std::remove_copy(stored.begin(), stored.end(), code, ' ');
            jsonOfBytes(when, QByteArrayView(code, codeEnd));
            jsonOfBytes(message, records.message(*r));
            char ahead[8];
            const int aheadSize = std::snprintf(ahead, sizeof ahead, "%u", unsigned(r->daysAhead));
            char colour[9];
            std::snprintf(colour, sizeof colour, "\"%06X\"", static_cast<quint32>(r->colour) & 0xFFFFFF);
            object(QByteArrayView(ahead, aheadSize), QByteArrayView(colour, 8), date.first, date.second, message, when);
            continue;
        }
        bool empty = true;
        for (int column = 0; column < AlertList::kColumns; ++column)
            empty = empty && list.cell(column, row).isEmpty();
        if (empty)
            continue;
        const JsonFields f = jsonFieldsOfCells(list, row, dateText);
        object(f.ahead, f.colour, f.firstDate, f.firstDateText, f.message, f.when);
    }
    if (!first)
        out += '\n';
    out += "]\n";
    write(out);
}

// The due events of one row, each with the line it makes in the sentence buffer.
class DueRowSink final : public DueEventSink
{
public:
    explicit DueRowSink(SentenceBuilder& builder)
        : m_builder(builder)
    { }

    void EmitDueEvent(int dayOffset, const QString& message, const QString& colourText) override
    {
        const size_t before = m_builder.sentenceBuffer().size();
        m_builder.BuildAlertLine(dayOffset + 10, message, colourText);
        note(before, dayOffset);
    }

    struct Event
    {
        const AlertList* list;
        int row;
        int offset;
        size_t line;
    };
    std::vector<Event> events;
    const AlertList* list = nullptr;
    int row = 0;

private:
    void note(size_t before, int dayOffset)
    {
        // An offset without a sentence gives no line, and shows nothing.
        if (m_builder.sentenceBuffer().size() > before)
            events.push_back({list, row, dayOffset, before});
    }
    SentenceBuilder& m_builder;
};

// What due shows, one object per sentence in the order shown: the sentence, its day and offset and the alert's
// fields. Each row is computed on its own, so that its events are known to be its own.
QByteArray dueJson(const AlertList& list, const AlertList* missed, const DateText& dateText, int daysAfter,
    const QDateTime& now, SentenceBuilder& builder, Language language)
{
    builder.setNow(now);
    builder.setCustomColour(list.customColour());
    builder.setMode(SentenceBuilder::Mode::Display);
    builder.clearBuffer();
    DueRowSink sink(builder);
    AlertList single(language);
    single.setCustomColour(list.customColour());
    single.setGridRowCount(2);
    for (const AlertList* rows : {&list, missed}) {
        if (!rows)
            continue;
        sink.list = rows;
        for (int row = 1; row < rows->gridRowCount(); ++row) {
            for (int column = 0; column < AlertList::kColumns; ++column)
                single.setCell(column, 1, rows->cell(column, row));
            sink.row = row;
            ComputeDueAlerts(single, dateText, daysAfter, now, sink);
        }
    }
    builder.setMode(SentenceBuilder::Mode::Preview);

    const SentenceBuffer& lines = builder.sentenceBuffer();
    std::stable_sort(
        sink.events.begin(), sink.events.end(), [&lines](const DueRowSink::Event& a, const DueRowSink::Event& b) {
            return lines.line(a.line) < lines.line(b.line);
        });
    constexpr qsizetype kSentenceStart = 10;
    constexpr qsizetype kMostShown = 255;
    QJsonArray array;
    for (const DueRowSink::Event& e : sink.events) {
        const QByteArrayView line = lines.line(e.line);
        QJsonObject o = alertFields(*e.list, e.row, dateText);
        const QByteArrayView sentence = line.sliced(kSentenceStart);
        o.insert(QStringLiteral("sentence"),
            visible(Win1252::decode(sentence.first(std::min(sentence.size(), kMostShown)))));
        o.insert(QStringLiteral("date"), isoDate(now.date().addDays(e.offset)));
        o.insert(QStringLiteral("offset"), e.offset);
        // The colour the sentence is shown in: its timing colour, or the alert's own.
        o.insert(QStringLiteral("colour"),
            colourHex(QString::fromLatin1(line.sliced(4, 6)).remove(QLatin1Char(' ')).toUInt(nullptr, 16)));
        array.append(o);
    }
    return jsonText(array);
}

int run(const QStringList& arguments, const CliEnvironment& env, CliOutput& output)
{
    // --ics=FILE is --ics FILE.
    QStringList args;
    for (const QString& a : arguments) {
        if (a.startsWith(QLatin1String("--ics=")))
            args << QStringLiteral("--ics") << a.mid(6);
        else
            args << a;
    }
    Options opt(args);
    if (opt.has("help") || (!opt.positional().isEmpty() && opt.positional().first() == QLatin1String("help"))) {
        output.out += helpText(opt.positional());
        return 0;
    }
    if (opt.has("version")) {
        output.out += "kalvento-cli " + Product::versionText(false).toUtf8() + '\n';
        return 0;
    }
    if (opt.positional().isEmpty())
        throw UsageError {QStringLiteral("no command given")};
    const QString command = opt.positional().first();
    // export and import name their calendar file after --ics.
    const bool calendarCommand = command == QLatin1String("export") || command == QLatin1String("import");
    if (opt.positional().size() > (calendarCommand ? 2 : 1))
        throw UsageError {calendarCommand ? QStringLiteral("one FILE only") : QStringLiteral("one command only")};
    QStringList allowed = {QStringLiteral("data"), QStringLiteral("now"), QStringLiteral("days-after"),
        QStringLiteral("days-ahead"), QStringLiteral("date-format"), QStringLiteral("long-date")};
    // due colours the terminal, add the alert: each takes the other spelling for its own.
    if (command == QLatin1String("due")) {
        allowed << QStringLiteral("lines") << QStringLiteral("color") << QStringLiteral("json")
                << QStringLiteral("since");
        opt.takeSpelling("colour", "color");
    } else if (command == QLatin1String("add")) {
        allowed << QStringLiteral("date") << QStringLiteral("when") << QStringLiteral("message")
                << QStringLiteral("ahead") << QStringLiteral("colour");
        opt.takeSpelling("color", "colour");
    } else if (command == QLatin1String("list")) {
        allowed << QStringLiteral("json");
    } else if (command == QLatin1String("export")) {
        allowed << QStringLiteral("ics");
    } else if (command == QLatin1String("import")) {
        allowed << QStringLiteral("ics") << QStringLiteral("dry-run");
    } else {
        throw UsageError {QStringLiteral("unknown command %1").arg(quoted(command))};
    }
    for (const QString& n : opt.names()) {
        if (!allowed.contains(n))
            throw UsageError {QStringLiteral("option --%1 does not belong to %2").arg(quoted(n), command)};
    }
    if (opt.has("json") && opt.has("lines"))
        throw UsageError {QStringLiteral("--json and --lines do not go together")};
    if (calendarCommand && !opt.has("ics"))
        throw UsageError {QStringLiteral("%1 needs --ics").arg(command)};
    const QString icsFile = opt.positional().value(1);
    if (command == QLatin1String("import") && icsFile.isEmpty())
        throw UsageError {QStringLiteral("import needs --ics FILE")};
    const bool dryRun = opt.has("dry-run");

    enum class Colour
    {
        Auto,
        Always,
        Never
    } colourMode
        = Colour::Auto;
    if (opt.has("color")) {
        const QString c = opt.value("color");
        if (c == QLatin1String("always"))
            colourMode = Colour::Always;
        else if (c == QLatin1String("never"))
            colourMode = Colour::Never;
        else if (c != QLatin1String("auto"))
            throw UsageError {QStringLiteral("--color must be auto, always or never")};
    }

    MemorySettingsStore empty;
    OverlaySettingsStore store(env.settings ? *env.settings : empty);
    Settings settings = LoadSettings(store, env.language, env.defaultDataFolder);
    if (opt.has("data")) {
        const QFileInfo info(opt.value("data"));
        settings.dataFolder = withTrailingSlash(info.absolutePath());
        settings.fileName = info.fileName();
    }
    if (const auto v = opt.number("days-after", SettingKeys::DaysAfter.min, SettingKeys::DaysAfter.max))
        settings.daysAfter = *v;
    if (const auto v = opt.number("days-ahead", SettingKeys::DaysAhead.min, SettingKeys::DaysAhead.max))
        settings.daysAhead = settings.previousDaysAhead = *v;
    if (opt.has("long-date"))
        settings.shortDate = false;
    QDate since;
    if (opt.has("since")) {
        since = QDate::fromString(opt.value("since"), QStringLiteral("yyyy-MM-dd"));
        if (!since.isValid())
            throw UsageError {QStringLiteral("--since must be YYYY-MM-DD: %1").arg(quoted(opt.value("since")))};
    }
    // Without --since no day reaches further back than the days after.
    settings.showMissed = since.isValid();
    std::optional<int> ahead = opt.number("ahead", 0, 31);

    FixedClock clock(
        opt.has("now") ? parseNow(opt.value("now")) : (env.now.isValid() ? env.now : QDateTime::currentDateTime()));
    LocaleDates dates = env.useSystemLocale ? LocaleDates::system() : LocaleDates();
    if (!env.localePattern.isEmpty())
        dates.setShortDatePattern(env.localePattern);
    if (opt.has("date-format")) {
        const QString p = opt.value("date-format");
        if (DatePattern(p).separator().isNull())
            throw UsageError {
                QStringLiteral("--date-format needs day, month and year with a separator: %1").arg(quoted(p))};
        dates.setShortDatePattern(p);
        if (!readsBack(dates, env.language))
            throw UsageError {QStringLiteral("--date-format writes dates that it cannot read back: %1").arg(quoted(p))};
    }

    if (command == QLatin1String("add")) {
        for (const char* n : {"date", "when", "message"}) {
            if (!opt.has(n))
                throw UsageError {QStringLiteral("add needs --%1").arg(QLatin1String(n))};
        }
        if (!kWhenCodes.contains(opt.value("when")))
            throw UsageError {QStringLiteral("unknown when-code %1; the codes are: %2")
                                  .arg(quoted(opt.value("when")), kWhenCodes.join(QLatin1Char(' ')))};
        if (opt.has("colour")) {
            const QString c = opt.value("colour");
            if (c.isEmpty() || c.size() > 6 || !std::all_of(c.begin(), c.end(), isAsciiHexDigit))
                throw UsageError {QStringLiteral("--colour must be up to six hexadecimal digits BBGGRR")};
        }
    }

    // import writes as add does; with --dry-run it only reads, as due and list do.
    const bool adds = command == QLatin1String("add") || (command == QLatin1String("import") && !dryRun);
    if (!adds && !QFileInfo(settings.dataFolder).isDir()) {
        output.err += "kalvento-cli: cannot find the data file "
            + visible(settings.dataFolder + settings.fileName).toUtf8()
            + ": no data folder yet; to begin, add an alert (kalvento-cli help add) or start kalvento\n";
        return 1;
    }
    const bool seeds = adds && env.seedFolder;
    // As the window's first start makes its data folder, to hold it and start it with the program's files.
    if (seeds)
        QDir().mkpath(settings.dataFolder);

    AlertList list(env.language);
    PhraseTable phrases(env.language);
    const bool colourWanted
        = colourMode == Colour::Always || (colourMode == Colour::Auto && env.stdoutIsTerminal && !env.colourRefused);
    LineSink memo(colourWanted, list);
    AlertSession session({list, phrases, settings, store, clock, dates, env.language, memo});
    session.setLastShown(since);
    CliReport ui(session, settings.dataFolder + settings.fileName);
    // Said, and the command goes on with what was read.
    QObject::connect(&session, &AlertSession::restored,
        [&output](const QString& text) { output.err += "kalvento-cli: " + visible(text).toUtf8() + '\n'; });
    // add writes only through its save, due and list nothing.
    session.setWrites(adds ? AlertSession::Writes::OnlyBySave : AlertSession::Writes::Nothing);
    // Only due shows what a due run finds.
    session.setShowsDue(command == QLatin1String("due"));
    if (env.fileOps)
        session.setFileOps(env.fileOps);
    // Only the due command prints what reaches the alert box, and nothing else follows it.
    if (command == QLatin1String("due") && !opt.has("lines") && !opt.has("json"))
        memo.setWriter(output.writeOut);

    auto failWith = [&](const QStringList& errors) {
        for (const QString& e : errors)
            output.err += "kalvento-cli: " + visible(e).toUtf8() + '\n';
        return 1;
    };

    // add reads and writes as the one writer of the data folder; a window that holds it is not waited for.
    if (adds && !session.takeDataFolder(FolderLock::Role::Writer, AlertSession::kWriterWaitMs)) {
        if (session.dataFolderHolder() == FolderLock::Role::Window) {
            output.err += command == QLatin1String("add")
                ? "kalvento-cli: Kalvento is running; add the alert there, or close it first\n"
                : "kalvento-cli: Kalvento is running; import the file there, or close it first\n";
            return 1;
        }
        if (session.dataFolderHolder() == FolderLock::Role::Writer) {
            output.err
                += "kalvento-cli: " + AlertSession::folderInUseText(env.language, settings.dataFolder).toUtf8() + '\n';
            return 1;
        }
    }
    if (seeds)
        session.seedDataFolder(env.seedFolder, true);
    session.load(settings.dataFolder, settings.fileName);
    if (ui.failed())
        return failWith(ui.errors);

    if (command == QLatin1String("export") || command == QLatin1String("import")) {
        QString error;
        if (!IcsModule::functions(env.language, &error)) {
            output.err += "kalvento-cli: " + visible(error).toUtf8() + '\n';
            return 1;
        }
    }
    if (command == QLatin1String("export")) {
        const IcsExport::Result r
            = IcsExport::calendar(list, session.dateText(), settings.daysAhead, clock.now(), env.language);
        for (const QString& left : r.leftOut)
            output.err += "kalvento-cli: left out: " + visible(left).toUtf8() + '\n';
        if (icsFile.isEmpty()) {
            output.out = r.text;
        } else if (const QString failure = IcsExport::writeFile(icsFile, r.text); !failure.isEmpty()) {
            output.err += "kalvento-cli: cannot write " + visible(failure).toUtf8() + '\n';
            return 1;
        }
        return r.leftOut.isEmpty() ? 0 : 1;
    }
    if (command == QLatin1String("import")) {
        const IcsImport::Result parsed = IcsImport::fromFile(icsFile, env.language);
        if (!parsed.error.isEmpty()) {
            output.err += "kalvento-cli: " + visible(icsFile + QStringLiteral(": ") + parsed.error).toUtf8() + '\n';
            return 1;
        }
        const IcsMerge::Result merged = IcsMerge::addAlerts(session, parsed);
        for (const IcsMerge::NotImported& n : merged.notImported) {
            const QString summary = n.summary.isEmpty() ? QStringLiteral("(no summary)") : n.summary;
            output.err
                += visible(icsFile + QStringLiteral(": ") + summary + QStringLiteral(": ") + n.reason).toUtf8() + '\n';
        }
        if (!dryRun && merged.imported > 0 && (!session.save() || ui.failed()))
            return failWith(ui.errors);
        output.out += QStringLiteral("%1 %2 of %3 events\n")
                          .arg(dryRun ? QStringLiteral("would import") : QStringLiteral("imported"))
                          .arg(merged.imported)
                          .arg(merged.events)
                          .toUtf8();
        return merged.failed() ? 1 : 0;
    }
    if (command == QLatin1String("due") && opt.has("json")) {
        output.out = dueJson(list, session.missedOnceOn(clock.now().date()), session.dateText(),
            session.daysAfterOn(clock.now().date()), clock.now(), session.builder(), env.language);
        return 0;
    }
    if (command == QLatin1String("list") && opt.has("json")) {
        const std::function<void(QByteArrayView)> write
            = output.writeOut ? output.writeOut : [&output](QByteArrayView bytes) { output.out += bytes; };
        writeListJson(list, session.dateText(), write);
        return 0;
    }
    if (command == QLatin1String("due")) {
        if (opt.has("lines")) {
            const SentenceBuffer& lines = session.builder().sentenceBuffer();
            for (size_t i = 0; i < lines.size(); ++i) {
                const QByteArrayView line = lines.line(i);
                const qsizetype used = output.out.size();
                output.out.resize(used + 3 * line.size() + 1);
                char* d = writeVisibleUtf8(line, output.out.data() + used);
                *d++ = '\n';
                output.out.truncate(d - output.out.constData());
            }
            return 0;
        }
        output.out = memo.takeText();
        return 0;
    }

    if (command == QLatin1String("list")) {
        const QString today = dates.formatShort(clock.now().date());
        const std::function<void(QByteArrayView)> write
            = output.writeOut ? output.writeOut : [&output](QByteArrayView bytes) { output.out += bytes; };
        ReviewText::writeUtf8Lines(list, env.language, today, settings.daysAfter, visibleChar, write);
        return 0;
    }

    // add: as the properties dialog's OK writes a row.
    const QString& pattern = session.dateText().dates().shortDatePattern();
    const QString dateText = AlertRow::storedDateText(opt.value("date"), pattern);
    bool readable = true;
    try {
        // A month name the parser finds no letters of gives day 0 (30 Dec 1899) without an error.
        readable = session.dateText().ParseDateText(dateText) != 0;
    } catch (const UserError&) {
        readable = false;
    }
    if (!readable) {
        output.err += AlertRow::invalidDateText(env.language, quoted(dateText), pattern).toUtf8() + '\n';
        return 1;
    }
    AlertRowInput input;
    input.dateText = dateText;
    input.whenCode = opt.value("when");
    input.daysAhead = ahead.value_or(settings.daysAhead);
    input.message = AlertRow::firstLine(opt.value("message"));
    if (opt.has("colour")) {
        input.customColour = true;
        input.colour = opt.value("colour").toUInt(nullptr, 16);
    }
    const int row = session.rowForNewAlert();
    if (row < 0) {
        output.err += "kalvento-cli: " + AlertList::fullListText(env.language).toUtf8() + '\n';
        return 1;
    }
    // The data file keeps what the program keeps; say so rather than lose it unseen.
    const QByteArray stored = Win1252::encode(input.message);
    if (stored.size() > kMessageLimit)
        output.err += "kalvento-cli: the message is cut to its first 255 characters\n";
    if (Win1252::decode(stored) != input.message)
        output.err += "kalvento-cli: characters outside Windows-1252 are saved as ?\n";
    session.writeRow(row, input);
    if (!session.save() || ui.failed())
        return failWith(ui.errors);
    return 0;
}

} // namespace

int runCli(const QStringList& arguments, const CliEnvironment& env, CliOutput& output)
{
    try {
        return run(arguments, env, output);
    } catch (const UsageError& e) {
        output.err += "kalvento-cli: " + e.text.toUtf8() + "\nTry 'kalvento-cli --help'.\n";
        return 2;
    } catch (const UserError& e) {
        output.err += "kalvento-cli: " + visible(e.message()).toUtf8() + '\n';
        return 1;
    }
}
