// The input dialog: caption, answer in and out by each way of closing, layout from the prompt, centring.
#include "support/AskDlg.h"
#include "support/ClrBtn.h"
#include "support/DialogDriver.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

using TestSupport::whenShown;

namespace {

// Closes the dialog by Cancel at once, for tests that look at what Ask set up.
bool askAndCancel(TAskDlg& dlg, const QString& prompt, const QString& title = QStringLiteral("Map"),
    QRect caller = QRect(200, 100, 600, 400))
{
    whenShown(dlg, [&dlg] { dlg.BtnCancel()->click(); });
    QString answer;
    return dlg.Ask(caller.top(), caller.left(), answer, prompt, title, caller.width(), caller.height());
}

const QString kLongPrompt = QStringLiteral(
    "Geef de naam van de nieuwe map. De map wordt gemaakt in de map die nu in de boom is gekozen, "
    "en krijgt precies de naam die hier staat, zonder schuine strepen of andere tekens die niet mogen.");

} // namespace

using TestSupport::visible;

class TestAskDlg : public QObject
{
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void answerByEachWayOfClosing_data();
    void answerByEachWayOfClosing();
    void caption_data();
    void caption();
    void longPromptMovesFieldAndButtons();
    void centredOverCaller_data();
    void centredOverCaller();
};

void TestAskDlg::controls_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("Dutch") << Language::Dutch << QStringLiteral("Annuleren");
    QTest::newRow("English") << Language::English << QStringLiteral("Cancel");
}

void TestAskDlg::controls()
{
    QFETCH(Language, language);
    QFETCH(QString, cancel);
    TAskDlg dlg(language);
    QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("AskLabel")));
    QVERIFY(dlg.findChild<QLineEdit*>(QStringLiteral("AskEdit")));
    auto* ok = dlg.findChild<TClrBtn*>(QStringLiteral("BtnOK"));
    auto* cancelButton = dlg.findChild<TClrBtn*>(QStringLiteral("BtnCancel"));
    QVERIFY(ok && cancelButton);
    QCOMPARE(visible(ok->text()), QStringLiteral("OK"));
    QCOMPARE(visible(cancelButton->text()), cancel);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(dlg.palette().color(QPalette::Window), windowColour());
    QCOMPARE(ok->BackColor(), windowColour());
    QCOMPARE(cancelButton->HoverColor(), hoverColour());
}

void TestAskDlg::answerByEachWayOfClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("result");
    QTest::newRow("OK button") << QStringLiteral("ok") << true;
    QTest::newRow("Enter in the field") << QStringLiteral("enter") << true;
    QTest::newRow("Cancel button") << QStringLiteral("cancel") << false;
    QTest::newRow("Escape") << QStringLiteral("escape") << false;
    QTest::newRow("window close") << QStringLiteral("close") << false;
}

void TestAskDlg::answerByEachWayOfClosing()
{
    QFETCH(QString, how);
    QFETCH(bool, result);
    TAskDlg dlg(Language::English);
    // The dialog is reused: an earlier OK must not carry over.
    whenShown(dlg, [&dlg] { dlg.BtnOK()->click(); });
    QString earlier;
    QVERIFY(dlg.Ask(0, 0, earlier, QStringLiteral("First:"), QString(), 800, 600));

    QString shownText;
    bool fieldHadFocus = false;
    bool allSelected = false;
    whenShown(dlg, [&] {
        shownText = dlg.AskEdit()->text();
        fieldHadFocus = dlg.focusWidget() == dlg.AskEdit();
        allSelected = dlg.AskEdit()->selectedText() == shownText;
        dlg.AskEdit()->setText(QStringLiteral("Brieven 2026"));
        if (how == QLatin1String("ok"))
            dlg.BtnOK()->click();
        else if (how == QLatin1String("enter"))
            QTest::keyClick(dlg.AskEdit(), Qt::Key_Return);
        else if (how == QLatin1String("cancel"))
            dlg.BtnCancel()->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dlg.AskEdit(), Qt::Key_Escape);
        else
            dlg.close();
        if (dlg.isVisible())
            dlg.reject(); // keeps a failing row from hanging
    });

    QString answer = QStringLiteral("Nieuwe map");
    QCOMPARE(
        dlg.Ask(100, 200, answer, QStringLiteral("Name of the new folder:"), QStringLiteral("New folder"), 600, 400),
        result);
    QCOMPARE(shownText, QStringLiteral("Nieuwe map"));
    QVERIFY(fieldHadFocus);
    QVERIFY(allSelected);
    QCOMPARE(answer, QStringLiteral("Brieven 2026"));
}

