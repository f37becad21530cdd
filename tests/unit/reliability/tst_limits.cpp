// Limits: the number of alerts, the lengths the data and phrase table files keep, a data file that
// is a folder, a data folder that is missing or cannot be made, settings full of garbage and a
// phrase table of a megabyte. Each either works or is refused with a message; nothing goes unseen.
#include "Faults.h"
#include "Session.h"
#include "cli/Cli.h"
#include "engine/PhraseFile.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Reliability;

namespace {

struct CliResult
{
    int status;
    QString err;
};

CliResult cliAdd(const QString& dataFile, const QString& message = QStringLiteral("new"))
{
    MemorySettingsStore settings;
    CliEnvironment env;
    env.settings = &settings;
    env.useSystemLocale = false;
    env.localePattern = QStringLiteral("d-M-yyyy");
    env.now = TestSupport::at(2026, 12, 7, 9);
    CliOutput out;
    const int status
        = runCli({"add", "--data", dataFile, "--date", "2-2-2027", "--when", "EY", "--message", message}, env, out);
    return {status, QString::fromUtf8(out.err)};
}

QByteArray fieldOf(const QByteArray& record, int lengthAt, int at)
{
    return record.mid(at, static_cast<unsigned char>(record[lengthAt]));
}

} // namespace

class TestLimits : public QObject
{
    Q_OBJECT

private slots:
    void alertCount_data();
    void alertCount();
    void longerFileIsKeptWhole();
    void cutFields_data();
    void cutFields();
    void cliSaysWhatItCuts();
    void phraseWordLength_data();
    void phraseWordLength();
    void dataFileIsAFolder_data();
    void dataFileIsAFolder();
    void dataFolderMissing();
    void linkedDataFileThroughTheCommandLine();
    void garbageSettings_data();
    void garbageSettings();
    void megabytePhraseTable();
};

void TestLimits::alertCount_data()
{
    QTest::addColumn<int>("alerts");
    QTest::addColumn<bool>("added");
    QTest::newRow("65534: the 65535th is added") << 65534 << true;
    QTest::newRow("65535: the 65536th is refused") << 65535 << false;
}

void TestLimits::alertCount()
{
    QFETCH(int, alerts);
    QFETCH(bool, added);
    QTemporaryDir dir;
    const QString file = dir.filePath("KalventoE.dat");
    const QByteArray before = records(alerts, "a");
    QVERIFY(TestSupport::writeFile(file, before));
    const CliResult r = cliAdd(file);
    if (added) {
        QCOMPARE(r.status, 0);
        QCOMPARE(TestSupport::readFile(file).size(), (alerts + 1) * DataFile::kRecordSize);
        QCOMPARE(TestSupport::readFile(dir.filePath("KalventoE!.dat")), before);
        return;
    }
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringLiteral("kalvento-cli: The list already holds 65535 alerts, the most it can hold.\n"));
    QCOMPARE(TestSupport::readFile(file), before);
    QVERIFY(!QFile::exists(dir.filePath("KalventoE!.dat")));
}

// A file made elsewhere may hold more: every count is wide enough to load and save it whole.
void TestLimits::longerFileIsKeptWhole()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QByteArray before = records(AlertList::kMaxAlerts + 1, "a");
    QVERIFY(TestSupport::writeFile(folder + "KalventoE.dat", before));
    Session s(folder);
    s.load();
    QCOMPARE(s.list.gridRowCount(), AlertList::kMaxAlerts + 2);
    QCOMPARE(s.list.cell(AlertList::Message, AlertList::kMaxAlerts + 1), QStringLiteral("a 65535"));
    QVERIFY(s.list.isFull());
    s.session.markChanged();
    QVERIFY(s.session.save());
    QCOMPARE(TestSupport::readFile(folder + "KalventoE.dat"), before);
    QCOMPARE(TestSupport::readFile(folder + "KalventoE.csv").count('\n'), AlertList::kMaxAlerts + 1);
}

