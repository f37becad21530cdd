// The edit window: the grid over the alert list, its drawing, add, change, delete, menu and closing.
#include "edit/CalendarDlg.h"
#include "edit/EditForm.h"
#include "edit/PrintForm.h"
#include "edit/PropForm.h"
#include "model/AlertList.h"
#include "model/DataFile.h"
#include "model/DateText.h"
#include "platform/Clock.h"
#include "settings/Settings.h"
#include "support/DialogDriver.h"
#include "support/Fakes.h"
#include "support/FileDialog.h"
#include "support/MessageBox.h"
#include "support/RecordingSession.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <functional>
#include <memory>

using TestSupport::whenShown;

namespace {

using TestSupport::RecordingHelp;

// As a mouse gives it: a click, then the double click.
void doubleClick(QWidget* widget, QPoint pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

struct Fixture
{
    explicit Fixture(Language l = Language::English)
        : language(l)
        , clock(TestSupport::at(2026, 6, 15, 9))
        , locale(l == Language::Dutch ? TestSupport::dutchDates() : TestSupport::englishDates())
        , dates(locale, l)
        , list(l)
        , session(list, settings, clock, locale, l)
        , calendar(l, locale, clock)
        , prop(l, session.session, settings, calendar)
        , print(l, list, settings, locale, clock)
        , form(l, list, settings, session.session, dates, prop, print, help, QStringLiteral("Kalvento_e.chm"))
    {
        form.setClock(clock);
    }

    // Rows of first date, when-code, message and colour text; row n's days ahead is n.
    void fill(const QList<QStringList>& rows)
    {
        list.setGridRowCount(static_cast<int>(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            list.setCell(AlertList::FirstDate, r + 1, rows[r][0]);
            list.setCell(AlertList::When, r + 1, rows[r][1]);
            list.setCell(AlertList::Ahead, r + 1, QString::number(r + 1));
            list.setCell(AlertList::Message, r + 1, rows[r][2]);
            list.setCell(AlertList::ColourText, r + 1, rows[r].value(3));
        }
    }
    void fillThree()
    {
        fill({{"20-12-2026", "EY", "pay taxes", "    FF"}, {"5-1-2027", "EM", "rent", "FF0000"},
            {"1-3-2020", "O", "dentist", ""}});
    }
    void open()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    QStringList messages() const
    {
        QStringList out;
        for (int row = 1; row < list.gridRowCount(); ++row)
            out << list.cell(AlertList::Message, row);
        return out;
    }
    QTableView* grid() const { return form.StringGrid(); }
    QPoint cellCentre(int gridRow, int column) const
    {
        return grid()->visualRect(list.index(gridRow - 1, column)).center();
    }
    QColor pixel(int gridRow, int column) const
    {
        const QImage image = grid()->viewport()->grab().toImage();
        const QRect r = grid()->visualRect(list.index(gridRow - 1, column));
        // Near the right edge, clear of the text.
        return image.pixelColor(r.right() - 4, r.top() + r.height() / 2);
    }
    template <typename T> T* propControl(const char* name) const
    {
        return prop.findChild<T*>(QString::fromLatin1(name));
    }
    void propOk() const { propControl<QPushButton>("OKBtn")->click(); }
    void propCancel() const { propControl<QPushButton>("CancelBtn")->click(); }

    Language language;
    FixedClock clock;
    LocaleDates locale;
    DateText dates;
    Settings settings;
    RecordingHelp help;
    AlertList list;
    TestSupport::SessionOver session;
    TCalendarDlg calendar;
    TPropForm prop;
    TPrintForm print;
    TEditForm form;
};

} // namespace

class TestEditForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void texts_data();
    void texts();
    void gridIsTheList();
    void openingSortsAndFocuses();
    void cellDrawing();
    void deleteRows();
    void deleteCurrentRow_data();
    void deleteCurrentRow();
    void addThroughDialog();
    void addFirstAlertCancelled();
    void addRefusedDateReopens_data();
    void addRefusedDateReopens();
    void changeByDoubleClick();
    void changeByF2ReopensOnInvalidDate();
    void selectionFollowsChangedAlert();
    void loadedRowsStayRecords();
    void messageToolTip();
    void helpInPropertiesAndCalendar();
    void popupMenu_data();
    void popupMenu();
    void icsExportImport_data();
    void icsExportImport();
    void shortcuts();
    void closingStoresWidths();
    void helpAndPrint();
};

void TestEditForm::init()
{
    MessageBox::clearNextAnswers();
}

void TestEditForm::texts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("english") << Language::English << "Kalvento - Edit"
                             << QStringList {"1st Date", " When ", " Ahead", "Message", "Color", "Color Value"}
                             << "Doubleclick Item or Click \"Edit Properties\" Button to edit a line"
                             << "Cancel";
    QTest::newRow("dutch") << Language::Dutch << "Kalvento - Wijzig"
                           << QStringList {"1e Datum", "Wanneer", "Vooraf", "Bericht", "Kleur", "Kleurwaarde"}
                           << "Dubbelklik op het item of klik de \"Wijzig Eigenschappen\"-knop om een regel te wijzigen"
                           << "Annuleren";
}

