#include "edit/ReviewText.h"

namespace {

QString withoutSpaces(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

} // namespace

namespace ReviewText {

QString title(Language language, const QString& todayText)
{
    return QStringLiteral("Kalvento") + pick(language, " - Overzicht waarschuwingen ", " - Review of alerts ")
        + todayText;
}

QStringList savedTextLines(const AlertList& list, Language language, const QString& todayText, int daysAfter)
{
    QStringList lines;
    lines.reserve(list.gridRowCount() + 4);
    lines << title(language, todayText) << QString();
    lines << list.cell(0, 0) + QStringLiteral("  ") + list.cell(1, 0) + QLatin1Char(' ') + list.cell(2, 0)
            + QLatin1Char(' ') + pick(language, "Achteraf", "  After") + QLatin1Char(' ') + list.cell(3, 0);
    lines << QString();
    const QString after = QString::number(daysAfter);
    for (int row = 1; row < list.gridRowCount(); ++row) {
        lines << list.cell(AlertList::FirstDate, row) + QStringLiteral("  ")
                + withoutSpaces(list.cell(AlertList::When, row)) + QStringLiteral("      ")
                + withoutSpaces(list.cell(AlertList::Ahead, row)) + QStringLiteral("      ") + after
                + QStringLiteral("  ") + list.cell(AlertList::Message, row);
    }
    return lines;
}

} // namespace ReviewText