void TestLimits::cutFields_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("storedMessage");
    QTest::addColumn<QByteArray>("storedCode");
    const QString m255 = QString(254, 'm') + 'z';
    QTest::newRow("255 characters") << m255 << "EHY" << m255.toLatin1() << QByteArray("EHY");
    QTest::newRow("256 characters") << m255 + 'x' << "EY" << m255.toLatin1() << QByteArray("EY");
    QTest::newRow("1000 characters") << QString(1000, 'k') << "EY" << QByteArray(255, 'k') << QByteArray("EY");
    QTest::newRow("300 euro signs") << QString(300, QChar(0x20AC)) << "EY" << QByteArray(255, '\x80')
                                    << QByteArray("EY");
    QTest::newRow("300 characters outside the code page")
        << QString(300, QChar(0x4E2D)) << "EY" << QByteArray(255, '?') << QByteArray("EY");
    QTest::newRow("code of four letters") << "m"
                                          << "EXYZ" << QByteArray("m") << QByteArray("EXY");
}

void TestLimits::cutFields()
{
    QFETCH(QString, message);
    QFETCH(QString, code);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    QVERIFY(TestSupport::writeFile(folder + "KalventoE.dat", QByteArray()));
    Session s(folder);
    s.load();
    s.list.setCell(AlertList::FirstDate, 1, QStringLiteral("2-2-2027"));
    s.list.setCell(AlertList::When, 1, code);
    s.list.setCell(AlertList::Ahead, 1, QStringLiteral("30"));
    s.list.setCell(AlertList::Message, 1, message);
    s.session.markChanged();
    QVERIFY(s.session.save());

    const QByteArray record = TestSupport::readFile(folder + "KalventoE.dat");
    QCOMPARE(record.size(), DataFile::kRecordSize);
    QTEST(fieldOf(record, 113, 114), "storedMessage");
    QTEST(fieldOf(record, 8, 9), "storedCode");
    QFETCH(QByteArray, storedMessage);
    QFETCH(QByteArray, storedCode);
    QCOMPARE(TestSupport::readFile(folder + "KalventoE.csv"),
        "Kalvento,version 2.21c;2-2-2027;" + storedCode + ";0;False;0;;" + storedMessage + ";\r\n");
    s.load();
    QCOMPARE(s.list.cell(AlertList::Message, 1), Win1252::decode(storedMessage));
}

void TestLimits::cliSaysWhatItCuts()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("KalventoE.dat");
    QVERIFY(TestSupport::writeFile(file, records(1, "a")));
    const CliResult r = cliAdd(file, QString(300, 'k') + QChar(0x4E2D));
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err,
        QStringLiteral("kalvento-cli: the message is cut to its first 255 characters\n"
                       "kalvento-cli: characters outside Windows-1252 are saved as ?\n"));
    const QByteArray record = TestSupport::readFile(file).right(DataFile::kRecordSize);
    QCOMPARE(fieldOf(record, 113, 114), QByteArray(255, 'k'));
    QCOMPARE(cliAdd(file, QStringLiteral("caf\u00e9 \u20ac")).err, QString());
}

void TestLimits::phraseWordLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("readBack");
    QTest::newRow("2047: whole") << 2047 << 2047;
    // As the Windows rules read a longer value.
    QTest::newRow("2048: its first 2047") << 2048 << 2047;
}

void TestLimits::phraseWordLength()
{
    QFETCH(int, length);
    QFETCH(int, readBack);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    QVERIFY(TestSupport::writeFile(folder + "KalventoE.dat", records(1, "a")));
    Session s(folder);
    s.load();
    QString word;
    for (int i = 0; i < length; ++i)
        word += QChar('a' + i % 26);
    s.phrases.setWord(PhraseTable::Text1, word);
    QVERIFY(s.session.savePhraseTableFile());
    QVERIFY(TestSupport::readFile(folder + "KalventoE.trn").contains("Text1=" + word.toLatin1() + "\r\n"));
    s.phrases.setWord(PhraseTable::Text1, QString());
    s.load();
    QCOMPARE(s.phrases.word(PhraseTable::Text1), word.left(readBack));
    // A sentence shows its first 255 characters.
    QCOMPARE(s.memo.texts().size(), 1);
    QCOMPARE(s.memo.texts()[0].size(), 255);
}