void TestEditForm::texts()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QStringList, headers);
    QFETCH(QString, status);
    QFETCH(QString, cancel);
    Fixture f(language);
    f.fill({{"20-12-2026", "EY", "pay taxes", "    FF"}, {"5-1-2027", "EM", "rent", "FF0000"},
        {"1-3-2020", "O", "dentist", ""}});
    f.list.setCustomColour(true);
    f.open();
    QCOMPARE(f.form.windowTitle(), title);
    for (int c = 0; c < AlertList::kColumns; ++c)
        QCOMPARE(f.grid()->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    auto* label = f.form.findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label);
    QCOMPARE(label->text(), status);
    QVERIFY(label->wordWrap());
    // The "&" marks the Alt-letter mnemonic, shown as an underline.
    QCOMPARE(f.form.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->text(), QLatin1Char('&') + cancel);
    const bool nl = language == Language::Dutch;
    QCOMPARE(f.form.findChild<QToolButton*>(QStringLiteral("SpeedEdit"))->toolTip(),
        nl ? QStringLiteral("Wijzig Eigenschappen") : QStringLiteral("Edit Properties"));
    QCOMPARE(f.form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->toolTip(),
        nl ? QStringLiteral("Eindig Wijzigen") : QStringLiteral("End Edit Session"));
}

void TestEditForm::gridIsTheList()
{
    Fixture f;
    f.fillThree();
    f.open();
    QTableView* grid = f.grid();
    QCOMPARE(grid->model(), &f.list);
    QVERIFY(grid->verticalHeader()->isHidden());
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    const QFontMetrics fm(grid->font());
    QCOMPARE(f.form.rowHeight(), fm.size(Qt::TextSingleLine, QStringLiteral("\u00C4q")).height() + 2);
    QCOMPARE(grid->rowHeight(0), f.form.rowHeight());
    for (int c = 0; c < 5; ++c)
        QCOMPARE(grid->columnWidth(c), f.settings.editColWidths[static_cast<size_t>(c)]);
    QCOMPARE(grid->columnWidth(5), 0);
    // The window's client width is the columns' sum plus 30.
    QCOMPARE(f.form.width(), 118 + 88 + 70 + 285 + 60 + 30);
    QCOMPARE(f.form.pos(), QPoint(f.settings.editLeft, f.settings.editTop));

    // A cell written into the list shows in the grid at once.
    f.list.setCell(AlertList::Message, 2, QStringLiteral("changed in the list"));
    QCOMPARE(grid->model()->index(1, AlertList::Message).data().toString(), QStringLiteral("changed in the list"));
}

void TestEditForm::openingSortsAndFocuses()
{
    Fixture f;
    // The empty first date counts as today, 15 June.
    f.fill({{"20-12-2026", "EY", "december"}, {"", "EY", "today"}, {"5-1-2027", "EM", "january"},
        {"1-3-2020", "O", "march"}});
    f.open();
    QCOMPARE(f.messages(), (QStringList {"january", "march", "today", "december"}));
    QVERIFY(f.grid()->hasFocus());
    QCOMPARE(f.form.currentRow(), 1);
    QCOMPARE(f.form.highlightedRow(), 1);

    // The current row number stays across a reopening.
    f.form.setCurrentRow(3);
    f.form.hide();
    f.list.setCell(AlertList::FirstDate, 1, QStringLiteral("31-12-2026"));
    f.open();
    QCOMPARE(f.messages(), (QStringList {"march", "today", "december", "january"}));
    QCOMPARE(f.form.currentRow(), 3);
    QCOMPARE(f.form.highlightedRow(), 3);

    // A date the parser rejects stops the sort with an error box; the window still opens.
    f.form.hide();
    f.list.setCell(AlertList::FirstDate, 4, QStringLiteral("31-2-2026"));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.open();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("'31-2-2026' is not a valid date"));
    QCOMPARE(f.messages(), (QStringList {"march", "today", "december", "january"}));
}

