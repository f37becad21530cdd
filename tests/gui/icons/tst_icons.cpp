// The program's own icons: every toolbar button and the application have one that draws in colour.
#include "icons/Icons.h"

#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <algorithm>

namespace {

bool isColourful(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) >= 0x80;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void drawsInColour_data();
    void drawsInColour();
    void unknownNameHasNoIcon();
};

void TestIcons::drawsInColour_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");

    const QStringList names = toolbarIconNames();
    QCOMPARE(names,
        QStringList({"SpeedRead", "SpeedEdit", "SpeedTrans", "SpeedSave", "SpeedBackup", "SpeedOptions", "SpeedUpdate",
            "SpeedInfo", "SpeedExit"}));
    for (const QString& name : names) {
        for (int size : {16, 24, 48})
            QTest::addRow("%s %d", qPrintable(name), size) << name << size;
    }
    for (int size : {16, 24, 48, 256})
        QTest::addRow("application %d", size) << QString() << size;
}

void TestIcons::drawsInColour()
{
    QFETCH(QString, name);
    QFETCH(int, size);

    const QIcon icon = name.isEmpty() ? applicationIcon() : toolbarIcon(name);
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));

    int opaque = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 200)
                continue;
            ++opaque;
            // Coarse bins so that edge shades of one colour count once.
            colours.insert(qRgb(qRed(p) & 0xc0, qGreen(p) & 0xc0, qBlue(p) & 0xc0));
        }
    }
    // A real drawing covers a good part of its square and is not all one colour, nor all grey.
    QVERIFY2(opaque > size * size / 8, QByteArray::number(opaque));
    QVERIFY2(colours.size() >= 3, QByteArray::number(colours.size()));
    QVERIFY(std::any_of(colours.cbegin(), colours.cend(), isColourful));
}

void TestIcons::unknownNameHasNoIcon()
{
    QVERIFY(toolbarIcon(QStringLiteral("SpeedPrint")).isNull());
    QVERIFY(toolbarIcon(QStringLiteral("speedread")).isNull());
    QVERIFY(toolbarIcon(QString()).isNull());
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
