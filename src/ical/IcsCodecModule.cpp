// The iCalendar module: libical behind IcsCodec's plain structures. It keeps no state of its own and reaches
// nothing of the program but the structures it is handed.
#include "ical/IcsCodec.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <libical/ical.h>
#include <memory>

namespace {

using namespace IcsCodec;

struct ComponentFree
{
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

void addX(icalcomponent* to, const char* name, const QByteArray& value)
{
    icalproperty* p = icalproperty_new_x(value.constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(to, p);
}

void addParsed(icalcomponent* to, const QByteArray& line)
{
    if (icalproperty* p = icalproperty_new_from_string(line.constData()))
        icalcomponent_add_property(to, p);
}

icaltimetype dateOf(const Date& day)
{
    icaltimetype t = icaltime_null_date();
    t.year = day.year;
    t.month = day.month;
    t.day = day.day;
    t.is_date = 1;
    return t;
}

QByteArray write(const OutCalendar& in)
{
    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid(in.prodId.constData()));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    addX(cal.get(), "X-KALVENTO-CUSTOM-COLOUR", in.customColour);
    const icaltimetype dtstamp = icaltime_from_timet_with_zone(in.stamp, 0, icaltimezone_get_utc_timezone());
    for (const OutEvent& e : in.events) {
        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(e.uid.constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(dtstamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(dateOf(e.start)));
        if (!e.rule.isEmpty())
            icalcomponent_add_property(
                event, icalproperty_new_rrule(icalrecurrencetype_from_string(e.rule.constData())));
        icalcomponent_add_property(event, icalproperty_new_summary(e.summary.constData()));
        if (!e.cssColour.isEmpty())
            icalcomponent_add_property(event, icalproperty_new_color(e.cssColour.constData()));
        addX(event, "X-KALVENTO-WHEN", e.whenCode);
        addX(event, "X-KALVENTO-COLOUR", e.colour);
        if (!e.firstDate.isEmpty())
            addX(event, "X-KALVENTO-FIRST-DATE", e.firstDate);

        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(e.summary.constData()));
        addParsed(alarm, e.trigger);
        if (e.defaultAhead)
            addX(alarm, "X-KALVENTO-AHEAD", "DEFAULT");
        icalcomponent_add_component(event, alarm);
        icalcomponent_add_component(cal.get(), event);
    }
    char* text = icalcomponent_as_ical_string_r(cal.get());
    QByteArray bytes(text);
    std::free(text);
    return bytes;
}

std::vector<short> listOf(const short* values, int size)
{
    std::vector<short> out;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.push_back(values[i]);
    std::sort(out.begin(), out.end());
    return out;
}

Frequency frequencyOf(icalrecurrencetype_frequency f)
{
    switch (f) {
    case ICAL_SECONDLY_RECURRENCE:
        return Frequency::Secondly;
    case ICAL_MINUTELY_RECURRENCE:
        return Frequency::Minutely;
    case ICAL_HOURLY_RECURRENCE:
        return Frequency::Hourly;
    case ICAL_DAILY_RECURRENCE:
        return Frequency::Daily;
    case ICAL_WEEKLY_RECURRENCE:
        return Frequency::Weekly;
    case ICAL_MONTHLY_RECURRENCE:
        return Frequency::Monthly;
    case ICAL_YEARLY_RECURRENCE:
        return Frequency::Yearly;
    case ICAL_NO_RECURRENCE:
        return Frequency::None;
    }
    return Frequency::Other;
}

Rule ruleOf(const icalrecurrencetype& r)
{
    Rule rule;
    rule.freq = frequencyOf(r.freq);
    rule.interval = r.interval <= 0 ? 1 : r.interval;
    rule.lists = {listOf(r.by_second, ICAL_BY_SECOND_SIZE), listOf(r.by_minute, ICAL_BY_MINUTE_SIZE),
        listOf(r.by_hour, ICAL_BY_HOUR_SIZE), listOf(r.by_day, ICAL_BY_DAY_SIZE),
        listOf(r.by_month_day, ICAL_BY_MONTHDAY_SIZE), listOf(r.by_year_day, ICAL_BY_YEARDAY_SIZE),
        listOf(r.by_week_no, ICAL_BY_WEEKNO_SIZE), listOf(r.by_month, ICAL_BY_MONTH_SIZE),
        listOf(r.by_set_pos, ICAL_BY_SETPOS_SIZE)};
    // The week start changes only which days week numbers give.
    rule.weekStart = rule.lists[6].empty() ? 0 : r.week_start;
    rule.other = r.count > 0 || !icaltime_is_null_time(r.until) || r.rscale != nullptr;
    return rule;
}

Rule ruleOfText(const QByteArray& text)
{
    icalrecurrencetype r = icalrecurrencetype_from_string(text.constData());
    Rule rule = ruleOf(r);
    std::free(r.rscale);
    return rule;
}

QString xValue(icalcomponent* c, const char* name)
{
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), name) == 0)
            return QString::fromUtf8(icalproperty_get_x(p)).trimmed();
    }
    return {};
}