void TestEditForm::cellDrawing()
{
    Fixture f;
    f.fillThree(); // sorted: rent (FF0000), dentist (empty colour), pay taxes (    FF)
    f.open();
    f.form.setCurrentRow(2);
    QCOMPARE(f.form.highlightedRow(), 2);

    const QImage header = f.grid()->horizontalHeader()->grab().toImage();
    QCOMPARE(header.pixelColor(f.grid()->columnWidth(0) - 8, header.height() / 2), QColor(Qt::yellow));

    // Flag off: every swatch black; the empty colour value was written back as "0".
    QCOMPARE(f.pixel(1, AlertList::Swatch), QColor(Qt::black));
    QCOMPARE(f.pixel(3, AlertList::Swatch), QColor(Qt::black));
    QCOMPARE(f.list.cell(AlertList::ColourText, 2), QStringLiteral("0"));
    // Highlighted row: blue, except its swatch; other rows white.
    QCOMPARE(f.pixel(2, AlertList::Message), QColor(Qt::blue));
    QCOMPARE(f.pixel(2, AlertList::Swatch), QColor(Qt::black));
    QCOMPARE(f.pixel(1, AlertList::Message), QColor(Qt::white));

    // Flag on: each swatch in its own colour (Windows order: FF0000 is blue, FF red).
    f.list.setCustomColour(true);
    f.grid()->viewport()->update();
    QCOMPARE(f.pixel(1, AlertList::Swatch), QColor(Qt::blue));
    QCOMPARE(f.pixel(2, AlertList::Swatch), QColor(Qt::black));
    QCOMPARE(f.pixel(3, AlertList::Swatch), QColor(Qt::red));

    // Moving the current row by keyboard moves the highlight.
    QTest::keyClick(f.grid(), Qt::Key_Down);
    QCOMPARE(f.form.highlightedRow(), 3);
    QCOMPARE(f.pixel(3, AlertList::Message), QColor(Qt::blue));
    QCOMPARE(f.pixel(2, AlertList::Message), QColor(Qt::white));
}

void TestEditForm::deleteRows()
{
    Fixture f;
    f.fillThree(); // rent, dentist, pay taxes
    f.open();
    f.form.setCurrentRow(1);
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    QCOMPARE(f.messages(), (QStringList {"dentist", "pay taxes"}));
    QCOMPARE(f.list.gridRowCount(), 3);
    QCOMPARE(f.list.cell(AlertList::Ahead, 2), QStringLiteral("1")); // whole rows moved up
    QVERIFY(f.session.session.hasUnsavedChanges());
    QCOMPARE(f.form.currentRow(), 1);

    // The last row: the row above becomes current.
    f.form.setCurrentRow(2);
    f.form.findChild<QToolButton*>(QStringLiteral("SpeedDelete"))->click();
    QCOMPARE(f.messages(), (QStringList {"dentist"}));
    QCOMPARE(f.form.currentRow(), 1);
    QCOMPARE(f.form.highlightedRow(), 1);

    // The only alert: the header is left; a further delete does nothing.
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    QCOMPARE(f.list.gridRowCount(), 1);
    QCOMPARE(f.form.currentRow(), 0);
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    QCOMPARE(f.list.gridRowCount(), 1);
    QCOMPARE(f.list.cell(AlertList::Message, 0), QStringLiteral("Message"));
}

void TestEditForm::deleteCurrentRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("current");
    QTest::newRow("first") << 1 << QStringList {"dentist", "pay taxes"} << 1;
    QTest::newRow("middle") << 2 << QStringList {"rent", "pay taxes"} << 2;
    QTest::newRow("last") << 3 << QStringList {"rent", "dentist"} << 2;
}

