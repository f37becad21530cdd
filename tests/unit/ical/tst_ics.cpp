// iCalendar export and import: strict validation of what is written, and the events an import refuses.
#include "ical/CssColours.h"
#include "ical/IcsExport.h"
#include "ical/IcsImport.h"
#include "ical/IcsRules.h"
#include "model/AlertList.h"
#include "model/DateText.h"
#include "support/TestSupport.h"

#include <QTest>
#include <libical/ical.h>

namespace {

QByteArray calendarOf(const QByteArray& events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events + "END:VCALENDAR\r\n";
}

QByteArray eventOf(const QByteArray& body)
{
    return "BEGIN:VEVENT\r\nUID:1@test\r\nDTSTAMP:20260101T000000Z\r\n" + body + "END:VEVENT\r\n";
}

} // namespace

class TestIcs : public QObject
{
    Q_OBJECT

private slots:
    void exportPassesStrictValidation();
    void refused_data();
    void refused();
    void accepted_data();
    void accepted();
    void notACalendar();
    void colourNames();
};

void TestIcs::exportPassesStrictValidation()
{
    const LocaleDates dates = TestSupport::englishDates();
    const DateText text(dates, Language::English);
    AlertList list;
    list.setCustomColour(true);
    const QString longMessage = QStringLiteral("\u00E9\u20AC\u00DF;,\\ ").repeated(40);
    const QStringList codes = IcsRules::whenCodes();
    list.setGridRowCount(codes.size() + 1);
    for (int i = 0; i < codes.size(); ++i) {
        list.setCell(AlertList::FirstDate, i + 1, QStringLiteral("31-1-2026"));
        list.setCell(AlertList::When, i + 1, codes[i]);
        list.setCell(AlertList::Ahead, i + 1, QString::number(i));
        list.setCell(AlertList::Message, i + 1, longMessage.left(200 + i));
        list.setCell(AlertList::ColourText, i + 1, QStringLiteral("  FF00"));
    }
    const QByteArray ics
        = IcsExport::calendar(list, text, 30, TestSupport::at(2026, 12, 25, 10), Language::English).text;

    // CRLF only, every line at most 75 octets, never a UTF-8 sequence cut by a fold.
    QVERIFY(ics.endsWith("\r\n"));
    QCOMPARE(ics.count('\n'), ics.count("\r\n"));
    for (const QByteArray& line : ics.split('\n')) {
        QVERIFY2(line.size() <= 76, line.constData());
        QVERIFY2(line.isEmpty() || (static_cast<unsigned char>(line[line.startsWith(' ') ? 1 : 0]) & 0xC0) != 0x80,
            line.constData());
    }
    QVERIFY(ics.contains("DTSTAMP:20261225T090000Z\r\n"));
    QVERIFY(ics.contains("COLOR:lime\r\n"));
    QVERIFY(ics.contains("X-KALVENTO-COLOUR:00FF00\r\n"));
    QVERIFY(QString::fromUtf8(ics).contains(QStringLiteral("\u00E9\u20AC\u00DF\\;\\,\\\\ ")));

    icalcomponent* cal = icalparser_parse_string(ics.constData());
    QVERIFY(cal);
    QVERIFY(icalrestriction_check(cal));
    QCOMPARE(icalcomponent_count_errors(cal), 0);
    QCOMPARE(icalcomponent_count_components(cal, ICAL_VEVENT_COMPONENT), codes.size());
    icalcomponent_free(cal);
}

void TestIcs::refused_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    const QByteArray start = "DTSTART;VALUE=DATE:20260105\r\nSUMMARY:s\r\n";
    QTest::newRow("COUNT") << start + "RRULE:FREQ=WEEKLY;COUNT=3\r\n"
                           << "COUNT";
    QTest::newRow("UNTIL") << start + "RRULE:FREQ=WEEKLY;UNTIL=20270101\r\n"
                           << "UNTIL";
    QTest::newRow("EXDATE") << start + "RRULE:FREQ=WEEKLY\r\nEXDATE;VALUE=DATE:20260112\r\n"
                            << "EXDATE";
    QTest::newRow("RDATE") << start + "RDATE;VALUE=DATE:20260112\r\n"
                           << "RDATE";
    QTest::newRow("every fourth week") << start + "RRULE:FREQ=WEEKLY;INTERVAL=4\r\n"
                                       << "cannot follow exactly: FREQ=WEEKLY;INTERVAL=4";
    QTest::newRow("every other week") << start + "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n"
                                      << "cannot follow exactly";
    QTest::newRow("another weekday") << start + "RRULE:FREQ=WEEKLY;BYDAY=TU\r\n"
                                     << "cannot follow exactly";
    QTest::newRow("hourly") << start + "RRULE:FREQ=HOURLY\r\n"
                            << "hourly";
    QTest::newRow("31st, plain monthly") << QByteArray(
        "DTSTART;VALUE=DATE:20260131\r\nSUMMARY:s\r\nRRULE:FREQ=MONTHLY\r\n")
                                         << "cannot follow exactly";
    QTest::newRow("start off the rule") << QByteArray("DTSTART;VALUE=DATE:20260105\r\nSUMMARY:s\r\n"
                                                      "RRULE:FREQ=YEARLY;BYWEEKNO=1,3,5,7,9,11,13,15,17,19,21,23,25,"
                                                      "27,29,31,33,35,37,39,41,43,45,47,49,51,53;BYDAY=MO\r\n")
                                        << "not one of the rule's days";
    QTest::newRow("trigger in hours") << start
            + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:s\r\n"
              "TRIGGER:-PT12H\r\nEND:VALARM\r\n"
                                      << "not in whole days";
    QTest::newRow("trigger after the start") << start
            + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:s\r\n"
              "TRIGGER:P1D\r\nEND:VALARM\r\n"
                                             << "after the start";
    QTest::newRow("trigger beyond 31 days") << start
            + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:s\r\n"
              "TRIGGER:-P5W\r\nEND:VALARM\r\n"
                                            << "more than 31 days";
    QTest::newRow("no SUMMARY") << QByteArray("DTSTART;VALUE=DATE:20260105\r\n") << "no summary";
    QTest::newRow("empty SUMMARY") << QByteArray("DTSTART;VALUE=DATE:20260105\r\nSUMMARY:\r\n") << "no summary";
    QTest::newRow("no DTSTART") << QByteArray("SUMMARY:s\r\n") << "no start date";
    QTest::newRow("outside Windows-1252")
        << QByteArray("DTSTART;VALUE=DATE:20260105\r\nSUMMARY:\xE2\x98\x83\r\n") << "outside Windows-1252";
    QTest::newRow("256 characters") << QByteArray("DTSTART;VALUE=DATE:20260105\r\nSUMMARY:") + QByteArray(256, 'x')
            + "\r\n"
                                    << "longer than 255";
    QTest::newRow("line break") << QByteArray("DTSTART;VALUE=DATE:20260105\r\nSUMMARY:a\\nb\r\n") << "line break";
}

