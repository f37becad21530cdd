// The properties dialog: preparing it, OK with its date check, Cancel, the colour choice and the calendar.
#include "edit/CalendarDlg.h"
#include "edit/ColourDialog.h"
#include "edit/PropForm.h"
#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "settings/Settings.h"
#include "support/ClrBtn.h"
#include "support/MessageBox.h"
#include "support/RecordingSession.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

struct Fixture
{
    explicit Fixture(Language l = Language::English)
        : language(l)
        , list(l)
        , dates(l == Language::Dutch ? TestSupport::dutchDates() : TestSupport::englishDates())
        , dateText(dates, l)
        , clock(TestSupport::at(2026, 12, 8, 9, 30))
        , session(list, settings, clock, dates, l)
        , calendar(l, dates, clock)
        , form(l, session.session, settings, calendar)
    {
        settings.daysAhead = 15;
        list.setGridRowCount(3);
        setRow(1, {"20-12-2026", "EY", "7", "pay taxes", "", "    FF"});
        setRow(2, {"1-3-2020", "O", "15", "dentist", "", ""});
        form.setCaptionPrefix(QStringLiteral("Kalvento"));
        MessageBox::clearNextAnswers();
        ColourDialog::clearNextColours();
    }

    void setRow(int row, const AlertList::Row& cells)
    {
        for (int c = 0; c < AlertList::kColumns; ++c)
            list.setCell(c, row, cells[size_t(c)]);
    }
    AlertList::Row row(int r) const
    {
        AlertList::Row cells;
        for (int c = 0; c < AlertList::kColumns; ++c)
            cells[size_t(c)] = list.cell(c, r);
        return cells;
    }

    template <typename T> T* control(const char* name) const
    {
        T* w = form.findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    void click(const char* name) const { control<QAbstractButton>(name)->click(); }
    QLineEdit* dateEdit() const { return control<QLineEdit>("DateEdit"); }

    // Clicks `button` of the calendar once it is up.
    void answerCalendar(const char* button, const std::function<void()>& before = {})
    {
        QTimer::singleShot(0, &calendar, [this, button, before] {
            [&] { QTRY_VERIFY(calendar.isVisible()); }();
            if (before)
                before();
            if (auto* b = calendar.findChild<QAbstractButton*>(QString::fromLatin1(button)))
                b->click();
            if (calendar.isVisible())
                calendar.done(QDialog::Rejected);
        });
    }
    void doubleClickDate() { QTest::mouseDClick(dateEdit(), Qt::LeftButton, {}, dateEdit()->rect().center()); }

    Language language;
    AlertList list;
    LocaleDates dates;
    DateText dateText;
    Settings settings;
    FixedClock clock;
    TestSupport::SessionOver session;
    TCalendarDlg calendar;
    TPropForm form;
};

} // namespace

using TestSupport::visible;

class TestPropForm : public QObject
{
    Q_OBJECT

private slots:
    void startState();
    void okWritesRow();
    void okWithDefaultColourKeepsColourText();
    void invalidDate_data();
    void invalidDate();
    void invalidDateIsThirdResultOfExec();
    void emptyDate_data();
    void emptyDate();
    void refusedDateKeepsChoicesWhenShownAgain();
    void datesTypedWithSpaces_data();
    void datesTypedWithSpaces();
    void monthNameMissingIsRefused();
    void cancelChangesNothing();
    void whenCodes_data();
    void whenCodes();
    void messageCutAtFirstLineBreak_data();
    void messageCutAtFirstLineBreak();
    void prepareForEdit();
    void prepareForAdd();
    void colourChoice();
    void colourDialogDefinesNoColours();
    void showingFollowsCustomFlag();
    void nowAndDefaultButtons();
    void dateEditOpensCalendar();
    void captionsAndTexts();
    void screenshots();
};