void TestEditForm::deleteCurrentRow()
{
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(int, current);
    Fixture f;
    f.fillThree(); // rent, dentist, pay taxes
    f.open();
    f.form.setCurrentRow(row);
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    QCOMPARE(f.messages(), left);
    QCOMPARE(f.form.currentRow(), current);
    QCOMPARE(f.form.highlightedRow(), current);
    const QModelIndexList selected = f.grid()->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), current - 1);
    QCOMPARE(f.pixel(current, AlertList::Message), QColor(Qt::blue));
}

void TestEditForm::addThroughDialog()
{
    Fixture f;
    f.settings.daysAhead = 12;
    f.fillThree(); // rent, dentist, pay taxes (EY)
    f.open();
    QString whenSeen;
    QString aheadSeen;
    int spinSeen = -1;
    whenShown(f.prop, [&] {
        whenSeen = f.list.cell(AlertList::When, 4);
        aheadSeen = f.list.cell(AlertList::Ahead, 4);
        spinSeen = f.prop.daysAhead();
        QVERIFY(f.prop.dateText().isEmpty());
        QVERIFY(f.prop.message().isEmpty());
        QCOMPARE(f.prop.selectedWhenCode(), QStringLiteral("EY"));
        f.prop.setDateText(QStringLiteral("  2-2-2027"));
        f.prop.setMessage(QStringLiteral("new one"));
        f.prop.setCustomColourChoice(true);
        f.prop.setSampleColour(0x00FF00);
        f.propOk();
    });
    f.form.findChild<QToolButton*>(QStringLiteral("SpeedAdd"))->click();
    QCOMPARE(whenSeen, QStringLiteral("EY"));
    QCOMPARE(aheadSeen, QStringLiteral("12"));
    QCOMPARE(spinSeen, 12);
    QCOMPARE(f.list.gridRowCount(), 5);
    // Not sorted into place: the new row stays last and current.
    QCOMPARE(f.messages(), (QStringList {"rent", "dentist", "pay taxes", "new one"}));
    QCOMPARE(f.list.cell(AlertList::FirstDate, 4), QStringLiteral("2-2-2027"));
    QCOMPARE(f.list.cell(AlertList::ColourText, 4), QStringLiteral("  FF00"));
    QCOMPARE(f.form.currentRow(), 4);
    QVERIFY(f.session.session.hasUnsavedChanges());
    QVERIFY(f.list.customColour());
    QCOMPARE(f.pixel(4, AlertList::Swatch), QColor(Qt::green));
    QCOMPARE(f.pixel(4, AlertList::Message), QColor(Qt::blue));
}

void TestEditForm::addFirstAlertCancelled()
{
    Fixture f;
    f.open();
    QCOMPARE(f.list.gridRowCount(), 1);
    f.prop.selectWhenCode(QStringLiteral("EQ"));
    QString whenSeen = QStringLiteral("unset");
    whenShown(f.prop, [&] {
        whenSeen = f.list.cell(AlertList::When, 1);
        QCOMPARE(f.prop.selectedWhenCode(), QStringLiteral("EQ"));
        f.propCancel();
    });
    QTest::keyClick(f.grid(), Qt::Key_Insert);
    QCOMPARE(whenSeen, QString());
    QCOMPARE(f.list.gridRowCount(), 1);
    QVERIFY(!f.session.session.hasUnsavedChanges());
    QCOMPARE(f.form.currentRow(), 0);
}

void TestEditForm::addRefusedDateReopens_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no date") << ""
                             << "This date ()  is not correct.";
    QTest::newRow("mistyped date") << "  31/02/2027"
                                   << "This date (31/02/2027)  is not correct.";
}

