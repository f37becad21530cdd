// The alert list as a grid of text cells and as a Qt table model.
#include "model/AlertList.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TestAlertList : public QObject
{
    Q_OBJECT

private slots:
    void headers_data();
    void headers();
    void gridRowCount();
    void cellAccess();
    void emptyForSave_data();
    void emptyForSave();
    void modelTester();
    void modelView();
    void removeRows_data();
    void removeRows();
};

void TestAlertList::headers_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("english") << Language::English
                             << QStringList {"1st Date", " When ", " Ahead", "Message", "Color", "Color Value"};
    QTest::newRow("dutch") << Language::Dutch
                           << QStringList {"1e Datum", "Wanneer", "Vooraf", "Bericht", "Kleur", "Kleurwaarde"};
}

void TestAlertList::headers()
{
    QFETCH(Language, language);
    QFETCH(QStringList, texts);
    AlertList list(language);
    for (int c = 0; c < AlertList::kColumns; ++c) {
        QCOMPARE(list.cell(c, 0), texts[c]);
        QCOMPARE(list.headerData(c, Qt::Horizontal).toString(), texts[c]);
    }
}

void TestAlertList::gridRowCount()
{
    AlertList list;
    QCOMPARE(list.gridRowCount(), 1);
    list.setGridRowCount(4);
    QCOMPARE(list.gridRowCount(), 4);
    QCOMPARE(list.rowCount(), 3);
    for (int c = 0; c < AlertList::kColumns; ++c)
        QVERIFY(list.cell(c, 3).isEmpty());

    list.setCell(AlertList::Message, 1, "first");
    list.setCell(AlertList::Message, 3, "third");
    list.setGridRowCount(3);
    QCOMPARE(list.cell(AlertList::Message, 1), QString("first"));
    list.setGridRowCount(4);
    QVERIFY(list.cell(AlertList::Message, 3).isEmpty());

    list.setGridRowCount(0);
    QCOMPARE(list.gridRowCount(), 1);
    QCOMPARE(list.cell(AlertList::FirstDate, 0), QString("1st Date"));
    list.setGridRowCount(-5);
    QCOMPARE(list.gridRowCount(), 1);
}

void TestAlertList::cellAccess()
{
    AlertList list;
    list.setGridRowCount(2);
    list.setCell(AlertList::When, 1, "EY");
    QCOMPARE(list.cell(AlertList::When, 1), QString("EY"));
    QCOMPARE(list.rows()[0][AlertList::When], QString("EY"));

    // Out of range: reads are empty, writes are ignored.
    list.setCell(AlertList::When, 2, "EM");
    list.setCell(AlertList::kColumns, 1, "EM");
    list.setCell(-1, 1, "EM");
    QCOMPARE(list.gridRowCount(), 2);
    QVERIFY(list.cell(AlertList::When, 2).isEmpty());
    QVERIFY(list.cell(AlertList::kColumns, 1).isEmpty());
    QVERIFY(list.cell(0, -1).isEmpty());

    // The header row is a row of the grid too.
    QSignalSpy header(&list, &QAbstractItemModel::headerDataChanged);
    list.setCell(AlertList::Message, 0, "Bericht");
    QCOMPARE(list.cell(AlertList::Message, 0), QString("Bericht"));
    QCOMPARE(list.headerData(AlertList::Message, Qt::Horizontal).toString(), QString("Bericht"));
    QCOMPARE(header.count(), 1);

    list.setRows({AlertList::Row {"1-1-2024", "O", "3", "a", "", "     0"}});
    QCOMPARE(list.gridRowCount(), 2);
    QCOMPARE(list.cell(AlertList::ColourText, 1), QString("     0"));
    list.clearRows();
    QCOMPARE(list.gridRowCount(), 1);
    QCOMPARE(list.cell(AlertList::Message, 0), QString("Bericht"));
}

void TestAlertList::emptyForSave_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("empty");
    QTest::newRow("header only") << QStringList {} << true;
    QTest::newRow("one row, empty message") << QStringList {""} << true;
    QTest::newRow("one row with message") << QStringList {"pay"} << false;
    QTest::newRow("two rows, empty messages") << QStringList {"", ""} << false;
}

void TestAlertList::emptyForSave()
{
    QFETCH(QStringList, messages);
    QFETCH(bool, empty);
    AlertList list;
    list.setGridRowCount(static_cast<int>(messages.size()) + 1);
    for (int r = 0; r < messages.size(); ++r) {
        list.setCell(AlertList::FirstDate, r + 1, "1-1-2024");
        list.setCell(AlertList::Message, r + 1, messages[r]);
    }
    QCOMPARE(list.isEmptyForSave(), empty);
}

