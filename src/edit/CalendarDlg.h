// The calendar dialog: picks a date from a month grid, and gives the week number of a date to other windows.
#pragma once

#include "platform/Help.h"
#include "platform/Language.h"

#include <QDate>
#include <QDialog>
#include <QString>

class Clock;
class HelpService;
class LocaleDates;
class QLabel;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TClrBtn;

class TCalendarDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = HelpTopic::Calendar;

    TCalendarDlg(Language language, const LocaleDates& dates, const Clock& clock, QWidget* parent = nullptr);

    // The grid goes to the whole day of the value, the spins to its time of day.
    void SetDateTime(double dateValue);
    // Shows the dialog modally; true when a date was confirmed (OK or Today). Closing the window
    // by other means counts as Cancel.
    bool Execute(bool focusOk, const QString& captionPrefix);
    // The chosen date in the short date format, date only.
    QString GetDateText() const;
    int GetWeekNumber() const;
    // One month forward, as the month spin's up button.
    void NextMonth();
    void PrevMonth();
    void NextYear();
    void PrevYear();
    // The grid goes to today; the time spins stay.
    void SetToday();

    // Optional: F1 shows the dialog's help topic.
    void setHelp(HelpService* help, const QString& helpFile);

    QDate chosenDate() const { return m_chosen; }
    double chosenDateValue() const;
    // Fraction of a day.
    double timeOfDay() const { return m_timeOfDay; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    bool confirmed() const { return m_confirmed; }
    bool todayChosen() const { return m_todayChosen; }
    const Clock& clock() const { return m_clock; }
    // Prefix + " - Calendar" / " - Kalender".
    QString caption() const;

    void BtnOKClick();
    void BtnVandaagClick();
    void BtnCancelClick();
    void SpinUurChange(int value);
    void SpinMinuutChange(int value);
    void SpinSecondeChange(int value);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void setTexts();
    // Sets the grid's date and runs the change handling.
    void setGridDate(QDate date);
    void fillGrid();
    void Calendar1Change();
    void showDatePanels();
    void timeFromParts();
    void cellClicked(int row, int column);
    void focusStartButton();

    Language m_language;
    const LocaleDates& m_dates;
    const Clock& m_clock;
    HelpService* m_help = nullptr;
    QString m_helpFile;

    QDate m_gridDate;
    QDate m_chosen;
    int m_hour = 12;
    int m_minute = 0;
    int m_second = 0;
    int m_msec = 0;
    double m_timeOfDay = 0.5;
    bool m_confirmed = false;
    bool m_todayChosen = false;
    bool m_fillingGrid = false;

    QString m_captionPrefix;
    bool m_focusOk = true;

    QLabel* m_jaarLabel = nullptr;
    QLabel* m_jaarPanel = nullptr;
    QWidget* m_jaarSpin = nullptr;
    QLabel* m_maandLabel = nullptr;
    QLabel* m_maandPanel = nullptr;
    QWidget* m_maandSpin = nullptr;
    QLabel* m_weekLabel = nullptr;
    QLabel* m_weekPanel = nullptr;
    QLabel* m_kwartaalLabel = nullptr;
    QLabel* m_kwartaalPanel = nullptr;
    QLabel* m_datumPanel = nullptr;
    QTableWidget* m_calendar = nullptr;
    QLabel* m_labelTime = nullptr;
    QSpinBox* m_spinUur = nullptr;
    QSpinBox* m_spinMinuut = nullptr;
    QSpinBox* m_spinSeconde = nullptr;
    TClrBtn* m_btnOK = nullptr;
    TClrBtn* m_btnVandaag = nullptr;
    TClrBtn* m_btnCancel = nullptr;
};
