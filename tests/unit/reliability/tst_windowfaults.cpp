// The windows' part: the review saved as text under faults, the edit window's add at the largest list,
// and the main window over a phrase table that cannot be read.
#include "Faults.h"
#include "Session.h"
#include "app/AlertMemo.h"
#include "app/MainForm.h"
#include "app/MessageForm.h"
#include "edit/CalendarDlg.h"
#include "edit/EditForm.h"
#include "edit/PrintForm.h"
#include "edit/PropForm.h"
#include "support/DialogDriver.h"
#include "support/FileDialog.h"
#include "support/MessageBox.h"

#include <QApplication>
#include <QBuffer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

using namespace Reliability;

namespace {

struct Windows
{
    Windows()
    {
        settings.fileName = QStringLiteral("KalventoE.dat");
        form.setClock(clock);
    }
    // Rows straight from data file records, as a load gives them.
    void fill(int alerts)
    {
        QByteArray bytes = records(alerts, "a");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        DataFile::read(buffer, list, dates, {});
    }

    FixedClock clock {TestSupport::at(2026, 12, 7, 9)};
    LocaleDates locale = TestSupport::englishDates();
    DateText dates {locale, Language::English};
    Settings settings;
    TestSupport::RecordingHelp help;
    AlertList list;
    TestSupport::SessionOver session {list, settings, clock, locale, Language::English};
    TCalendarDlg calendar {Language::English, locale, clock};
    TPropForm prop {Language::English, session.session, settings, calendar};
    TPrintForm print {Language::English, list, settings, locale, clock};
    TEditForm form {
        Language::English, list, settings, session.session, dates, prop, print, help, QStringLiteral("Kalvento_e.chm")};
};

} // namespace

Q_DECLARE_METATYPE(Faults::Kind)

class TestWindowFaults : public QObject
{
    Q_OBJECT

private slots:
    void reviewSaveFails_data();
    void reviewSaveFails();
    void addAtTheLargestList_data();
    void addAtTheLargestList();
    void mainWindowLeavesAnUnreadablePhraseTable();
};

void TestWindowFaults::reviewSaveFails_data()
{
    QTest::addColumn<Faults::Kind>("kind");
    QTest::addColumn<int>("limitIndex");
    for (int i = 0; i < 6; ++i)
        QTest::addRow("file size limit %d", i) << Faults::Kind::FileSizeLimit << i;
    QTest::newRow("read-only folder") << Faults::Kind::ReadOnlyFolder << 0;
    QTest::newRow("rename refused") << Faults::Kind::RenameRefused << 0;
}

void TestWindowFaults::reviewSaveFails()
{
    QFETCH(Faults::Kind, kind);
    QFETCH(int, limitIndex);
    if (!Faults::available(kind))
        QSKIP("this fault cannot be made here: a refused rename needs root, a read-only folder a user other than root");
    const TestSupport::SharedTempDir root;
    QVERIFY(root.isValid());
    if (Faults::writerIsNobody(kind) && !root.reachableByOthers())
        QSKIP(Faults::kNobodyCannotReach);
    const QString folder = root.path() + "/review/";
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "review.txt";
    QVERIFY(TestSupport::writeFile(path, "the review of last week\r\n"));

    Windows w;
    w.fill(40);
    w.print.show();
    // What a save writes, to spread the limits over.
    const QString dry = root.path() + "/dry.txt";
    FileDialog::setNextFileName(dry);
    w.print.SaveBtnClick();
    const QByteArray written = TestSupport::readFile(dry);
    QVERIFY(written.size() > 1000);

    QVERIFY(Faults::prepareFolder(kind, folder));
    const Faults::Snapshot before = Faults::snapshot(folder);
    FileDialog::setNextFileName(path);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    {
        const Faults::Active fault(kind, Faults::spreadBelow(written.size()).value(limitIndex));
        w.print.SaveBtnClick();
    }
    const Faults::Snapshot after = Faults::snapshot(folder);
    Faults::restoreFolder(folder);

    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Critical);
    QVERIFY2(MessageBox::lastText().contains(path), qPrintable(MessageBox::lastText()));
    QCOMPARE(Faults::differences(before, after), QString());
    QVERIFY(w.print.isVisible());

    FileDialog::setNextFileName(path);
    w.print.SaveBtnClick();
    QCOMPARE(TestSupport::readFile(path), written);
}

void TestWindowFaults::addAtTheLargestList_data()
{
    QTest::addColumn<int>("alerts");
    QTest::addColumn<bool>("added");
    QTest::newRow("65534 alerts: one more") << AlertList::kMaxAlerts - 1 << true;
    QTest::newRow("65535 alerts: refused") << AlertList::kMaxAlerts << false;
}

