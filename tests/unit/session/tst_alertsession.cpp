// Loading and saving through the session: copies, the CSV export, and saves that fail.
#include "model/DataFile.h"
#include "platform/DateValue.h"
#include "session/AlertSession.h"
#include "session/SaveTransaction.h"
#include "support/Fakes.h"
#include "support/RecordingSession.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fails the n-th rename, or every write; without links, as on a file system that has none.
class FailingOps final : public FileOps
{
public:
    int failRename = 0;
    bool failWrites = false;
    bool noLinks = false;
    int renames = 0;
    // When set, a link to this file is planted under every other staging name before the write.
    QString plantLinksTo;
    int writes = 0;
    bool link(const QString& existing, const QString& newName) override
    {
        return !noLinks && FileOps::link(existing, newName);
    }
    bool write(const QString& path, const QByteArray& bytes) override
    {
        if (!plantLinksTo.isEmpty() && writes++ % 2 == 0)
            QFile::link(plantLinksTo, path);
        return !failWrites && FileOps::write(path, bytes);
    }
    bool rename(const QString& from, const QString& to) override
    {
        if (++renames == failRename)
            return false;
        return FileOps::rename(from, to);
    }
};

using TestSupport::record;

struct Fixture : TestSupport::SessionFixture
{
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');

    Fixture() { settings.dataFolder = folder; }
    QString path(const QString& name) const { return folder + name; }
    QByteArray bytes(const QString& name) const { return TestSupport::readFile(path(name)); }
    void write(const QString& name, const QByteArray& b) const { QVERIFY(TestSupport::writeFile(path(name), b)); }
    QStringList files() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

class TestAlertSession : public QObject
{
    Q_OBJECT

private slots:
    void loadShowsTheDueAlerts();
    void missingFileAsksForAnother();
    void emptyFileStillGetsAWordOrder();
    void loadLeavesAnExistingPhraseTable_data();
    void loadLeavesAnExistingPhraseTable();
    void saveWritesTheWordOrderInForce();
    void droppedOnceAlertMarksUnsaved();
    void threeSavesKeepTwoOlderCopies();
    void plantedLinksAndModes();
    void linkedDataFileStaysALink();
    void savingAnOlderCopyBringsItBack();
    void nothingToSave();
    void badDateAbortsBeforeAnyFileChanges();
    void failedStepLeavesEveryFile_data();
    void failedStepLeavesEveryFile();
    void fileNameRules_data();
    void fileNameRules();
    void phraseTableFileKeepsOtherSections();
    void signalsTellWhatChanged();
    void rowForNewAlert_data();
    void rowForNewAlert();
    void changedOnDiskIsNotSavedOverUnasked_data();
    void changedOnDiskIsNotSavedOverUnasked();
};

void TestAlertSession::loadShowsTheDueAlerts()
{
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), record("O", QDate(2026, 12, 8), "pay taxes"));
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    QVERIFY(f.session.isLoaded());
    QVERIFY(!f.session.hasUnsavedChanges());
    QCOMPARE(f.store.value(QStringLiteral("FileName")).toString(), QStringLiteral("KalventoE.dat"));
    QCOMPARE(f.list.cell(AlertList::FirstDate, 1), QStringLiteral("8-12-2026"));
    QCOMPARE(f.memo.texts(), QStringList {QStringLiteral("Tomorrow ( 8-12-2026 ) pay taxes ")});
    f.settings.shortDate = false;
    f.session.computeDue();
    QCOMPARE(f.memo.texts(), QStringList {QStringLiteral("Tomorrow ( Tue 8 Dec 2026 ) pay taxes ")});
}

void TestAlertSession::missingFileAsksForAnother()
{
    Fixture f;
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    QCOMPARE(f.ui.dataFileRequests, 1);
    QVERIFY(!f.session.isLoaded());
    QCOMPARE(f.store.value(QStringLiteral("FileName")).toString(), QStringLiteral("KalventoE.dat"));
}

void TestAlertSession::emptyFileStillGetsAWordOrder()
{
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), QByteArray());
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    QVERIFY(f.session.isLoaded());
    QCOMPARE(f.list.gridRowCount(), 2);
    QCOMPARE(f.phrases.slot(0), QStringLiteral("#Period "));
    QCOMPARE(f.phrases.word(PhraseTable::Text1), QStringLiteral("("));
    QVERIFY(f.bytes(QStringLiteral("KalventoE.trn")).contains("Text1=#Period "));
    QCOMPARE(f.memo.texts(), QStringList {QStringLiteral("No Alerts")});
    QVERIFY(f.session.noAlerts());
}