void TestAlertList::modelTester()
{
    AlertList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setGridRowCount(5);
    list.setCell(AlertList::Message, 2, "x");
    list.setData(list.index(3, AlertList::When), "EM");
    list.setGridRowCount(2);
    list.setRows(std::vector<AlertList::Row>(3));
    list.setCell(AlertList::FirstDate, 0, "Datum");
    list.clearRows();
    list.setGridRowCount(3);
    list.setCell(AlertList::Message, 2, "last");
    QVERIFY(list.removeRow(0));
    QCOMPARE(list.cell(AlertList::Message, 1), QString("last"));
    QVERIFY(list.removeRow(0));
    // The one empty row of a file without records, then the header alone.
    list.setGridRowCount(2);
    QVERIFY(list.removeRows(0, 1));
    QCOMPARE(list.gridRowCount(), 1);
    QVERIFY(!list.removeRow(0));
    list.setGridRowCount(2);
}

void TestAlertList::modelView()
{
    AlertList list;
    list.setGridRowCount(3);
    list.setCell(AlertList::Message, 2, "second");
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.columnCount(), AlertList::kColumns);
    QCOMPARE(list.data(list.index(1, AlertList::Message)).toString(), QString("second"));
    QCOMPARE(list.data(list.index(1, AlertList::Message), Qt::EditRole).toString(), QString("second"));
    QCOMPARE(list.headerData(0, Qt::Vertical).toInt(), 1);

    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QVERIFY(list.setData(list.index(0, AlertList::Ahead), "7"));
    QCOMPARE(list.cell(AlertList::Ahead, 1), QString("7"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), list.index(0, AlertList::Ahead));
    // The same text again changes nothing.
    list.setCell(AlertList::Ahead, 1, "7");
    QCOMPARE(changed.count(), 1);
}

namespace {

QStringList texts(const AlertList::Row& row)
{
    return QStringList(row.begin(), row.end());
}

QStringList cellsOf(const AlertList& list, int gridRow)
{
    QStringList out;
    for (int c = 0; c < AlertList::kColumns; ++c)
        out << list.cell(c, gridRow);
    return out;
}

} // namespace

void TestAlertList::removeRows_data()
{
    QTest::addColumn<bool>("fromRecords");
    QTest::addColumn<int>("alerts");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QList<int>>("kept"); // the alerts left, by their place before

    struct Case
    {
        const char* name;
        int alerts, row, count;
        bool removed;
        QList<int> kept;
    };
    const Case cases[] = {
        {"first", 3, 0, 1, true, {1, 2}},
        {"middle", 3, 1, 1, true, {0, 2}},
        {"last", 3, 2, 1, true, {0, 1}},
        {"only row", 1, 0, 1, true, {}},
        {"two in the middle", 4, 1, 2, true, {0, 3}},
        {"all rows", 3, 0, 3, true, {}},
        {"past the end", 3, 2, 2, false, {0, 1, 2}},
        {"negative row", 3, -1, 1, false, {0, 1, 2}},
        {"no rows", 3, 1, 0, false, {0, 1, 2}},
        {"empty list", 0, 0, 1, false, {}},
    };
    for (const Case& c : cases) {
        for (const bool fromRecords : {false, true}) {
            QTest::addRow("%s, %s", c.name, fromRecords ? "records" : "texts")
                << fromRecords << c.alerts << c.row << c.count << c.removed << c.kept;
        }
    }
}

void TestAlertList::removeRows()
{
    QFETCH(bool, fromRecords);
    QFETCH(int, alerts);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, removed);
    QFETCH(QList<int>, kept);

    // Every cell differs from alert to alert, so a row put together from two alerts shows.
    AlertRecords records(TestSupport::englishDates());
    for (int i = 0; i < alerts; ++i) {
        records.append(records.addFirstDay(45406 + 40 * i), i % 2 ? "EM" : "EY", static_cast<quint16>(i + 1),
            0x10 * (i + 1), QByteArray(1, static_cast<char>('a' + i)));
    }
    std::vector<AlertList::Row> before;
    for (size_t i = 0; i < records.size(); ++i)
        before.push_back(records.cellTexts(records[i]));
    AlertList list;
    if (fromRecords)
        list.setRecords(std::move(records));
    else
        list.setRows(std::vector<AlertList::Row>(before));

    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy gone(&list, &QAbstractItemModel::rowsRemoved);
    QCOMPARE(list.removeRows(row, count), removed);
    QCOMPARE(gone.count(), removed ? 1 : 0);
    if (removed) {
        QCOMPARE(gone.first().at(1).toInt(), row);
        QCOMPARE(gone.first().at(2).toInt(), row + count - 1);
    }

    QCOMPARE(list.gridRowCount(), kept.size() + 1);
    QCOMPARE(list.rowCount(), kept.size());
    QCOMPARE(cellsOf(list, 0), texts(AlertList::headerTexts(Language::English)));
    for (int r = 0; r < kept.size(); ++r) {
        const AlertList::Row& was = before[static_cast<size_t>(kept[r])];
        QCOMPARE(cellsOf(list, r + 1), texts(was));
        // A moved row is still the record it was read from.
        const AlertRecords::Record* record = list.record(r + 1);
        QCOMPARE(record != nullptr, fromRecords);
        if (record)
            QCOMPARE(texts(list.records().cellTexts(*record)), texts(was));
    }
    QCOMPARE(list.isEmptyForSave(), kept.isEmpty());
}

QTEST_GUILESS_MAIN(TestAlertList)
#include "tst_alertlist.moc"