void TestLimits::dataFileIsAFolder_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("the data file") << "KalventoE.dat";
    QTest::newRow("its ! copy") << "KalventoE!.dat";
    QTest::newRow("its !! copy") << "KalventoE!!.dat";
    QTest::newRow("the csv export") << "KalventoE.csv";
}

void TestLimits::dataFileIsAFolder()
{
    QFETCH(QString, folderName);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    QVERIFY(QDir().mkpath(folder + folderName));
    QVERIFY(TestSupport::writeFile(folder + folderName + "/inside.txt", "mine"));
    const bool dataFileIsFolder = folderName == QLatin1String("KalventoE.dat");
    if (!dataFileIsFolder)
        QVERIFY(TestSupport::writeFile(folder + "KalventoE.dat", records(2, "a")));
    Session s(folder);
    s.load();
    if (dataFileIsFolder) {
        QCOMPARE(s.ui.notices, QStringList {QStringLiteral("The file KalventoE.dat cannot be read.")});
        QVERIFY(!s.session.isLoaded());
    }
    const Faults::Snapshot before = Faults::snapshot(folder);
    s.addRow(QStringLiteral("2-2-2027"), QStringLiteral("new"));
    QVERIFY(!s.session.save());
    QCOMPARE(s.ui.errors, QStringList {QStringLiteral("Unable to write to %1%2").arg(folder, folderName)});
    QVERIFY(s.session.hasUnsavedChanges());
    QCOMPARE(Faults::differences(before, Faults::snapshot(folder)), QString());
    QCOMPARE(TestSupport::readFile(folder + folderName + "/inside.txt"), QByteArray("mine"));

    if (dataFileIsFolder) {
        const CliResult r = cliAdd(folder + "KalventoE.dat");
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, QStringLiteral("kalvento-cli: The file KalventoE.dat cannot be read.\n"));
    }
}

void TestLimits::linkedDataFileThroughTheCommandLine()
{
    QTemporaryDir dir;
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("KalventoE.dat"));
    QVERIFY(TestSupport::writeFile(target, records(2, "a")));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = dir.filePath(QStringLiteral("KalventoE.dat"));
    QVERIFY(QFile::link(target, link));
    const CliResult r = cliAdd(link, QStringLiteral("through the link"));
    QCOMPARE(r.status, 0);
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(TestSupport::readFile(target).contains("through the link"));
    QCOMPARE(TestSupport::readFile(synced.filePath(QStringLiteral("KalventoE!.dat"))), records(2, "a"));
    QCOMPARE(QFileInfo(target).permissions() & 0xF0FF, QFile::ReadOwner | QFile::WriteOwner); // owner, group, others
}

void TestLimits::dataFolderMissing()
{
    QTemporaryDir dir;
    const CliResult r = cliAdd(dir.filePath("missing/KalventoE.dat"));
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err,
        QStringLiteral("kalvento-cli: cannot find the data file %1\n").arg(dir.filePath("missing/KalventoE.dat")));
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

    // A folder that is gone by the time of the save is made again; one below a file cannot be.
    Session gone(dir.path() + "/gone/");
    gone.session.setDataFileName(QStringLiteral("KalventoE.dat"));
    gone.addRow(QStringLiteral("2-2-2027"), QStringLiteral("new"));
    QVERIFY(gone.session.save());
    QCOMPARE(TestSupport::readFile(dir.filePath("gone/KalventoE.dat")).size(), DataFile::kRecordSize);

    QVERIFY(TestSupport::writeFile(dir.filePath("file"), "a file"));
    Session below(dir.path() + "/file/data/");
    below.session.setDataFileName(QStringLiteral("KalventoE.dat"));
    below.addRow(QStringLiteral("2-2-2027"), QStringLiteral("new"));
    QVERIFY(!below.session.save());
    QCOMPARE(
        below.ui.errors, QStringList {QStringLiteral("Unable to write to %1/file/data/KalventoE.dat").arg(dir.path())});
    QVERIFY(below.session.hasUnsavedChanges());
    QCOMPARE(TestSupport::readFile(dir.filePath("file")), QByteArray("a file"));
}

