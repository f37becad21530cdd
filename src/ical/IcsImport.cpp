#include "ical/IcsImport.h"

#include "ical/CssColours.h"
#include "ical/IcsModule.h"
#include "ical/IcsRules.h"
#include "platform/Win1252.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QTimeZone>
#include <algorithm>

namespace IcsImport {

namespace {

constexpr qsizetype kMessageLimit = 255;
constexpr int kMostDaysAhead = 31;
constexpr qint64 kMostCalendarBytes = 64 << 20;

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
QString codeOf(const IcsCodec::Functions& codec, const IcsCodec::Rule& rule, QDate first, QDate start)
{
    for (const QString& code : IcsRules::whenCodes()) {
        if (code == QLatin1String("O"))
            continue;
        QStringList rules = equivalents(first, start, code);
        rules.prepend(IcsRules::ruleFor(first, code));
        for (const QString& text : rules) {
            if (codec.rule(text.toLatin1()) == rule)
                return code;
        }
    }
    return {};
}

QDate dateOf(const IcsCodec::InTime& t)
{
    const QDate written(t.year, t.month, t.day);
    if (t.isDate || !t.utc)
        return written;
    return QDateTime(written, QTime(t.hour, t.minute, t.second), Qt::UTC).toLocalTime().date();
}

QDate compactDate(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyyMMdd"));
}

// Reads one event; the reason of a refusal is returned, the alert set.
QString readEvent(const IcsCodec::Functions& codec, const IcsCodec::InEvent& ev, const Texts& t, Event& out)
{
    QString message;
    bool utf8 = true;
    if (ev.summary) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        message = decoder.decode(*ev.summary);
        utf8 = !decoder.hasError();
        out.summary = message;
    }
    // libical drops an empty SUMMARY as faulty; it is the summary that is missing.
    if (!ev.summary || message.isEmpty())
        return t("geen samenvatting (SUMMARY)", "no summary (SUMMARY)");
    if (!ev.error.isEmpty())
        return t("fout in de agendatekst: ", "faulty calendar text: ") + ev.error;
    if (!utf8)
        return t("de samenvatting is geen UTF-8-tekst", "the summary is not UTF-8 text");
    if (!ev.start)
        return t("geen begindatum (DTSTART)", "no start date (DTSTART)");
    if (ev.recurrenceIds > 0)
        return t("een gewijzigde keer van een herhaling (RECURRENCE-ID)", "a changed occurrence (RECURRENCE-ID)");
    if (ev.exdates > 0)
        return t("uitgezonderde dagen (EXDATE)", "excluded dates (EXDATE)");
    if (ev.rdates > 0)
        return t("losse extra dagen (RDATE)", "extra dates (RDATE)");
    if (ev.rrules > 1)
        return t("meer dan een herhalingsregel", "more than one recurrence rule");
    if (message.contains(QLatin1Char('\n')) || message.contains(QLatin1Char('\r')))
        return t("de samenvatting heeft meer dan een regel", "the summary holds a line break");
    const QByteArray stored = Win1252::encode(message);
    if (Win1252::decode(stored) != message)
        return t(
            "de samenvatting heeft tekens buiten Windows-1252", "the summary holds characters outside Windows-1252");
    if (stored.size() > kMessageLimit)
        return t("de samenvatting is langer dan 255 tekens", "the summary is longer than 255 characters");

    const QDate start = dateOf(*ev.start);
    if (!start.isValid())
        return t("geen geldige begindatum (DTSTART)", "no valid start date (DTSTART)");
    QDate first = start;
    if (!ev.firstDate.isEmpty()) {
        first = compactDate(ev.firstDate);
        if (!first.isValid() || first > start)
            return t("X-KALVENTO-FIRST-DATE past niet bij DTSTART", "X-KALVENTO-FIRST-DATE does not fit DTSTART");
    }