void TestAlertSession::loadLeavesAnExistingPhraseTable_data()
{
    QTest::addColumn<QByteArray>("trn");
    QTest::addColumn<QString>("slot1");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("text1");
    // Its words, quoting, key spellings and notes are the user's, however little it holds.
    QTest::newRow("no word order") << QByteArray("; mine\r\n[translation]\r\ntoday = \"heden\"\r\nTEXT1=<\r\n")
                                   << "#Period "
                                   << "heden"
                                   << "(";
    QTest::newRow("empty") << QByteArray() << "#Period "
                           << "today"
                           << "(";
    QTest::newRow("word order") << QByteArray("[order]\r\ntext1=#Message\r\n[Translation]\r\nText1 = \"<\"\r\n")
                                << "#Message "
                                << "today"
                                << "<";
}

void TestAlertSession::loadLeavesAnExistingPhraseTable()
{
    QFETCH(QByteArray, trn);
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), record("EY", QDate(2027, 1, 1), "a"));
    f.write(QStringLiteral("KalventoE.trn"), trn);
    f.load();
    QVERIFY(f.ui.errors.isEmpty() && f.ui.notices.isEmpty());
    QTEST(f.phrases.slot(0), "slot1");
    QTEST(f.phrases.word(PhraseTable::Today), "today");
    QTEST(f.phrases.word(PhraseTable::Text1), "text1");
    QCOMPARE(f.bytes(QStringLiteral("KalventoE.trn")), trn);
    QCOMPARE(f.files(), (QStringList {"KalventoE.dat", "KalventoE.trn"}));

    // The save keeps it byte for byte as the older copy and writes what is in memory.
    f.addRow(QStringLiteral("2-2-2027"), QStringLiteral("b"));
    QVERIFY(f.session.save());
    QCOMPARE(f.bytes(QStringLiteral("KalventoE!.trn")), trn);
    const QByteArray fresh = f.bytes(QStringLiteral("KalventoE.trn"));
    QFETCH(QString, slot1);
    QFETCH(QString, today);
    QVERIFY(fresh.startsWith("[Order]\r\nText1=" + slot1.toLatin1() + "\r\n"));
    QVERIFY(fresh.contains("\r\nToday=" + today.toLatin1() + "\r\n"));
}

// Until the word order window accepts an order, a save of the data (the translation dialog's OK) keeps the
// order that was loaded.
void TestAlertSession::saveWritesTheWordOrderInForce()
{
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), record("EY", QDate(2027, 1, 1), "a"));
    f.write(QStringLiteral("KalventoE.trn"), "[Order]\r\nText1=#Message \r\nText2=#Period \r\n");
    f.load();
    f.phrases.setSlot(0, QStringLiteral("#Date "));
    f.phrases.setWord(PhraseTable::Today, QStringLiteral("heden"));
    f.session.markChanged();
    QVERIFY(f.session.save());
    QByteArray trn = f.bytes(QStringLiteral("KalventoE.trn"));
    QVERIFY(trn.startsWith("[Order]\r\nText1=#Message \r\nText2=#Period \r\n"));
    QVERIFY(trn.contains("\r\nToday=heden\r\n"));
    QCOMPARE(f.phrases.slot(0), QStringLiteral("#Date "));

    QVERIFY(f.session.savePhraseTableFile());
    f.session.markChanged();
    QVERIFY(f.session.save());
    trn = f.bytes(QStringLiteral("KalventoE.trn"));
    QVERIFY(trn.startsWith("[Order]\r\nText1=#Date \r\nText2=#Period \r\n"));
}

void TestAlertSession::droppedOnceAlertMarksUnsaved()
{
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), record("O", QDate(2026, 10, 1), "long gone"));
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    QVERIFY(f.session.hasUnsavedChanges());
    QCOMPARE(f.list.gridRowCount(), 2);
}

