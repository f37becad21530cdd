// The text functions: cutting at characters and substrings, filtering characters, four-digit numbers.
#include "support/TextFunctions.h"

#include <QTest>
#include <limits>

class TestTextFunctions : public QObject
{
    Q_OBJECT

private slots:
    void cutAtChar_data();
    void cutAtChar();
    void cutAtText_data();
    void cutAtText();
    void filters_data();
    void filters();
    void fourDigitNumber_data();
    void fourDigitNumber();
};

void TestTextFunctions::cutAtChar_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("beforeLast");
    QTest::addColumn<QString>("afterLast");

    QTest::newRow("backup folder") << QChar('\\') << "D:\\Backups\\2024-01-05"
                                   << "D:"
                                   << "Backups\\2024-01-05"
                                   << "D:\\Backups"
                                   << "2024-01-05";
    QTest::newRow("not found gives empty, not the text") << QChar('\\') << "Backups"
                                                         << ""
                                                         << ""
                                                         << ""
                                                         << "";
    QTest::newRow("drive name") << QChar(':') << "e:"
                                << "e"
                                << ""
                                << "e"
                                << "";
    QTest::newRow("at the start") << QChar('=') << "=23ms"
                                  << ""
                                  << "23ms"
                                  << ""
                                  << "23ms";
    QTest::newRow("one occurrence") << QChar(',') << "a,b"
                                    << "a"
                                    << "b"
                                    << "a"
                                    << "b";
    QTest::newRow("only the character") << QChar('/') << "/"
                                        << ""
                                        << ""
                                        << ""
                                        << "";
    QTest::newRow("empty text") << QChar('/') << ""
                                << ""
                                << ""
                                << ""
                                << "";
    QTest::newRow("case counts") << QChar('A') << "banana"
                                 << ""
                                 << ""
                                 << ""
                                 << "";
}

void TestTextFunctions::cutAtChar()
{
    QFETCH(QChar, c);
    QFETCH(QString, s);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, beforeLast);
    QFETCH(QString, afterLast);
    QCOMPARE(TextBeforeChar(c, s), before);
    QCOMPARE(TextAfterChar(c, s), after);
    QCOMPARE(TextBeforeLastChar(c, s), beforeLast);
    QCOMPARE(TextAfterLastChar(c, s), afterLast);
}

void TestTextFunctions::cutAtText_data()
{
    QTest::addColumn<QString>("t");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("ping time") << "ms"
                               << "time=23ms TTL=55"
                               << "time=23"
                               << " TTL=55";
    QTest::newRow("first occurrence") << "ab"
                                      << "xabyabz"
                                      << "x"
                                      << "yabz";
    QTest::newRow("text starts with it") << "Kalvento,"
                                         << "Kalvento,a.exe"
                                         << ""
                                         << "a.exe";
    QTest::newRow("not found") << "Time-out"
                               << "Reply from"
                               << ""
                               << "";
    QTest::newRow("at the end") << "\r\n"
                                << "line\r\n"
                                << "line"
                                << "";
    QTest::newRow("case counts") << "MS"
                                 << "23ms"
                                 << ""
                                 << "";
    QTest::newRow("empty substring") << ""
                                     << "abc"
                                     << ""
                                     << "";
    QTest::newRow("longer than the text") << "abcd"
                                          << "abc"
                                          << ""
                                          << "";
}

void TestTextFunctions::cutAtText()
{
    QFETCH(QString, t);
    QFETCH(QString, s);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(TextBeforeText(t, s), before);
    QCOMPARE(TextAfterText(t, s), after);
}

void TestTextFunctions::filters_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("noDigits");
    QTest::addColumn<QString>("numberChars");
    QTest::addColumn<QString>("noSpaces");

    QTest::newRow("version text") << "version 2.21c"
                                  << "version .c"
                                  << "2.21"
                                  << "version2.21c";
    QTest::newRow("download name") << "kalvento222.exe"
                                   << "kalvento.exe"
                                   << "222."
                                   << "kalvento222.exe";
    QTest::newRow("comma kept") << "1,5 x"
                                << ", x"
                                << "1,5"
                                << "1,5x";
    QTest::newRow("spaces everywhere, tab stays") << " a b\tc "
                                                  << " a b\tc "
                                                  << ""
                                                  << "ab\tc";
    QTest::newRow("other white space stays")
        << QStringLiteral("a\u00A0b\nc") << QStringLiteral("a\u00A0b\nc") << "" << QStringLiteral("a\u00A0b\nc");
    QTest::newRow("non-ascii digits are no digits")
        << QStringLiteral("\u0661\u00B2") << QStringLiteral("\u0661\u00B2") << "" << QStringLiteral("\u0661\u00B2");
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    const QString longText = QString(300, QLatin1Char('7')) + QStringLiteral("x");
    QTest::newRow("longer than 255") << longText << "x" << QString(300, QLatin1Char('7')) << longText;
}

void TestTextFunctions::filters()
{
    QFETCH(QString, s);
    QFETCH(QString, noDigits);
    QFETCH(QString, numberChars);
    QFETCH(QString, noSpaces);
    QCOMPARE(RemoveDigits(s), noDigits);
    QCOMPARE(KeepNumberChars(s), numberChars);
    QCOMPARE(RemoveSpaces(s), noSpaces);
}

void TestTextFunctions::fourDigitNumber_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("7") << 7 << "0007";
    QTest::newRow("0") << 0 << "0000";
    QTest::newRow("123") << 123 << "0123";
    QTest::newRow("2024") << 2024 << "2024";
    QTest::newRow("12345 is cut") << 12345 << "1234";
    QTest::newRow("-5") << -5 << "00-5";
    QTest::newRow("-1234 is cut") << -1234 << "-123";
    QTest::newRow("smallest int") << std::numeric_limits<int>::min() << "-214";
}

void TestTextFunctions::fourDigitNumber()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(FourDigitNumber(n), text);
}

QTEST_GUILESS_MAIN(TestTextFunctions)
#include "tst_textfunctions.moc"