void TestEditForm::addRefusedDateReopens()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    Fixture f;
    f.fillThree(); // rent, dentist, pay taxes (EY)
    f.open();
    int shown = 0;
    QString dateSeen, messageSeen, whenSeen;
    MessageBox::setNextAnswer(QMessageBox::Ok);
    whenShown(f.prop, [&] {
        ++shown;
        f.prop.setDateText(typed);
        f.prop.setMessage(QStringLiteral("new one"));
        f.prop.selectWhenCode(QStringLiteral("EW"));
        whenShown(f.prop, [&] {
            ++shown;
            dateSeen = f.prop.dateText();
            messageSeen = f.prop.message();
            whenSeen = f.prop.selectedWhenCode();
            f.prop.setDateText(QStringLiteral("  2-2-2027"));
            f.propOk();
        });
        f.propOk();
    });
    f.form.findChild<QToolButton*>(QStringLiteral("SpeedAdd"))->click();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastText(), refusal);
    QCOMPARE(shown, 2);
    QCOMPARE(dateSeen, typed);
    QCOMPARE(messageSeen, QStringLiteral("new one"));
    QCOMPARE(whenSeen, QStringLiteral("EW"));
    QCOMPARE(f.messages(), (QStringList {"rent", "dentist", "pay taxes", "new one"}));
    QCOMPARE(f.list.cell(AlertList::FirstDate, 4), QStringLiteral("2-2-2027"));
    QCOMPARE(f.list.cell(AlertList::When, 4), QStringLiteral("EW"));
    QCOMPARE(f.form.currentRow(), 4);
    QVERIFY(f.session.session.hasUnsavedChanges());

    // Cancel in the reopened dialog still drops the new row.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    whenShown(f.prop, [&] {
        f.prop.setDateText(typed);
        whenShown(f.prop, [&] { f.propCancel(); });
        f.propOk();
    });
    f.open();
    f.form.findChild<QToolButton*>(QStringLiteral("SpeedAdd"))->click();
    QCOMPARE(f.list.gridRowCount(), 5);
    QCOMPARE(f.form.currentRow(), 4);
}

void TestEditForm::changeByDoubleClick()
{
    Fixture f;
    f.fillThree(); // rent (EM, ahead 2, FF0000), dentist, pay taxes
    f.list.setCustomColour(true);
    f.open();
    f.form.setCurrentRow(3);
    QString dateSeen, whenSeen, messageSeen;
    int aheadSeen = -1;
    quint32 sampleSeen = 1;
    bool customSeen = false;
    whenShown(f.prop, [&] {
        dateSeen = f.prop.dateText();
        whenSeen = f.prop.selectedWhenCode();
        aheadSeen = f.prop.daysAhead();
        messageSeen = f.prop.message();
        sampleSeen = f.prop.sampleColour();
        customSeen = f.prop.customColourChoice();
        // Moved to 1 February: sorted between January and March.
        f.prop.setDateText(QStringLiteral("  1-2-2020"));
        f.prop.setMessage(QStringLiteral("rent, raised"));
        f.propOk();
    });
    doubleClick(f.grid()->viewport(), f.cellCentre(1, AlertList::Message));
    QCOMPARE(dateSeen, QStringLiteral("  5-1-2027"));
    QCOMPARE(whenSeen, QStringLiteral("EM"));
    QCOMPARE(aheadSeen, 2);
    QCOMPARE(messageSeen, QStringLiteral("rent"));
    QVERIFY(customSeen);
    QCOMPARE(sampleSeen, 0xFF0000u);
    QCOMPARE(f.messages(), (QStringList {"rent, raised", "dentist", "pay taxes"}));
    QCOMPARE(f.list.cell(AlertList::FirstDate, 1), QStringLiteral("1-2-2020"));

    // An earlier change is not forgotten by a later Cancel; a cancelled change changes nothing.
    f.session.session.markChanged();
    whenShown(f.prop, [&] {
        f.prop.setMessage(QStringLiteral("ignored"));
        f.propCancel();
    });
    doubleClick(f.grid()->viewport(), f.cellCentre(2, AlertList::FirstDate));
    QCOMPARE(f.messages(), (QStringList {"rent, raised", "dentist", "pay taxes"}));
    QVERIFY(f.session.session.hasUnsavedChanges());
}

