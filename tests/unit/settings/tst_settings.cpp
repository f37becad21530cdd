// Settings: defaults, ranges, the tolerant reader and the days-ahead change.
#include "model/AlertList.h"
#include "settings/Settings.h"

#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaultsOfAnEmptyStore();
    void loadedValues_data();
    void loadedValues();
    void integerValuesNeedTheTolerantReader();
    void storeThenLoadGivesTheSameValues();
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
    QCOMPARE(s.autoUpdate, true);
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

    QTest::newRow("days ahead above range") << "Number of Days" << "45" << 3 << 31 << 60;
    QTest::newRow("duration below range") << "Duration" << "5" << 3 << 30 << 10;
    QTest::newRow("duration not a number") << "Duration" << "abc" << 3 << 30 << 60;
    QTest::newRow("days after negative") << "Number of Days After" << "-4" << 0 << 30 << 60;
    QTest::newRow("days after in range") << "Number of Days After" << "7" << 7 << 30 << 60;
    QTest::newRow("blanks around a number") << "Number of Days" << " 14 " << 3 << 14 << 60;
    QTest::newRow("empty text") << "Duration" << "" << 3 << 30 << 60;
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
