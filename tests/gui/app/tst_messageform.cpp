// The timed message window: size from the texts, centring over the caller, and hiding itself.
#include "app/MessageForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <cmath>

namespace {

// Display rows of the box as it is shown.
int shownRows(QTextEdit* memo)
{
    int rows = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        rows += block.layout()->lineCount();
    return rows;
}

QString longText()
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("The backup folder %1 ").arg(i);
    return text;
}

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform cannot raise a window and says so on every notice.
void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("does not support raise()")))
        g_previousHandler(type, context, message);
}

} // namespace

class TestMessageForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(quietRaise); }
    void init();
    void cleanup();
    void oneShortTextCentred_data();
    void oneShortTextCentred();
    void widthFollowsTheLongerText_data();
    void widthFollowsTheLongerText();
    void wideTextWraps();
    void heightStopsShortOfTheScreen();
    void manyLinesAllShow();
    void bothTextsEmpty();
    void returnsAtOnceAndHidesItself();

private:
    std::unique_ptr<TMessageForm> m_form;
    int m_pointSize = 0;
};

void TestMessageForm::init()
{
    m_form = std::make_unique<TMessageForm>(QColor(240, 240, 200));
    m_pointSize = QFontInfo(m_form->messageMemo()->font()).pointSize();
    // Verdana or its stand-in at 14 pixels is 10.5 points at 96 dots per inch.
    QCOMPARE(m_pointSize, 11);
}

void TestMessageForm::cleanup()
{
    m_form.reset();
}

void TestMessageForm::oneShortTextCentred_data()
{
    QTest::addColumn<QRect>("caller"); // left, top, width, height
    QTest::newRow("even") << QRect(200, 100, 600, 400);
    QTest::newRow("odd differences") << QRect(200, 100, 601, 401);
    // (11 - 66) / 2 is -27 toward zero, not -28.
    QTest::newRow("caller smaller than the notice") << QRect(60, 50, 9, 11);
}

void TestMessageForm::oneShortTextCentred()
{
    QFETCH(QRect, caller);
    const QString text = QStringLiteral("The file KalventoE.dat doesn't exist.");
    m_form->ShowTimed(caller.top(), caller.left(), caller.height(), caller.width(), text, QString(), 3000);
    QTextEdit* memo = m_form->messageMemo();

    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->width(), QFontMetrics(memo->font()).horizontalAdvance(text) + 50);
    QCOMPARE(m_form->height(), (2 + 4) * m_pointSize);
    QCOMPARE(m_form->x(), caller.left() + int(std::trunc((caller.width() - m_form->width()) / 2.0)));
    QCOMPARE(m_form->y(), caller.top() + int(std::trunc((caller.height() - m_form->height()) / 2.0)));
    QCOMPARE(memo->geometry(), m_form->rect());
    QCOMPARE(memo->toPlainText(), QStringLiteral("\n") + text);
    QCOMPARE(memo->textCursor().position(), text.size() + 1);
    QVERIFY(!memo->textCursor().hasSelection());
    QVERIFY(m_form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(240, 240, 200));
}

void TestMessageForm::widthFollowsTheLongerText_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("measured");
    QTest::addColumn<QString>("shown");
    QTest::newRow("second longer") << "Backup made"
                                   << "in /home/anna/Backups/"
                                   << "in /home/anna/Backups/"
                                   << "\nBackup made\nin /home/anna/Backups/";
    QTest::newRow("first longer") << "Backup made in"
                                  << "/tmp/"
                                  << "Backup made in"
                                  << "\nBackup made in\n/tmp/";
    // Same length: the second, however narrow; "WWWW" then wraps in the narrow box.
    QTest::newRow("same length") << "WWWW"
                                 << "iiii"
                                 << "iiii"
                                 << "\nWWWW\niiii";
    QTest::newRow("second only") << ""
                                 << "Mail sent."
                                 << "Mail sent."
                                 << "\nMail sent.";
    const QString report = QStringLiteral("Restored:\r\n- /d/KalventoE.dat,\r\n");
    QTest::newRow("report of lines") << report << "" << report << "\nRestored:\n- /d/KalventoE.dat,\n";
}