void TestEditForm::changeByF2ReopensOnInvalidDate()
{
    Fixture f;
    f.fillThree(); // rent, dentist (empty colour), pay taxes
    f.settings.daysAhead = 9;
    f.open();
    f.list.setCell(AlertList::Ahead, 2, QString());
    f.form.setCurrentRow(2);
    int shown = 0;
    int aheadSeen = -1;
    quint32 sampleSeen = 1;
    MessageBox::setNextAnswer(QMessageBox::Ok);
    whenShown(f.prop, [&] {
        ++shown;
        aheadSeen = f.prop.daysAhead();
        sampleSeen = f.prop.sampleColour();
        f.prop.setDateText(QStringLiteral("  40-1-2027"));
        whenShown(f.prop, [&] {
            ++shown;
            // The user's text is still there to correct.
            QCOMPARE(f.prop.dateText().trimmed(), QStringLiteral("40-1-2027"));
            f.prop.setDateText(QStringLiteral("  30-12-2026"));
            f.propOk();
        });
        f.propOk();
    });
    QTest::keyClick(f.grid(), Qt::Key_F2);
    QCOMPARE(shown, 2);
    QCOMPARE(aheadSeen, 9); // an empty days-ahead cell gives the default
    QCOMPARE(sampleSeen, 0u);
    QCOMPARE(f.list.cell(AlertList::ColourText, 3), QStringLiteral("0"));
    QCOMPARE(f.messages(), (QStringList {"rent", "pay taxes", "dentist"}));
    QVERIFY(f.session.session.hasUnsavedChanges());
}

void TestEditForm::loadedRowsStayRecords()
{
    // Rows read from the data file are sorted, shown and deleted as the records they are; only a changed row
    // becomes texts.
    Fixture f;
    QByteArray bytes;
    for (int i = 0; i < 40; ++i)
        bytes += TestSupport::record("EY", QDate(2027, 1, 1).addDays((i * 37) % 365), "alert " + QByteArray::number(i));
    QBuffer in(&bytes);
    QVERIFY(in.open(QIODevice::ReadOnly));
    DataFile::read(in, f.list, f.dates, {30, f.clock.nowValue()});
    f.open();
    const auto records = [&f] {
        int n = 0;
        for (int row = 1; row < f.list.gridRowCount(); ++row)
            n += f.list.record(row) ? 1 : 0;
        return n;
    };
    QCOMPARE(records(), 40);
    QCOMPARE(f.list.cell(AlertList::Message, 1), QStringLiteral("alert 0"));
    for (int row = 2; row < f.list.gridRowCount(); ++row) {
        const QDate before = f.locale.parseShort(f.list.cell(AlertList::FirstDate, row - 1));
        QVERIFY(before < f.locale.parseShort(f.list.cell(AlertList::FirstDate, row)));
    }

    f.form.setCurrentRow(5);
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    QCOMPARE(records(), 39);

    f.form.setCurrentRow(3);
    whenShown(f.prop, [&] {
        f.prop.setDateText(QStringLiteral("  30-12-2027"));
        f.prop.setMessage(QStringLiteral("changed"));
        f.propOk();
    });
    QTest::keyClick(f.grid(), Qt::Key_F2);
    const int row = f.form.currentRow();
    QCOMPARE(f.list.cell(AlertList::Message, row), QStringLiteral("changed"));
    QVERIFY(!f.list.record(row));
    QCOMPARE(records(), 38);
}

void TestEditForm::selectionFollowsChangedAlert()
{
    Fixture f;
    f.fillThree(); // rent (5 January), dentist (1 March), pay taxes (20 December)
    f.open();
    f.form.setCurrentRow(1);
    whenShown(f.prop, [&] {
        f.prop.setDateText(QStringLiteral("  1-6-2027"));
        f.propOk();
    });
    QTest::keyClick(f.grid(), Qt::Key_F2);
    QCOMPARE(f.messages(), (QStringList {"dentist", "rent", "pay taxes"}));
    QCOMPARE(f.form.currentRow(), 2);
    QCOMPARE(f.form.highlightedRow(), 2);
    QCOMPARE(f.grid()->selectionModel()->selectedRows().value(0).row(), 1);
    QCOMPARE(f.pixel(2, AlertList::Message), QColor(Qt::blue));

    // Del removes the alert just changed, not the one that moved into its place.
    f.open();
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    QCOMPARE(f.messages(), (QStringList {"dentist", "pay taxes"}));

    // Moved to the front.
    f.form.setCurrentRow(2);
    whenShown(f.prop, [&] {
        f.prop.setDateText(QStringLiteral("  1-1-2027"));
        f.propOk();
    });
    f.open();
    QTest::keyClick(f.grid(), Qt::Key_F2);
    QCOMPARE(f.messages(), (QStringList {"pay taxes", "dentist"}));
    QCOMPARE(f.form.currentRow(), 1);
}