void TestPropForm::startState()
{
    Fixture f;
    QVERIFY(f.control<QRadioButton>("RadioEM")->isChecked());
    QCOMPARE(f.form.selectedWhenCode(), QStringLiteral("EM"));
    QCOMPARE(f.control<QSpinBox>("SpinEdit")->value(), 0);
    QCOMPARE(f.control<QSpinBox>("SpinEdit")->minimum(), 0);
    QCOMPARE(f.control<QSpinBox>("SpinEdit")->maximum(), 31);
    QVERIFY(f.control<QRadioButton>("DefaultRadio")->isChecked());
    QVERIFY(!f.control<QPushButton>("ColorBtn")->isEnabled());
    QVERIFY(f.control<QLabel>("TestPanel")->isHidden());
    QCOMPARE(f.form.palette().color(QPalette::Window), windowColour());
    QCOMPARE(f.control<QGroupBox>("GroupBox1")->findChildren<QRadioButton*>().size(), 12);
}

void TestPropForm::okWritesRow()
{
    Fixture f;
    f.form.prepareForEdit(2);
    f.dateEdit()->setText(QStringLiteral("  5-1-2027"));
    f.click("RadioEOW");
    f.control<QSpinBox>("SpinEdit")->setValue(9);
    f.click("CustomRadio");
    ColourDialog::setNextColour(QColor(0x12, 0x34, 0x56));
    f.click("ColorBtn");
    QCOMPARE(ColourDialog::pendingColours(), 0);
    f.control<QPlainTextEdit>("PropMemo")->setPlainText(QStringLiteral("call the dentist"));
    QVERIFY(!f.list.customColour());
    f.click("OKBtn");
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
    const AlertList::Row expected {"5-1-2027", "EOW", "9", "call the dentist", "", "563412"};
    QCOMPARE(f.row(2), expected);
    QVERIFY(f.list.customColour());
    QCOMPARE(f.row(1)[AlertList::Message], QStringLiteral("pay taxes"));

    // Spaces typed before the date are not stored; the text is kept as typed, not reformatted.
    f.form.prepareForEdit(1);
    f.dateEdit()->setText(QStringLiteral("   05-01-27 "));
    f.click("OKBtn");
    QCOMPARE(f.row(1)[AlertList::FirstDate], QStringLiteral("05-01-27"));
    QCOMPARE(f.row(1)[AlertList::ColourText], QStringLiteral("    FF"));
}

void TestPropForm::okWithDefaultColourKeepsColourText()
{
    Fixture f;
    f.list.setCustomColour(true);
    f.form.prepareForEdit(1);
    f.click("DefaultRadio");
    f.click("OKBtn");
    QVERIFY(!f.list.customColour());
    QCOMPARE(f.row(1)[AlertList::ColourText], QStringLiteral("    FF"));
    QCOMPARE(f.row(2)[AlertList::ColourText], QString());

    // Custom colour again: the stored value comes back.
    f.form.prepareForEdit(1);
    f.click("CustomRadio");
    QCOMPARE(f.form.sampleColour(), 0xFFu);
    f.click("OKBtn");
    QVERIFY(f.list.customColour());
    QCOMPARE(f.row(1)[AlertList::ColourText], QStringLiteral("    FF"));
}

void TestPropForm::invalidDate_data()
{
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("31-2-2027 en") << false << "  31-2-2027"
                                  << "This date (31-2-2027)  is not correct.";
    QTest::newRow("31-2-2027 nl") << true << "  31-2-2027"
                                  << "Deze datum (31-2-2027) is niet correct.";
    QTest::newRow("spaces inside") << false << " 1 - 2 - x"
                                   << "This date (1-2-x)  is not correct.";
    QTest::newRow("blanks only") << false << "  "
                                 << "This date ()  is not correct.";
}

