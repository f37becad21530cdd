// The edit window without the iCalendar module: this test is built in a folder of its own, where none is found.
#include "edit/CalendarDlg.h"
#include "edit/EditForm.h"
#include "edit/PrintForm.h"
#include "edit/PropForm.h"
#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/Clock.h"
#include "settings/Settings.h"
#include "support/Fakes.h"
#include "support/FileDialog.h"
#include "support/MessageBox.h"
#include "support/RecordingSession.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

class TestEditNoIcs : public QObject
{
    Q_OBJECT

private slots:
    void saysSoAndChangesNothing_data();
    void saysSoAndChangesNothing();
};

void TestEditNoIcs::saysSoAndChangesNothing_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("english") << Language::English << "The iCalendar module %1 could not be loaded: the file is missing";
    QTest::newRow("dutch") << Language::Dutch
                           << "De iCalendar-module %1 kon niet geladen worden: het bestand ontbreekt";
}

void TestEditNoIcs::saysSoAndChangesNothing()
{
    QFETCH(Language, language);
    FixedClock clock(TestSupport::at(2026, 6, 15, 9));
    const LocaleDates locale = language == Language::Dutch ? TestSupport::dutchDates() : TestSupport::englishDates();
    DateText dates(locale, language);
    Settings settings;
    TestSupport::RecordingHelp help;
    AlertList list(language);
    TestSupport::SessionOver session(list, settings, clock, locale, language);
    TCalendarDlg calendar(language, locale, clock);
    TPropForm prop(language, session.session, settings, calendar);
    TPrintForm print(language, list, settings, locale, clock);
    TEditForm form(
        language, list, settings, session.session, dates, prop, print, help, QStringLiteral("Kalvento_e.chm"));
    form.setClock(clock);
    list.setGridRowCount(2);
    list.setCell(AlertList::FirstDate, 1, QStringLiteral("20-12-2026"));
    list.setCell(AlertList::When, 1, QStringLiteral("EY"));
    list.setCell(AlertList::Message, 1, QStringLiteral("pay taxes"));
    form.show();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alerts.ics"));
    QVERIFY(TestSupport::writeFile(path,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260101T000000Z\r\n"
        "DTSTART;VALUE=DATE:20270105\r\nSUMMARY:good\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    const QString module = QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/kalvento/libkalvento_ical.so"));
    QFETCH(QString, text);
    for (const char* action : {"ExportIcs", "ImportIcs"}) {
        FileDialog::setNextFileName(path);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        form.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        QCOMPARE(MessageBox::pendingAnswers(), 0);
        QCOMPARE(MessageBox::lastText(), text.arg(module));
        // Asked before any file is chosen.
        QCOMPARE(FileDialog::pendingFileNames(), 1);
        FileDialog::clearNextFileNames();
    }
    QCOMPARE(list.gridRowCount(), 2);
    QCOMPARE(list.cell(AlertList::Message, 1), QStringLiteral("pay taxes"));
    QVERIFY(!session.session.hasUnsavedChanges());
    QVERIFY(!form.icsReport());
}

QTEST_MAIN(TestEditNoIcs)
#include "tst_editnoics.moc"
