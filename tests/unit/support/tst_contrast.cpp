// Contrast between colours, and the shades of the timing colours on light and dark backgrounds.
#include "support/Contrast.h"

#include <QTest>

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void timingColours_data();
    void timingColours();
    void backing();
};

void TestContrast::ratio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the same") << QColor(0x80, 0x40, 0x20) << QColor(0x80, 0x40, 0x20) << 1.0;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    // The figures that made dark themes unreadable.
    QTest::newRow("blue on #222020") << QColor(0, 0, 255) << QColor(0x22, 0x20, 0x20) << 1.89;
    QTest::newRow("green on #222020") << QColor(0, 128, 0) << QColor(0x22, 0x20, 0x20) << 3.16;
    QTest::newRow("grey 777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
}

void TestContrast::ratio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    QVERIFY2(std::abs(Contrast::ratio(a, b) - expected) < 0.01, qPrintable(QString::number(Contrast::ratio(a, b))));
}

void TestContrast::timingColours_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light default") << QColor(0xEF, 0xEF, 0xEF) << false;
    QTest::newRow("white") << QColor(Qt::white) << false;
    QTest::newRow("#222020") << QColor(0x22, 0x20, 0x20) << true;
    QTest::newRow("black") << QColor(Qt::black) << true;
    QTest::newRow("dark but not very dark") << QColor(0x60, 0x60, 0x60) << true;
}

// Light backgrounds keep the pure colours; dark ones get shades that reach 4.5:1. Other colours stay as they are.
void TestContrast::timingColours()
{
    QFETCH(QColor, background);
    QFETCH(bool, dark);
    QCOMPARE(Contrast::isDark(background), dark);
    for (const QColor timing : {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 128, 0)}) {
        const QColor shown = Contrast::shownLineColour(timing, background);
        if (!dark) {
            QCOMPARE(shown, timing);
            continue;
        }
        QVERIFY2(Contrast::ratio(shown, background) >= Contrast::kTextMinimum,
            qPrintable(timing.name() + QLatin1String(" -> ") + shown.name()));
        // Still the same meaning: the strongest channel stays the strongest.
        const auto strongest = [](const QColor& c) {
            return c.red() >= c.green() && c.red() >= c.blue() ? 0 : c.green() >= c.blue() ? 1 : 2;
        };
        QCOMPARE(strongest(shown), strongest(timing));
    }
    QCOMPARE(Contrast::shownLineColour(QColor(0x12, 0x34, 0x56), background), QColor(0x12, 0x34, 0x56));
}

void TestContrast::backing()
{
    QCOMPARE(Contrast::backingFor(QColor(0x40, 0x20, 0x20)), QColor(Qt::white));
    QCOMPARE(Contrast::backingFor(QColor(0xFF, 0xFF, 0x80)), QColor(Qt::black));
}

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