void TestEditForm::messageToolTip()
{
    Fixture f;
    const QString message = QStringLiteral("a message far too long for its column, ") + QString(200, QLatin1Char('x'));
    f.fill({{"5-1-2027", "EM", message}, {"1-3-2027", "O", ""}});
    f.open();
    QVERIFY(f.grid()->columnWidth(AlertList::Message) < f.grid()->fontMetrics().horizontalAdvance(message));
    const auto tipAt = [&f](int gridRow, int column) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("a tool-tip that does not hide");
        const QPoint pos = f.cellCentre(gridRow, column);
        QHelpEvent help(QEvent::ToolTip, pos, f.grid()->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(f.grid()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tipAt(1, AlertList::Message), message);
    QCOMPARE(tipAt(2, AlertList::Message), QString());
    QCOMPARE(tipAt(1, AlertList::FirstDate), QString());
    QToolTip::hideText();
}

void TestEditForm::helpInPropertiesAndCalendar()
{
    Fixture f;
    f.fillThree();
    f.open();
    whenShown(f.prop, [&] {
        QApplication::setActiveWindow(&f.prop);
        QTest::keyClick(f.propControl<QLineEdit>("DateEdit"), Qt::Key_F1);
        f.propControl<QPushButton>("HelpBtn")->click();
        whenShown(f.calendar, [&] {
            QApplication::setActiveWindow(&f.calendar);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            f.calendar.reject();
        });
        f.prop.DateEditDblClick();
        f.propCancel();
    });
    QTest::keyClick(f.grid(), Qt::Key_F2);
    QCOMPARE(f.help.topics, (QList<int> {41000, 41000, 60000}));
    QCOMPARE(f.help.lastFile(), QStringLiteral("Kalvento_e.chm"));
}

void TestEditForm::popupMenu_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("english") << Language::English
                             << QStringList {"&Add new Alert", "&Edit Alert", "&Delete Alert", "&Print Alerts",
                                    "E&xport to iCalendar...", "&Import from iCalendar...", "", "&Quit Edit"};
    QTest::newRow("dutch") << Language::Dutch
                           << QStringList {"&Voeg waarschuwing toe", "&Wijzig waarschuwing", "Verwij&der waarschuwing",
                                  "&Druk waarschuwingen af", "E&xporteren naar iCalendar...",
                                  "&Importeren uit iCalendar...", "", "Ver&laat Wijzigingsvenster"};
}

void TestEditForm::popupMenu()
{
    QFETCH(Language, language);
    QFETCH(QStringList, captions);
    Fixture f(language);
    const QStringList names {
        "AddnewAlert", "EditAlert", "DeleteAlert", "PrintAlerts", "ExportIcs", "ImportIcs", "N1", "QuitEdit"};
    const QList<QKeySequence> keys {Qt::Key_Insert, Qt::Key_F2, Qt::Key_Delete, {}, {}, {}, {}, Qt::Key_F10};
    const QList<QAction*> actions = f.form.PopupMenu()->actions();
    QCOMPARE(actions.size(), names.size());
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->objectName(), names[i]);
        QCOMPARE(actions[i]->text(), captions[i]);
        QCOMPARE(actions[i]->shortcut(), keys[i]);
    }
    QVERIFY(actions[6]->isSeparator());
    // No two items share a mnemonic.
    QSet<QChar> mnemonics;
    for (const QString& caption : captions) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        if (at >= 0)
            mnemonics.insert(caption[at + 1].toLower());
    }
    QCOMPARE(mnemonics.size(), language == Language::Dutch ? 6 : 7);
    for (const char* name : {"StringGrid", "ToolBar", "StatusPanel"})
        QCOMPARE(f.form.findChild<QWidget*>(QLatin1String(name))->contextMenuPolicy(), Qt::CustomContextMenu);

    f.open();
    QTimer::singleShot(0, &f.form, [&] {
        QVERIFY(f.form.PopupMenu()->isVisible());
        f.form.PopupMenu()->close();
    });
    emit f.grid()->customContextMenuRequested(QPoint(10, 10));
    QTRY_VERIFY(!f.form.PopupMenu()->isVisible());
}

void TestEditForm::icsExportImport_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("reason");
    QTest::newRow("english") << Language::English << "Imported 3 of 4 events. Not imported:"
                             << "counted: a rule with a number of times (COUNT)";
    QTest::newRow("dutch") << Language::Dutch << "3 van 4 afspraken ge\u00EFmporteerd. Niet ge\u00EFmporteerd:"
                           << "counted: een herhaling met een aantal keren (COUNT)";
}

