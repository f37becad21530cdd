// The calendar dialog: grid and panels, week numbers, month and year steps, time spins, results of showing it.
#include "edit/CalendarDlg.h"
#include "engine/WeekNumber.h"
#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "support/ClrBtn.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

struct Fixture
{
    explicit Fixture(Language l = Language::English)
        : dates(l == Language::Dutch ? TestSupport::dutchDates() : TestSupport::englishDates())
        , clock(TestSupport::at(2026, 12, 8, 9, 30, 15))
        , dlg(l, dates, clock)
    { }

    template <typename T> T* control(const char* name) const
    {
        T* w = dlg.findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    QString panel(const char* name) const { return control<QLabel>(name)->text(); }
    QTableWidget* grid() const { return control<QTableWidget>("Calendar1"); }
    void setDate(int y, int m, int d) { dlg.SetDateTime(DateValue::fromDate(QDate(y, m, d))); }

    // Shows the dialog modally and runs `inside` once it is up; returns Execute's result.
    bool execute(const std::function<void()>& inside, bool focusOk = true)
    {
        QTimer::singleShot(0, &dlg, [this, inside] {
            // A failed check inside must still close the dialog.
            [&] {
                QTRY_VERIFY(dlg.isVisible());
                inside();
            }();
            if (dlg.isVisible())
                dlg.done(QDialog::Rejected);
        });
        return dlg.Execute(focusOk, QStringLiteral("Kalvento"));
    }

    LocaleDates dates;
    FixedClock clock;
    TCalendarDlg dlg;
};

} // namespace

class TestCalendarDlg : public QObject
{
    Q_OBJECT

private slots:
    void startsOnTodayAtNoon();
    void panels_data();
    void panels();
    void weekPanelFollowsWeekNumber();
    void fractionGoesToSpins();
    void gridLayout();
    void clickingDaySelectsIt();
    void steps_data();
    void steps();
    void spinsClampAndKeepDate();
    void executeResults();
    void todayButton();
    void closingIsCancel();
    void focusAndCaption();
    void coloursAndDutchTexts();
    void screenshots();
};

void TestCalendarDlg::startsOnTodayAtNoon()
{
    Fixture f;
    QCOMPARE(f.dlg.chosenDate(), QDate(2026, 12, 8));
    QCOMPARE(f.control<QSpinBox>("SpinUur")->value(), 12);
    QCOMPARE(f.control<QSpinBox>("SpinMinuut")->value(), 0);
    QCOMPARE(f.control<QSpinBox>("SpinSeconde")->value(), 0);
    QCOMPARE(f.dlg.timeOfDay(), 0.5);
    QCOMPARE(f.panel("DatumPanel"), QStringLiteral("8-12-2026"));
}

void TestCalendarDlg::panels_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("quarter");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 Jan") << QDate(2026, 1, 1) << "2026"
                           << "1"
                           << "January"
                           << "1-1-2026";
    QTest::newRow("31 Mar") << QDate(2026, 3, 31) << "2026"
                            << "1"
                            << "March"
                            << "31-3-2026";
    QTest::newRow("1 Apr") << QDate(2026, 4, 1) << "2026"
                           << "2"
                           << "April"
                           << "1-4-2026";
    QTest::newRow("30 Sep") << QDate(2027, 9, 30) << "2027"
                            << "3"
                            << "September"
                            << "30-9-2027";
    QTest::newRow("1 Oct") << QDate(2027, 10, 1) << "2027"
                           << "4"
                           << "October"
                           << "1-10-2027";
    QTest::newRow("31 Dec") << QDate(1999, 12, 31) << "1999"
                            << "4"
                            << "December"
                            << "31-12-1999";
}

void TestCalendarDlg::panels()
{
    QFETCH(QDate, date);
    QFETCH(QString, year);
    QFETCH(QString, quarter);
    QFETCH(QString, month);
    QFETCH(QString, text);
    Fixture f;
    f.dlg.SetDateTime(DateValue::fromDate(date));
    QCOMPARE(f.panel("JaarPanel"), year);
    QCOMPARE(f.panel("KwartaalPanel"), quarter);
    QCOMPARE(f.panel("MaandPanel"), month);
    QCOMPARE(f.panel("DatumPanel"), text);
    QCOMPARE(f.dlg.GetDateText(), text);
}