void TestPropForm::invalidDate()
{
    QFETCH(bool, dutch);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture f(dutch ? Language::Dutch : Language::English);
    f.form.prepareForEdit(1);
    const AlertList::Row before = f.row(1);
    f.dateEdit()->setText(typed);
    f.click("RadioO");
    f.control<QPlainTextEdit>("PropMemo")->setPlainText(QStringLiteral("changed"));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.click("OKBtn");
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastText(), message);
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Critical);
    QCOMPARE(f.form.result(), TPropForm::kInvalidDate);
    QVERIFY(f.row(1) == before);
    QVERIFY(!f.list.customColour());
}

void TestPropForm::invalidDateIsThirdResultOfExec()
{
    Fixture f;
    f.form.prepareForEdit(1);
    f.dateEdit()->setText(QStringLiteral("  31-2-2027"));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    QTimer::singleShot(0, &f.form, [&f] {
        [&] { QTRY_VERIFY(f.form.isVisible()); }();
        f.click("OKBtn");
        if (f.form.isVisible())
            f.form.done(QDialog::Rejected);
    });
    QCOMPARE(f.form.exec(), TPropForm::kInvalidDate);

    QTimer::singleShot(0, &f.form, [&f] {
        [&] { QTRY_VERIFY(f.form.isVisible()); }();
        f.click("CancelBtn");
    });
    QCOMPARE(f.form.exec(), int(QDialog::Rejected));
}

void TestPropForm::emptyDate_data()
{
    QTest::addColumn<bool>("newAlert");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("change: closes, writes nothing") << false << int(QDialog::Accepted) << "";
    QTest::newRow("new alert: refused") << true << int(TPropForm::kInvalidDate) << "This date ()  is not correct.";
}

void TestPropForm::emptyDate()
{
    QFETCH(bool, newAlert);
    QFETCH(int, result);
    QFETCH(QString, message);
    Fixture f;
    f.form.setCurrentRow(2);
    if (newAlert) {
        f.form.prepareForAdd(QString());
    } else {
        f.form.prepareForEdit(2);
        f.dateEdit()->clear();
    }
    f.click("RadioED");
    f.control<QPlainTextEdit>("PropMemo")->setPlainText(QStringLiteral("typed"));
    const AlertList::Row before = f.row(2);
    if (newAlert)
        MessageBox::setNextAnswer(QMessageBox::Ok);
    f.click("OKBtn");
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(f.form.result(), result);
    QCOMPARE(f.row(2), before);
    if (newAlert) {
        QCOMPARE(MessageBox::lastText(), message);
        QCOMPARE(MessageBox::lastIcon(), QMessageBox::Critical);
        // What the user typed is there when the dialog shows again.
        QCOMPARE(f.form.message(), QStringLiteral("typed"));
        QCOMPARE(f.form.selectedWhenCode(), QStringLiteral("ED"));
    }
}

void TestPropForm::refusedDateKeepsChoicesWhenShownAgain()
{
    Fixture f;
    f.form.prepareForEdit(1);
    f.click("CustomRadio");
    ColourDialog::setNextColour(QColor(0, 0x80, 0));
    f.click("ColorBtn");
    f.dateEdit()->setText(QStringLiteral("  31-2-2027"));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.click("OKBtn");
    QCOMPARE(f.form.result(), TPropForm::kInvalidDate);

    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QVERIFY(f.control<QRadioButton>("CustomRadio")->isChecked());
    QCOMPARE(f.form.sampleColour(), 0x008000u);
    QCOMPARE(f.dateEdit()->text(), QStringLiteral("  31-2-2027"));
    QCOMPARE(f.form.focusWidget(), f.dateEdit());
    f.form.hide();

    // A fresh preparation shows the list's colour mode again.
    f.form.prepareForEdit(1);
    f.form.show();
    QVERIFY(f.control<QRadioButton>("DefaultRadio")->isChecked());
    f.form.hide();
}