void TestAlertSession::threeSavesKeepTwoOlderCopies()
{
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), QByteArray());
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    f.list.setCell(AlertList::FirstDate, 1, QStringLiteral("1-1-2027"));
    f.list.setCell(AlertList::When, 1, QStringLiteral("EY"));
    f.list.setCell(AlertList::Ahead, 1, QStringLiteral("30"));
    QList<QByteArray> states;
    for (const char* message : {"first", "second", "third"}) {
        f.list.setCell(AlertList::Message, 1, QString::fromLatin1(message));
        f.session.markChanged();
        QVERIFY(f.session.save());
        QVERIFY(!f.session.hasUnsavedChanges());
        states << f.bytes(QStringLiteral("KalventoE.dat"));
    }
    QVERIFY(f.ui.errors.isEmpty());
    QCOMPARE(f.bytes(QStringLiteral("KalventoE.dat")), states[2]);
    QCOMPARE(f.bytes(QStringLiteral("KalventoE!.dat")), states[1]);
    QCOMPARE(f.bytes(QStringLiteral("KalventoE!!.dat")), states[0]);
    QCOMPARE(f.files(),
        (QStringList {"KalventoE!!.dat", "KalventoE!!.trn", "KalventoE!.dat", "KalventoE!.trn", "KalventoE.csv",
            "KalventoE.dat", "KalventoE.trn"}));
    QCOMPARE(f.bytes(QStringLiteral("KalventoE.csv")),
        QByteArray("Kalvento,version 2.21c;1-1-2027;EY;0;False;0;;third;\r\n"));
}

void TestAlertSession::plantedLinksAndModes()
{
    Fixture f;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.txt"));
    QVERIFY(TestSupport::writeFile(outside, "keep"));
    f.write(QStringLiteral("KalventoE.dat"), record("EY", QDate(2027, 1, 1), "current"));
    QVERIFY(QFile::setPermissions(f.path(QStringLiteral("KalventoE.dat")), QFile::ReadOwner | QFile::WriteOwner));
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    FailingOps ops;
    ops.plantLinksTo = outside;
    f.session.setFileOps(&ops);
    f.addRow(QStringLiteral("2-2-2027"), QStringLiteral("new"));
    f.session.markChanged();
    QVERIFY(f.session.save());
    QVERIFY(ops.writes >= 4);
    QCOMPARE(TestSupport::readFile(outside), QByteArray("keep"));
    const QFileInfo data(f.path(QStringLiteral("KalventoE.dat")));
    QVERIFY(!data.isSymLink());
    QVERIFY(f.bytes(QStringLiteral("KalventoE.dat")).contains("new"));
    QCOMPARE(data.permissions() & 0xF0FF, QFile::ReadOwner | QFile::WriteOwner); // owner, group, others
}

void TestAlertSession::linkedDataFileStaysALink()
{
    Fixture f;
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("KalventoE.dat"));
    const QByteArray old = record("EY", QDate(2027, 1, 1), "current");
    QVERIFY(TestSupport::writeFile(target, old));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(target, f.path(QStringLiteral("KalventoE.dat"))));
    // Staged there by a save that was killed.
    QVERIFY(TestSupport::writeFile(synced.filePath(QStringLiteral(".KalventoE.dat.new-dead")), "cut"));
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    QVERIFY(f.session.isLoaded());
    f.addRow(QStringLiteral("2-2-2027"), QStringLiteral("new"));
    f.session.markChanged();
    QVERIFY(f.session.save());
    QVERIFY(f.ui.errors.isEmpty());
    const QFileInfo link(f.path(QStringLiteral("KalventoE.dat")));
    QVERIFY(link.isSymLink());
    QCOMPARE(link.canonicalFilePath(), QFileInfo(target).canonicalFilePath());
    QVERIFY(TestSupport::readFile(target).contains("new"));
    QCOMPARE(TestSupport::readFile(synced.filePath(QStringLiteral("KalventoE!.dat"))), old);
    QVERIFY(!QFileInfo::exists(synced.filePath(QStringLiteral(".KalventoE.dat.new-dead"))));
    QCOMPARE(QFileInfo(target).permissions() & 0xF0FF, QFile::ReadOwner | QFile::WriteOwner); // owner, group, others
}