void TestEditForm::icsExportImport()
{
    QFETCH(Language, language);
    Fixture f(language);
    f.fillThree();
    f.open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alerts.ics"));
    FileDialog::setNextFileName(path);
    f.form.findChild<QAction*>(QStringLiteral("ExportIcs"))->trigger();
    QCOMPARE(FileDialog::lastFilter(), QStringLiteral("iCalendar (*.ics)"));
    QByteArray ics = TestSupport::readFile(path);
    QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(!f.form.icsReport());

    // One more event that no alert can be: the other three come back, and the report says why.
    ics.insert(ics.lastIndexOf("END:VCALENDAR"),
        "BEGIN:VEVENT\r\nUID:x\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\n"
        "RRULE:FREQ=WEEKLY;COUNT=2\r\nSUMMARY:counted\r\nEND:VEVENT\r\n");
    QVERIFY(TestSupport::writeFile(path, ics));
    const QStringList before = f.messages();
    f.list.setGridRowCount(1);
    f.session.session.setUnsavedChanges(false);
    FileDialog::setNextFileName(path);
    f.form.findChild<QAction*>(QStringLiteral("ImportIcs"))->trigger();
    QCOMPARE(f.messages(), before);
    QCOMPARE(f.list.cell(AlertList::ColourText, 1), QStringLiteral("FF0000"));
    QVERIFY(f.session.session.hasUnsavedChanges());
    QDialog* report = f.form.icsReport();
    QVERIFY(report);
    QTRY_VERIFY(report->isVisible());
    const QString text = report->findChild<QPlainTextEdit*>(QStringLiteral("IcsReportText"))->toPlainText();
    QFETCH(QString, heading);
    QFETCH(QString, reason);
    QCOMPARE(text, heading + QLatin1Char('\n') + reason);
    report->accept();
}

void TestEditForm::shortcuts()
{
    Fixture f;
    f.fillThree();
    f.open();
    // Ins and F2 from a tool button as well as from the grid.
    f.form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->setFocus();
    int shown = 0;
    whenShown(f.prop, [&] {
        ++shown;
        f.propCancel();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    QCOMPARE(shown, 1);
    QCOMPARE(f.list.gridRowCount(), 4);
    whenShown(f.prop, [&] {
        ++shown;
        f.propCancel();
    });
    // Shortcuts need the active window, which the offscreen platform does not give back after a dialog.
    f.open();
    QTest::keyClick(f.grid(), Qt::Key_F2);
    QCOMPARE(shown, 2);

    f.open();
    QTest::keyClick(f.grid(), Qt::Key_F10);
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.form.result(), int(QDialog::Rejected));
}

void TestEditForm::closingStoresWidths()
{
    Fixture f;
    f.fillThree();
    f.open();
    f.grid()->horizontalHeader()->resizeSection(0, 140);
    f.grid()->horizontalHeader()->resizeSection(3, 200);
    f.form.move(321, 123);
    f.form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
    QCOMPARE(f.settings.editColWidths, (std::array<int, 5> {140, 88, 70, 200, 60}));
    QCOMPARE(f.settings.editLeft, 321);
    QCOMPARE(f.settings.editTop, 123);
    // Neither button undoes anything.
    QCOMPARE(f.list.gridRowCount(), 4);

    f.open();
    f.grid()->horizontalHeader()->resizeSection(1, 50);
    f.form.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    QCOMPARE(f.settings.editColWidths[1], 50);
}

void TestEditForm::helpAndPrint()
{
    Fixture f;
    f.fillThree();
    f.open();
    f.form.findChild<QPushButton*>(QStringLiteral("HelpBtn"))->click();
    QCOMPARE(f.help.topics, QList<int> {40000});
    QCOMPARE(f.help.lastFile(), QStringLiteral("Kalvento_e.chm"));

    bool printShown = false;
    whenShown(f.print, [&] {
        printShown = true;
        f.print.reject();
    });
    f.form.findChild<QToolButton*>(QStringLiteral("SpeedPrint"))->click();
    QVERIFY(printShown);
    QVERIFY(f.form.isVisible());
}

QTEST_MAIN(TestEditForm)
#include "tst_editform.moc"