void TestPropForm::datesTypedWithSpaces_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("date");
    QTest::newRow("d-M-yyyy") << "d-M-yyyy"
                              << " 15 - 12 - 2026"
                              << "15-12-2026" << QDate(2026, 12, 15);
    QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy"
                                << "  15 / 12 / 2026"
                                << "15/12/2026" << QDate(2026, 12, 15);
    QTest::newRow("dd-MMM-yyyy") << "dd-MMM-yyyy"
                                 << "  05 - Jan - 2027"
                                 << "05-Jan-2027" << QDate(2027, 1, 5);
    // A space as the separator: single spaces stay between the parts.
    QTest::newRow("d MMM yyyy, two-digit day") << "d MMM yyyy"
                                               << "  12 Mar 2026"
                                               << "12 Mar 2026" << QDate(2026, 3, 12);
    QTest::newRow("d MMM yyyy, one-digit day") << "d MMM yyyy"
                                               << "1 Mar 2026"
                                               << "1 Mar 2026" << QDate(2026, 3, 1);
    QTest::newRow("d MMM yyyy, runs of spaces") << "d MMM yyyy"
                                                << " 12   mar  2026 "
                                                << "12 mar 2026" << QDate(2026, 3, 12);
    QTest::newRow("d M yyyy") << "d M yyyy"
                              << "  8  12 2026"
                              << "8 12 2026" << QDate(2026, 12, 8);
}

// Where the month is a name, a date without one would be day 0 (30 Dec 1899), and the alert lost on the next load.
void TestPropForm::monthNameMissingIsRefused()
{
    Fixture f;
    f.dates.setShortDatePattern(QStringLiteral("d MMM yyyy"));
    f.form.prepareForEdit(1);
    const AlertList::Row before = f.row(1);
    f.dateEdit()->setText(QStringLiteral("15/12/2026"));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.click("OKBtn");
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("This date (15/12/2026)  is not correct."));
    QCOMPARE(f.form.result(), int(TPropForm::kInvalidDate));
    QVERIFY(f.row(1) == before);
}

void TestPropForm::datesTypedWithSpaces()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QDate, date);
    Fixture f;
    f.dates.setShortDatePattern(pattern);
    f.form.prepareForEdit(1);
    f.dateEdit()->setText(typed);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.click("OKBtn");
    QCOMPARE(MessageBox::pendingAnswers(), 1); // no message
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
    QCOMPARE(f.row(1)[AlertList::FirstDate], stored);
    // What is stored reads back as the date.
    QCOMPARE(f.dateText.ParseDateText(stored), DateValue::fromDate(date));

    // The calendar opens at it too.
    f.form.prepareForEdit(1);
    f.dateEdit()->setText(typed);
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QDate shown;
    f.answerCalendar("BtnCancel", [&] { shown = f.calendar.chosenDate(); });
    f.doubleClickDate();
    QCOMPARE(shown, date);
    f.form.hide();
}

void TestPropForm::cancelChangesNothing()
{
    Fixture f;
    f.form.prepareForEdit(1);
    const AlertList::Row before = f.row(1);
    f.dateEdit()->setText(QStringLiteral("  1-1-2030"));
    f.click("RadioEHY");
    f.control<QSpinBox>("SpinEdit")->setValue(3);
    f.click("CustomRadio");
    ColourDialog::setNextColour(QColor(Qt::green));
    f.click("ColorBtn");
    f.click("CancelBtn");
    QCOMPARE(f.form.result(), int(QDialog::Rejected));
    QVERIFY(f.row(1) == before);
    QVERIFY(!f.list.customColour());
}

