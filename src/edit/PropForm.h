// The properties dialog of one alert: recurrence, days ahead, first date, message and colour.
//
// How the edit window uses it:
//   Add:    setCurrentRow(newRow); prepareForAdd(whenCodeOfRowAbove or "" to keep the choice); exec()
//   Change: prepareForEdit(currentRow); exec()
//   and in both cases exec() again while it returns kInvalidDate.
// exec() returns QDialog::Accepted (OK: the row is written, or, for a change, nothing when the date
// field was empty), QDialog::Rejected (Cancel: nothing written) or kInvalidDate (the date could not be
// read, or a new alert has none: the user saw a message, nothing was written, and the next showing
// keeps what the user entered). The single setters below prepare it field by field.
#pragma once

#include "platform/Help.h"
#include "platform/Language.h"

#include <QDialog>
#include <QString>
#include <array>

class AlertList;
class AlertSession;
class DateText;
class HelpService;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TCalendarDlg;
struct Settings;

class TPropForm : public QDialog
{
    Q_OBJECT

public:
    // The result of OK with a date the parser rejects: neither Accepted nor Rejected.
    static constexpr int kInvalidDate = 2;
    static constexpr int kHelpTopic = HelpTopic::Properties;
    static constexpr int kToolTipDuration = 10000;
    static constexpr int kWhenCount = 12;
    // The when-codes of RadioO .. RadioEY, top to bottom.
    static const std::array<const char*, kWhenCount> kWhenCodes;

    TPropForm(Language language, AlertSession& session, Settings& settings, TCalendarDlg& calendar,
        QWidget* parent = nullptr);

    // The grid row that OK writes (1 .. gridRowCount() - 1).
    void setCurrentRow(int gridRow);
    int currentRow() const { return m_row; }
    // Whether the row is a new alert, which OK refuses to leave without a date; set by the preparations.
    void setNewAlert(bool newAlert) { m_newAlert = newAlert; }
    bool newAlert() const { return m_newAlert; }
    // The main window's title; the caption is prefix + " - Properties" / " - Eigenschappen".
    void setCaptionPrefix(const QString& prefix);
    QString caption() const;
    // Also the calendar's help, which is opened from here.
    void setHelp(HelpService* help, const QString& helpFile);

    // Preparation for a new row: empty date and message, colour choice from the custom colour flag,
    // the default days ahead; a non-empty when-code selects its radio button, else the choice stays.
    void prepareForAdd(const QString& whenCode);
    // Preparation for an existing row (also makes it the current row): date field "  " + column 0,
    // recurrence by column 1 (kept when no code matches), days ahead column 2 (default when empty),
    // colour choice from the flag, a blank column 5 set to "0", the sample in column 5's colour
    // when the flag is on, else black, message column 3.
    void prepareForEdit(int gridRow);

    // Field by field.
    void setDateText(const QString& fieldText);
    QString dateText() const;
    // False when no radio button stands for the code; the choice then stays.
    bool selectWhenCode(const QString& code);
    QString selectedWhenCode() const;
    void setDaysAhead(int days);
    int daysAhead() const;
    // Selects CustomRadio or DefaultRadio; the sample and ColorBtn follow.
    void setCustomColourChoice(bool custom);
    bool customColourChoice() const;
    // A colour value (red in the low byte) as the sample's text colour.
    void setSampleColour(quint32 colourValue);
    quint32 sampleColour() const { return m_sampleColour; }
    void setMessage(const QString& text);
    QString message() const;

    QLineEdit* dateEdit() const { return m_dateEdit; }
    QSpinBox* spinEdit() const { return m_spinEdit; }
    QRadioButton* whenRadio(int index) const { return m_whenRadios.at(static_cast<size_t>(index)); }
    QRadioButton* defaultRadio() const { return m_defaultRadio; }
    QRadioButton* customRadio() const { return m_customRadio; }
    QLabel* testPanel() const { return m_testPanel; }
    QPlainTextEdit* propMemo() const { return m_propMemo; }

    void DateEditDblClick();
    void NowBtnClick();
    void DefaultBtnClick();
    void DefaultRadioClick();
    void ColorBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();
    void SpeedInfoClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void setTexts();
    void updateColourControls();
    bool dutch() const { return m_language == Language::Dutch; }
    bool rowValid() const;
    // The date field's text as it is stored and checked.
    QString storedDate() const;
    // Tells the user the date cannot be read and ends with kInvalidDate.
    void refuseDate(const QString& typed);

    Language m_language;
    AlertSession& m_session;
    AlertList& m_list;
    const DateText& m_dateText;
    Settings& m_settings;
    TCalendarDlg& m_calendar;
    HelpService* m_help = nullptr;
    QString m_helpFile;
    QString m_captionPrefix = QStringLiteral("Kalvento");
    int m_row = 1;
    bool m_newAlert = false;
    // Shown again after a refused date: the user's choices stay.
    bool m_reopening = false;
    quint32 m_sampleColour = 0;

    QGroupBox* m_whenGroup = nullptr;
    std::array<QRadioButton*, kWhenCount> m_whenRadios {};
    QGroupBox* m_aheadGroup = nullptr;
    QSpinBox* m_spinEdit = nullptr;
    QPushButton* m_defaultBtn = nullptr;
    QToolButton* m_speedInfo = nullptr;
    QGroupBox* m_dateGroup = nullptr;
    QLineEdit* m_dateEdit = nullptr;
    QPushButton* m_nowBtn = nullptr;
    QGroupBox* m_colorBox = nullptr;
    QRadioButton* m_defaultRadio = nullptr;
    QRadioButton* m_customRadio = nullptr;
    QPushButton* m_colorBtn = nullptr;
    QLabel* m_testPanel = nullptr;
    QPlainTextEdit* m_propMemo = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_helpBtn = nullptr;
};