void TestCalendarDlg::weekPanelFollowsWeekNumber()
{
    Fixture f;
    int checked = 0;
    for (QDate d(2020, 1, 1); d <= QDate(2030, 12, 31); d = d.addDays(1)) {
        const double value = DateValue::fromDate(d);
        f.dlg.SetDateTime(value);
        const int expected = WeekNumber(value);
        if (f.panel("WeekPanel") != QString::number(expected) || f.dlg.GetWeekNumber() != expected)
            QFAIL(qPrintable(QStringLiteral("%1: panel %2, GetWeekNumber %3, rule %4")
                                 .arg(d.toString(Qt::ISODate), f.panel("WeekPanel"))
                                 .arg(f.dlg.GetWeekNumber())
                                 .arg(expected)));
        ++checked;
    }
    QCOMPARE(checked, QDate(2020, 1, 1).daysTo(QDate(2030, 12, 31)) + 1);
}

void TestCalendarDlg::fractionGoesToSpins()
{
    Fixture f;
    f.dlg.SetDateTime(3.75);
    QCOMPARE(f.dlg.chosenDate(), QDate(1900, 1, 2));
    QCOMPARE(f.control<QSpinBox>("SpinUur")->value(), 18);
    QCOMPARE(f.control<QSpinBox>("SpinMinuut")->value(), 0);
    QCOMPARE(f.control<QSpinBox>("SpinSeconde")->value(), 0);
    QCOMPARE(f.dlg.timeOfDay(), 0.75);

    // 10:20:30.5 keeps its milliseconds in the held time of day.
    const double t = (10 * 3600 + 20 * 60 + 30.5) / 86400.0;
    f.dlg.SetDateTime(DateValue::fromDate(QDate(2026, 6, 1)) + t);
    QCOMPARE(f.dlg.chosenDate(), QDate(2026, 6, 1));
    QCOMPARE(f.dlg.hour(), 10);
    QCOMPARE(f.dlg.minute(), 20);
    QCOMPARE(f.dlg.second(), 30);
    QCOMPARE(f.control<QSpinBox>("SpinSeconde")->value(), 30);
    QVERIFY(qAbs(f.dlg.timeOfDay() - t) < 1e-9);
    QCOMPARE(f.dlg.GetDateText(), QStringLiteral("1-6-2026"));
}

void TestCalendarDlg::gridLayout()
{
    Fixture f;
    QTableWidget* grid = f.grid();
    QCOMPARE(grid->columnCount(), 7);
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Sun"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Mon"));
    QCOMPARE(grid->horizontalHeaderItem(6)->text(), QStringLiteral("Sat"));

    // January 2026 begins on a Thursday.
    f.setDate(2026, 1, 14);
    for (int c = 0; c < 4; ++c) {
        QVERIFY(grid->item(0, c)->text().isEmpty());
        QCOMPARE(grid->item(0, c)->flags(), Qt::NoItemFlags);
    }
    QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("1"));
    QCOMPARE(grid->item(4, 6)->text(), QStringLiteral("31"));
    QVERIFY(grid->item(5, 0)->text().isEmpty());
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->currentColumn(), 3);

    // A month that needs all six week rows: May 2026 starts on a Friday and has 31 days.
    f.setDate(2026, 5, 31);
    QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("1"));
    QCOMPARE(grid->item(5, 0)->text(), QStringLiteral("31"));
    QCOMPARE(grid->currentRow(), 5);
    QCOMPARE(grid->currentColumn(), 0);
}

void TestCalendarDlg::clickingDaySelectsIt()
{
    Fixture f;
    f.setDate(2026, 1, 14);
    f.dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.dlg));
    QTableWidget* grid = f.grid();
    const auto clickCell = [grid](int row, int column) {
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    };
    clickCell(3, 2); // Tuesday 20 January
    QCOMPARE(f.dlg.chosenDate(), QDate(2026, 1, 20));
    QCOMPARE(f.panel("DatumPanel"), QStringLiteral("20-1-2026"));
    QCOMPARE(f.panel("WeekPanel"), QStringLiteral("4"));

    clickCell(0, 0); // empty
    QCOMPARE(f.dlg.chosenDate(), QDate(2026, 1, 20));

    // Keyboard: right arrow and Page Down.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(f.dlg.chosenDate(), QDate(2026, 1, 21));
    QTest::keyClick(grid, Qt::Key_PageDown);
    QCOMPARE(f.dlg.chosenDate(), QDate(2026, 2, 21));
    QTest::keyClick(grid, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(f.dlg.chosenDate(), QDate(2025, 2, 21));
    f.dlg.hide();
}