void TestWindowFaults::addAtTheLargestList()
{
    QFETCH(int, alerts);
    QFETCH(bool, added);
    Windows w;
    w.fill(alerts);
    w.form.show();
    bool propShown = false;
    TestSupport::whenShown(w.prop, [&] {
        propShown = true;
        w.prop.setDateText(QStringLiteral("2-2-2027"));
        w.prop.setMessage(QStringLiteral("the last one"));
        w.prop.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    MessageBox::clearNextAnswers();
    if (!added)
        MessageBox::setNextAnswer(QMessageBox::Ok);
    w.form.findChild<QToolButton*>(QStringLiteral("SpeedAdd"))->click();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(propShown, added);
    QCOMPARE(w.session.session.hasUnsavedChanges(), added);
    QCOMPARE(w.list.gridRowCount(), alerts + (added ? 2 : 1));
    if (added)
        return;
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Warning);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("The list already holds 65535 alerts, the most it can hold."));
    // The Dutch text.
    QCOMPARE(AlertList::fullListText(Language::Dutch),
        QStringLiteral("De lijst bevat al 65535 waarschuwingen, het grootste aantal dat past."));
}

// The start and the close of the main window: the phrase table is reported and left byte for byte, the close
// refuses to save over it and keeps the window open, and once it can be read the close saves and ends.
void TestWindowFaults::mainWindowLeavesAnUnreadablePhraseTable()
{
    if (!Faults::available(Faults::Kind::ReadOnlyFolder))
        QSKIP("root cannot act as another user here");
    const TestSupport::SharedTempDir root;
    QVERIFY(root.isValid());
    if (Faults::writerIsNobody(Faults::Kind::ReadOnlyFolder) && !root.reachableByOthers())
        QSKIP(Faults::kNobodyCannotReach);
    const QString folder = root.path() + "/data/";
    const QString trn = folder + "KalventoE.trn";
    const QByteArray table = "[order]\r\ntext1=#Message\r\n[translation]\r\ntoday = \"heden\"\r\n";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    QVERIFY(TestSupport::writeFile(root.path() + "/Kalvento_e.chm", "help"));
    // A one-time alert long past is dropped on load, which leaves a change for the close to save.
    QVERIFY(TestSupport::writeFile(folder + "KalventoE.dat",
        record("O", QDate(2026, 10, 1), "long gone") + record("O", QDate(2026, 12, 8), "pay taxes")));
    QVERIFY(TestSupport::writeFile(trn, table));
    QVERIFY(::chmod(QFile::encodeName(trn).constData(), 0) == 0);

    AlertList list;
    PhraseTable phrases;
    Settings settings;
    settings.dataFolder = folder;
    settings.fileName = QStringLiteral("KalventoE.dat");
    settings.autoUpdate = false;
    MemorySettingsStore store;
    FixedClock clock {TestSupport::at(2026, 12, 7, 9)};
    const LocaleDates dates = TestSupport::englishDates();
    auto* memo = new AlertMemo;
    AlertSession session({list, phrases, settings, store, clock, dates, Language::English, *memo});
    TestSupport::SessionRecorder told(session);
    TestSupport::RecordingHelp help;
    FakeSoundPlayer sound;
    // The window takes the alert box as its child.
    TMainForm form(
        {session, *memo, settings, store, clock, dates, Language::English, help, sound, root.path() + '/', {}});
    TMessageForm messages(form.palette().color(QPalette::Window));
    form.setMessageForm(&messages);
    const Faults::Snapshot before = Faults::snapshot(folder);
    {
        const Faults::Unprivileged writer;
        QSignalSpy finished(&form, &TMainForm::startupFinished);
        form.show();
        QVERIFY(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
        QVERIFY(session.hasUnsavedChanges());
        MessageBox::clearNextAnswers();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        form.close();
    }
    QCOMPARE(told.notices.size(), 1);
    QVERIFY2(told.notices[0].contains(trn), qPrintable(told.notices[0]));
    QVERIFY(memo->lineText(0).startsWith(QStringLiteral("Tomorrow ( 8-12-2026 ) pay taxes")));
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QVERIFY2(MessageBox::lastText().contains(trn), qPrintable(MessageBox::lastText()));
    QVERIFY(form.isVisible());
    // The running window holds the folder's lock; that is all it may add.
    Faults::Snapshot after = Faults::snapshot(folder);
    after.remove(QStringLiteral(".Kalvento.lock"));
    const QString changed = Faults::differences(before, after);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));

    QVERIFY(::chmod(QFile::encodeName(trn).constData(), 0644) == 0);
    {
        const Faults::Unprivileged writer;
        form.close();
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(TestSupport::readFile(folder + "KalventoE!.trn"), table);
    QVERIFY(TestSupport::readFile(trn).contains("\r\nToday=heden\r\n"));
}

QTEST_MAIN(TestWindowFaults)
#include "tst_windowfaults.moc"
