// Packed DOS file dates: the bit layout, the date-value conversions and a file's last-write date.
#include "platform/DateValue.h"
#include "platform/FileTimes.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using TestSupport::at;

class TestFileTimes : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void outOfRange_data();
    void outOfRange();
    void notRealDates_data();
    void notRealDates();
    void latePackedDatesCompareInOrder();
    void fileDate();
};

static FileTimes::Packed fields(int year, int month, int day, int hour, int minute, int halfSeconds)
{
    return (static_cast<qint64>(year - 1980) << 25) | (month << 21) | (day << 16) | (hour << 11) | (minute << 5)
        | halfSeconds;
}

void TestFileTimes::layout_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<qint64>("packed");
    QTest::addColumn<QDateTime>("back"); // seconds are kept in steps of two

    QTest::newRow("first moment") << at(1980, 1, 1) << qint64(0x00210000) << at(1980, 1, 1);
    QTest::newRow("odd second drops") << at(2024, 7, 15, 13, 45, 31) << fields(2024, 7, 15, 13, 45, 15)
                                      << at(2024, 7, 15, 13, 45, 30);
    QTest::newRow("last moment") << at(2099, 12, 31, 23, 59, 59) << fields(2099, 12, 31, 23, 59, 29)
                                 << at(2099, 12, 31, 23, 59, 58);
    QTest::newRow("top bit set") << at(2050, 6, 1, 8) << fields(2050, 6, 1, 8, 0, 0) << at(2050, 6, 1, 8);
}

void TestFileTimes::layout()
{
    QFETCH(QDateTime, moment);
    QFETCH(qint64, packed);
    QFETCH(QDateTime, back);
    QCOMPARE(FileTimes::packDateTime(moment), packed);
    QCOMPARE(FileTimes::unpackDateTime(packed), back);
    // Through the date value, as the daylight correction does.
    const double value = FileTimes::packedToDateValue(packed);
    QCOMPARE(value, DateValue::fromDateTime(back));
    QCOMPARE(FileTimes::dateValueToPacked(value), packed);
    QCOMPARE(FileTimes::dateValueToPacked(value + 1.0 / 24), FileTimes::packDateTime(back.addSecs(3600)));
}

void TestFileTimes::outOfRange_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("1979") << DateValue::fromDateTime(at(1979, 12, 31, 23, 59, 59));
    QTest::newRow("2100") << DateValue::fromDate(QDate(2100, 1, 1));
    QTest::newRow("epoch") << 0.0;
    QTest::newRow("negative") << -1000.5;
    QTest::newRow("huge") << 1e300;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

void TestFileTimes::outOfRange()
{
    QFETCH(double, value);
    QCOMPARE(FileTimes::dateValueToPacked(value), FileTimes::Packed(0));
    if (value > -1e6 && value < 1e6)
        QCOMPARE(FileTimes::packDateTime(DateValue::toDateTime(value)), FileTimes::Packed(0));
}

void TestFileTimes::notRealDates_data()
{
    QTest::addColumn<qint64>("packed");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("missing file") << qint64(FileTimes::kMissing);
    QTest::newRow("month 13") << fields(2024, 13, 1, 0, 0, 0);
    QTest::newRow("30 February") << fields(2024, 2, 30, 0, 0, 0);
    QTest::newRow("hour 24") << fields(2024, 2, 1, 24, 0, 0);
    QTest::newRow("second 60") << fields(2024, 2, 1, 0, 0, 30);
    QTest::newRow("more than 32 bits") << qint64(0x100000000LL);
}

void TestFileTimes::notRealDates()
{
    QFETCH(qint64, packed);
    QVERIFY(!FileTimes::unpackDateTime(packed).isValid());
    QCOMPARE(FileTimes::packedToDateValue(packed), 0.0);
    QCOMPARE(FileTimes::normalisePacked(packed), FileTimes::Packed(0));
}

void TestFileTimes::latePackedDatesCompareInOrder()
{
    // From 2044 the top bit is set; a later date must still be the larger value.
    const FileTimes::Packed before = FileTimes::packDateTime(at(2043, 12, 31, 23, 59, 58));
    const FileTimes::Packed after = FileTimes::packDateTime(at(2044, 1, 1));
    QVERIFY(after > before);
    QVERIFY(after > 0);
}

void TestFileTimes::fileDate()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.dat"));
    QCOMPARE(FileTimes::packedFileDate(path), FileTimes::kMissing);
    QCOMPARE(FileTimes::packedFileDate(dir.path()), FileTimes::kMissing);
    QVERIFY(!FileTimes::setFileDate(path, FileTimes::packDateTime(at(2024, 1, 1))));
    QVERIFY(!QFileInfo::exists(path));

    QVERIFY(TestSupport::writeFile(path, "contents"));
    const FileTimes::Packed summer = FileTimes::packDateTime(at(2026, 7, 1, 12, 0, 20));
    QVERIFY(FileTimes::setFileDate(path, summer));
    QCOMPARE(FileTimes::packedFileDate(path), summer);
    QCOMPARE(QFileInfo(path).lastModified(), at(2026, 7, 1, 12, 0, 20));
    const FileTimes::Packed winter = FileTimes::packDateTime(at(2026, 1, 5, 7, 3, 0));
    QVERIFY(FileTimes::setFileDate(path, winter));
    QCOMPARE(FileTimes::packedFileDate(path), winter);
    QCOMPARE(TestSupport::readFile(path), QByteArray("contents"));

    QVERIFY(!FileTimes::setFileDate(path, 0));
    QCOMPARE(FileTimes::packedFileDate(path), winter);
}

QTEST_GUILESS_MAIN(TestFileTimes)
#include "tst_filetimes.moc"
