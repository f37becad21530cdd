// The alert box of the main window: lines and colours, caret and keys, selection and copy, wrapping, size.
#include "app/AlertMemo.h"
#include "platform/Win1252.h"
#include "support/ClrBtn.h"
#include "support/Contrast.h"
#include "support/ProgramFont.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kGreen = 0x008000;

struct Shown
{
    explicit Shown(QSize size = QSize(400, 200))
    {
        memo.setFont(programFont());
        memo.resize(size);
        memo.show();
        memo.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
    }
    void fill(int count, const QString& prefix = QStringLiteral("line "))
    {
        for (int i = 0; i < count; ++i)
            memo.appendAlertLine(prefix + QString::number(i), i % 2 ? kRed : kGreen);
    }
    AlertMemo memo;
};

// How many pixels of the colour lie in the rows from y0 to y1.
int pixelsOf(const QImage& image, QColor colour, int y0, int y1)
{
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// Key and modifiers, pressed in turn.
using Keys = QList<QPair<int, int>>;

} // namespace

class TestAlertMemo : public QObject
{
    Q_OBJECT

private slots:
    void coloursPerLine_data();
    void coloursPerLine();
    void currentColourFollowsTheLastLine();
    void clearThenAppend();
    void bytesShowAsTheirText_data();
    void bytesShowAsTheirText();
    void moveCaretToStartAfterScrolling();
    void keyboardSelectionCopies_data();
    void keyboardSelectionCopies();
    void mouseSelectionCopies();
    void contextMenuCopiesAndSelectsAll();
    void longLineWraps();
    void manyLinesReachTheEnd();
    void scrollBarEndShowsWrappedLastLines();
    void paintedOnceAfterDelivery();
    void screenReaderReadsEveryLine();
    void darkBaseLightensTheTimingColours_data();
    void darkBaseLightensTheTimingColours();
};

void TestAlertMemo::coloursPerLine_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("past blue") << kBlue << QColor(0, 0, 255);
    QTest::newRow("today red") << kRed << QColor(255, 0, 0);
    QTest::newRow("coming green") << kGreen << QColor(0, 128, 0);
    QTest::newRow("empty colour text black") << quint32(0) << QColor(0, 0, 0);
    QTest::newRow("custom, red in the low byte") << quint32(0x123456) << QColor(0x56, 0x34, 0x12);
}

// Each line keeps its own colour, stored and painted.
void TestAlertMemo::coloursPerLine()
{
    QFETCH(quint32, colour);
    QFETCH(QColor, expected);
    Shown shown;
    shown.memo.appendAlertLine(QStringLiteral("WWWWWWWW before"), kGreen);
    shown.memo.appendAlertLine(QStringLiteral("WWWWWWWW the line"), colour);
    QCOMPARE(shown.memo.lineColour(1), expected);
    QCOMPARE(shown.memo.lineColour(0), QColor(0, 128, 0));

    const QImage image = shown.memo.viewport()->grab().toImage();
    const int row = QFontMetrics(shown.memo.font()).height();
    QVERIFY(pixelsOf(image, expected, 1 + row, 1 + 2 * row) > 20);
    if (expected != QColor(0, 128, 0))
        QCOMPARE(pixelsOf(image, expected, 1, row), 0);
}

void TestAlertMemo::currentColourFollowsTheLastLine()
{
    AlertMemo memo;
    QPalette palette = memo.palette();
    palette.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0x30));
    memo.setPalette(palette);
    QCOMPARE(memo.currentColour(), quint32(0x302010));
    memo.appendAlertLine(QStringLiteral("a"), kBlue);
    memo.appendAlertLine(QStringLiteral("b"), kRed);
    QCOMPARE(memo.currentColour(), kRed);
    memo.clearAlerts();
    QCOMPARE(memo.currentColour(), quint32(0x302010));
}

