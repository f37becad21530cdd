#include "ical/IcsImport.h"

#include "ical/CssColours.h"
#include "ical/IcsRules.h"
#include "platform/Win1252.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QTimeZone>
#include <algorithm>
#include <cstdlib>
#include <libical/ical.h>
#include <memory>

namespace IcsImport {

namespace {

constexpr qsizetype kMessageLimit = 255;
constexpr int kMostDaysAhead = 31;
constexpr qint64 kMostCalendarBytes = 64 << 20;

struct ComponentFree
{
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

class Texts
{
public:
    explicit Texts(Language language)
        : m_dutch(language == Language::Dutch)
    { }
    QString operator()(const char* dutch, const char* english) const
    {
        return QString::fromUtf8(m_dutch ? dutch : english);
    }

private:
    bool m_dutch;
};

// A recurrence rule with its lists sorted, so that equal rules compare equal however they were written.
struct Rule
{
    int freq = 0;
    int interval = 1;
    int weekStart = 0;
    std::vector<std::vector<short>> lists;
    bool other = false; // COUNT, UNTIL or RSCALE

    bool operator==(const Rule&) const = default;
};

std::vector<short> listOf(const short* values, int size)
{
    std::vector<short> out;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.push_back(values[i]);
    std::sort(out.begin(), out.end());
    return out;
}

Rule ruleOf(const icalrecurrencetype& r)
{
    Rule rule;
    rule.freq = r.freq;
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

Rule ruleOf(const QString& text)
{
    icalrecurrencetype r = icalrecurrencetype_from_string(text.toLatin1().constData());
    Rule rule = ruleOf(r);
    std::free(r.rscale);
    return rule;
}

QString joined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.isEmpty())
            kept << p;
    }
    return kept.join(QLatin1Char(';'));
}

// The rules other calendars write for the same days: the day of the month left to DTSTART, the last day
// of the month for the 31st, every 2, 3 or 6 months from the start's month.
QStringList equivalents(QDate first, QDate start, const QString& code)
{
    QStringList rules;
    const int day = first.day();
    QStringList dayRules;
    if (day <= 28)
        dayRules << QString() << QStringLiteral("BYMONTHDAY=%1").arg(day);
    else
        dayRules << IcsRules::ruleFor(first, QStringLiteral("EM")).mid(QStringLiteral("FREQ=MONTHLY;").size());
    if (day == 31)
        dayRules << QStringLiteral("BYMONTHDAY=-1");
    auto everyMonths = [&](int interval) {
        for (const QString& d : dayRules)
            rules << joined({QStringLiteral("FREQ=MONTHLY;INTERVAL=%1").arg(interval), d});
    };
    if (code == QLatin1String("EW")) {
        rules << QStringLiteral("FREQ=WEEKLY;BYDAY=")
                + QStringList {"MO", "TU", "WE", "TH", "FR", "SA", "SU"}[first.dayOfWeek() - 1];
    } else if (code == QLatin1String("EM")) {
        for (const QString& d : dayRules)
            rules << joined({QStringLiteral("FREQ=MONTHLY"), d});
    } else if (code == QLatin1String("EOM") || code == QLatin1String("EEM")) {
        if ((start.month() % 2 == 1) == (code == QLatin1String("EOM")))
            everyMonths(2);
    } else if (code == QLatin1String("EQ")) {
        everyMonths(3);
    } else if (code == QLatin1String("EHY")) {
        everyMonths(6);
    } else if (code == QLatin1String("EY") && !(first.month() == 2 && first.day() == 29)) {
        rules << QStringLiteral("FREQ=YEARLY") << QStringLiteral("FREQ=YEARLY;BYMONTH=%1").arg(first.month());
        if (first.month() != 2 && day == first.daysInMonth())
            rules << QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYMONTHDAY=-1").arg(first.month());
    }
    return rules;
}

// The when-code whose rule, from this first date, is the event's rule; empty when none is.
QString codeOf(const Rule& rule, QDate first, QDate start)
{
    for (const QString& code : IcsRules::whenCodes()) {
        if (code == QLatin1String("O"))
            continue;
        QStringList rules = equivalents(first, start, code);
        rules.prepend(IcsRules::ruleFor(first, code));
        for (const QString& text : rules) {
            if (ruleOf(text) == rule)
                return code;
        }
    }
    return {};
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

int countOf(icalcomponent* c, icalproperty_kind kind)
{
    return icalcomponent_count_properties(c, kind);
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

QDate dateOf(const icaltimetype& t)
{
    const QDate written(t.year, t.month, t.day);
    if (t.is_date || !icaltime_is_utc(t))
        return written;
    return QDateTime(written, QTime(t.hour, t.minute, t.second), Qt::UTC).toLocalTime().date();
}

QDate compactDate(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyyMMdd"));
}

// Reads one event; the reason of a refusal is returned, the alert set.
QString readEvent(icalcomponent* ev, const Texts& t, Event& out)
{
    const QString error = firstError(ev);
    icalproperty* summary = icalcomponent_get_first_property(ev, ICAL_SUMMARY_PROPERTY);
    QString message;
    bool utf8 = true;
    if (summary) {
        const QByteArray raw = icalproperty_get_summary(summary);
        QStringDecoder decoder(QStringDecoder::Utf8);
        message = decoder.decode(raw);
        utf8 = !decoder.hasError();
        out.summary = message;
    }
    // libical drops an empty SUMMARY as faulty; it is the summary that is missing.
    if (!summary || message.isEmpty())
        return t("geen samenvatting (SUMMARY)", "no summary (SUMMARY)");
    if (!error.isEmpty())
        return t("fout in de agendatekst: ", "faulty calendar text: ") + error;
    if (!utf8)
        return t("de samenvatting is geen UTF-8-tekst", "the summary is not UTF-8 text");
    if (!icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY))
        return t("geen begindatum (DTSTART)", "no start date (DTSTART)");
    if (countOf(ev, ICAL_RECURRENCEID_PROPERTY) > 0)
        return t("een gewijzigde keer van een herhaling (RECURRENCE-ID)", "a changed occurrence (RECURRENCE-ID)");
    if (countOf(ev, ICAL_EXDATE_PROPERTY) > 0)
        return t("uitgezonderde dagen (EXDATE)", "excluded dates (EXDATE)");
    if (countOf(ev, ICAL_RDATE_PROPERTY) > 0)
        return t("losse extra dagen (RDATE)", "extra dates (RDATE)");
    if (countOf(ev, ICAL_RRULE_PROPERTY) > 1)
        return t("meer dan een herhalingsregel", "more than one recurrence rule");
    if (message.contains(QLatin1Char('\n')) || message.contains(QLatin1Char('\r')))
        return t("de samenvatting heeft meer dan een regel", "the summary holds a line break");
    const QByteArray stored = Win1252::encode(message);
    if (Win1252::decode(stored) != message)
        return t(
            "de samenvatting heeft tekens buiten Windows-1252", "the summary holds characters outside Windows-1252");
    if (stored.size() > kMessageLimit)
        return t("de samenvatting is langer dan 255 tekens", "the summary is longer than 255 characters");

    const QDate start = dateOf(icalcomponent_get_dtstart(ev));
    if (!start.isValid())
        return t("geen geldige begindatum (DTSTART)", "no valid start date (DTSTART)");
    QDate first = start;
    const QString firstText = xValue(ev, "X-KALVENTO-FIRST-DATE");
    if (!firstText.isEmpty()) {
        first = compactDate(firstText);
        if (!first.isValid() || first > start)
            return t("X-KALVENTO-FIRST-DATE past niet bij DTSTART", "X-KALVENTO-FIRST-DATE does not fit DTSTART");
    }

    QString code = QStringLiteral("O");
    if (icalproperty* rrule = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype r = icalproperty_get_rrule(rrule);
        char* text = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype*>(&r));
        const QString ruleText = QString::fromUtf8(text);
        std::free(text);
        if (r.freq == ICAL_SECONDLY_RECURRENCE || r.freq == ICAL_MINUTELY_RECURRENCE
            || r.freq == ICAL_HOURLY_RECURRENCE)
            return t("een herhaling per uur, minuut of seconde: ", "an hourly, minutely or secondly rule: ") + ruleText;
        if (r.count > 0)
            return t("een herhaling met een aantal keren (COUNT)", "a rule with a number of times (COUNT)");
        if (!icaltime_is_null_time(r.until))
            return t("een herhaling met een einde (UNTIL)", "a rule with an end (UNTIL)");
        code = codeOf(ruleOf(r), first, start);
        if (code.isEmpty())
            return t("een herhaling die Kalvento niet precies kan volgen: ",
                       "a rule that Kalvento cannot follow exactly: ")
                + ruleText;
    }
    if (IcsRules::firstEventDay(first, code) != start)
        return t("de begindatum is geen dag van de herhaling", "the start date is not one of the rule's days");
    const QString when = xValue(ev, "X-KALVENTO-WHEN");
    if (!when.isEmpty() && when != code)
        return t("X-KALVENTO-WHEN zegt %1, de herhaling %2", "X-KALVENTO-WHEN says %1, the rule %2").arg(when, code);

    Alert alert;
    alert.firstDate = first;
    alert.whenCode = code;
    alert.message = message;
    const int alarms = icalcomponent_count_components(ev, ICAL_VALARM_COMPONENT);
    if (alarms > 1)
        return t("meer dan een herinnering (VALARM)", "more than one alarm (VALARM)");
    if (alarms == 1) {
        icalcomponent* alarm = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT);
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!trigger)
            return t("een herinnering zonder tijdstip (TRIGGER)", "an alarm without a TRIGGER");
        const QString triggerText = QString::fromUtf8(icalproperty_get_value_as_string(trigger));
        const icaltriggertype tr = icalproperty_get_trigger(trigger);
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        if (!icaltime_is_null_time(tr.time))
            return t("een herinnering op een vast tijdstip: ", "an alarm at a fixed time: ") + triggerText;
        if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
            return t("een herinnering vanaf het einde", "an alarm counted from the end");
        const icaldurationtype d = tr.duration;
        if (d.hours != 0 || d.minutes != 0 || d.seconds != 0)
            return t("een herinnering die geen hele dagen vooraf gaat: ", "an alarm not in whole days: ") + triggerText;
        const int days = static_cast<int>(d.days + 7 * d.weeks);
        if (!d.is_neg && days > 0)
            return t("een herinnering na het begin: ", "an alarm after the start: ") + triggerText;
        if (days > kMostDaysAhead)
            return t("een herinnering meer dan 31 dagen vooraf: ", "an alarm more than 31 days ahead: ") + triggerText;
        if (xValue(alarm, "X-KALVENTO-AHEAD").compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) != 0)
            alert.daysAhead = days;
    }
    const QString colour = xValue(ev, "X-KALVENTO-COLOUR");
    bool ok = false;
    const quint32 own = colour.toUInt(&ok, 16);
    if (ok && colour.size() <= 8) {
        alert.colour = own;
    } else if (icalproperty* css = icalcomponent_get_first_property(ev, ICAL_COLOR_PROPERTY)) {
        alert.colour = CssColours::valueOf(QString::fromUtf8(icalproperty_get_color(css))).value_or(0);
    }
    out.alert = alert;
    return {};
}

} // namespace