void TestAlertSession::savingAnOlderCopyBringsItBack()
{
    Fixture f;
    const QByteArray a = record("EY", QDate(2027, 1, 1), "a");
    const QByteArray b = record("EY", QDate(2027, 1, 1), "b");
    const QByteArray c = record("EY", QDate(2027, 1, 1), "c");
    f.write(QStringLiteral("KalventoN.dat"), a);
    f.write(QStringLiteral("KalventoN!.dat"), b);
    f.write(QStringLiteral("KalventoN!!.dat"), c);
    QCOMPARE(f.session.phraseFileName(), QStringLiteral("KalventoE.trn"));
    f.session.load(f.folder, QStringLiteral("KalventoN!!.dat"));
    QCOMPARE(f.session.dataFileName(), QStringLiteral("KalventoN!!.dat"));
    QVERIFY(f.session.save());
    QCOMPARE(f.session.dataFileName(), QStringLiteral("KalventoN.dat"));
    QCOMPARE(f.store.value(QStringLiteral("FileName")).toString(), QStringLiteral("KalventoN.dat"));
    QCOMPARE(f.bytes(QStringLiteral("KalventoN.dat")), c);
    QCOMPARE(f.bytes(QStringLiteral("KalventoN!.dat")), a);
    QCOMPARE(f.bytes(QStringLiteral("KalventoN!!.dat")), b);
}

void TestAlertSession::nothingToSave()
{
    Fixture f;
    const QByteArray before = record("EY", QDate(2027, 1, 1), "old");
    f.write(QStringLiteral("KalventoE.dat"), before);
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    f.list.setGridRowCount(2);
    f.list.setCell(AlertList::Message, 1, QString());
    QVERIFY(f.session.save());
    QCOMPARE(f.ui.informations, QStringList {QStringLiteral("Nothing to save.")});
    QCOMPARE(f.ui.editWindows, 1);
    QCOMPARE(f.bytes(QStringLiteral("KalventoE.dat")), QByteArray());
    QCOMPARE(f.bytes(QStringLiteral("KalventoE!.dat")), before);
    QVERIFY(!f.session.hasUnsavedChanges());
}

void TestAlertSession::badDateAbortsBeforeAnyFileChanges()
{
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), record("EY", QDate(2027, 1, 1), "a"));
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    f.write(QStringLiteral("KalventoE!.dat"), "older");
    const QStringList filesBefore = f.files();
    const QByteArray trnBefore = f.bytes(QStringLiteral("KalventoE.trn"));
    f.addRow(QStringLiteral("31-2-2027"), QStringLiteral("bad"));
    f.session.markChanged();
    QVERIFY(!f.session.save());
    QCOMPARE(f.ui.errors.size(), 1);
    QVERIFY2(f.ui.errors[0].contains(QStringLiteral("31-2-2027")), qPrintable(f.ui.errors[0]));
    QVERIFY(f.session.hasUnsavedChanges());
    QCOMPARE(f.files(), filesBefore);
    QCOMPARE(f.bytes(QStringLiteral("KalventoE.dat")), record("EY", QDate(2027, 1, 1), "a"));
    QCOMPARE(f.bytes(QStringLiteral("KalventoE!.dat")), QByteArray("older"));
    QCOMPARE(f.bytes(QStringLiteral("KalventoE.trn")), trnBefore);
}

void TestAlertSession::failedStepLeavesEveryFile_data()
{
    QTest::addColumn<int>("failRename");
    QTest::addColumn<bool>("failWrites");
    QTest::addColumn<bool>("noLinks");
    QTest::addColumn<bool>("saved");
    QTest::newRow("disk full") << 0 << true << false << false;
    // Renames in order: !!.dat aside, !.dat, !!.trn aside, !.trn, new .dat, new .trn, new .csv; the
    // current files and the .csv get a second name by a link instead.
    for (int n = 1; n <= 7; ++n)
        QTest::addRow("rename %d fails", n) << n << false << false << false;
    // Without links: !!.dat aside, !.dat, copy of .dat, !!.trn aside, !.trn, copy of .trn, new .dat,
    // new .trn, copy of .csv, new .csv. Where a copy cannot be renamed in, the file is renamed itself.
    for (int n = 1; n <= 10; ++n)
        QTest::addRow("no links, rename %d fails", n) << n << false << true << (n == 3 || n == 6 || n == 9);
}