void TestPropForm::whenCodes_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("dutch");
    QTest::newRow("O") << "RadioO"
                       << "O"
                       << "Once"
                       << "Eenmaal";
    QTest::newRow("ED") << "RadioED"
                        << "ED"
                        << "Every Day"
                        << "Elke Dag";
    QTest::newRow("EW") << "RadioEW"
                        << "EW"
                        << "Every Week"
                        << "Elke Week";
    QTest::newRow("EOW") << "RadioEOW"
                         << "EOW"
                         << "Every Odd Week"
                         << "Elke Oneven Week";
    QTest::newRow("EEW") << "RadioEEW"
                         << "EEW"
                         << "Every Even Week"
                         << "Elke Even Week";
    QTest::newRow("EFW") << "RadioEFW"
                         << "EFW"
                         << "Every Fourth Week"
                         << "Elke Vierde Week";
    QTest::newRow("EM") << "RadioEM"
                        << "EM"
                        << "Every Month"
                        << "Elke Maand";
    QTest::newRow("EOM") << "RadioEOM"
                         << "EOM"
                         << "Every Odd Month"
                         << "Elke Oneven Maand";
    QTest::newRow("EEM") << "RadioEEM"
                         << "EEM"
                         << "Every Even Month"
                         << "Elke Even Maand";
    QTest::newRow("EQ") << "RadioEQ"
                        << "EQ"
                        << "Every Quarter"
                        << "Elk Kwartaal";
    QTest::newRow("EHY") << "RadioEHY"
                         << "EHY"
                         << "Every Half Year"
                         << "Elk Half Jaar";
    QTest::newRow("EY") << "RadioEY"
                        << "EY"
                        << "Every Year"
                        << "Elk Jaar";
}

void TestPropForm::whenCodes()
{
    QFETCH(QString, radio);
    QFETCH(QString, code);
    QFETCH(QString, english);
    QFETCH(QString, dutch);
    Fixture f;
    f.form.prepareForEdit(1);
    f.click(radio.toLatin1().constData());
    f.click("OKBtn");
    QCOMPARE(f.row(1)[AlertList::When], code);
    QCOMPARE(f.control<QRadioButton>(radio.toLatin1().constData())->text(), english);

    // Preparing a row selects the radio button of its code.
    f.click("RadioO");
    f.setRow(2, {"1-3-2020", code, "15", "dentist", "", ""});
    f.form.prepareForEdit(2);
    QVERIFY(f.control<QRadioButton>(radio.toLatin1().constData())->isChecked());

    Fixture nl(Language::Dutch);
    QCOMPARE(nl.control<QRadioButton>(radio.toLatin1().constData())->text(), dutch);
}

void TestPropForm::messageCutAtFirstLineBreak_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("two lines") << "pay taxes\nbefore noon"
                               << "pay taxes";
    QTest::newRow("three lines") << "a\nb\nc"
                                 << "a";
    QTest::newRow("break first") << "\nsecond"
                                 << "";
    QTest::newRow("one line") << "one line only"
                              << "one line only";
}

void TestPropForm::messageCutAtFirstLineBreak()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Fixture f;
    f.form.prepareForEdit(1);
    f.control<QPlainTextEdit>("PropMemo")->setPlainText(typed);
    f.click("OKBtn");
    QCOMPARE(f.row(1)[AlertList::Message], stored);
    QCOMPARE(f.control<QPlainTextEdit>("PropMemo")->toPlainText(), stored);
}