void TestAskDlg::caption_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::newRow("title") << QStringLiteral("Nieuwe map") << QStringLiteral("Kalvento - Nieuwe map");
    QTest::newRow("no title") << QString() << QStringLiteral("Kalvento - ");
}

void TestAskDlg::caption()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    TAskDlg dlg(Language::Dutch);
    QString shown;
    whenShown(dlg, [&] {
        shown = dlg.windowTitle();
        dlg.BtnCancel()->click();
    });
    QString answer;
    QVERIFY(!dlg.Ask(0, 0, answer, QStringLiteral("Naam:"), title, 800, 600));
    QCOMPARE(shown, caption);
}

void TestAskDlg::longPromptMovesFieldAndButtons()
{
    TAskDlg dlg(Language::Dutch);
    QLabel* label = dlg.AskLabel();
    QLineEdit* edit = dlg.AskEdit();

    askAndCancel(dlg, QStringLiteral("Naam:"));
    const QRect shortLabel = label->geometry();
    const QRect shortEdit = edit->geometry();
    const QRect shortOk = dlg.BtnOK()->geometry();
    const int shortHeight = dlg.height();
    QVERIFY(shortLabel.height() >= label->fontMetrics().height()); // a one-word prompt is not cut off

    askAndCancel(dlg, kLongPrompt);
    const int expected = label->fontMetrics().horizontalAdvance(kLongPrompt) * 30 / label->width();
    QCOMPARE(label->height(), expected);
    QVERIFY(label->height() > 2 * shortLabel.height());
    // The whole prompt fits in the label as it wraps.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());

    const int grown = label->height() - shortLabel.height();
    QCOMPARE(edit->y(), label->y() + label->height() + 10);
    QCOMPARE(edit->y(), shortEdit.y() + grown);
    QCOMPARE(dlg.BtnOK()->y(), edit->y() + edit->height() + 10);
    QCOMPARE(dlg.BtnCancel()->y(), dlg.BtnOK()->y());
    QCOMPARE(dlg.BtnOK()->y(), shortOk.y() + grown);
    QCOMPARE(dlg.height(), dlg.BtnOK()->y() + dlg.BtnOK()->height() + 10);
    QCOMPARE(dlg.height(), shortHeight + grown);

    // Asking again with a short prompt shrinks it back.
    askAndCancel(dlg, QStringLiteral("Naam:"));
    QCOMPARE(label->geometry(), shortLabel);
    QCOMPARE(dlg.height(), shortHeight);
}

void TestAskDlg::centredOverCaller_data()
{
    QTest::addColumn<QRect>("caller");
    QTest::newRow("larger caller") << QRect(200, 100, 600, 400);
    QTest::newRow("odd sizes") << QRect(31, 17, 601, 401);
    QTest::newRow("smaller caller") << QRect(300, 250, 101, 51);
}

void TestAskDlg::centredOverCaller()
{
    QFETCH(QRect, caller);
    TAskDlg dlg(Language::English);
    QPoint shownAt;
    whenShown(dlg, [&] {
        shownAt = dlg.frameGeometry().topLeft();
        dlg.BtnCancel()->click();
    });
    QString answer;
    dlg.Ask(caller.top(), caller.left(), answer, QStringLiteral("Name:"), QString(), caller.width(), caller.height());
    const QSize size = dlg.frameGeometry().size();
    // Halves rounded toward zero, as C++ divides.
    QCOMPARE(shownAt,
        QPoint(
            caller.left() + (caller.width() - size.width()) / 2, caller.top() + (caller.height() - size.height()) / 2));
}

QTEST_MAIN(TestAskDlg)
#include "tst_askdlg.moc"