void TestAlertSession::failedStepLeavesEveryFile()
{
    QFETCH(int, failRename);
    QFETCH(bool, failWrites);
    QFETCH(bool, noLinks);
    QFETCH(bool, saved);
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), record("EY", QDate(2027, 1, 1), "current"));
    f.session.load(f.folder, QStringLiteral("KalventoE.dat"));
    f.write(QStringLiteral("KalventoE!.dat"), "previous");
    f.write(QStringLiteral("KalventoE!!.dat"), "oldest");
    f.write(QStringLiteral("KalventoE!.trn"), "previous trn");
    f.write(QStringLiteral("KalventoE!!.trn"), "oldest trn");
    f.write(QStringLiteral("KalventoE.csv"), "old csv");
    QHash<QString, QByteArray> before;
    for (const QString& name : f.files())
        before.insert(name, f.bytes(name));

    FailingOps ops;
    ops.failRename = failRename;
    ops.failWrites = failWrites;
    ops.noLinks = noLinks;
    f.session.setFileOps(&ops);
    f.addRow(QStringLiteral("2-2-2027"), QStringLiteral("new"));
    f.session.markChanged();
    if (saved) {
        QVERIFY(f.session.save());
        QCOMPARE(f.bytes(QStringLiteral("KalventoE!.dat")), before.value(QStringLiteral("KalventoE.dat")));
        QCOMPARE(f.bytes(QStringLiteral("KalventoE!!.dat")), before.value(QStringLiteral("KalventoE!.dat")));
        QCOMPARE(f.bytes(QStringLiteral("KalventoE.csv")).contains("new"), true);
        return;
    }
    if (saved) {
        QVERIFY(f.session.save());
        QCOMPARE(f.bytes(QStringLiteral("KalventoE!.dat")), before.value(QStringLiteral("KalventoE.dat")));
        QCOMPARE(f.bytes(QStringLiteral("KalventoE!!.dat")), before.value(QStringLiteral("KalventoE!.dat")));
        QCOMPARE(f.bytes(QStringLiteral("KalventoE.csv")).contains("new"), true);
        return;
    }
    QVERIFY(!f.session.save());
    QCOMPARE(f.ui.errors.size(), 1);
    QVERIFY(f.ui.errors[0].startsWith(QStringLiteral("Unable to write to ")));
    QVERIFY(f.session.hasUnsavedChanges());
    QCOMPARE(f.session.dataFileName(), QStringLiteral("KalventoE.dat"));
    QStringList expected = before.keys();
    expected.sort();
    QCOMPARE(f.files(), expected);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(f.bytes(it.key()), it.value());
}

void TestAlertSession::fileNameRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("plain") << "KalventoN.dat"
                           << "KalventoN"
                           << "KalventoN.dat";
    QTest::newRow("older copy") << "KalventoN!!.dat"
                                << "KalventoN"
                                << "KalventoN!!.dat";
    QTest::newRow("backup") << "x.bak"
                            << "x"
                            << "x.dat";
    QTest::newRow("no extension") << "alerts"
                                  << "alerts"
                                  << "alerts.dat";
    QTest::newRow("two dots") << "my.alerts.dat"
                              << "my"
                              << "my.dat";
    QTest::newRow("folder") << "/home/u/x.bak"
                            << "x"
                            << "x.dat";
}

void TestAlertSession::fileNameRules()
{
    QFETCH(QString, name);
    QTEST(AlertSession::fileBase(name), "base");
    QTEST(AlertSession::dataFileNameFromChoice(name), "chosen");
}

void TestAlertSession::phraseTableFileKeepsOtherSections()
{
    Fixture f;
    f.write(QStringLiteral("KalventoE.trn"), "[Mine]\r\nkept=yes\r\n");
    f.phrases.setWord(PhraseTable::Today, QStringLiteral("vandaag"));
    QVERIFY(f.session.savePhraseTableFile());
    const QByteArray written = f.bytes(QStringLiteral("KalventoE.trn"));
    QVERIFY(written.contains("kept=yes"));
    QVERIFY(written.contains("vandaag"));

    FailingOps failing;
    failing.failWrites = true;
    f.session.setFileOps(&failing);
    f.phrases.setWord(PhraseTable::Today, QStringLiteral("heden"));
    QVERIFY(!f.session.savePhraseTableFile());
    QCOMPARE(f.bytes(QStringLiteral("KalventoE.trn")), written);
    QCOMPARE(f.ui.errors.size(), 1);
}

