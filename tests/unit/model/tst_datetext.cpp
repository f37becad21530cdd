// The date-text parser, the two-digit month and the colour and decimal cell conversions.
#include "model/DateText.h"
#include "platform/DateValue.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

#include <QTest>

class TestDateText : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parseFails_data();
    void parseFails();
    void toText();
    void twoDigitMonth();
    void colourText_data();
    void colourText();
    void colourValueToText_data();
    void colourValueToText();
};

static double day(int y, int m, int d)
{
    return DateValue::fromDate(QDate(y, m, d));
}

void TestDateText::parse_data()
{
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    const QString names = "dd-MMM-yyyy";
    QTest::newRow("name title case") << false << names << "05-Jan-2024" << day(2024, 1, 5);
    QTest::newRow("name lower case") << false << names << "05-jan-2024" << day(2024, 1, 5);
    QTest::newRow("name upper case") << false << names << "05-JAN-2024" << day(2024, 1, 5);
    QTest::newRow("name december") << false << names << "31-Dec-1999" << day(1999, 12, 31);
    QTest::newRow("dutch locale name") << true << names << "05-mrt-2024" << day(2024, 3, 5);
    QTest::newRow("english name under dutch locale") << true << names << "05-mar-2024" << day(2024, 3, 5);
    QTest::newRow("dutch mei") << true << names << "05-mei-2024" << day(2024, 5, 5);
    QTest::newRow("two-digit year") << false << "dd-MMM-yy"
                                    << "05-jan-24" << day(2024, 1, 5);
    QTest::newRow("no letter gives 0") << false << names << "05-01-2024" << 0.0;
    QTest::newRow("unknown name gives 0") << false << names << "05-xyz-2024" << 0.0;
    QTest::newRow("dutch name under english locale gives 0") << false << names << "05-mrt-2024" << 0.0;
    QTest::newRow("empty text gives 0") << false << names << "" << 0.0;

    QTest::newRow("numeric") << false << "d-M-yyyy"
                             << "24-4-2024" << day(2024, 4, 24);
    QTest::newRow("numeric leading zeros") << false << "dd-MM-yyyy"
                                           << "05-01-2024" << day(2024, 1, 5);
    QTest::newRow("numeric surrounding blanks") << false << "dd-mm-yyyy"
                                                << " 5-1-2024 " << day(2024, 1, 5);
    QTest::newRow("numeric year 69") << false << "d-M-yy"
                                     << "1-1-69" << day(1969, 1, 1);
    QTest::newRow("numeric year 68") << false << "d-M-yy"
                                     << "1-1-68" << day(2068, 1, 1);
    QTest::newRow("numeric month first") << false << "M/d/yyyy"
                                         << "4/24/2024" << day(2024, 4, 24);
}

void TestDateText::parse()
{
    QFETCH(bool, dutch);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(double, value);
    const LocaleDates dates = dutch ? TestSupport::dutchDates(pattern) : TestSupport::englishDates(pattern);
    const DateText parser(dates, dutch ? Language::Dutch : Language::English);
    QCOMPARE(parser.ParseDateText(text), value);
    QCOMPARE(dates.shortDatePattern(), pattern);
}

void TestDateText::parseFails_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("name, bad year, english") << Language::English << "dd-MMM-yyyy"
                                             << "05-jan-20x4"
                                             << "05-jan-20x4 has a not valid date format";
    QTest::newRow("name, bad year, dutch") << Language::Dutch << "dd-MMM-yyyy"
                                           << "05-jan-20x4"
                                           << "05-jan-20x4 heeft geen geldig datumformaat";
    QTest::newRow("name, no such day") << Language::English << "dd-MMM-yyyy"
                                       << "31-feb-2024"
                                       << "31-feb-2024 has a not valid date format";
    // A numeric pattern hands the text to the platform parser unchanged, and its message stands.
    QTest::newRow("numeric, letter") << Language::English << "dd-mm-yyyy"
                                     << "x"
                                     << "'x' is not a valid date";
    QTest::newRow("numeric, dutch flag") << Language::Dutch << "dd-mm-yyyy"
                                         << "05-jan-2024"
                                         << "'05-jan-2024' is not a valid date";
    QTest::newRow("numeric, blanks kept in message") << Language::English << "d-M-yyyy"
                                                     << " 1-13-2024 "
                                                     << "' 1-13-2024 ' is not a valid date";
    QTest::newRow("numeric, empty") << Language::English << "d-M-yyyy"
                                    << ""
                                    << "'' is not a valid date";
    QTest::newRow("numeric, wrong separator") << Language::English << "d-M-yyyy"
                                              << "1/1/2024"
                                              << "'1/1/2024' is not a valid date";
    QTest::newRow("numeric, five-digit year") << Language::English << "d-M-yyyy"
                                              << "1-1-20245"
                                              << "'1-1-20245' is not a valid date";
}