void TestAlertMemo::clearThenAppend()
{
    Shown shown;
    shown.fill(50);
    QTest::keyClick(&shown.memo, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(shown.memo.firstVisibleLine() > 0);

    shown.memo.clearAlerts();
    QCOMPARE(shown.memo.alertLineCount(), 0);
    QCOMPARE(shown.memo.firstVisibleLine(), 0);
    QCOMPARE(shown.memo.caretLine(), 0);
    QCOMPARE(shown.memo.lineText(0), QString());
    QVERIFY(!shown.memo.lineColour(0).isValid());

    shown.memo.appendAlertLine(QStringLiteral("one"), kBlue);
    // A text with line breaks becomes lines of one colour, as in a text box.
    shown.memo.appendAlertLine(QStringLiteral("two\r\nthree\nfour"), kRed);
    QCOMPARE(shown.memo.alertLineCount(), 4);
    QCOMPARE(shown.memo.lineText(0), QStringLiteral("one"));
    QCOMPARE(shown.memo.lineText(2), QStringLiteral("three"));
    QCOMPARE(shown.memo.lineText(3), QStringLiteral("four"));
    QCOMPARE(shown.memo.lineColour(3), QColor(255, 0, 0));
    QCOMPARE(shown.memo.verticalScrollBar()->maximum(), 0);
}

void TestAlertMemo::bytesShowAsTheirText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("plain") << QByteArray("In 3 days ( Tue 1 Dec 2026 ) pay taxes")
                           << QStringList {QStringLiteral("In 3 days ( Tue 1 Dec 2026 ) pay taxes")};
    QTest::newRow("Latin-1 letters") << QByteArray("Ren\xE9 en Zo\xEB, \xDF")
                                     << QStringList {QStringLiteral("Ren\u00E9 en Zo\u00EB, \u00DF")};
    QTest::newRow("Windows-1252 letters") << QByteArray("\x80 5 \x93koffie\x94 \x85 \x8A\x9E\x9F")
                                          << QStringList {QStringLiteral("\u20AC 5 \u201Ckoffie\u201D \u2026 "
                                                                         "\u0160\u017E\u0178")};
    QTest::newRow("unassigned bytes") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                      << QStringList {QStringLiteral("\u0081\u008D\u008F\u0090\u009D")};
    QTest::newRow("line breaks") << QByteArray("one\r\ntwo\nthree\rfour")
                                 << QStringList {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                        QStringLiteral("four")};
    QTest::newRow("breaks at both ends") << QByteArray("\n\xE9t\xE9\r\n")
                                         << QStringList {QString(), QStringLiteral("\u00E9t\u00E9"), QString()};
    QTest::newRow("empty") << QByteArray() << QStringList {QString()};
}

// The sentence buffer's bytes are kept as they came; what is read, copied and painted is their text.
void TestAlertMemo::bytesShowAsTheirText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(Win1252::decode(bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))), lines);
    struct Seen
    {
        QStringList texts;
        QImage image;
        int endColumn = 0;
        QString wordBack;
        QString all;
    };
    Shown shown;
    const auto deliver = [&shown, &bytes](bool asBytes) {
        AlertMemo& memo = shown.memo;
        memo.clearAlerts();
        memo.appendAlertLine(QStringLiteral("before"), kGreen);
        if (asBytes)
            memo.appendAlertLineBytes(bytes, kRed);
        else
            memo.appendAlertLine(Win1252::decode(bytes), kRed);
        memo.appendAlertLineBytes("after \xE9", kBlue);
        memo.moveCaretToStart();
        Seen seen;
        for (int i = 0; i < memo.alertLineCount(); ++i)
            seen.texts << memo.lineText(i);
        seen.image = memo.viewport()->grab().toImage();
        // To the end of the first line of the bytes, a word back, and everything.
        QTest::keyClick(&memo, Qt::Key_Down);
        QTest::keyClick(&memo, Qt::Key_End);
        seen.endColumn = memo.caretColumn();
        QTest::keyClick(&memo, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        seen.wordBack = memo.selectedText();
        memo.selectAll();
        seen.all = memo.selectedText();
        return seen;
    };
    const Seen fromBytes = deliver(true);
    const Seen fromText = deliver(false);
    const QStringList expected
        = QStringList {QStringLiteral("before")} + lines + QStringList {QStringLiteral("after \u00E9")};
    QCOMPARE(fromBytes.texts, expected);
    QCOMPARE(fromText.texts, expected);
    QCOMPARE(shown.memo.lineColour(1), QColor(255, 0, 0));
    QCOMPARE(fromBytes.image, fromText.image);
    QCOMPARE(fromBytes.endColumn, int(lines[0].size()));
    QCOMPARE(fromBytes.endColumn, fromText.endColumn);
    QCOMPARE(fromBytes.wordBack, fromText.wordBack);
    QCOMPARE(fromBytes.all, expected.join(QLatin1Char('\n')));
    QCOMPARE(fromText.all, fromBytes.all);
}

