// Short and long date formatting with English and Dutch names, the locale's short pattern and the
// short-date parser.
#include "platform/LocaleDates.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

#include <QTest>

class TestLocaleDates : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void localeNames();
    void shortPatternOfLocale_data();
    void shortPatternOfLocale();
    void separator();
    void parse_data();
    void parse();
    void parseErrorText();
    void readsBackNumerically_data();
    void readsBackNumerically();
};

void TestLocaleDates::format_data()
{
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    const QString all = QStringLiteral("d|dd|ddd|dddd|M|MM|MMM|MMMM|yy|yyyy");
    QTest::newRow("all fields english") << false << all << QDate(2026, 3, 3)
                                        << "3|03|Tue|Tuesday|3|03|Mar|March|26|2026";
    QTest::newRow("all fields dutch") << true << all << QDate(2026, 3, 3) << "3|03|di|dinsdag|3|03|mrt|maart|26|2026";
    QTest::newRow("letters in any case") << false << "DD-mm-YYYY" << QDate(2026, 12, 8) << "08-12-2026";
    QTest::newRow("long form") << false << LocaleDates::kLongPattern << QDate(2026, 12, 8) << "Tue 8 Dec 2026";
    QTest::newRow("long form dutch") << true << LocaleDates::kLongPattern << QDate(2026, 5, 10) << "zo 10 mei 2026";
    QTest::newRow("two-digit year keeps its zero") << false << "d-M-yy" << QDate(2005, 1, 2) << "2-1-05";
    QTest::newRow("four-digit year padded") << false << "d-M-yyyy" << QDate(99, 1, 2) << "2-1-0099";
    QTest::newRow("literal text kept") << false << "d 'x' M" << QDate(2024, 2, 9) << "9 'x' 2";
}

void TestLocaleDates::format()
{
    QFETCH(bool, dutch);
    QFETCH(QString, pattern);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    const LocaleDates dates = dutch ? TestSupport::dutchDates() : TestSupport::englishDates();
    QCOMPARE(dates.format(date, pattern), text);
}

void TestLocaleDates::localeNames()
{
    const DateNames nl = DateNames::fromLocale(QLocale(QStringLiteral("nl_NL")));
    // No short name keeps a trailing full stop.
    for (const QString& n : nl.shortMonths)
        QVERIFY2(!n.endsWith(QLatin1Char('.')), qPrintable(n));
    for (const QString& n : nl.shortDays)
        QVERIFY2(!n.endsWith(QLatin1Char('.')), qPrintable(n));
    QCOMPARE(nl.shortMonths[0], QStringLiteral("jan"));
    QCOMPARE(nl.shortMonths[2], QStringLiteral("mrt"));
    QCOMPARE(nl.longMonths[2], QStringLiteral("maart"));
    QCOMPARE(nl.shortDays[0], QStringLiteral("ma"));

    const DateNames en = DateNames::english();
    QCOMPARE(en.shortMonths[8], QStringLiteral("Sep"));
    QCOMPARE(en.longDays[6], QStringLiteral("Sunday"));
}

void TestLocaleDates::shortPatternOfLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("dutch, lone y read as yyyy") << "nl_NL"
                                                << "dd-MM-yyyy";
    QTest::newRow("american two-digit year widened") << "en_US"
                                                     << "M/d/yyyy";
}

void TestLocaleDates::shortPatternOfLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QCOMPARE(LocaleDates::shortPatternOf(QLocale(locale)), pattern);
    QCOMPARE(LocaleDates::fromLocale(QLocale(locale)).shortDatePattern(), pattern);
}

void TestLocaleDates::separator()
{
    QCOMPARE(DatePattern(u"dd.MM.yyyy").separator(), QLatin1Char('.'));
    QCOMPARE(DatePattern(u"yyyy/MM-dd").separator(), QLatin1Char('/'));
    QVERIFY(DatePattern(u"ddMMyyyy").separator().isNull());
}