void TestPropForm::prepareForEdit()
{
    Fixture f;
    f.setRow(2, {"1-3-2020", "XX", "", "dentist", "", "   "});
    f.click("RadioEQ");
    f.form.prepareForEdit(2);
    QCOMPARE(f.form.currentRow(), 2);
    QCOMPARE(f.dateEdit()->text(), QStringLiteral("  1-3-2020"));
    QVERIFY(f.control<QRadioButton>("RadioEQ")->isChecked()); // unknown code: the choice stays
    QCOMPARE(f.control<QSpinBox>("SpinEdit")->value(), 15); // empty: the default
    QCOMPARE(f.control<QPlainTextEdit>("PropMemo")->toPlainText(), QStringLiteral("dentist"));
    QCOMPARE(f.list.cell(AlertList::ColourText, 2), QStringLiteral("0"));
    QVERIFY(f.control<QRadioButton>("DefaultRadio")->isChecked());
    QCOMPARE(f.form.sampleColour(), 0u);

    f.list.setCustomColour(true);
    f.form.prepareForEdit(1);
    QCOMPARE(f.control<QSpinBox>("SpinEdit")->value(), 7);
    QVERIFY(f.control<QRadioButton>("RadioEY")->isChecked());
    QVERIFY(f.control<QRadioButton>("CustomRadio")->isChecked());
    QVERIFY(!f.control<QLabel>("TestPanel")->isHidden());
    QCOMPARE(f.form.sampleColour(), 0xFFu);
    QCOMPARE(f.control<QLabel>("TestPanel")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(f.control<QLabel>("TestPanel")->palette().color(QPalette::Window), QColor(Qt::white));
}

void TestPropForm::prepareForAdd()
{
    Fixture f;
    f.form.prepareForEdit(1);
    f.list.setGridRowCount(4);
    f.form.setCurrentRow(3);
    f.form.prepareForAdd(QStringLiteral("EW"));
    QVERIFY(f.dateEdit()->text().isEmpty());
    QVERIFY(f.control<QPlainTextEdit>("PropMemo")->toPlainText().isEmpty());
    QCOMPARE(f.control<QSpinBox>("SpinEdit")->value(), 15);
    QVERIFY(f.control<QRadioButton>("RadioEW")->isChecked());
    f.form.prepareForAdd(QString());
    QVERIFY(f.control<QRadioButton>("RadioEW")->isChecked());

    f.dateEdit()->setText(QStringLiteral("  2-2-2027"));
    f.control<QPlainTextEdit>("PropMemo")->setPlainText(QStringLiteral("new"));
    f.click("OKBtn");
    const AlertList::Row expected {"2-2-2027", "EW", "15", "new", "", ""};
    QCOMPARE(f.row(3), expected);
}

void TestPropForm::colourChoice()
{
    Fixture f;
    f.form.prepareForEdit(1);
    f.click("CustomRadio");
    QVERIFY(f.control<QPushButton>("ColorBtn")->isEnabled());
    QVERIFY(!f.control<QLabel>("TestPanel")->isHidden());
    QCOMPARE(f.form.sampleColour(), 0xFFu); // the row's colour

    ColourDialog::setNextColour(QColor()); // cancelled
    f.click("ColorBtn");
    QCOMPARE(f.form.sampleColour(), 0xFFu);
    QCOMPARE(ColourDialog::lastInitial(), QColor(Qt::red));

    ColourDialog::setNextColour(QColor(0, 0x80, 0));
    f.click("ColorBtn");
    QCOMPARE(f.form.sampleColour(), 0x008000u);

    f.click("DefaultRadio");
    QVERIFY(!f.control<QPushButton>("ColorBtn")->isEnabled());
    QVERIFY(f.control<QLabel>("TestPanel")->isHidden());

    // A row whose colour was never chosen shows black.
    f.form.prepareForEdit(2);
    f.click("CustomRadio");
    QCOMPARE(f.form.sampleColour(), 0u);
    f.click("OKBtn");
    QCOMPARE(f.row(2)[AlertList::ColourText], QStringLiteral("     0"));
}

void TestPropForm::colourDialogDefinesNoColours()
{
    const std::unique_ptr<QColorDialog> dialog(
        ColourDialog::create(QColor(Qt::red), nullptr, QStringLiteral("Select Color")));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Color"));
    QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
    QCOMPARE(dialog->currentColor(), QColor(Qt::red));
    int disabled = 0;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        const QString kind = QString::fromLatin1(child->metaObject()->className());
        if (kind.endsWith(QLatin1String("QColorPicker")) || kind.endsWith(QLatin1String("QColorLuminancePicker")))
            QVERIFY2(!child->isEnabled(), qPrintable(kind));
        // The name and number fields.
        if (qobject_cast<QLineEdit*>(child)) {
            QVERIFY(!child->isEnabled());
            ++disabled;
        }
    }
    QVERIFY(disabled > 0);
    // Adding a custom colour and taking one from the screen are off; OK and Cancel are not.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        const bool closes = qobject_cast<QDialogButtonBox*>(button->parentWidget());
        QVERIFY2(button->isEnabled() == closes, qPrintable(button->text()));
    }
    // Picking from the basic colours still works.
    dialog->setCurrentColor(QColor(Qt::blue));
    QCOMPARE(dialog->currentColor(), QColor(Qt::blue));
}

