#include "ical/IcsExport.h"

#include "ical/CssColours.h"
#include "ical/IcsModule.h"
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
#include <cstring>

namespace IcsExport {

namespace {

constexpr qsizetype kMessageLimit = 255;

QByteArray compactDate(QDate day)
{
    return day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

} // namespace

Result calendar(
    const AlertList& list, const DateText& dates, int defaultDaysAhead, const QDateTime& stamp, Language language)
{
    const IcsCodec::Functions& codec = IcsModule::required(language);
    Result result;
    IcsCodec::OutCalendar cal;
    const QByteArray name = Product::kName.toUtf8();
    cal.prodId = "-//" + name + "//" + name + ' ' + Product::kVersion + "//EN";
    cal.customColour = list.customColour() ? "TRUE" : "FALSE";
    cal.stamp = stamp.toSecsSinceEpoch();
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

        IcsCodec::OutEvent& event = cal.events.emplace_back();
        event.uid = uid.toUtf8();
        // A week or month alert whose first date is not one of its days starts on its first day, as RFC 5545
        // wants; the first date itself travels in an X- property.
        const QDate start = IcsRules::firstEventDay(first, code);
        event.start = {start.year(), start.month(), start.day()};
        event.rule = rule.toLatin1();
        event.summary = message.toUtf8();
        if (list.customColour())
            event.cssColour = CssColours::nearestName(colour).toLatin1();
        event.whenCode = code.toUtf8();
        event.colour = QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper().toUtf8();
        if (start != first)
            event.firstDate = compactDate(first);
        event.trigger = QStringLiteral("TRIGGER:-P%1D").arg(ahead).toUtf8();
        event.defaultAhead = ahead == defaultDaysAhead;
    }
    result.text = codec.write(cal);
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