void TestCalendarDlg::steps_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("31 Jan + month") << QDate(2025, 1, 31) << "MaandSpinUp" << QDate(2025, 2, 28);
    QTest::newRow("31 Jan + month, leap") << QDate(2024, 1, 31) << "MaandSpinUp" << QDate(2024, 2, 29);
    QTest::newRow("31 Mar - month") << QDate(2024, 3, 31) << "MaandSpinDown" << QDate(2024, 2, 29);
    QTest::newRow("31 May - month") << QDate(2026, 5, 31) << "MaandSpinDown" << QDate(2026, 4, 30);
    QTest::newRow("31 Dec + month") << QDate(2025, 12, 31) << "MaandSpinUp" << QDate(2026, 1, 31);
    QTest::newRow("15 Jan - month") << QDate(2026, 1, 15) << "MaandSpinDown" << QDate(2025, 12, 15);
    QTest::newRow("29 Feb + year") << QDate(2024, 2, 29) << "JaarSpinUp" << QDate(2025, 2, 28);
    QTest::newRow("29 Feb - year") << QDate(2024, 2, 29) << "JaarSpinDown" << QDate(2023, 2, 28);
    QTest::newRow("28 Feb + year") << QDate(2023, 2, 28) << "JaarSpinUp" << QDate(2024, 2, 28);
    QTest::newRow("last year") << QDate(9999, 12, 31) << "JaarSpinUp" << QDate(9999, 12, 31);
    QTest::newRow("last month") << QDate(9999, 12, 31) << "MaandSpinUp" << QDate(9999, 12, 31);
    QTest::newRow("first month") << QDate(1, 1, 1) << "MaandSpinDown" << QDate(1, 1, 1);
    QTest::newRow("NextMonth") << QDate(2025, 1, 31) << "" << QDate(2025, 2, 28);
}

void TestCalendarDlg::steps()
{
    QFETCH(QDate, start);
    QFETCH(QString, button);
    QFETCH(QDate, expected);
    Fixture f;
    f.dlg.SetDateTime(DateValue::fromDate(start));
    QCOMPARE(f.dlg.chosenDate(), start);
    if (button.isEmpty())
        f.dlg.NextMonth();
    else
        f.control<QToolButton>(button.toLatin1().constData())->click();
    QCOMPARE(f.dlg.chosenDate(), expected);
    QCOMPARE(f.panel("DatumPanel"), f.dates.formatShort(expected));
    QCOMPARE(f.panel("JaarPanel"), QString::number(expected.year()));
    QCOMPARE(f.panel("MaandPanel"), DateNames::english().longMonths[size_t(expected.month() - 1)]);
    QCOMPARE(f.panel("WeekPanel"), QString::number(WeekNumber(DateValue::fromDate(expected))));
}

void TestCalendarDlg::spinsClampAndKeepDate()
{
    Fixture f;
    f.setDate(2026, 3, 1);
    f.dlg.SpinUurChange(24);
    f.dlg.SpinMinuutChange(75);
    f.dlg.SpinSecondeChange(60);
    QCOMPARE(f.dlg.hour(), 23);
    QCOMPARE(f.dlg.minute(), 59);
    QCOMPARE(f.dlg.second(), 59);
    QCOMPARE(f.dlg.timeOfDay(), (23 * 3600 + 59 * 60 + 59) / 86400.0);

    f.control<QSpinBox>("SpinUur")->setValue(6);
    QCOMPARE(f.dlg.hour(), 6);
    QCOMPARE(f.dlg.chosenDate(), QDate(2026, 3, 1));
    // A new day in the grid takes the time from the spins again.
    f.setDate(2026, 3, 2);
    QCOMPARE(f.dlg.hour(), 0);
    QCOMPARE(f.dlg.timeOfDay(), 0.0);
}

void TestCalendarDlg::executeResults()
{
    Fixture f;
    f.setDate(2027, 1, 5);
    QVERIFY(f.execute([&f] { f.control<TClrBtn>("BtnOK")->click(); }));
    QVERIFY(!f.dlg.isVisible());
    QVERIFY(f.dlg.confirmed());
    QVERIFY(!f.dlg.todayChosen());
    QCOMPARE(f.dlg.GetDateText(), QStringLiteral("5-1-2027"));

    QVERIFY(!f.execute([&f] {
        f.dlg.NextMonth();
        f.control<TClrBtn>("BtnCancel")->click();
    }));
    QVERIFY(!f.dlg.confirmed());

    QVERIFY(!f.execute([&f] { QTest::keyClick(&f.dlg, Qt::Key_Escape); }));
    QVERIFY(f.execute([&f] { QTest::keyClick(f.control<TClrBtn>("BtnOK"), Qt::Key_Return); }));
}