void TestPropForm::showingFollowsCustomFlag()
{
    Fixture f;
    f.list.setCustomColour(true);
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QVERIFY(f.control<QRadioButton>("CustomRadio")->isChecked());
    QVERIFY(f.control<QLabel>("TestPanel")->isVisible());
    QVERIFY(f.control<QPushButton>("ColorBtn")->isEnabled());
    // A repaint leaves the user's choice alone.
    f.click("DefaultRadio");
    f.form.repaint();
    QVERIFY(f.control<QRadioButton>("DefaultRadio")->isChecked());
    f.form.hide();

    f.list.setCustomColour(false);
    f.form.show();
    QVERIFY(f.control<QRadioButton>("DefaultRadio")->isChecked());
    QVERIFY(!f.control<QLabel>("TestPanel")->isVisible());
    f.form.hide();
}

void TestPropForm::nowAndDefaultButtons()
{
    Fixture f;
    f.form.prepareForEdit(1);
    f.click("NowBtn");
    QCOMPARE(f.dateEdit()->text(), QStringLiteral("  8-12-2026"));
    f.control<QSpinBox>("SpinEdit")->setValue(2);
    f.click("DefaultBtn");
    QCOMPARE(f.control<QSpinBox>("SpinEdit")->value(), 15);
}

void TestPropForm::dateEditOpensCalendar()
{
    Fixture f;
    f.form.prepareForEdit(1);
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));

    // The field's date is shown; one month on and OK.
    f.answerCalendar("BtnOK", [&f] {
        QCOMPARE(f.calendar.chosenDate(), QDate(2026, 12, 20));
        f.calendar.NextMonth();
    });
    f.doubleClickDate();
    QCOMPARE(f.dateEdit()->text(), QStringLiteral("  20-1-2027"));
    QCOMPARE(f.calendar.windowTitle(), QStringLiteral("Kalvento - Calendar"));

    // Cancel leaves the field.
    f.answerCalendar("BtnCancel", [&f] { f.calendar.NextMonth(); });
    f.doubleClickDate();
    QCOMPARE(f.dateEdit()->text(), QStringLiteral("  20-1-2027"));

    // An empty field opens at today, whatever a week-number user set last.
    f.calendar.SetDateTime(DateValue::fromDate(QDate(2001, 5, 5)));
    f.dateEdit()->clear();
    QDate shown;
    f.answerCalendar("BtnOK", [&] { shown = f.calendar.chosenDate(); });
    f.doubleClickDate();
    QCOMPARE(shown, QDate(2026, 12, 8));
    QCOMPARE(f.dateEdit()->text(), QStringLiteral("  8-12-2026"));

    // Today closes at once with today's date.
    f.dateEdit()->setText(QStringLiteral("  1-1-2030"));
    f.answerCalendar("BtnVandaag");
    f.doubleClickDate();
    QCOMPARE(f.dateEdit()->text(), QStringLiteral("  8-12-2026"));

    // F4 is the keyboard way.
    f.answerCalendar("BtnOK", [&f] { f.calendar.NextMonth(); });
    f.dateEdit()->setFocus();
    QTest::keyClick(f.dateEdit(), Qt::Key_F4);
    QCOMPARE(f.dateEdit()->text(), QStringLiteral("  8-1-2027"));

    // A field the parser rejects gives its message and no calendar.
    f.dateEdit()->setText(QStringLiteral("  xx"));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.doubleClickDate();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("'  xx' is not a valid date"));
    QVERIFY(!f.calendar.isVisible());
    QCOMPARE(f.dateEdit()->text(), QStringLiteral("  xx"));
    f.form.hide();
}

