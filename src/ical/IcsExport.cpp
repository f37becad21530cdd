#include "ical/IcsExport.h"

#include "ical/CssColours.h"
#include "ical/IcsRules.h"
#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/DateValue.h"
#include "platform/NewFile.h"
#include "platform/Win1252.h"
#include "product/Product.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libical/ical.h>
#include <memory>

namespace IcsExport {

namespace {

constexpr qsizetype kMessageLimit = 255;

struct ComponentFree
{
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

void addX(icalcomponent* to, const char* name, const QString& value)
{
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(to, p);
}

void addParsed(icalcomponent* to, const QString& line)
{
    if (icalproperty* p = icalproperty_new_from_string(line.toUtf8().constData()))
        icalcomponent_add_property(to, p);
}

icaltimetype dateOf(QDate day)
{
    icaltimetype t = icaltime_null_date();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    t.is_date = 1;
    return t;
}

QString compactDate(QDate day)
{
    return day.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

Result calendar(
    const AlertList& list, const DateText& dates, int defaultDaysAhead, const QDateTime& stamp, Language language)
{
    Result result;
    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    const QByteArray name = Product::kName.toUtf8();
    const QByteArray prodId = "-//" + name + "//" + name + ' ' + Product::kVersion + "//EN";
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid(prodId.constData()));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    addX(cal.get(), "X-KALVENTO-CUSTOM-COLOUR", list.customColour() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));

    const icaltimetype dtstamp
        = icaltime_from_timet_with_zone(stamp.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    QSet<QString> uids;
    for (int row = 1; row < list.gridRowCount(); ++row) {
        const QString& firstText = list.cell(AlertList::FirstDate, row);
        if (firstText.isEmpty())
            continue;
        // The values a save writes, so that an import gives the same record.
        const QDate first = DateValue::toDate(dates.ParseDateText(firstText));
        const int ahead = DecimalCellValue(list.cell(AlertList::Ahead, row));
        const quint32 colour = ColourTextValue(list.cell(AlertList::ColourText, row));
        const QString code = list.cell(AlertList::When, row).left(3);
        const QString message
            = Win1252::decode(Win1252::encode(list.cell(AlertList::Message, row)).left(kMessageLimit));
        const QString rule = IcsRules::ruleFor(first, code);
        if (rule.isNull()) {
            result.leftOut << message + QStringLiteral(": ")
                    + (language == Language::Dutch ? QStringLiteral("onbekende herhaling %1").arg(code)
                                                   : QStringLiteral("unknown when-code %1").arg(code));
            continue;
        }
        QString uid = IcsRules::uidFor(first, code, message);
        // Equal alerts are still separate events.
        for (int n = 2; uids.contains(uid); ++n)
            uid = IcsRules::uidFor(first, code, message + QStringLiteral("\n%1").arg(n));
        uids.insert(uid);

        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(dtstamp));
        // A week or month alert whose first date is not one of its days starts on its first day, as RFC 5545
        // wants; the first date itself travels in an X- property.
        const QDate start = IcsRules::firstEventDay(first, code);
        icalcomponent_add_property(event, icalproperty_new_dtstart(dateOf(start)));
        if (!rule.isEmpty())
            icalcomponent_add_property(
                event, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.toLatin1().constData())));
        icalcomponent_add_property(event, icalproperty_new_summary(message.toUtf8().constData()));
        if (list.customColour())
            icalcomponent_add_property(
                event, icalproperty_new_color(CssColours::nearestName(colour).toLatin1().constData()));
        addX(event, "X-KALVENTO-WHEN", code);
        addX(event, "X-KALVENTO-COLOUR", QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper());
        if (start != first)
            addX(event, "X-KALVENTO-FIRST-DATE", compactDate(first));

        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(message.toUtf8().constData()));
        addParsed(alarm, QStringLiteral("TRIGGER:-P%1D").arg(ahead));
        if (ahead == defaultDaysAhead)
            addX(alarm, "X-KALVENTO-AHEAD", QStringLiteral("DEFAULT"));
        icalcomponent_add_component(event, alarm);
        icalcomponent_add_component(cal.get(), event);
    }
    char* text = icalcomponent_as_ical_string_r(cal.get());
    result.text = QByteArray(text);
    std::free(text);
    return result;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QString staged = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
    const int mode = NewFile::modeOf(path);
    if (const int e = NewFile::write(staged, bytes, mode < 0 ? NewFile::defaultMode() : mode))
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(e)));
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0) {
        const int e = errno;
        QFile::remove(staged);
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(e)));
    }
    return {};
}

} // namespace IcsExport
