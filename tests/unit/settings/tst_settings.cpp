// Settings: defaults, ranges, the tolerant reader, the INI text and the days-ahead change.
#include "model/AlertList.h"
#include "platform/FileStamp.h"
#include "product/Product.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaultsOfAnEmptyStore();
    void loadedValues_data();
    void loadedValues();
    void flagsAndTexts_data();
    void flagsAndTexts();
    void integerValuesNeedTheTolerantReader();
    void storeThenLoadGivesTheSameValues();
    void iniFileText();
    void sameValuesWriteNothing_data();
    void sameValuesWriteNothing();
    void dataFolderGetsItsSlash();
    void changedDefaultDaysAhead();
};

void TestSettings::defaultsOfAnEmptyStore()
{
    MemorySettingsStore store;
    int asked = 0;
    const Settings s = LoadSettings(store, Language::English, [&] {
        ++asked;
        return QStringLiteral("/home/u/.local/share/Kalvento/");
    });
    QCOMPARE(asked, 1);
    QCOMPARE(s.daysAfter, 3);
    QCOMPARE(s.daysAhead, 30);
    QCOMPARE(s.duration, 60);
    QCOMPARE(s.timerOn, false);
    QCOMPARE(s.soundOn, true);
    QCOMPARE(s.shortDate, true);
    // Off in a distribution package, where the package manager brings updates.
    QCOMPARE(s.autoUpdate, Product::kSelfUpdate);
    QCOMPARE(s.startupOn, false);
    QCOMPARE(s.copyOn, false);
    QCOMPARE(s.dataFolder, QStringLiteral("/home/u/.local/share/Kalvento/"));
    QCOMPARE(s.folderAtLoad, s.dataFolder);
    QCOMPARE(s.fileName, QStringLiteral("KalventoE.dat"));
    QCOMPARE(s.editColWidths, (std::array<int, 5> {118, 88, 70, 285, 60}));
    QCOMPARE(s.previousDaysAhead, 30);
    QCOMPARE(LoadSettings(store, Language::Dutch, {}).fileName, QStringLiteral("KalventoN.dat"));
}

void TestSettings::loadedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("daysAfter");
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<int>("duration");

    QTest::newRow("days ahead above range") << "Number of Days"
                                            << "45" << 3 << 31 << 60;
    QTest::newRow("duration below range") << "Duration"
                                          << "5" << 3 << 30 << 10;
    QTest::newRow("duration not a number") << "Duration"
                                           << "abc" << 3 << 30 << 60;
    QTest::newRow("days after negative") << "Number of Days After"
                                         << "-4" << 0 << 30 << 60;
    QTest::newRow("days after in range") << "Number of Days After"
                                         << "7" << 7 << 30 << 60;
    QTest::newRow("blanks around a number") << "Number of Days"
                                            << " 14 " << 3 << 14 << 60;
    QTest::newRow("empty text") << "Duration"
                                << "" << 3 << 30 << 60;
    QTest::newRow("days ahead at its top") << "Number of Days"
                                           << "31" << 3 << 31 << 60;
    QTest::newRow("days ahead negative") << "Number of Days"
                                         << "-1" << 3 << 0 << 60;
    QTest::newRow("days after above range") << "Number of Days After"
                                            << "11" << 10 << 30 << 60;
    QTest::newRow("duration above range") << "Duration"
                                          << "100" << 3 << 30 << 99;
    QTest::newRow("duration beyond 32 bits") << "Duration"
                                             << "4294967306" << 3 << 30 << 60;
}

void TestSettings::loadedValues()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    MemorySettingsStore store;
    store.setText(name, text);
    const Settings s = LoadSettings(store, Language::English, [] { return QStringLiteral("/d/"); });
    QTEST(s.daysAfter, "daysAfter");
    QTEST(s.daysAhead, "daysAhead");
    QTEST(s.duration, "duration");
}

void TestSettings::flagsAndTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("integerTop");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    QTest::newRow("flag 0") << "Sound On" << QVariant("0") << false << "soundOn"
                            << "0";
    QTest::newRow("flag any other number") << "Timer On" << QVariant("-7") << false << "timerOn"
                                           << "1";
    QTest::newRow("flag not a number") << "Short Date" << QVariant("yes") << false << "shortDate"
                                       << "1";
    QTest::newRow("flag not a number, default off") << "Copy On" << QVariant("yes") << false << "copyOn"
                                                    << "0";
    QTest::newRow("flag integer, text") << "Sound On" << QVariant(qint64(0)) << false << "soundOn"
                                        << "1";
    QTest::newRow("flag integer, tolerant") << "AutoUpdate" << QVariant(qint64(0)) << true << "autoUpdate"
                                            << "0";
    // Brought to the 32-bit maximum, not cut to its low 32 bits (0).
    QTest::newRow("flag beyond 32 bits") << "Startup On" << QVariant(qint64(1) << 32) << true << "startupOn"
                                         << "1";
    QTest::newRow("range beyond 32 bits") << "Duration" << QVariant(qint64(1) << 40) << true << "duration"
                                          << "99";
    QTest::newRow("range below 32 bits") << "Number of Days After" << QVariant(-(qint64(1) << 40)) << true
                                         << "daysAfter"
                                         << "0";
    QTest::newRow("geometry integer") << "EditCol3Width" << QVariant(qint64(-5)) << true << "editCol3"
                                      << "-5";
    // Texts are read from text values only, whichever reader.
    QTest::newRow("folder integer") << "Path for files" << QVariant(qint64(5)) << true << "dataFolder"
                                    << "/d/";
    QTest::newRow("file name integer") << "FileName" << QVariant(qint64(5)) << true << "fileName"
                                       << "KalventoE.dat";
    QTest::newRow("file name as text") << "FileName" << QVariant(" A.dat ") << false << "fileName"
                                       << " A.dat ";
}

