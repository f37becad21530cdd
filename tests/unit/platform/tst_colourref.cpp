// Colour references: the channels in the Windows order, and back.
#include "platform/ColourRef.h"

#include <QTest>

class TestColourRef : public QObject
{
    Q_OBJECT

private slots:
    void channels_data();
    void channels();
};

void TestColourRef::channels_data()
{
    QTest::addColumn<quint32>("ref");
    QTest::addColumn<quint32>("red");
    QTest::addColumn<quint32>("green");
    QTest::addColumn<quint32>("blue");
    QTest::addColumn<quint32>("back"); // the reference made from the channels again
    QTest::newRow("black") << 0x000000u << 0u << 0u << 0u << 0x000000u;
    QTest::newRow("red is the low byte") << 0x0000FFu << 255u << 0u << 0u << 0x0000FFu;
    QTest::newRow("green") << 0x008000u << 0u << 128u << 0u << 0x008000u;
    QTest::newRow("blue is the high byte") << 0xFF0000u << 0u << 0u << 255u << 0xFF0000u;
    QTest::newRow("window yellow") << 0xE3FFFFu << 255u << 255u << 227u << 0xE3FFFFu;
    QTest::newRow("top byte ignored") << 0x12345678u << 0x78u << 0x56u << 0x34u << 0x345678u;
}

void TestColourRef::channels()
{
    QFETCH(quint32, ref);
    QFETCH(quint32, red);
    QFETCH(quint32, green);
    QFETCH(quint32, blue);
    QFETCH(quint32, back);
    const ColourChannels c = colourChannels(ref);
    QCOMPARE(c.red, red);
    QCOMPARE(c.green, green);
    QCOMPARE(c.blue, blue);
    QCOMPARE(colourRef(c.red, c.green, c.blue), back);
}

QTEST_GUILESS_MAIN(TestColourRef)
#include "tst_colourref.moc"
