// The CSV export: its file name and its lines, byte for byte.
#include "model/CsvExport.h"
#include "platform/UserError.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QTest>

class TestCsvExport : public QObject
{
    Q_OBJECT

private slots:
    void fileNameFor_data();
    void fileNameFor();
    void line_data();
    void line();
    void severalRows();
    void noRowWithDate();
    void faultyRowWritesNothing();

private:
    QByteArray exportOf(AlertList& list, const QString& version = QStringLiteral("versie 2.21c"));

    LocaleDates m_dates = TestSupport::englishDates("d-M-yyyy");
    DateText m_text {m_dates, Language::Dutch};
};

QByteArray TestCsvExport::exportOf(AlertList& list, const QString& version)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!CsvExport::ExportCsv(out, list, m_text, 30, version))
        return "failed";
    return out.data();
}

void TestCsvExport::fileNameFor_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("csv");
    QTest::newRow("english default") << "KalventoE.dat"
                                     << "KalventoE.csv";
    QTest::newRow("dutch default") << "KalventoN.dat"
                                   << "KalventoN.csv";
    QTest::newRow("cut at first dot") << "my.alerts.dat"
                                      << "my.csv";
    QTest::newRow("no extension") << "alerts"
                                  << "alerts.csv";
    QTest::newRow("folder left out") << "/home/x.y/Kalvento.dat"
                                     << "Kalvento.csv";
}

void TestCsvExport::fileNameFor()
{
    QFETCH(QString, data);
    QFETCH(QString, csv);
    QCOMPARE(CsvExport::fileNameFor(data), csv);
}

void TestCsvExport::line_data()
{
    QTest::addColumn<AlertList::Row>("row");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("example") << AlertList::Row {"24-4-2024", "EY", "30", "message text", "", "0"} << false
                             << QByteArray("Kalvento,versie 2.21c;24-4-2024;EY;0;False;0;;message text;\r\n");
    QTest::newRow("date normalised") << AlertList::Row {"05-04-2024", "EM", "30", "m", "", "0"} << false
                                     << QByteArray("Kalvento,versie 2.21c;5-4-2024;EM;0;False;0;;m;\r\n");
    QTest::newRow("own days ahead, custom colour") << AlertList::Row {"1-1-2025", "EOW", "7", "m", "",
        "FF0000"} << true << QByteArray("Kalvento,versie 2.21c;1-1-2025;EOW;7;True;16711680;;m;\r\n");
    QTest::newRow("red padded") << AlertList::Row {"1-1-2025", "O", "30", "m", "", "    FF"} << false
                                << QByteArray("Kalvento,versie 2.21c;1-1-2025;O;0;False;255;;m;\r\n");
    QTest::newRow("colour signed") << AlertList::Row {"1-1-2025", "ED", "30", "m", "", "FFFFFFFF"} << false
                                   << QByteArray("Kalvento,versie 2.21c;1-1-2025;ED;0;False;-1;;m;\r\n");
    QTest::newRow("empty colour") << AlertList::Row {"1-1-2025", "ED", "30", "m", "", ""} << false
                                  << QByteArray("Kalvento,versie 2.21c;1-1-2025;ED;0;False;0;;m;\r\n");
    QTest::newRow("semicolon in message, as is") << AlertList::Row {"1-1-2025", "EY", "30", "a;b; \"c\"", "",
        "0"} << false << QByteArray("Kalvento,versie 2.21c;1-1-2025;EY;0;False;0;;a;b; \"c\";\r\n");
    QTest::newRow("empty message") << AlertList::Row {"1-1-2025", "EY", "30", "", "", "0"} << false
                                   << QByteArray("Kalvento,versie 2.21c;1-1-2025;EY;0;False;0;;;\r\n");
    QTest::newRow("code cut to three") << AlertList::Row {"1-1-2025", "EOWX", "30", "m", "", "0"} << false
                                       << QByteArray("Kalvento,versie 2.21c;1-1-2025;EOW;0;False;0;;m;\r\n");
    QTest::newRow("windows-1252") << AlertList::Row {"1-1-2025", "EY", "30", QString::fromUtf8("café €"), "",
        "0"} << false << QByteArray("Kalvento,versie 2.21c;1-1-2025;EY;0;False;0;;caf\xE9 \x80;\r\n");
    QTest::newRow("message cut to 255") << AlertList::Row {"1-1-2025", "EY", "30", QString(300, 'x'), "",
        "0"} << false << QByteArray("Kalvento,versie 2.21c;1-1-2025;EY;0;False;0;;") + QByteArray(255, 'x') + ";\r\n";
}

void TestCsvExport::line()
{
    QFETCH(AlertList::Row, row);
    QFETCH(bool, custom);
    QFETCH(QByteArray, line);
    AlertList list;
    list.setCustomColour(custom);
    list.setRows({row});
    QCOMPARE(exportOf(list), line);
}

void TestCsvExport::severalRows()
{
    AlertList list;
    list.setRows(
        {AlertList::Row {"1-1-2025", "EY", "30", "one", "", ""}, AlertList::Row {"", "EY", "30", "no date", "", ""},
            AlertList::Row {"2-1-2025", "EM", "4", "two", "", "    FF"}});
    QCOMPARE(exportOf(list, "version 2.21c"),
        QByteArray("Kalvento,version 2.21c;1-1-2025;EY;0;False;0;;one;\r\n"
                   "Kalvento,version 2.21c;2-1-2025;EM;4;False;255;;two;\r\n"));
    // As the data file does, the export writes "0" into an empty colour cell of a saved row.
    QCOMPARE(list.cell(AlertList::ColourText, 1), QString("0"));
    QVERIFY(list.cell(AlertList::ColourText, 2).isEmpty());
}

void TestCsvExport::noRowWithDate()
{
    AlertList list;
    list.setRows({AlertList::Row {"", "EY", "30", "a", "", ""}, AlertList::Row {}});
    QCOMPARE(exportOf(list), QByteArray());
    AlertList header;
    QCOMPARE(exportOf(header), QByteArray());
}

void TestCsvExport::faultyRowWritesNothing()
{
    AlertList list;
    list.setRows(
        {AlertList::Row {"1-1-2025", "EY", "30", "a", "", ""}, AlertList::Row {"1-13-2025", "EY", "30", "b", "", ""}});
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY_THROWS_EXCEPTION(UserError, CsvExport::ExportCsv(out, list, m_text, 30, "versie 2.21c"));
    QVERIFY(out.data().isEmpty());
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
