// The row that the properties dialog's OK and kalvento-cli add both write.
#include "model/AlertList.h"
#include "session/AlertRow.h"

#include <QTest>

class TestAlertRow : public QObject
{
    Q_OBJECT

private slots:
    void writesTheCells_data();
    void writesTheCells();
    void invalidDateText_data();
    void invalidDateText();
    void storedDateText_data();
    void storedDateText();
};

void TestAlertRow::writesTheCells_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("custom"); // -1 unset, 0 off, 1 on
    QTest::addColumn<bool>("listCustomBefore");
    QTest::addColumn<QString>("storedDate");
    QTest::addColumn<QString>("storedMessage");
    QTest::addColumn<bool>("listCustomAfter");
    QTest::addColumn<QString>("colourText");

    QTest::newRow("plain") << "8-12-2026"
                           << "pay taxes" << -1 << false << "8-12-2026"
                           << "pay taxes" << false << "old";
    QTest::newRow("spaces in the date") << "  8 - 12 - 2026"
                                        << "m" << -1 << false << "8-12-2026"
                                        << "m" << false << "old";
    QTest::newRow("carriage return") << "8-12-2026"
                                     << "one\rtwo" << -1 << false << "8-12-2026"
                                     << "one" << false << "old";
    QTest::newRow("line feed") << "8-12-2026"
                               << "one\ntwo" << -1 << false << "8-12-2026"
                               << "one" << false << "old";
    QTest::newRow("line separator") << "8-12-2026" << QString::fromUtf16(u"one\u2028two") << -1 << false << "8-12-2026"
                                    << "one" << false << "old";
    QTest::newRow("paragraph separator") << "8-12-2026" << QString::fromUtf16(u"one\u2029two") << -1 << false
                                         << "8-12-2026"
                                         << "one" << false << "old";
    QTest::newRow("break first") << "8-12-2026"
                                 << "\nrest" << -1 << false << "8-12-2026"
                                 << "" << false << "old";
    QTest::newRow("custom flag unset keeps the list's") << "8-12-2026"
                                                        << "m" << -1 << true << "8-12-2026"
                                                        << "m" << true << "old";
    QTest::newRow("custom on writes the colour") << "8-12-2026"
                                                 << "m" << 1 << false << "8-12-2026"
                                                 << "m" << true << "  FF00";
    QTest::newRow("custom off keeps the colour text") << "8-12-2026"
                                                      << "m" << 0 << true << "8-12-2026"
                                                      << "m" << false << "old";
}

void TestAlertRow::writesTheCells()
{
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(int, custom);
    QFETCH(bool, listCustomBefore);
    AlertList list;
    list.setGridRowCount(2);
    list.setCell(AlertList::Swatch, 1, QStringLiteral("x"));
    list.setCell(AlertList::ColourText, 1, QStringLiteral("old"));
    list.setCustomColour(listCustomBefore);

    AlertRowInput input;
    input.dateText = date;
    input.whenCode = QStringLiteral("EM");
    input.daysAhead = 12;
    input.message = message;
    if (custom >= 0)
        input.customColour = custom == 1;
    input.colour = 0xFF00;
    const QString written = AlertRow::write(list, 1, input);

    QTEST(written, "storedMessage");
    QTEST(list.cell(AlertList::FirstDate, 1), "storedDate");
    QCOMPARE(list.cell(AlertList::When, 1), QStringLiteral("EM"));
    QCOMPARE(list.cell(AlertList::Ahead, 1), QStringLiteral("12"));
    QTEST(list.cell(AlertList::Message, 1), "storedMessage");
    QCOMPARE(list.cell(AlertList::Swatch, 1), QString());
    QTEST(list.customColour(), "listCustomAfter");
    QTEST(list.cell(AlertList::ColourText, 1), "colourText");
}

void TestAlertRow::invalidDateText_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << Language::English << " 31/02/2027"
                             << "This date (31/02/2027)  is not correct.";
    QTest::newRow("Dutch") << Language::Dutch << "31 - 2 - 2027"
                           << "Deze datum (31-2-2027) is niet correct.";
}

void TestAlertRow::invalidDateText()
{
    QFETCH(Language, language);
    QFETCH(QString, typed);
    QTEST(AlertRow::invalidDateText(language, typed), "text");
}

void TestAlertRow::storedDateText_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("no pattern") << ""
                                << " 8 - 12 - 2026 "
                                << "8-12-2026";
    QTest::newRow("dash") << "d-M-yyyy"
                          << " 8 - 12 - 2026 "
                          << "8-12-2026";
    QTest::newRow("full stop and space") << "d. M. yyyy"
                                         << "8. 12. 2026"
                                         << "8.12.2026";
    QTest::newRow("space") << "d MMM yyyy"
                           << "  12   Mar  2026  "
                           << "12 Mar 2026";
    QTest::newRow("space, as written") << "d MMM yyyy"
                                       << "12 Mar 2026"
                                       << "12 Mar 2026";
    QTest::newRow("space, blanks only") << "d MMM yyyy"
                                        << "   "
                                        << "";
}

void TestAlertRow::storedDateText()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QTEST(AlertRow::storedDateText(typed, pattern), "stored");

    // The row and the refusal show the same form.
    AlertList list;
    list.setGridRowCount(2);
    AlertRowInput input;
    input.dateText = typed;
    AlertRow::write(list, 1, input, pattern);
    QTEST(list.cell(AlertList::FirstDate, 1), "stored");
    QFETCH(QString, stored);
    QCOMPARE(AlertRow::invalidDateText(Language::English, typed, pattern),
        QStringLiteral("This date (") + stored + QStringLiteral(")  is not correct."));
}

QTEST_GUILESS_MAIN(TestAlertRow)
#include "tst_alertrow.moc"