void TestDateText::parseFails()
{
    QFETCH(Language, language);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const LocaleDates dates = TestSupport::englishDates(pattern);
    const DateText parser(dates, language);
    try {
        parser.ParseDateText(text);
        QFAIL("no error");
    } catch (const UserError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestDateText::toText()
{
    const LocaleDates dates = TestSupport::englishDates("dd-MMM-yyyy");
    const DateText text(dates, Language::English);
    // Date only: the time of day is dropped.
    QCOMPARE(text.toText(day(2024, 4, 24) + 0.75), QString("24-Apr-2024"));
    QCOMPARE(text.ParseDateText(text.toText(day(2024, 4, 24))), day(2024, 4, 24));
}

void TestDateText::twoDigitMonth()
{
    QCOMPARE(TwoDigitMonth(1), QString("01"));
    QCOMPARE(TwoDigitMonth(9), QString("09"));
    QCOMPARE(TwoDigitMonth(10), QString("10"));
    QCOMPARE(TwoDigitMonth(12), QString("12"));
}

void TestDateText::colourText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("cellAfter");

    QTest::newRow("red, padded") << "    FF" << true << 255u << "    FF";
    QTest::newRow("lower case") << "ff" << true << 255u << "ff";
    QTest::newRow("blue") << "FF0000" << true << 0xFF0000u << "FF0000";
    QTest::newRow("black") << "     0" << true << 0u << "     0";
    QTest::newRow("blanks inside") << "FF 00 00" << true << 0xFF0000u << "FF 00 00";
    QTest::newRow("eight digits") << "FFFFFFFF" << true << 0xFFFFFFFFu << "FFFFFFFF";
    QTest::newRow("empty becomes 0") << "" << true << 0u << "0";
    QTest::newRow("blanks become 0") << "   " << true << 0u << "0";
    QTest::newRow("not hexadecimal") << "  xyz" << false << 0u << "  xyz";
    QTest::newRow("nine digits") << "1FFFFFFFF" << false << 0u << "1FFFFFFFF";
    QTest::newRow("sign") << "-1" << false << 0u << "-1";
}

void TestDateText::colourText()
{
    QFETCH(QString, cell);
    QFETCH(bool, valid);
    QFETCH(quint32, value);
    QFETCH(QString, cellAfter);
    QCOMPARE(tryColourTextValue(cell).has_value(), valid);
    try {
        QCOMPARE(ColourTextToValue(cell), value);
        QVERIFY(valid);
    } catch (const UserError& e) {
        QVERIFY(!valid);
        QVERIFY2(e.message().endsWith("' is not a valid integer value"), qPrintable(e.message()));
    }
    QCOMPARE(cell, cellAfter);
}

void TestDateText::colourValueToText_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("black") << 0u << "     0";
    QTest::newRow("red") << 255u << "    FF";
    QTest::newRow("green") << 0x008000u << "  8000";
    QTest::newRow("blue") << 0xFF0000u << "FF0000";
    QTest::newRow("white") << 0xFFFFFFu << "FFFFFF";
    QTest::newRow("beyond six digits") << 0xFFFFFFFFu << "FFFFFFFF";
}

void TestDateText::colourValueToText()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(ColourValueToText(value), text);
    QCOMPARE(ColourTextValue(text), value);
}

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