Result calendar(const QByteArray& text, Language language)
{
    const Texts t(language);
    Result result;
    const QByteArray start = text.left(64).trimmed();
    Component root;
    if (start.startsWith("\xEF\xBB\xBF") ? start.mid(3).toUpper().startsWith("BEGIN:VCALENDAR")
                                         : start.toUpper().startsWith("BEGIN:VCALENDAR"))
        root.reset(icalparser_parse_string(text.constData()));
    std::vector<icalcomponent*> calendars;
    if (root && icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else if (root && icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    }
    if (calendars.empty()) {
        result.error
            = t("geen iCalendar-bestand (BEGIN:VCALENDAR ontbreekt)", "not an iCalendar file (no BEGIN:VCALENDAR)");
        return result;
    }
    for (icalcomponent* cal : calendars) {
        const QString custom = xValue(cal, "X-KALVENTO-CUSTOM-COLOUR");
        if (!custom.isEmpty())
            result.customColour = custom.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            Event event;
            event.reason = readEvent(ev, t, event);
            if (!event.reason.isEmpty())
                event.alert.reset();
            result.events.push_back(std::move(event));
        }
    }
    return result;
}

Result fromFile(const QString& path, Language language)
{
    const Texts t(language);
    QFile file(path);
    Result result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = t("kan niet gelezen worden: ", "cannot be read: ") + file.errorString();
        return result;
    }
    const QByteArray bytes = file.read(kMostCalendarBytes + 1);
    if (bytes.size() > kMostCalendarBytes) {
        result.error = t("te groot voor een agenda van waarschuwingen", "too large for a calendar of alerts");
        return result;
    }
    return calendar(bytes, language);
}

} // namespace IcsImport