void TestPropForm::captionsAndTexts()
{
    Fixture en;
    QCOMPARE(en.form.windowTitle(), QStringLiteral("Kalvento - Properties"));
    QCOMPARE(visible(en.control<QGroupBox>("GroupBox1")->title()), QStringLiteral(" When to Alert "));
    QCOMPARE(visible(en.control<QGroupBox>("GroupBox2")->title()), QStringLiteral(" Nr. of days ahead "));
    QCOMPARE(visible(en.control<QGroupBox>("GroupBox3")->title()), QStringLiteral(" Date of first Event "));
    QCOMPARE(visible(en.control<QGroupBox>("ColorBox")->title()), QStringLiteral(" Color "));
    QCOMPARE(visible(en.control<QPushButton>("NowBtn")->text()), QStringLiteral("Now"));
    QCOMPARE(en.control<QPushButton>("OKBtn")->toolTip(), QStringLiteral("Accept Changes in Properties"));
    QCOMPARE(en.dateEdit()->toolTip(), QStringLiteral("Doubleclick for Calendar"));
    en.form.setCaptionPrefix(QStringLiteral("Kalvento 3"));
    QCOMPARE(en.form.windowTitle(), QStringLiteral("Kalvento 3 - Properties"));

    Fixture nl(Language::Dutch);
    QCOMPARE(nl.form.windowTitle(), QStringLiteral("Kalvento - Eigenschappen"));
    QCOMPARE(visible(nl.control<QGroupBox>("GroupBox1")->title()), QStringLiteral(" Wanneer waarschuwen "));
    QCOMPARE(visible(nl.control<QPushButton>("DefaultBtn")->text()), QStringLiteral("Standaard"));
    QCOMPARE(visible(nl.control<QPushButton>("NowBtn")->text()), QStringLiteral("Vandaag"));
    QCOMPARE(nl.control<QRadioButton>("CustomRadio")->text(), QStringLiteral("Keuzekleur"));
    QCOMPARE(visible(nl.control<QPushButton>("ColorBtn")->text()), QStringLiteral("Selecteer Kleur"));
    QCOMPARE(nl.control<QPushButton>("CancelBtn")->toolTip(), QStringLiteral("Negeer Wijzigingen in Eigenschappen"));
    QCOMPARE(nl.dateEdit()->toolTip(), QStringLiteral("Doubleclick for Calendar"));

    // Every push button and group box but the "?" can be reached with Alt and a letter of its own.
    for (Fixture* f : {&en, &nl}) {
        QStringList texts;
        for (const QGroupBox* g : f->form.findChildren<QGroupBox*>())
            texts << g->title();
        for (const QPushButton* b : f->form.findChildren<QPushButton*>())
            texts << b->text();
        QCOMPARE(texts.size(), 10);
        QSet<QChar> letters;
        for (const QString& text : std::as_const(texts)) {
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            QVERIFY2(at >= 0 && at + 1 < text.size() && text.count(QLatin1Char('&')) == 1, qPrintable(text));
            QVERIFY2(!letters.contains(text.at(at + 1).toLower()), qPrintable(text));
            letters.insert(text.at(at + 1).toLower());
        }
    }
}

void TestPropForm::screenshots()
{
    // Pictures to look at, made only when asked for.
    const QString folder = qEnvironmentVariable("KALVENTO_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("KALVENTO_SCREENSHOTS names no folder");
    for (const Language l : {Language::English, Language::Dutch}) {
        Fixture f(l);
        f.list.setCustomColour(true);
        f.form.prepareForEdit(1);
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        const QString name = l == Language::Dutch ? QStringLiteral("nl") : QStringLiteral("en");
        QVERIFY(f.form.grab().save(folder + QStringLiteral("/propform_%1.png").arg(name)));
        f.form.hide();
    }
}

QTEST_MAIN(TestPropForm)
#include "tst_propform.moc"
