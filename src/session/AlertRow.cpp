#include "session/AlertRow.h"

#include "model/AlertList.h"
#include "model/DateText.h"

namespace AlertRow {

QString storedDateText(const QString& typed, QStringView shortPattern)
{
    const QChar space(QLatin1Char(' '));
    if (shortPattern.isEmpty() || DatePattern(shortPattern).separator() != space)
        return QString(typed).remove(space);
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        if (c != space || (!out.isEmpty() && !out.endsWith(space)))
            out += c;
    }
    if (out.endsWith(space))
        out.chop(1);
    return out;
}

QString firstLine(const QString& message)
{
    for (qsizetype i = 0; i < message.size(); ++i) {
        const char16_t c = message[i].unicode();
        if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029')
            return message.left(i);
    }
    return message;
}

QString invalidDateText(Language language, const QString& typed, QStringView shortPattern)
{
    const QString shown = storedDateText(typed, shortPattern);
    return language == Language::Dutch ? QStringLiteral("Deze datum (") + shown + QStringLiteral(") is niet correct.")
                                       : QStringLiteral("This date (") + shown + QStringLiteral(")  is not correct.");
}

QString write(AlertList& list, int row, const AlertRowInput& input, QStringView shortPattern)
{
    const QString message = firstLine(input.message);
    list.setCell(AlertList::FirstDate, row, storedDateText(input.dateText, shortPattern));
    list.setCell(AlertList::When, row, input.whenCode);
    list.setCell(AlertList::Ahead, row, QString::number(input.daysAhead));
    list.setCell(AlertList::Message, row, message);
    list.setCell(AlertList::Swatch, row, QString());
    if (input.customColour)
        list.setCustomColour(*input.customColour);
    if (input.customColour.value_or(false))
        list.setCell(AlertList::ColourText, row, ColourValueToText(input.colour));
    return message;
}

} // namespace AlertRow
