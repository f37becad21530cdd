// The alert box: 1,300 and 85,000 lines delivered as the sentence buffer's bytes and painted, paging, and jumps to
// the end and back.
#include "app/AlertMemo.h"
#include "platform/Win1252.h"
#include "support/ProgramFont.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

class BenchMemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void appendAndFirstPaint_data();
    void appendAndFirstPaint();
    void pageDownPaint();
    void scrollBarDragPaint();
    void endAndHomePaint();

private:
    void deliver(int count);

    AlertMemo m_memo;
    QList<QByteArray> m_lines;
};

void BenchMemo::initTestCase()
{
    static const char* const messages[] = {"pay taxes", "birthday of Anna", "dentist at 10:30",
        "renew the passport before the holidays", "water the plants"};
    for (int i = 0; i < 85000; ++i) {
        m_lines << Win1252::encode(
            QStringLiteral("In %1 days ( Tue %2 Dec 2026 ) %3").arg(i % 31).arg(1 + i % 28).arg(messages[i % 5]));
    }
    m_memo.setFont(programFont());
    m_memo.resize(700, 500);
    m_memo.show();
    m_memo.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&m_memo));
}

void BenchMemo::deliver(int count)
{
    m_memo.clearAlerts();
    for (int i = 0; i < count; ++i)
        m_memo.appendAlertLineBytes(m_lines[i], i % 3 == 0 ? 0xFF0000 : i % 3 == 1 ? 0x0000FF : 0x008000);
    m_memo.moveCaretToStart();
    m_memo.viewport()->repaint();
}

void BenchMemo::appendAndFirstPaint_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("1300 lines") << 1300;
    QTest::newRow("85000 lines") << 85000;
}

void BenchMemo::appendAndFirstPaint()
{
    QFETCH(int, count);
    QBENCHMARK
    {
        deliver(count);
    }
    QVERIFY(!m_memo.isPaintPending());
    QCOMPARE(m_memo.alertLineCount(), count);
}

void BenchMemo::pageDownPaint()
{
    deliver(85000);
    QBENCHMARK
    {
        QTest::keyClick(&m_memo, Qt::Key_PageDown);
        m_memo.viewport()->repaint();
    }
}

void BenchMemo::scrollBarDragPaint()
{
    deliver(85000);
    int value = 0;
    QBENCHMARK
    {
        value = (value + 7919) % 85000;
        m_memo.verticalScrollBar()->setValue(value);
        m_memo.viewport()->repaint();
    }
}

void BenchMemo::endAndHomePaint()
{
    deliver(85000);
    QBENCHMARK
    {
        QTest::keyClick(&m_memo, Qt::Key_End, Qt::ControlModifier);
        m_memo.viewport()->repaint();
        QTest::keyClick(&m_memo, Qt::Key_Home, Qt::ControlModifier);
        m_memo.viewport()->repaint();
    }
    QCOMPARE(m_memo.caretLine(), 0);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchMemo bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_memo.moc"