void TestIcs::refused()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    const IcsImport::Result r = IcsImport::calendar(calendarOf(eventOf(body)), Language::English);
    QCOMPARE(r.error, QString());
    QCOMPARE(r.events.size(), size_t(1));
    QVERIFY(!r.events[0].alert);
    QVERIFY2(r.events[0].reason.contains(reason), qPrintable(r.events[0].reason));
}

void TestIcs::accepted_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("ahead"); // -1: the default
    QTest::newRow("once, timed, no alarm")
        << QByteArray("DTSTART:20260105T101500\r\nSUMMARY:s\r\n") << QDate(2026, 1, 5) << "O" << -1;
    QTest::newRow("UTC time counts on its local date")
        << QByteArray("DTSTART:20260105T233000Z\r\nSUMMARY:s\r\n") << QDate(2026, 1, 6) << "O" << -1;
    QTest::newRow("weekly, interval 1") << QByteArray("DTSTART;VALUE=DATE:20260105\r\nSUMMARY:s\r\n"
                                                      "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO\r\n")
                                        << QDate(2026, 1, 5) << "EW" << -1;
    QTest::newRow("every 2 months from an even month")
        << QByteArray("DTSTART;VALUE=DATE:20260210\r\nSUMMARY:s\r\nRRULE:FREQ=MONTHLY;INTERVAL=2\r\n")
        << QDate(2026, 2, 10) << "EEM" << -1;
    QTest::newRow("every 3 months, month end") << QByteArray("DTSTART;VALUE=DATE:20260131\r\nSUMMARY:s\r\n"
                                                             "RRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=-1\r\n")
                                               << QDate(2026, 1, 31) << "EQ" << -1;
    QTest::newRow("every 6 months") << QByteArray("DTSTART;VALUE=DATE:20260315\r\nSUMMARY:s\r\n"
                                                  "RRULE:FREQ=MONTHLY;INTERVAL=6;BYMONTHDAY=15\r\n")
                                    << QDate(2026, 3, 15) << "EHY" << -1;
    QTest::newRow("yearly, alarm a week ahead")
        << QByteArray("DTSTART;VALUE=DATE:20260424\r\nSUMMARY:s\r\nRRULE:FREQ=YEARLY\r\n"
                      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:s\r\nTRIGGER:-P1W\r\nEND:VALARM\r\n")
        << QDate(2026, 4, 24) << "EY" << 7;
}

void TestIcs::accepted()
{
    QFETCH(QByteArray, body);
    const IcsImport::Result r = IcsImport::calendar(calendarOf(eventOf(body)), Language::English);
    QCOMPARE(r.events.size(), size_t(1));
    QVERIFY2(r.events[0].alert, qPrintable(r.events[0].reason));
    const IcsImport::Alert& a = *r.events[0].alert;
    QTEST(a.firstDate, "first");
    QTEST(a.whenCode, "code");
    QFETCH(int, ahead);
    QCOMPARE(a.daysAhead.value_or(-1), ahead);
}

void TestIcs::notACalendar()
{
    for (const QByteArray& text : {QByteArray("Kalvento,version 2.21c;8-12-2026;O;0;False;0;;pay;\r\n"), QByteArray(),
             QByteArray("\x00\x01\x02", 3)}) {
        const IcsImport::Result r = IcsImport::calendar(text, Language::English);
        QVERIFY(r.error.contains(QStringLiteral("not an iCalendar file")));
        QVERIFY(r.events.empty());
    }
}

void TestIcs::colourNames()
{
    // Windows colour values: red in the low byte.
    QCOMPARE(CssColours::nearestName(0x0000FF), QStringLiteral("red"));
    QCOMPARE(CssColours::nearestName(0xFF0000), QStringLiteral("blue"));
    QCOMPARE(CssColours::nearestName(0x010101), QStringLiteral("black"));
    QCOMPARE(CssColours::valueOf(QStringLiteral("Navy")), std::optional<quint32>(0x800000));
    QCOMPARE(CssColours::valueOf(QStringLiteral("nocolour")), std::nullopt);
}

QTEST_GUILESS_MAIN(TestIcs)
#include "tst_ics.moc"
