// The alert list as a grid of text cells and as a Qt table model.
#include "model/AlertList.h"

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

QTEST_GUILESS_MAIN(TestAlertList)
#include "tst_alertlist.moc"