    QString code = QStringLiteral("O");
    if (ev.rrule) {
        const IcsCodec::InRule& r = *ev.rrule;
        const IcsCodec::Frequency freq = r.rule.freq;
        if (freq == IcsCodec::Frequency::Secondly || freq == IcsCodec::Frequency::Minutely
            || freq == IcsCodec::Frequency::Hourly)
            return t("een herhaling per uur, minuut of seconde: ", "an hourly, minutely or secondly rule: ") + r.text;
        if (r.counted)
            return t("een herhaling met een aantal keren (COUNT)", "a rule with a number of times (COUNT)");
        if (r.ends)
            return t("een herhaling met een einde (UNTIL)", "a rule with an end (UNTIL)");
        code = codeOf(codec, r.rule, first, start);
        if (code.isEmpty())
            return t("een herhaling die Kalvento niet precies kan volgen: ",
                       "a rule that Kalvento cannot follow exactly: ")
                + r.text;
    }
    if (IcsRules::firstEventDay(first, code) != start)
        return t("de begindatum is geen dag van de herhaling", "the start date is not one of the rule's days");
    const QString& when = ev.whenCode;
    if (!when.isEmpty() && when != code)
        return t("X-KALVENTO-WHEN zegt %1, de herhaling %2", "X-KALVENTO-WHEN says %1, the rule %2").arg(when, code);

    Alert alert;
    alert.firstDate = first;
    alert.whenCode = code;
    alert.message = message;
    if (ev.alarms > 1)
        return t("meer dan een herinnering (VALARM)", "more than one alarm (VALARM)");
    if (ev.alarms == 1) {
        if (!ev.alarm->trigger)
            return t("een herinnering zonder tijdstip (TRIGGER)", "an alarm without a TRIGGER");
        const IcsCodec::InTrigger& tr = *ev.alarm->trigger;
        if (tr.fixedTime)
            return t("een herinnering op een vast tijdstip: ", "an alarm at a fixed time: ") + tr.text;
        if (tr.fromEnd)
            return t("een herinnering vanaf het einde", "an alarm counted from the end");
        if (tr.hours != 0 || tr.minutes != 0 || tr.seconds != 0)
            return t("een herinnering die geen hele dagen vooraf gaat: ", "an alarm not in whole days: ") + tr.text;
        const int days = static_cast<int>(tr.days + 7 * tr.weeks);
        if (!tr.negative && days > 0)
            return t("een herinnering na het begin: ", "an alarm after the start: ") + tr.text;
        if (days > kMostDaysAhead)
            return t("een herinnering meer dan 31 dagen vooraf: ", "an alarm more than 31 days ahead: ") + tr.text;
        if (ev.alarm->ahead.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) != 0)
            alert.daysAhead = days;
    }
    bool ok = false;
    const quint32 own = ev.colour.toUInt(&ok, 16);
    if (ok && ev.colour.size() <= 8) {
        alert.colour = own;
    } else if (ev.cssColour) {
        alert.colour = CssColours::valueOf(*ev.cssColour).value_or(0);
    }
    out.alert = alert;
    return {};
}

} // namespace

Result calendar(const QByteArray& text, Language language)
{
    const IcsCodec::Functions& codec = IcsModule::required(language);
    const Texts t(language);
    Result result;
    const QByteArray start = text.left(64).trimmed();
    std::vector<IcsCodec::InCalendar> calendars;
    if (start.startsWith("\xEF\xBB\xBF") ? start.mid(3).toUpper().startsWith("BEGIN:VCALENDAR")
                                         : start.toUpper().startsWith("BEGIN:VCALENDAR"))
        calendars = codec.read(text);
    if (calendars.empty()) {
        result.error
            = t("geen iCalendar-bestand (BEGIN:VCALENDAR ontbreekt)", "not an iCalendar file (no BEGIN:VCALENDAR)");
        return result;
    }
    for (const IcsCodec::InCalendar& cal : calendars) {
        if (!cal.customColour.isEmpty())
            result.customColour = cal.customColour.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        for (const IcsCodec::InEvent& ev : cal.events) {
            Event event;
            event.reason = readEvent(codec, ev, t, event);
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