void TestSettings::flagsAndTexts()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(bool, integerTop);
    QFETCH(QString, field);
    MemorySettingsStore store;
    if (integerTop)
        store.setInteger(QStringLiteral("Top"), 120);
    if (value.typeId() == QMetaType::QString)
        store.setText(name, value.toString());
    else
        store.setInteger(name, value.toLongLong());
    const Settings s = LoadSettings(store, Language::English, [] { return QStringLiteral("/d"); });
    const QHash<QString, QString> values {{"soundOn", QString::number(s.soundOn)},
        {"timerOn", QString::number(s.timerOn)}, {"shortDate", QString::number(s.shortDate)},
        {"copyOn", QString::number(s.copyOn)}, {"autoUpdate", QString::number(s.autoUpdate)},
        {"startupOn", QString::number(s.startupOn)}, {"duration", QString::number(s.duration)},
        {"daysAfter", QString::number(s.daysAfter)}, {"editCol3", QString::number(s.editColWidths[3])},
        {"dataFolder", s.dataFolder}, {"fileName", s.fileName}};
    QVERIFY(values.contains(field));
    QTEST(values.value(field), "expected");
}

void TestSettings::integerValuesNeedTheTolerantReader()
{
    MemorySettingsStore store;
    store.setInteger(QStringLiteral("Duration"), 20);
    store.setText(QStringLiteral("Number of Days"), QStringLiteral("12"));
    store.setText(QStringLiteral("Top"), QStringLiteral("50"));
    // "Top" is text: the text reader, which cannot read an integer value.
    Settings s = LoadSettings(store, Language::English, {});
    QCOMPARE(s.duration, 60);
    QCOMPARE(s.top, 50);

    store.setInteger(QStringLiteral("Top"), 77);
    s = LoadSettings(store, Language::English, {});
    QCOMPARE(s.top, 77);
    QCOMPARE(s.duration, 20);
    QCOMPARE(s.daysAhead, 12);
}

void TestSettings::storeThenLoadGivesTheSameValues()
{
    Settings s;
    s.top = 11;
    s.left = 12;
    s.height = 300;
    s.width = 500;
    s.editColWidths = {1, 2, 3, 4, 5};
    s.dataFolder = QStringLiteral("/data/alerts/");
    s.fileName = QStringLiteral("KalventoE!.dat");
    s.soundOn = false;
    s.daysAfter = 10;
    s.daysAhead = 0;
    s.shortDate = false;
    s.timerOn = true;
    s.duration = 99;
    s.autoUpdate = false;
    MemorySettingsStore store;
    StoreSettings(store, s);
    QCOMPARE(store.value(QStringLiteral("Timer On")).toString(), QStringLiteral("1"));
    QCOMPARE(store.value(QStringLiteral("Sound On")).toString(), QStringLiteral("0"));
    QCOMPARE(store.kind(QStringLiteral("Top")), SettingsStore::Kind::Text);

    const Settings r = LoadSettings(store, Language::English, {});
    QCOMPARE(r.top, 11);
    QCOMPARE(r.width, 500);
    QCOMPARE(r.editColWidths, s.editColWidths);
    QCOMPARE(r.dataFolder, s.dataFolder);
    QCOMPARE(r.fileName, s.fileName);
    QCOMPARE(r.soundOn, false);
    QCOMPARE(r.daysAfter, 10);
    QCOMPARE(r.daysAhead, 0);
    QCOMPARE(r.shortDate, false);
    QCOMPARE(r.timerOn, true);
    QCOMPARE(r.duration, 99);
    QCOMPARE(r.autoUpdate, false);
}