void TestLocaleDates::parse_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: the text is rejected

    const QString dmy = QStringLiteral("d-M-yyyy");
    QTest::newRow("plain") << dmy << "24-4-2024" << QDate(2024, 4, 24);
    QTest::newRow("leading zeros") << dmy << "05-01-2024" << QDate(2024, 1, 5);
    QTest::newRow("blanks around") << dmy << "  5-1-2024 " << QDate(2024, 1, 5);
    QTest::newRow("month first") << "M/d/yyyy"
                                 << "4/24/2024" << QDate(2024, 4, 24);
    QTest::newRow("year first") << "yyyy.MM.dd"
                                << "2024.04.24" << QDate(2024, 4, 24);
    QTest::newRow("pattern digit counts do not bind") << "dd-MM-yy"
                                                      << "5-1-2024" << QDate(2024, 1, 5);
    QTest::newRow("year 00") << dmy << "1-1-00" << QDate(2000, 1, 1);
    QTest::newRow("year 68") << dmy << "1-1-68" << QDate(2068, 1, 1);
    QTest::newRow("year 69") << dmy << "1-1-69" << QDate(1969, 1, 1);
    QTest::newRow("year 99") << dmy << "1-1-99" << QDate(1999, 1, 1);
    QTest::newRow("one-digit year") << dmy << "1-1-5" << QDate(2005, 1, 1);
    QTest::newRow("three-digit year as written") << dmy << "1-1-999" << QDate(999, 1, 1);
    QTest::newRow("year 0001") << dmy << "1-1-0001" << QDate(1, 1, 1);
    QTest::newRow("leap day") << dmy << "29-2-2024" << QDate(2024, 2, 29);

    // Locales whose literals are more than one separator (hu_HU, ko_KR, sl_SI, bg_BG, kkj_CM) read
    // what the formatter writes, also without the blanks that the properties dialog removes.
    QTest::newRow("hungarian as written") << "yyyy. MM. dd."
                                          << "2024. 04. 24." << QDate(2024, 4, 24);
    QTest::newRow("hungarian without blanks") << "yyyy. MM. dd."
                                              << "2024.04.24." << QDate(2024, 4, 24);
    QTest::newRow("slovenian as written") << "d. MM. yyyy"
                                          << "24. 04. 2024" << QDate(2024, 4, 24);
    QTest::newRow("slovenian by the separator") << "d. MM. yyyy"
                                                << "24.4.2024" << QDate(2024, 4, 24);
    QTest::newRow("bulgarian, a word at the end")
        << QStringLiteral("d.MM.yyyy г.") << QStringLiteral("24.04.2024 г.") << QDate(2024, 4, 24);
    QTest::newRow("two kinds of separator") << "dd/MM yyyy"
                                            << "24/04 2024" << QDate(2024, 4, 24);
    QTest::newRow("the pattern's blanks at the text's ends")
        << QStringLiteral("\ryyyy. MM. dd. ") << "2024.04.24." << QDate(2024, 4, 24);
    QTest::newRow("hungarian, end missing") << "yyyy. MM. dd."
                                            << "2024. 04. 24" << QDate();
    QTest::newRow("hungarian, other literal") << "yyyy. MM. dd."
                                              << "2024- 04- 24-" << QDate();
    QTest::newRow("hungarian, 30 February") << "yyyy. MM. dd."
                                            << "2024. 02. 30." << QDate();
    QTest::newRow("31 February") << dmy << "31-2-2027" << QDate();
    QTest::newRow("29 February, no leap year") << dmy << "29-2-2023" << QDate();
    QTest::newRow("day 0") << dmy << "0-1-2024" << QDate();
    QTest::newRow("month 13") << dmy << "1-13-2024" << QDate();
    QTest::newRow("year 0000") << dmy << "1-1-0000" << QDate();
    QTest::newRow("three-digit day") << dmy << "001-1-2024" << QDate();
    QTest::newRow("five-digit year") << dmy << "1-1-20245" << QDate();
    QTest::newRow("other separator") << dmy << "1/1/2024" << QDate();
    QTest::newRow("two parts") << dmy << "1-2024" << QDate();
    QTest::newRow("four parts") << dmy << "1-1-20-24" << QDate();
    QTest::newRow("empty part") << dmy << "1--2024" << QDate();
    QTest::newRow("blank inside") << dmy << "1 -1-2024" << QDate();
    QTest::newRow("sign") << dmy << "+1-1-2024" << QDate();
    QTest::newRow("letters") << dmy << "1-jan-2024" << QDate();
    QTest::newRow("non-ascii digit") << dmy << QStringLiteral("\u0661-1-2024") << QDate();
    QTest::newRow("empty") << dmy << "" << QDate();
    QTest::newRow("pattern without separator") << "ddMMyyyy"
                                               << "01012024" << QDate();
}

void TestLocaleDates::parse()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const LocaleDates dates = TestSupport::englishDates(pattern);
    const std::optional<QDate> parsed = dates.tryParseShort(text);
    if (date.isValid()) {
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, date);
        QCOMPARE(dates.parseShort(text), date);
    } else {
        QVERIFY2(!parsed.has_value(), qPrintable(parsed ? parsed->toString(Qt::ISODate) : QString()));
        QVERIFY_THROWS_EXCEPTION(UserError, dates.parseShort(text));
    }
}

void TestLocaleDates::parseErrorText()
{
    const LocaleDates dates = TestSupport::englishDates(QStringLiteral("d-M-yyyy"));
    for (const QString& text : {QStringLiteral("31-2-2027"), QStringLiteral(" 1-13-2024 ")}) {
        try {
            dates.parseShort(text);
            QFAIL("no error");
        } catch (const UserError& e) {
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid date").arg(text));
        }
    }
}

// Patterns that promise it read back every date they write; the others need not.
void TestLocaleDates::readsBackNumerically_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("promised");
    QTest::newRow("d-M-yyyy") << "d-M-yyyy" << true;
    QTest::newRow("M/d/yyyy") << "M/d/yyyy" << true;
    QTest::newRow("dd.MM.yyyy") << "dd.MM.yyyy" << true;
    QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd" << true;
    QTest::newRow("two-digit year") << "d-M-yy" << false;
    QTest::newRow("month name") << "dd-MMM-yyyy" << false;
    QTest::newRow("day name") << "ddd d-M-yyyy" << false;
    QTest::newRow("two separators") << "d-M/yyyy" << false;
    QTest::newRow("doubled separator") << "d--M--yyyy" << false;
    QTest::newRow("blank separator") << "d M yyyy" << false;
    QTest::newRow("no year") << "d-M" << false;
    QTest::newRow("day twice") << "d-d-yyyy" << false;
    QTest::newRow("literal at the end") << "d-M-yyyy-" << false;
    QTest::newRow("NUL separator") << QString::fromLatin1("d\0M\0yyyy", 8) << false;
}
void TestLocaleDates::readsBackNumerically()
{
    QFETCH(QString, pattern);
    QFETCH(bool, promised);
    const DatePattern p(pattern);
    QCOMPARE(p.readsBackNumerically(), promised);
    if (!promised)
        return;
    const LocaleDates dates = TestSupport::englishDates(pattern);
    for (QDate d(1, 1, 1); d.year() <= 9999; d = d.addDays(d.year() < 10 || d.year() > 9990 ? 1 : 97)) {
        if (LocaleDates::tryParse(dates.formatShort(d), p) != d)
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
    }
}

QTEST_GUILESS_MAIN(TestLocaleDates)
#include "tst_localedates.moc"