void TestMessageForm::widthFollowsTheLongerText()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, measured);
    QFETCH(QString, shown);
    m_form->ShowTimed(100, 100, 300, 500, first, second, 3000);
    QTextEdit* memo = m_form->messageMemo();
    QCOMPARE(m_form->width(), QFontMetrics(memo->font()).horizontalAdvance(measured) + 50);
    QCOMPARE(memo->toPlainText(), shown);
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const int rows = shownRows(memo);
    QVERIFY(rows >= int(shown.count(QLatin1Char('\n'))) + 1);
    QCOMPARE(m_form->height(), (rows + 4) * m_pointSize);
}

void TestMessageForm::wideTextWraps()
{
    const QString text = longText();
    QTextEdit* memo = m_form->messageMemo();
    QVERIFY(QFontMetrics(memo->font()).horizontalAdvance(text) > 500);
    m_form->ShowTimed(0, 0, 600, 800, text, QStringLiteral("short"), 3000);
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    QCOMPARE(m_form->width(), 500);
    const int rows = shownRows(memo);
    QVERIFY2(rows >= 4, qPrintable(QString::number(rows))); // empty line, the text on two rows or more, "short"
    // The rule's height, or more where the rule's would cut the text.
    QVERIFY(m_form->height() >= (rows + 4) * m_pointSize);
    QVERIFY(m_form->height() <= (rows + 4) * m_pointSize + 2 * rows);
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
}

void TestMessageForm::heightStopsShortOfTheScreen()
{
    QString text;
    for (int i = 0; i < 80; ++i)
        text += longText();
    m_form->ShowTimed(0, 0, 600, 800, text, QString(), 3000);
    QCOMPARE(m_form->height(), m_form->screen()->geometry().height() - 200);
    QCOMPARE(m_form->width(), 500);
}

// A backup report: the rule's height (a point size per line) is too low for eight lines; none is cut.
void TestMessageForm::manyLinesAllShow()
{
    QString second;
    for (int i = 0; i < 8; ++i)
        second += QStringLiteral("- /home/user/.local/share/Kalvento/Kalvento%1.dat,\r\n").arg(i);
    m_form->ShowTimed(
        0, 0, 600, 800, QStringLiteral("Next files have been Backed Up in the folder /b/:\r\n"), second, 3000);
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTextEdit* memo = m_form->messageMemo();
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
    QVERIFY(m_form->height() >= (shownRows(memo) + 4) * m_pointSize);
}

void TestMessageForm::bothTextsEmpty()
{
    m_form->ShowTimed(100, 100, 300, 500, QString(), QString(), 150);
    QTextEdit* memo = m_form->messageMemo();
    QVERIFY(m_form->isVisible());
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(memo->document()->blockCount(), 1);
    QCOMPARE(m_form->width(), 50);
    QCOMPARE(m_form->height(), (1 + 4) * m_pointSize);
    QTRY_VERIFY(!m_form->isVisible());
}

void TestMessageForm::returnsAtOnceAndHidesItself()
{
    auto* timer = m_form->findChild<QTimer*>(QStringLiteral("Timer"));
    QVERIFY(timer);
    QElapsedTimer clock;
    clock.start();
    m_form->ShowTimed(100, 100, 300, 500, QStringLiteral("Mail sent."), QString(), 400);
    QVERIFY(clock.elapsed() < 400);
    QVERIFY(m_form->isVisible());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 400);

    QTRY_VERIFY(!m_form->isVisible());
    QVERIFY(clock.elapsed() >= 400);
    QVERIFY(!timer->isActive());

    // The one window serves the next notice too, with its own duration.
    m_form->ShowTimed(100, 100, 300, 500, QStringLiteral("Again"), QString(), 200);
    QVERIFY(m_form->isVisible());
    QCOMPARE(timer->interval(), 200);
    QTRY_VERIFY(!m_form->isVisible());
}

QTEST_MAIN(TestMessageForm)
#include "tst_messageform.moc"