void TestSettings::iniFileText()
{
    Settings s;
    s.top = -3;
    s.editColWidths = {1, 2, 3, 4, 5};
    s.dataFolder = QStringLiteral("/data/my alerts/");
    s.fileName = QStringLiteral("KalventoE.dat");
    s.timerOn = true;
    s.soundOn = false;
    s.duration = 45;
    s.autoUpdate = true;
    s.notificationsOn = false;
    s.lastShown = QStringLiteral("2026-12-24");
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Kalvento.ini"));
    {
        IniSettingsStore store(path);
        QVERIFY(StoreSettings(store, s));
    }
    QCOMPARE(TestSupport::readFile(path),
        QByteArray("[Defaults]\n"
                   "AutoUpdate=1\n"
                   "Copy%20On=0\n"
                   "Duration=45\n"
                   "EditCol0Width=1\n"
                   "EditCol1Width=2\n"
                   "EditCol2Width=3\n"
                   "EditCol3Width=4\n"
                   "EditCol4Width=5\n"
                   "EditLeft=200\n"
                   "EditTop=100\n"
                   "FileName=KalventoE.dat\n"
                   "Height=400\n"
                   "Last%20Shown=2026-12-24\n"
                   "Left=200\n"
                   "Notifications%20On=0\n"
                   "Number%20of%20Days=30\n"
                   "Number%20of%20Days%20After=3\n"
                   "OptionsLeft=200\n"
                   "OptionsTop=100\n"
                   "Path%20for%20files=/data/my alerts/\n"
                   "Short%20Date=1\n"
                   "Show%20missed%20alerts=1\n"
                   "Sound%20On=0\n"
                   "Startup%20On=0\n"
                   "Timer%20On=1\n"
                   "Top=-3\n"
                   "Width=700\n"));
}

void TestSettings::sameValuesWriteNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("meanwhile"); // written over the file after it was read; "-" removes it
    QTest::addColumn<QByteArray>("expected");
    const QByteArray mine = "; written by hand\n[Defaults]\nFileName=KalventoE.dat\nLast%20Shown=2026-12-24\n";
    QTest::newRow("same values") << QStringLiteral("KalventoE.dat") << QByteArray() << mine;
    QTest::newRow("changed value") << QStringLiteral("Other.dat") << QByteArray()
                                   << QByteArray("[Defaults]\nFileName=Other.dat\nLast%20Shown=2026-12-24\n");
    QTest::newRow("changed by another program")
        << QStringLiteral("KalventoE.dat") << QByteArray("[Defaults]\nFileName=Theirs.dat\nTop=5\n")
        << QByteArray("[Defaults]\nFileName=KalventoE.dat\nLast%20Shown=2026-12-24\nTop=5\n");
    QTest::newRow("removed") << QStringLiteral("KalventoE.dat") << QByteArray("-")
                             << QByteArray("[Defaults]\nFileName=KalventoE.dat\nLast%20Shown=2026-12-24\n");
}

// A start stores the file name and the day shown; where the file holds them already nothing is written (no flush
// to disk at every start), but a file that changed or went since it was read gets the values as before.
void TestSettings::sameValuesWriteNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, meanwhile);
    QFETCH(QByteArray, expected);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Kalvento.ini"));
    QVERIFY(TestSupport::writeFile(
        path, "; written by hand\n[Defaults]\nFileName=KalventoE.dat\nLast%20Shown=2026-12-24\n"));
    IniSettingsStore store(path);
    if (meanwhile == "-")
        QVERIFY(QFile::remove(path));
    else if (!meanwhile.isEmpty())
        QVERIFY(TestSupport::writeFile(path, meanwhile));
    QVERIFY(StoreFileName(store, fileName));
    QVERIFY(StoreLastShown(store, QDate(2026, 12, 24)));
    QCOMPARE(TestSupport::readFile(path), expected);
    // Once written, the same values again leave the file as it is (a write would put a new file in its place).
    const FileStamp written = FileStamp::of(path);
    QVERIFY(StoreFileName(store, fileName));
    QVERIFY(StoreLastShown(store, QDate(2026, 12, 24)));
    QCOMPARE(FileStamp::of(path), written);
    QCOMPARE(TestSupport::readFile(path), expected);
}

void TestSettings::dataFolderGetsItsSlash()
{
    MemorySettingsStore store;
    store.setText(QStringLiteral("Path for files"), QStringLiteral("/data/alerts"));
    bool asked = false;
    const Settings s = LoadSettings(store, Language::English, [&] {
        asked = true;
        return QString();
    });
    QCOMPARE(s.dataFolder, QStringLiteral("/data/alerts/"));
    QVERIFY(!asked);
}

void TestSettings::changedDefaultDaysAhead()
{
    AlertList list;
    list.setGridRowCount(5);
    const QStringList ahead = {QStringLiteral("30"), QStringLiteral("12"), QStringLiteral("x"), QStringLiteral("30")};
    for (int r = 1; r <= 4; ++r)
        list.setCell(AlertList::Ahead, r, ahead[r - 1]);
    applyDefaultDaysAhead(list, 30, 14);
    QCOMPARE(list.cell(AlertList::Ahead, 1), QStringLiteral("14"));
    QCOMPARE(list.cell(AlertList::Ahead, 2), QStringLiteral("12"));
    QCOMPARE(list.cell(AlertList::Ahead, 3), QStringLiteral("x"));
    QCOMPARE(list.cell(AlertList::Ahead, 4), QStringLiteral("14"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