void TestLimits::garbageSettings_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray random;
    for (int i = 0; i < 4096; ++i)
        random += static_cast<char>((i * 7919 + 13) % 256);
    QTest::newRow("random bytes") << random;
    QTest::newRow("zero bytes") << QByteArray(1000, '\0');
    QTest::newRow("a megabyte of one line") << QByteArray(1 << 20, '=');
    QTest::newRow("values that are no numbers") << QByteArray(
        "[Defaults]\nDuration=abc\nNumber%20of%20Days=45\nNumber%20of%20Days%20After=-4\nShort%20Date=x\n");
    QTest::newRow("half a file") << QByteArray("[Defaults]\nDuration=7");
}

void TestLimits::garbageSettings()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString ini = dir.filePath("Kalvento.ini");
    QVERIFY(TestSupport::writeFile(ini, content));
    Settings loaded;
    {
        IniSettingsStore store(ini);
        loaded = LoadSettings(store, Language::English, [] { return QStringLiteral("/data/"); });
        const Settings defaults;
        QCOMPARE(loaded.duration, content.contains("Duration=7") ? 10 : defaults.duration);
        QCOMPARE(loaded.daysAhead, content.contains("Days=45") ? 31 : defaults.daysAhead);
        QCOMPARE(loaded.daysAfter, content.contains("After=-4") ? 0 : defaults.daysAfter);
        QCOMPARE(loaded.shortDate, defaults.shortDate);
        QCOMPARE(loaded.autoUpdate, defaults.autoUpdate);
        QCOMPARE(loaded.dataFolder, QStringLiteral("/data/"));
        QCOMPARE(loaded.fileName, QStringLiteral("KalventoE.dat"));
        loaded.duration = 42;
        // The program's values replace what could not be read.
        QVERIFY(StoreSettings(store, loaded));
    }
    const IniSettingsStore reread(ini);
    QCOMPARE(LoadSettings(reread, Language::English, {}).duration, 42);
}

void TestLimits::megabytePhraseTable()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    QByteArray big;
    for (int i = 0; big.size() < (1 << 20); ++i)
        big += "; a note of the user " + QByteArray::number(i) + "\r\nnote" + QByteArray::number(i) + "=kept\r\n";
    big += "[order]\r\ntext1=#Message \r\n[TRANSLATION]\r\ntoday=vandaag\r\nNo Alerts=" + QByteArray(5000, 'n')
        + "\r\n";
    QVERIFY(TestSupport::writeFile(folder + "KalventoE.trn", big));
    QVERIFY(TestSupport::writeFile(folder + "KalventoE.dat", records(1, "a")));
    Session s(folder);
    s.load();
    QCOMPARE(s.phrases.slot(0), QStringLiteral("#Message "));
    QCOMPARE(s.phrases.word(PhraseTable::Today), QStringLiteral("vandaag"));
    QCOMPARE(s.phrases.word(PhraseTable::NoAlerts), QString(2047, 'n'));
    QCOMPARE(TestSupport::readFile(folder + "KalventoE.trn"), big);

    s.phrases.setWord(PhraseTable::Yesterday, QStringLiteral("gisteren"));
    QVERIFY(s.session.savePhraseTableFile());
    const QByteArray kept = TestSupport::readFile(folder + "KalventoE.trn");
    QVERIFY(kept.startsWith(big.left(big.indexOf("[order]"))));
    QVERIFY(kept.contains("Yesterday=gisteren\r\n"));

    // A save writes a fresh file of the 27 keys; the megabyte stays as the "!" copy.
    s.session.markChanged();
    QVERIFY(s.session.save());
    QCOMPARE(TestSupport::readFile(folder + "KalventoE!.trn"), kept);
    const QByteArray fresh = TestSupport::readFile(folder + "KalventoE.trn");
    QCOMPARE(fresh.count("\r\n"), 29);
    QVERIFY(fresh.contains("Yesterday=gisteren\r\n"));
}

QTEST_GUILESS_MAIN(TestLimits)
#include "tst_limits.moc"