void TestCalendarDlg::todayButton()
{
    Fixture f;
    f.setDate(2020, 2, 29);
    f.control<QSpinBox>("SpinUur")->setValue(7);
    QVERIFY(f.execute([&f] { f.control<TClrBtn>("BtnVandaag")->click(); }));
    QVERIFY(f.dlg.todayChosen());
    QCOMPARE(f.dlg.chosenDate(), QDate(2026, 12, 8));
    QCOMPARE(f.dlg.GetDateText(), QStringLiteral("8-12-2026"));
    QCOMPARE(f.dlg.timeOfDay(), (9 * 3600 + 30 * 60 + 15) / 86400.0);
    QCOMPARE(f.control<QSpinBox>("SpinUur")->value(), 7);

    // The next showing clears it.
    QVERIFY(f.execute([&f] { f.control<TClrBtn>("BtnOK")->click(); }));
    QVERIFY(!f.dlg.todayChosen());
}

void TestCalendarDlg::closingIsCancel()
{
    Fixture f;
    QVERIFY(f.execute([&f] { f.control<TClrBtn>("BtnOK")->click(); }));
    // The window-close command after an earlier OK still counts as Cancel.
    QVERIFY(!f.execute([&f] { QVERIFY(f.dlg.close()); }));
    QVERIFY(!f.dlg.confirmed());
}

void TestCalendarDlg::focusAndCaption()
{
    Fixture f;
    QWidget* focused = nullptr;
    QString title;
    f.execute(
        [&] {
            QApplication::setActiveWindow(&f.dlg);
            QTRY_VERIFY(f.dlg.focusWidget() != nullptr);
            focused = f.dlg.focusWidget();
            title = f.dlg.windowTitle();
        },
        true);
    QCOMPARE(focused, f.control<QWidget>("BtnOK"));
    QCOMPARE(title, QStringLiteral("Kalvento - Calendar"));

    f.execute(
        [&] {
            QApplication::setActiveWindow(&f.dlg);
            QTRY_COMPARE(f.dlg.focusWidget(), f.control<QWidget>("BtnCancel"));
            focused = f.dlg.focusWidget();
        },
        false);
    QCOMPARE(focused, f.control<QWidget>("BtnCancel"));
    QVERIFY(!(f.dlg.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestCalendarDlg::coloursAndDutchTexts()
{
    Fixture f(Language::Dutch);
    QCOMPARE(f.dlg.palette().color(QPalette::Window), windowColour());
    for (const char* name : {"BtnOK", "BtnVandaag", "BtnCancel"}) {
        QCOMPARE(f.control<TClrBtn>(name)->BackColor(), windowColour());
        QCOMPARE(f.control<TClrBtn>(name)->HoverColor(), hoverColour());
    }
    QCOMPARE(windowColour(), QColor(0xFF, 0xFF, 0xE3));
    QCOMPARE(hoverColour(), QColor(0xFF, 0xFF, 0x88));
    QCOMPARE(f.panel("JaarLabel"), QStringLiteral("Jaar"));
    QCOMPARE(f.panel("MaandLabel"), QStringLiteral("Maand"));
    QCOMPARE(f.panel("WeekLabel"), QStringLiteral("Week"));
    QCOMPARE(f.panel("KwartaalLabel"), QStringLiteral("Kwartaal"));
    QCOMPARE(f.panel("LabelTime"), QStringLiteral("Tijd"));
    QCOMPARE(f.control<TClrBtn>("BtnVandaag")->text(), QStringLiteral("&Vandaag"));
    QCOMPARE(f.control<TClrBtn>("BtnCancel")->text(), QStringLiteral("&Annuleren"));
    QCOMPARE(f.control<TClrBtn>("BtnOK")->text(), QStringLiteral("&OK"));
    QCOMPARE(f.panel("MaandPanel"), QStringLiteral("december"));
    QCOMPARE(f.grid()->horizontalHeaderItem(0)->text(), f.dates.names().shortDays[6]);
}

void TestCalendarDlg::screenshots()
{
    // Pictures to look at, made only when asked for.
    const QString folder = qEnvironmentVariable("KALVENTO_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("KALVENTO_SCREENSHOTS names no folder");
    for (const Language l : {Language::English, Language::Dutch}) {
        Fixture f(l);
        f.setDate(2026, 12, 8);
        f.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dlg));
        const QString name = l == Language::Dutch ? QStringLiteral("nl") : QStringLiteral("en");
        QVERIFY(f.dlg.grab().save(folder + QStringLiteral("/calendardlg_%1.png").arg(name)));
        f.dlg.hide();
    }
}

QTEST_MAIN(TestCalendarDlg)
#include "tst_calendardlg.moc"
