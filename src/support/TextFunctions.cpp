#include "support/TextFunctions.h"

QString TextBeforeChar(QChar c, const QString& s)
{
    const qsizetype i = s.indexOf(c);
    return i < 0 ? QString() : s.left(i);
}

QString TextAfterChar(QChar c, const QString& s)
{
    const qsizetype i = s.indexOf(c);
    return i < 0 ? QString() : s.mid(i + 1);
}

QString TextBeforeLastChar(QChar c, const QString& s)
{
    const qsizetype i = s.lastIndexOf(c);
    return i < 0 ? QString() : s.left(i);
}

QString TextAfterLastChar(QChar c, const QString& s)
{
    const qsizetype i = s.lastIndexOf(c);
    return i < 0 ? QString() : s.mid(i + 1);
}

// An empty substring counts as not found.
QString TextBeforeText(const QString& t, const QString& s)
{
    const qsizetype i = t.isEmpty() ? -1 : s.indexOf(t);
    return i < 0 ? QString() : s.left(i);
}

QString TextAfterText(const QString& t, const QString& s)
{
    const qsizetype i = t.isEmpty() ? -1 : s.indexOf(t);
    return i < 0 ? QString() : s.mid(i + t.size());
}

QString RemoveDigits(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            out += c;
    }
    return out;
}

QString KeepNumberChars(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.'))
            out += c;
    }
    return out;
}

QString RemoveSpaces(const QString& s)
{
    QString out = s;
    out.remove(QLatin1Char(' '));
    return out;
}

QString FourDigitNumber(int n)
{
    return QString::number(n).left(4).rightJustified(4, QLatin1Char('0'));
}