QString firstError(icalcomponent* c)
{
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY))
        return QString::fromUtf8(icalproperty_get_xlicerror(p));
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        const QString e = firstError(a);
        if (!e.isEmpty())
            return e;
    }
    return {};
}

InAlarm alarmOf(icalcomponent* alarm)
{
    InAlarm out;
    if (icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)) {
        InTrigger t;
        t.text = QString::fromUtf8(icalproperty_get_value_as_string(trigger));
        const icaltriggertype tr = icalproperty_get_trigger(trigger);
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        t.fixedTime = !icaltime_is_null_time(tr.time);
        t.fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
        const icaldurationtype d = tr.duration;
        t.negative = d.is_neg != 0;
        t.weeks = d.weeks;
        t.days = d.days;
        t.hours = d.hours;
        t.minutes = d.minutes;
        t.seconds = d.seconds;
        out.trigger = t;
    }
    out.ahead = xValue(alarm, "X-KALVENTO-AHEAD");
    return out;
}

InEvent eventOf(icalcomponent* ev)
{
    InEvent out;
    out.error = firstError(ev);
    if (icalproperty* summary = icalcomponent_get_first_property(ev, ICAL_SUMMARY_PROPERTY))
        out.summary = QByteArray(icalproperty_get_summary(summary));
    if (icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY)) {
        const icaltimetype t = icalcomponent_get_dtstart(ev);
        out.start
            = InTime {t.year, t.month, t.day, t.hour, t.minute, t.second, t.is_date != 0, icaltime_is_utc(t) != 0};
    }
    out.recurrenceIds = icalcomponent_count_properties(ev, ICAL_RECURRENCEID_PROPERTY);
    out.exdates = icalcomponent_count_properties(ev, ICAL_EXDATE_PROPERTY);
    out.rdates = icalcomponent_count_properties(ev, ICAL_RDATE_PROPERTY);
    out.rrules = icalcomponent_count_properties(ev, ICAL_RRULE_PROPERTY);
    if (icalproperty* rrule = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype r = icalproperty_get_rrule(rrule);
        InRule rule;
        char* text = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype*>(&r));
        rule.text = QString::fromUtf8(text);
        std::free(text);
        rule.rule = ruleOf(r);
        rule.counted = r.count > 0;
        rule.ends = !icaltime_is_null_time(r.until);
        out.rrule = rule;
    }
    out.firstDate = xValue(ev, "X-KALVENTO-FIRST-DATE");
    out.whenCode = xValue(ev, "X-KALVENTO-WHEN");
    out.colour = xValue(ev, "X-KALVENTO-COLOUR");
    if (icalproperty* css = icalcomponent_get_first_property(ev, ICAL_COLOR_PROPERTY))
        out.cssColour = QString::fromUtf8(icalproperty_get_color(css));
    out.alarms = icalcomponent_count_components(ev, ICAL_VALARM_COMPONENT);
    if (out.alarms > 0)
        out.alarm = alarmOf(icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT));
    return out;
}

InCalendar calendarOf(icalcomponent* cal)
{
    InCalendar out;
    out.customColour = xValue(cal, "X-KALVENTO-CUSTOM-COLOUR");
    for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
        out.events.push_back(eventOf(ev));
    return out;
}

std::vector<InCalendar> read(const QByteArray& text)
{
    std::vector<InCalendar> calendars;
    const Component root(icalparser_parse_string(text.constData()));
    if (root && icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(calendarOf(root.get()));
    } else if (root && icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(calendarOf(c));
    }
    return calendars;
}

constexpr Functions kFunctions = {kVersion, &write, &read, &ruleOfText};

} // namespace

extern "C" Q_DECL_EXPORT const IcsCodec::Functions* kalvento_ical_functions()
{
    return &kFunctions;
}
