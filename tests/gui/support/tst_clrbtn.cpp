// The colour button: face colours under the mouse, repaints on change only, the disabled and pressed looks.
#include "support/ClrBtn.h"

#include <QEnterEvent>
#include <QImage>
#include <QTest>

namespace {

// A dialog-coloured window with one colour button.
struct Shown
{
    Shown()
    {
        window.resize(200, 80);
        button = new TClrBtn(QStringLiteral("Opslaan"), &window);
        button->setGeometry(20, 20, 120, 32);
        applyWindowColours(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void enter()
    {
        QEnterEvent event(QPointF(5, 5), QPointF(25, 25), QPointF(25, 25));
        QCoreApplication::sendEvent(button, &event);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    }
    // A point of the face clear of the frame and the caption.
    QColor face() const { return button->grab().toImage().pixelColor(5, button->height() / 2); }

    QWidget window;
    TClrBtn* button = nullptr;
};

int pixelsOf(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

} // namespace

class TestClrBtn : public QObject
{
    Q_OBJECT

private slots:
    void colourReference();
    void defaults();
    void hoverAndBack_data();
    void hoverAndBack();
    void hoverEndsWhenTheWindowCloses();
    void sameColourRepaintsOnce_data();
    void sameColourRepaintsOnce();
    void disabledLook();
    void pressedLook_data();
    void pressedLook();
    void rings_data();
    void rings();
};

void TestClrBtn::colourReference()
{
    QCOMPARE(windowColour(), QColor(255, 255, 227));
    QCOMPARE(hoverColour(), QColor(255, 255, 136));
    QCOMPARE(colourFromRef(0x0000FF), QColor(Qt::red));
    QCOMPARE(colourFromRef(0xFF0000), QColor(Qt::blue));
}

void TestClrBtn::defaults()
{
    TClrBtn button;
    QCOMPARE(button.BackColor(), button.palette().color(QPalette::Button));
    QCOMPARE(button.ForeColor(), button.palette().color(QPalette::ButtonText));
    QCOMPARE(button.HoverColor(), button.palette().color(QPalette::Button));
    QCOMPARE(button.property("BackColor").value<QColor>(), button.BackColor());
}

void TestClrBtn::hoverAndBack_data()
{
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("hover");
    QTest::newRow("window colours") << windowColour() << hoverColour();
    QTest::newRow("own colours") << QColor(200, 40, 40) << QColor(40, 200, 40);
}

void TestClrBtn::hoverAndBack()
{
    QFETCH(QColor, back);
    QFETCH(QColor, hover);
    Shown shown;
    shown.button->setBackColor(back);
    shown.button->setHoverColor(hover);
    QCOMPARE(shown.face(), back);

    shown.enter();
    QCOMPARE(shown.button->BackColor(), hover);
    QCOMPARE(shown.face(), hover);
    shown.enter(); // a second enter must not save the hover colour as the colour to go back to
    shown.leave();
    QCOMPARE(shown.button->BackColor(), back);
    QCOMPARE(shown.face(), back);
    shown.leave();
    QCOMPARE(shown.button->BackColor(), back);
}

void TestClrBtn::hoverEndsWhenTheWindowCloses()
{
    Shown shown;
    shown.enter();
    QCOMPARE(shown.button->BackColor(), hoverColour());
    // Closed under the mouse (OK clicked): no leave comes.
    shown.window.hide();
    QCOMPARE(shown.button->BackColor(), windowColour());
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QCOMPARE(shown.face(), windowColour());
    // Hover works as before.
    shown.enter();
    QCOMPARE(shown.button->BackColor(), hoverColour());
    shown.leave();
    QCOMPARE(shown.button->BackColor(), windowColour());
}

void TestClrBtn::sameColourRepaintsOnce_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::newRow("BackColor") << QByteArray("BackColor");
    QTest::newRow("ForeColor") << QByteArray("ForeColor");
    QTest::newRow("HoverColor") << QByteArray("HoverColor");
}

void TestClrBtn::sameColourRepaintsOnce()
{
    QFETCH(QByteArray, property);
    Shown shown;
    QTest::qWait(50);
    PaintCounter paints;
    shown.button->installEventFilter(&paints);

    shown.button->setProperty(property, QColor(10, 20, 30));
    QTRY_COMPARE(paints.count, 1);
    shown.button->setProperty(property, QColor(10, 20, 30));
    QTest::qWait(50);
    QCOMPARE(paints.count, 1);
    QCOMPARE(shown.button->property(property).value<QColor>(), QColor(10, 20, 30));
}

void TestClrBtn::disabledLook()
{
    Shown shown;
    const QColor caption(200, 0, 0);
    shown.button->setForeColor(caption);
    QVERIFY(pixelsOf(shown.button->grab().toImage(), caption) > 0);

    shown.button->setEnabled(false);
    const QImage image = shown.button->grab().toImage();
    QCOMPARE(shown.face(), windowColour());
    // Embossed: the caption in the shadow colour over a light copy, never in the caption colour.
    const QPalette& pal = shown.button->palette();
    QCOMPARE(pixelsOf(image, caption), 0);
    QVERIFY(pixelsOf(image.copy(5, 5, image.width() - 10, image.height() - 10), pal.color(QPalette::Dark)) > 0);
    QVERIFY(pixelsOf(image.copy(5, 5, image.width() - 10, image.height() - 10), pal.color(QPalette::Light)) > 0);
}

void TestClrBtn::pressedLook_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("focused") << true;
    QTest::newRow("not focused") << false;
}

void TestClrBtn::pressedLook()
{
    QFETCH(bool, focused);
    Shown shown;
    shown.button->setText(QString());
    if (focused)
        shown.button->setFocus();
    else
        shown.button->clearFocus();
    QCOMPARE(shown.button->hasFocus(), focused);
    shown.button->setDown(true);
    const QImage image = shown.button->grab().toImage();
    const QPalette& pal = shown.button->palette();
    const int y = image.height() / 2;
    // A focused button is ringed in the frame colour; inside, a flat shadow edge instead of the raised frame,
    // and the face one pixel further right and down.
    const int edge = focused ? 1 : 0;
    if (focused)
        QCOMPARE(image.pixelColor(0, y).rgb(), pal.color(QPalette::Shadow).rgb());
    QCOMPARE(image.pixelColor(edge, y).rgb(), pal.color(QPalette::Dark).rgb());
    QCOMPARE(image.pixelColor(edge + 1, y).rgb(), pal.color(QPalette::Button).rgb());
    QCOMPARE(image.pixelColor(edge + 2, y), windowColour());

    shown.button->setDown(false);
    const QImage raised = shown.button->grab().toImage();
    QCOMPARE(raised.pixelColor(edge, y).rgb(), pal.color(QPalette::Light).rgb());
    QCOMPARE(raised.pixelColor(edge + 2, y), windowColour());
}

void TestClrBtn::rings_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("focused");
    QTest::newRow("plain") << false << false;
    QTest::newRow("default") << true << false;
    QTest::newRow("focused") << false << true;
    QTest::newRow("default and focused") << true << true;
}

void TestClrBtn::rings()
{
    QFETCH(bool, isDefault);
    QFETCH(bool, focused);
    Shown shown;
    const QColor caption(0, 0, 200);
    shown.button->setForeColor(caption);
    shown.button->setText(QString());
    shown.button->setDefault(isDefault);
    if (focused)
        shown.button->setFocus();
    else
        shown.button->clearFocus();
    const QImage image = shown.button->grab().toImage();
    const int y = image.height() / 2;
    // The frame-coloured ring of the default or focused button, the dotted focus ring of one that is both.
    QCOMPARE(
        image.pixelColor(0, y).rgb() == shown.button->palette().color(QPalette::Shadow).rgb(), isDefault || focused);
    QCOMPARE(pixelsOf(image.copy(4, 4, image.width() - 8, 1), caption) > 0, isDefault && focused);
}

QTEST_MAIN(TestClrBtn)
#include "tst_clrbtn.moc"
