// Small text functions: cutting a text at a character or a substring, and filtering characters.
#pragma once

#include <QChar>
#include <QString>

// Each gives "" when the character or substring does not occur, never the input.
QString TextBeforeChar(QChar c, const QString& s);
QString TextAfterChar(QChar c, const QString& s);
QString TextBeforeLastChar(QChar c, const QString& s);
QString TextAfterLastChar(QChar c, const QString& s);
QString TextBeforeText(const QString& t, const QString& s);
QString TextAfterText(const QString& t, const QString& s);
QString RemoveDigits(const QString& s);
// Only "0".."9", "," and ".", in order.
QString KeepNumberChars(const QString& s);
// Removes every blank (code 32); other white space stays.
QString RemoveSpaces(const QString& s);
// The decimal text cut to four characters and padded on the left with "0": 7 "0007", 12345 "1234", -5 "00-5".
QString FourDigitNumber(int n);