void TestAlertSession::signalsTellWhatChanged()
{
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), record("O", QDate(2026, 12, 7), "today"));
    QSignalSpy loaded(&f.session, &AlertSession::loadedChanged);
    QSignalSpy unsaved(&f.session, &AlertSession::unsavedChangesChanged);
    QSignalSpy title(&f.session, &AlertSession::titleChanged);
    QSignalSpy due(&f.session, &AlertSession::dueRunFinished);

    f.load();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded[0][0].toBool(), true);
    QCOMPARE(title.size(), 1);
    QCOMPARE(title[0][0].toString(), QStringLiteral("Kalvento, version 2.21c [KalventoE.dat]"));
    QCOMPARE(due.size(), 1);
    QVERIFY(due[0][0].value<AlertRunResult>().dueToday);
    QVERIFY(unsaved.isEmpty());

    // Each change of the flag is told once, however often it is set.
    f.session.markChanged();
    f.session.markChanged();
    QCOMPARE(unsaved.size(), 1);
    QCOMPARE(unsaved[0][0].toBool(), true);
    QVERIFY(f.session.save());
    QCOMPARE(unsaved.size(), 2);
    QCOMPARE(unsaved[1][0].toBool(), false);
    QCOMPARE(due.size(), 2);
    QCOMPARE(loaded.size(), 1);
}

void TestAlertSession::rowForNewAlert_data()
{
    QTest::addColumn<int>("rows"); // grid rows before, the header included
    QTest::addColumn<QString>("message"); // of the first row
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("header only") << 1 << "" << 1 << 2;
    // As the edit window adds: after the empty row of a list without alerts, not over it.
    QTest::newRow("the one empty row") << 2 << "" << 2 << 3;
    QTest::newRow("one alert") << 2 << "m" << 2 << 3;
    QTest::newRow("full") << AlertList::kMaxAlerts + 1 << "m" << -1 << AlertList::kMaxAlerts + 1;
}

void TestAlertSession::rowForNewAlert()
{
    QFETCH(int, rows);
    QFETCH(QString, message);
    Fixture f;
    f.list.setGridRowCount(rows);
    if (rows > 1)
        f.list.setCell(AlertList::Message, 1, message);
    QTEST(f.session.rowForNewAlert(), "row");
    QTEST(f.list.gridRowCount(), "rowsAfter");
}

void TestAlertSession::changedOnDiskIsNotSavedOverUnasked_data()
{
    QTest::addColumn<int>("answer"); // -1: no question, else an AlertSession::Conflict
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("onDiskKept"); // the changed file is still the data file
    QTest::addColumn<bool>("unsavedAfter");
    QTest::newRow("no question: refused") << -1 << false << true << true;
    QTest::newRow("read again") << int(AlertSession::Conflict::ReadAgain) << true << true << false;
    QTest::newRow("save over it") << int(AlertSession::Conflict::SaveOver) << true << false << false;
    QTest::newRow("cancel") << int(AlertSession::Conflict::Cancel) << false << true << true;
}

void TestAlertSession::changedOnDiskIsNotSavedOverUnasked()
{
    QFETCH(int, answer);
    Fixture f;
    f.write(QStringLiteral("KalventoE.dat"), record("EY", QDate(2027, 1, 1), "mine"));
    f.load();
    f.list.setCell(AlertList::Message, 1, QStringLiteral("changed in memory"));
    f.session.markChanged();
    // Another program writes the file meanwhile.
    const QByteArray theirs = record("EY", QDate(2027, 1, 1), "mine") + record("EY", QDate(2027, 2, 2), "theirs");
    f.write(QStringLiteral("KalventoE.dat"), theirs);
    QStringList asked;
    if (answer >= 0) {
        f.session.setConflictQuestion([&](const QString& file) {
            asked << file;
            return AlertSession::Conflict(answer);
        });
    }

    QTEST(f.session.save(), "saved");
    QTEST(f.bytes(QStringLiteral("KalventoE.dat")) == theirs, "onDiskKept");
    QTEST(f.session.hasUnsavedChanges(), "unsavedAfter");
    if (answer < 0) {
        QCOMPARE(f.ui.errors.size(), 1);
        QVERIFY(f.ui.errors[0].contains(f.path(QStringLiteral("KalventoE.dat"))));
    } else {
        QCOMPARE(asked, QStringList {f.path(QStringLiteral("KalventoE.dat"))});
    }
    if (answer == int(AlertSession::Conflict::SaveOver))
        QCOMPARE(f.bytes(QStringLiteral("KalventoE!.dat")), theirs);
    if (answer == int(AlertSession::Conflict::ReadAgain))
        QCOMPARE(f.list.cell(AlertList::Message, 2), QStringLiteral("theirs"));
}

QTEST_GUILESS_MAIN(TestAlertSession)
#include "tst_alertsession.moc"