void TestAlertMemo::moveCaretToStartAfterScrolling()
{
    Shown shown;
    shown.fill(300);
    QTest::keyClick(&shown.memo, Qt::Key_PageDown);
    QTest::keyClick(&shown.memo, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(shown.memo.firstVisibleLine() > 0);
    QVERIFY(shown.memo.hasSelection());

    shown.memo.moveCaretToStart();
    QCOMPARE(shown.memo.caretLine(), 0);
    QCOMPARE(shown.memo.caretColumn(), 0);
    QCOMPARE(shown.memo.firstVisibleLine(), 0);
    QCOMPARE(shown.memo.verticalScrollBar()->value(), 0);
    QVERIFY(!shown.memo.hasSelection());
}

void TestAlertMemo::keyboardSelectionCopies_data()
{
    QTest::addColumn<Keys>("keys"); // key, modifiers
    QTest::addColumn<QString>("copied");
    const int shift = Qt::ShiftModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("shift end") << Keys {{Qt::Key_End, shift}} << QStringLiteral("first line");
    QTest::newRow("shift right twice") << Keys {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}} << QStringLiteral("fi");
    QTest::newRow("shift down takes the line break") << Keys {{Qt::Key_Down, shift}} << QStringLiteral("first line\n");
    QTest::newRow("ctrl shift right by word") << Keys {{Qt::Key_Right, ctrlShift}} << QStringLiteral("first ");
    QTest::newRow("from the end back to the start") << Keys {{Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_Home, ctrlShift}} << QStringLiteral("first line\nsecond line\nthird");
    QTest::newRow("select all") << Keys {{Qt::Key_A, Qt::ControlModifier}}
                                << QStringLiteral("first line\nsecond line\nthird");
    // Right ends the selection at its end, not on the next line.
    QTest::newRow("right collapses, left and shift left")
        << Keys {{Qt::Key_Down, 0}, {Qt::Key_End, shift}, {Qt::Key_Right, 0}, {Qt::Key_Left, 0}, {Qt::Key_Left, shift}}
        << QStringLiteral("n");
}

