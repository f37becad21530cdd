// Plain data between the program and its iCalendar module, the one part of Kalvento that calls libical: the
// module only turns these structures into iCalendar text and back, every decision stays with the caller.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace IcsCodec {

inline constexpr char kModuleName[] = "kalvento_ical";
inline constexpr char kEntry[] = "kalvento_ical_functions";
// Raised whenever a structure below changes, so that a module of another build is refused.
inline constexpr int kVersion = 1;

struct Date
{
    int year = 0;
    int month = 0;
    int day = 0;
};

// One VEVENT with its VALARM; the texts are the property values as written (UTF-8, the rule and colour Latin-1).
struct OutEvent
{
    QByteArray uid;
    Date start;
    QByteArray rule; // RRULE, none when empty
    QByteArray summary;
    QByteArray cssColour; // COLOR, none when empty
    QByteArray whenCode;
    QByteArray colour;
    QByteArray firstDate; // X-KALVENTO-FIRST-DATE, none when empty
    QByteArray trigger; // the whole TRIGGER line
    bool defaultAhead = false;
};

struct OutCalendar
{
    QByteArray prodId;
    QByteArray customColour;
    qint64 stamp = 0; // DTSTAMP, seconds since 1970 in UTC
    std::vector<OutEvent> events;
};

enum class Frequency
{
    None,
    Secondly,
    Minutely,
    Hourly,
    Daily,
    Weekly,
    Monthly,
    Yearly,
    Other
};

// A recurrence rule with its lists sorted, so that equal rules compare equal however they were written. The
// values are the module's own; rules compare only with rules the module made.
struct Rule
{
    Frequency freq = Frequency::None;
    int interval = 1;
    int weekStart = 0;
    std::vector<std::vector<short>> lists;
    bool other = false; // COUNT, UNTIL or RSCALE

    bool operator==(const Rule&) const = default;
};

struct InRule
{
    Rule rule;
    bool counted = false;
    bool ends = false;
    QString text; // as libical writes it back
};

struct InTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool isDate = false;
    bool utc = false;
};

struct InTrigger
{
    QString text; // the value as written
    bool fixedTime = false;
    bool fromEnd = false;
    bool negative = false;
    // As libical keeps them.
    unsigned int weeks = 0;
    unsigned int days = 0;
    unsigned int hours = 0;
    unsigned int minutes = 0;
    unsigned int seconds = 0;
};

struct InAlarm
{
    std::optional<InTrigger> trigger;
    QString ahead; // X-KALVENTO-AHEAD
};

// What an event holds; X- values are trimmed, empty when missing.
struct InEvent
{
    QString error; // the first X-LIC-ERROR of the event or its parts
    std::optional<QByteArray> summary;
    std::optional<InTime> start;
    int recurrenceIds = 0;
    int exdates = 0;
    int rdates = 0;
    int rrules = 0;
    std::optional<InRule> rrule; // the first
    QString firstDate;
    QString whenCode;
    QString colour;
    std::optional<QString> cssColour;
    int alarms = 0;
    std::optional<InAlarm> alarm; // the first
};

struct InCalendar
{
    QString customColour;
    std::vector<InEvent> events;
};

struct Functions
{
    int version;
    QByteArray (*write)(const OutCalendar& calendar);
    // The calendars of a parsed text: none when it is no iCalendar text.
    std::vector<InCalendar> (*read)(const QByteArray& text);
    Rule (*rule)(const QByteArray& text);
};

} // namespace IcsCodec