void TestAlertMemo::keyboardSelectionCopies()
{
    QFETCH(Keys, keys);
    QFETCH(QString, copied);
    Shown shown;
    shown.memo.appendAlertLine(QStringLiteral("first line"), kBlue);
    shown.memo.appendAlertLine(QStringLiteral("second line"), kRed);
    shown.memo.appendAlertLine(QStringLiteral("third"), kGreen);
    shown.memo.moveCaretToStart();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (const auto& [key, modifiers] : keys)
        QTest::keyClick(&shown.memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shown.memo.selectedText(), copied);
    QTest::keyClick(&shown.memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestAlertMemo::mouseSelectionCopies()
{
    Shown shown;
    shown.memo.appendAlertLine(QStringLiteral("pay taxes"), kBlue);
    shown.memo.appendAlertLine(QStringLiteral("birthday of Anna"), kRed);
    QWidget* view = shown.memo.viewport();
    const QFontMetrics metrics(shown.memo.font());
    const int row = metrics.height();
    // From before "taxes" on the first line into "birthday" on the second.
    const QPoint from(3 + metrics.horizontalAdvance(QStringLiteral("pay ")), 1 + row / 2);
    const QPoint to(3 + metrics.horizontalAdvance(QStringLiteral("birth")), 1 + row + row / 2);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    QCOMPARE(shown.memo.selectedText(), QStringLiteral("taxes\nbirth"));
    QCOMPARE(shown.memo.caretLine(), 1);

    QTest::mouseDClick(view, Qt::LeftButton, {}, to);
    QCOMPARE(shown.memo.selectedText(), QStringLiteral("birthday"));
    shown.memo.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("birthday"));

    // A click below the last line and right of its end puts the caret at the end.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 5, view->height() - 2));
    QVERIFY(!shown.memo.hasSelection());
    QCOMPARE(shown.memo.caretLine(), 1);
    QCOMPARE(shown.memo.caretColumn(), 16);
}

void TestAlertMemo::contextMenuCopiesAndSelectsAll()
{
    Shown shown;
    shown.memo.appendAlertLine(QStringLiteral("one"), kBlue);
    shown.memo.appendAlertLine(QStringLiteral("two"), kRed);
    std::unique_ptr<QMenu> menu(shown.memo.createContextMenu());
    auto* copy = menu->findChild<QAction*>(QStringLiteral("CopyAction"));
    auto* selectAll = menu->findChild<QAction*>(QStringLiteral("SelectAllAction"));
    QVERIFY(copy && selectAll);
    QVERIFY(!copy->isEnabled());
    selectAll->trigger();
    menu.reset(shown.memo.createContextMenu());
    copy = menu->findChild<QAction*>(QStringLiteral("CopyAction"));
    QVERIFY(copy->isEnabled());
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
}

// A line wider than the box wraps onto more rows; Down walks the rows, and a wider box rewraps it.
void TestAlertMemo::longLineWraps()
{
    Shown shown(QSize(260, 200));
    QString longLine;
    for (int i = 0; i < 12; ++i)
        longLine += QStringLiteral("word%1 ").arg(i);
    longLine += QStringLiteral("lastword");
    shown.memo.appendAlertLine(longLine, kBlue);
    shown.memo.appendAlertLine(QStringLiteral("next"), kRed);
    shown.memo.moveCaretToStart();

    QTest::keyClick(&shown.memo, Qt::Key_Down);
    QCOMPARE(shown.memo.caretLine(), 0);
    QVERIFY(shown.memo.caretColumn() > 0);
    QTest::keyClick(&shown.memo, Qt::Key_End);
    QVERIFY(shown.memo.caretColumn() < longLine.size());
    QVERIFY(longLine.at(shown.memo.caretColumn()) == QLatin1Char(' '));

    const int row = QFontMetrics(shown.memo.font()).height();
    QImage image = shown.memo.viewport()->grab().toImage();
    QVERIFY(pixelsOf(image, QColor(0, 0, 255), 1 + 2 * row, 1 + 3 * row) > 20);
    QVERIFY(pixelsOf(image, QColor(0, 0, 255), image.width() - 3, image.width()) == 0);

    shown.memo.resize(2000, 200);
    image = shown.memo.viewport()->grab().toImage();
    QVERIFY(pixelsOf(image, QColor(0, 0, 255), 1, 1 + row) > 20);
    QCOMPARE(pixelsOf(image, QColor(0, 0, 255), 1 + row, 1 + 2 * row), 0);
    QVERIFY(pixelsOf(image, QColor(255, 0, 0), 1 + row, 1 + 2 * row) > 5);
}

void TestAlertMemo::manyLinesReachTheEnd()
{
    Shown shown(QSize(500, 300));
    shown.fill(85000, QStringLiteral("Tomorrow ( Tue 8 Dec 2026 ) pay taxes "));
    shown.memo.moveCaretToStart();
    QCOMPARE(shown.memo.alertLineCount(), 85000);

    QTest::keyClick(&shown.memo, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(shown.memo.caretLine(), 84999);
    QCOMPARE(shown.memo.lastVisibleLine(), 84999);
    QVERIFY(shown.memo.firstVisibleLine() > 84980);
    QCOMPARE(shown.memo.verticalScrollBar()->value(), shown.memo.verticalScrollBar()->maximum());
    const QImage image = shown.memo.viewport()->grab().toImage();
    QVERIFY(pixelsOf(image, QColor(255, 0, 0), image.height() - 30, image.height()) > 20);

    QTest::keyClick(&shown.memo, Qt::Key_PageUp);
    QVERIFY(shown.memo.caretLine() < 84999);
    QVERIFY(shown.memo.caretLine() >= shown.memo.firstVisibleLine());
    QTest::keyClick(&shown.memo, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(shown.memo.firstVisibleLine(), 0);
    QTest::keyClick(&shown.memo, Qt::Key_PageDown);
    QCOMPARE(shown.memo.caretLine(), shown.memo.firstVisibleLine());
    QVERIFY(shown.memo.firstVisibleLine() > 5);

    // One notch of the wheel scrolls the view, not the caret, by three lines.
    const int first = shown.memo.firstVisibleLine();
    const QPointF inside(20, 20);
    QWheelEvent wheel(inside, shown.memo.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown.memo.viewport(), &wheel);
    QCOMPARE(shown.memo.firstVisibleLine(), first + QApplication::wheelScrollLines());
    QCOMPARE(shown.memo.caretLine(), first);
}

// The first paint comes before the lines at the end are laid out; right after it the scroll range counts their rows,
// so that the scroll bar at its end shows the last line.
void TestAlertMemo::scrollBarEndShowsWrappedLastLines()
{
    Shown shown(QSize(260, 200));
    QString longLine;
    for (int i = 0; i < 12; ++i)
        longLine += QStringLiteral("word%1 ").arg(i);
    shown.fill(40);
    for (int i = 0; i < 3; ++i)
        shown.memo.appendAlertLine(longLine, kBlue);
    shown.memo.appendAlertLine(QStringLiteral("WWWWWWWW last"), kRed);
    shown.memo.moveCaretToStart();
    shown.memo.viewport()->repaint();
    QCOMPARE(shown.memo.firstVisibleLine(), 0);
    QCoreApplication::processEvents();

    QScrollBar* bar = shown.memo.verticalScrollBar();
    bar->setValue(bar->maximum());
    QCOMPARE(shown.memo.lastVisibleLine(), 43);
    const QImage image = shown.memo.viewport()->grab().toImage();
    const int row = QFontMetrics(shown.memo.font()).height();
    QVERIFY(pixelsOf(image, QColor(255, 0, 0), image.height() - 2 * row, image.height()) > 20);
    QCOMPARE(shown.memo.caretLine(), 0);
}

void TestAlertMemo::paintedOnceAfterDelivery()
{
    Shown shown;
    QTest::qWait(20);
    QSignalSpy painted(&shown.memo, &AlertMemo::painted);
    shown.memo.clearAlerts();
    shown.fill(10);
    shown.memo.moveCaretToStart();
    QVERIFY(shown.memo.isPaintPending());
    QCOMPARE(painted.count(), 0);
    QTRY_COMPARE(painted.count(), 1);
    QVERIFY(!shown.memo.isPaintPending());
    shown.memo.viewport()->repaint();
    QCOMPARE(painted.count(), 1);
}

// Through the accessibility bus: one list item per line, its text and what its colour means.
void TestAlertMemo::screenReaderReadsEveryLine()
{
    Shown shown;
    shown.memo.appendAlertLine(QStringLiteral("Dentist was yesterday"), kBlue);
    shown.memo.appendAlertLine(QStringLiteral("Rent today\nand the bins"), kRed);
    shown.memo.appendAlertLine(QStringLiteral("Anna in 3 days"), kGreen);
    shown.memo.appendAlertLine(QStringLiteral("Own colour"), 0x123456);
    shown.memo.appendAlertLine(QString(), kGreen);

    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(&shown.memo);
    QVERIFY(memo);
    QCOMPARE(memo->role(), QAccessible::List);
    QVERIFY(memo->state().readOnly);
    const QList<QPair<QString, QString>> expected {{QStringLiteral("Dentist was yesterday"), QStringLiteral("past")},
        {QStringLiteral("Rent today"), QStringLiteral("today")},
        {QStringLiteral("and the bins"), QStringLiteral("today")},
        {QStringLiteral("Anna in 3 days"), QStringLiteral("coming")},
        {QStringLiteral("Own colour"), QStringLiteral("own colour")}, {QString(), QStringLiteral("coming")}};
    QCOMPARE(memo->childCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QAccessibleInterface* line = memo->child(i);
        QVERIFY(line);
        QCOMPARE(line->role(), QAccessible::ListItem);
        QCOMPARE(line->text(QAccessible::Name), expected[i].first);
        QCOMPARE(line->text(QAccessible::Description), expected[i].second);
        QCOMPARE(line->parent(), memo);
        QCOMPARE(memo->indexOfChild(line), i);
        QCOMPARE(memo->child(i), line);
    }
    QVERIFY(memo->child(int(expected.size())) == nullptr);
    QVERIFY(!memo->child(0)->rect().isEmpty());

    shown.memo.setMeaningTexts(
        QStringLiteral("voorbij"), QStringLiteral("vandaag"), QStringLiteral("komend"), QStringLiteral("eigen kleur"));
    QCOMPARE(memo->child(4)->text(QAccessible::Description), QStringLiteral("eigen kleur"));

    // Lines that went are no longer read.
    QAccessibleInterface* last = memo->child(5);
    shown.memo.clearAlerts();
    QCOMPARE(memo->childCount(), 0);
    QVERIFY(!last->isValid());
    QCOMPARE(last->text(QAccessible::Name), QString());
    shown.memo.appendAlertLine(QStringLiteral("again"), kRed);
    QCOMPARE(memo->childCount(), 1);
    QCOMPARE(memo->child(0)->text(QAccessible::Name), QStringLiteral("again"));
    QCOMPARE(memo->child(0)->text(QAccessible::Description), QStringLiteral("vandaag"));
}

void TestAlertMemo::darkBaseLightensTheTimingColours_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<bool>("backed");
    QTest::newRow("past") << kBlue << false;
    QTest::newRow("today") << kRed << false;
    QTest::newRow("coming") << kGreen << false;
    QTest::newRow("own dark colour") << quint32(0x402020) << true;
    QTest::newRow("own light colour") << quint32(0x80FFFF) << false;
}

// The stored colour stays; what is painted reads on the dark base, and a dark colour of the user's own is backed.
void TestAlertMemo::darkBaseLightensTheTimingColours()
{
    QFETCH(quint32, colour);
    QFETCH(bool, backed);
    const QColor base(0x22, 0x20, 0x20);
    Shown shown;
    QPalette palette = shown.memo.palette();
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Base, base);
    shown.memo.setPalette(palette);
    shown.memo.appendAlertLine(QStringLiteral("WWWWWWWW the line"), colour);
    QCOMPARE(shown.memo.lineColour(0), colourFromRef(colour));
    QCOMPARE(shown.memo.currentColour(), colour);

    const QColor painted = shown.memo.shownLineColour(0);
    const QImage image = shown.memo.viewport()->grab().toImage();
    const int row = QFontMetrics(shown.memo.font()).height();
    QVERIFY(pixelsOf(image, painted, 1, 1 + row) > 20);
    if (backed) {
        QCOMPARE(painted, colourFromRef(colour));
        QVERIFY(pixelsOf(image, Contrast::backingFor(painted), 1, 1 + row) > 20 * row);
    } else {
        QVERIFY2(Contrast::ratio(painted, base) >= 4.5, qPrintable(painted.name()));
        QCOMPARE(pixelsOf(image, base, 1 + row / 2, 2 + row / 2) > 0, true);
    }
}

QTEST_MAIN(TestAlertMemo)
#include "tst_alertmemo.moc"
