// The review window: its rich text, the saved text file, printing to PDF, copying, captions.
#include "edit/PrintForm.h"
#include "model/AlertList.h"
#include "platform/Clock.h"
#include "product/Product.h"
#include "settings/Settings.h"
#include "support/ClrBtn.h"
#include "support/FileDialog.h"
#include "support/MessageBox.h"
#include "support/TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace {

struct Fixture
{
    explicit Fixture(Language l, bool withAlerts = true, int daysAfter = 3)
        : language(l)
        , list(l)
        , dates(l == Language::Dutch ? TestSupport::dutchDates() : TestSupport::englishDates())
        , clock(TestSupport::at(2026, 12, 7, 9, 30))
    {
        settings.fileName = QStringLiteral("KalventoN.dat");
        settings.daysAfter = daysAfter;
        if (withAlerts) {
            // Spaces inside the when-code and the days ahead go in the file; those of the message stay.
            addRow({QStringLiteral("1-1-2026"), QStringLiteral(" EY "), QStringLiteral(" 7 "),
                QStringLiteral("pay  taxes now")});
            addRow({QStringLiteral("15-3-2026"), QStringLiteral("O"), QStringLiteral("0"),
                QStringLiteral("Caf\u00e9 \u20ac 5")});
        }
        form = std::make_unique<TPrintForm>(language, list, settings, dates, clock);
    }

    void addRow(const QStringList& cells)
    {
        const int row = list.gridRowCount();
        list.setGridRowCount(row + 1);
        for (int c = 0; c < cells.size(); ++c)
            list.setCell(c, row, cells[c]);
    }

    template <typename T> T* control(const char* name) const
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }

    Language language;
    AlertList list;
    Settings settings;
    LocaleDates dates;
    FixedClock clock;
    std::unique_ptr<TPrintForm> form;
};

const QByteArray kEnglishHead = "Kalvento - Review of alerts 7-12-2026\r\n"
                                "\r\n"
                                "1st Date   When   Ahead   After Message\r\n"
                                "\r\n";
const QByteArray kDutchHead = "Kalvento - Overzicht waarschuwingen 7-12-2026\r\n"
                              "\r\n"
                              "1e Datum  Wanneer Vooraf Achteraf Bericht\r\n"
                              "\r\n";
const QByteArray kAlertLines = "1-1-2026  EY      7      3  pay  taxes now\r\n"
                               "15-3-2026  O      0      3  Caf\xe9 \x80 5\r\n";

QString tempPathWithoutDot(const QTemporaryDir& dir)
{
    return dir.path().contains(QLatin1Char('.')) ? QString() : dir.path();
}

} // namespace

using TestSupport::visible;

class TestPrintForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savedFile_data();
    void savedFile();
    void saveDialogProposal_data();
    void saveDialogProposal();
    void saveFileName_data();
    void saveFileName();
    void saveCancelledWritesNothing();
    void saveErrorIsShown();
    void richText_data();
    void richText();
    void richTextFormats_data();
    void richTextFormats();
    void printToPdf();
    void pdfHeadingsOverTheirColumns_data();
    void pdfHeadingsOverTheirColumns();
    void printErrorKeepsWindowOpen();
    void copyLeavesNoSelection();
    void captions_data();
    void captions();
    void contextMenuCancelCloses();
    void screenshots();
};

void TestPrintForm::init()
{
    FileDialog::clearNextFileNames();
    MessageBox::clearNextAnswers();
}

void TestPrintForm::savedFile_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("withAlerts");
    QTest::addColumn<int>("daysAfter");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("english") << Language::English << true << 3 << kEnglishHead + kAlertLines;
    QTest::newRow("dutch") << Language::Dutch << true << 3 << kDutchHead + kAlertLines;
    QTest::newRow("header only") << Language::English << false << 3 << kEnglishHead;
    QTest::newRow("days after 0") << Language::Dutch << true << 0
                                  << kDutchHead + QByteArray(kAlertLines).replace("      3  ", "      0  ");
}

void TestPrintForm::savedFile()
{
    QFETCH(Language, language);
    QFETCH(bool, withAlerts);
    QFETCH(int, daysAfter);
    QFETCH(QByteArray, expected);

    Fixture f(language, withAlerts, daysAfter);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("review.txt"));
    // An existing file is replaced.
    QVERIFY(TestSupport::writeFile(path, QByteArray(5000, 'x')));
    f.form->show();
    FileDialog::setNextFileName(path);
    f.control<TClrBtn>("SaveBtn")->click();
    QCOMPARE(TestSupport::readFile(path), expected);
    QVERIFY(f.form->isVisible());
    QCOMPARE(MessageBox::pendingAnswers(), 0);
}

void TestPrintForm::saveDialogProposal_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("documents"); // the documents folder exists

    QTest::newRow("english") << Language::English << "KalventoE.dat"
                             << "KalventoE.txt"
                             << "Text Files (*.txt)" << true;
    QTest::newRow("dutch, up to the first dot") << Language::Dutch << "mijn.lijst.dat"
                                                << "mijn.txt"
                                                << "Tekstbestanden (*.txt)" << true;
    QTest::newRow("no dot") << Language::English << "Alerts"
                            << ".txt"
                            << "Text Files (*.txt)" << true;
    QTest::newRow("no documents folder: home") << Language::English << "KalventoE.dat"
                                               << "KalventoE.txt"
                                               << "Text Files (*.txt)" << false;
}

void TestPrintForm::saveDialogProposal()
{
    QFETCH(Language, language);
    QFETCH(QString, dataFile);
    QFETCH(QString, proposed);
    QFETCH(QString, filter);
    QFETCH(bool, documents);

    Fixture f(language);
    f.settings.fileName = dataFile;
    const QString documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents)
        QVERIFY(QDir().mkpath(documentsFolder));
    else
        QVERIFY(!QFileInfo::exists(documentsFolder) || QDir(documentsFolder).removeRecursively());
    FileDialog::setNextFileName(QString());
    f.form->SaveBtnClick();
    QCOMPARE(FileDialog::lastDir(), (documents ? documentsFolder : QDir::homePath()) + QLatin1Char('/') + proposed);
    QCOMPARE(FileDialog::lastFilter(), filter);
}

void TestPrintForm::saveFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    QTest::newRow("no dot gets .txt") << "review"
                                      << "review.txt";
    QTest::newRow("own extension kept") << "review.lst"
                                        << "review.lst";
    QTest::newRow("dot in the folder: kept as chosen") << "sub.d/review"
                                                       << "sub.d/review";
}

void TestPrintForm::saveFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/printformXXXXXX"));
    QVERIFY2(!tempPathWithoutDot(dir).isEmpty(), "the temporary folder must not hold a dot");
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub.d")));
    Fixture f(Language::English);
    FileDialog::setNextFileName(dir.filePath(chosen));
    f.form->SaveBtnClick();
    QCOMPARE(TestSupport::readFile(dir.filePath(written)), kEnglishHead + kAlertLines);
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::Files).size() + QDir(dir.filePath("sub.d")).entryList(QDir::Files).size(), 1);
}

void TestPrintForm::saveCancelledWritesNothing()
{
    QTemporaryDir dir;
    Fixture f(Language::English);
    f.form->show();
    FileDialog::setNextFileName(QString());
    f.control<TClrBtn>("SaveBtn")->click();
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QVERIFY(f.form->isVisible());
}

void TestPrintForm::saveErrorIsShown()
{
    QTemporaryDir dir;
    Fixture f(Language::Dutch);
    f.form->show();
    const QString path = dir.filePath(QStringLiteral("missing/review.txt"));
    FileDialog::setNextFileName(path);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.form->SaveBtnClick();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Critical);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Kalvento - Druk af"));
    QVERIFY(MessageBox::lastText().contains(path));
    QVERIFY(!QFile::exists(path));
    QVERIFY(f.form->isVisible());
}

void TestPrintForm::richText_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("withAlerts");
    QTest::addColumn<QString>("expected");

    const QString alerts = QStringLiteral("\n1-1-2026\t     EY \t    7 \t     3\tpay  taxes now"
                                          "\n15-3-2026\t    O\t   0\t     3\tCaf\u00e9 \u20ac 5");
    const QString english = QStringLiteral("Kalvento - Review of alerts 7-12-2026\n \n"
                                           "1st Date\t When \t Ahead\t After\tMessage\n ");
    const QString dutch = QStringLiteral("Kalvento - Overzicht waarschuwingen 7-12-2026\n \n"
                                         "1e Datum\tWanneer\tVooraf\tAchteraf\tBericht\n ");
    QTest::newRow("english") << Language::English << true << english + alerts;
    QTest::newRow("dutch") << Language::Dutch << true << dutch + alerts;
    QTest::newRow("header only") << Language::English << false << english;
}

void TestPrintForm::richText()
{
    QFETCH(Language, language);
    QFETCH(bool, withAlerts);
    QFETCH(QString, expected);

    Fixture f(language, withAlerts);
    f.form->show();
    QCOMPARE(f.form->RichEdit()->toPlainText(), expected);
    QVERIFY(f.form->RichEdit()->isReadOnly());

    // Shown again, the review is rebuilt from the list as it stands then.
    f.form->hide();
    f.addRow({QStringLiteral("2-2-2027"), QStringLiteral("EM"), QStringLiteral("1"), QStringLiteral("later")});
    f.form->show();
    QVERIFY(f.form->RichEdit()->toPlainText().startsWith(expected));
    QVERIFY(f.form->RichEdit()->toPlainText().endsWith(QStringLiteral("\n2-2-2027\t    EM\t   1\t     3\tlater")));
}

void TestPrintForm::richTextFormats_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("english") << Language::English;
    QTest::newRow("dutch") << Language::Dutch;
}

void TestPrintForm::richTextFormats()
{
    QFETCH(Language, language);
    Fixture f(language);
    f.form->FormShow();
    QTextDocument* doc = f.form->RichEdit()->document();
    QCOMPARE(doc->blockCount(), 6);

    const auto charFormat = [](const QTextBlock& b) { return b.begin().fragment().charFormat(); };
    for (int i : {0, 1}) {
        const QTextBlock b = doc->findBlockByNumber(i);
        QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(charFormat(b).fontPointSize(), 14.0);
        QCOMPARE(charFormat(b).fontWeight(), int(QFont::Bold));
    }
    const qreal pt = 96.0 / 72.0;
    const int stops[] = {90, 145, 185, 235};
    f.form->show();
    // Where each line's tabs end: a heading stands over its column, on one of the stops or further right.
    QList<QList<qreal>> tabEnds;
    for (int i = 2; i < doc->blockCount(); ++i) {
        const QTextBlock b = doc->findBlockByNumber(i);
        QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(b.blockFormat().textIndent(), 20 * pt);
        // Every tab ends on one of the stops, counted from the paragraph's left edge.
        doc->documentLayout()->blockBoundingRect(b);
        QVERIFY(b.layout()->lineCount() > 0);
        const QTextLine line = b.layout()->lineAt(0);
        QVERIFY(qAbs(line.x() - 20 * pt) < 0.5);
        QList<qreal> ends;
        for (qsizetype at = b.text().indexOf(QLatin1Char('\t')); at >= 0;
             at = b.text().indexOf(QLatin1Char('\t'), at + 1))
            ends.append(line.cursorToX(int(at) + 1));
        if (!ends.isEmpty())
            tabEnds.append(ends);
        const bool header = i == 2;
        QCOMPARE(charFormat(b).fontPointSize(), header ? 14.0 : 12.0);
        QCOMPARE(charFormat(b).fontWeight(), int(header ? QFont::Bold : QFont::Normal));
    }
    QCOMPARE(tabEnds.size(), 3); // the header and two alerts
    for (const QList<qreal>& ends : std::as_const(tabEnds)) {
        QCOMPARE(ends.size(), 4);
        for (int c = 0; c < 4; ++c) {
            QVERIFY2(qAbs(ends[c] - tabEnds[0][c]) < 0.5,
                qPrintable(QStringLiteral("column %1 starts at %2 pt, its heading at %3 pt")
                               .arg(c + 1)
                               .arg(ends[c] / pt)
                               .arg(tabEnds[0][c] / pt)));
            QVERIFY(ends[c] > stops[c] * pt - 0.5);
        }
    }
    QCOMPARE(doc->findBlockByNumber(0).blockFormat().marker(), QTextBlockFormat::MarkerType::NoMarker);
    QVERIFY(!doc->findBlockByNumber(0).textList());
}

void TestPrintForm::printToPdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("review.pdf"));
    Fixture f(Language::English);
    f.form->show();
    f.form->setNextPrintFile(pdf);
    f.control<TClrBtn>("PrintBtn")->click();
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.form->result(), int(QDialog::Accepted));
    QCOMPARE(MessageBox::pendingAnswers(), 0);

    const QByteArray bytes = TestSupport::readFile(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.size() > 1000);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed: only the PDF header was checked");
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    const auto lineWith = [&lines](const QString& start) {
        for (const QString& l : lines)
            if (l.trimmed().startsWith(start))
                return l.simplified();
        return QString();
    };
    QCOMPARE(lineWith(QStringLiteral("Kalvento")), QStringLiteral("Kalvento - Review of alerts 7-12-2026"));
    QCOMPARE(lineWith(QStringLiteral("1st Date")), QStringLiteral("1st Date When Ahead After Message"));
    QCOMPARE(lineWith(QStringLiteral("1-1-2026")), QStringLiteral("1-1-2026 EY 7 3 pay taxes now"));
    QCOMPARE(lineWith(QStringLiteral("15-3-2026")), QStringLiteral("15-3-2026 O 0 3 Caf\u00e9 \u20ac 5"));
}

void TestPrintForm::pdfHeadingsOverTheirColumns_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("headings"); // the first word of each
    QTest::newRow("english") << Language::English << QStringList {"1st", "When", "Ahead", "After", "Message"};
    QTest::newRow("dutch") << Language::Dutch << QStringList {"1e", "Wanneer", "Vooraf", "Achteraf", "Bericht"};
}

void TestPrintForm::pdfHeadingsOverTheirColumns()
{
    QFETCH(Language, language);
    QFETCH(QStringList, headings);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("review.pdf"));
    Fixture f(language);
    f.form->show();
    f.form->setNextPrintFile(pdf);
    f.form->PrintBtnClick();
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);

    // Words with their left edge, line by line.
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QMap<qreal, QList<std::pair<qreal, QString>>> rows;
    for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())))
        rows[m.captured(2).toDouble()].append({m.captured(1).toDouble(), m.captured(3)});
    QList<qreal> header, alert;
    for (const auto& words : std::as_const(rows)) {
        const auto firstOf = [&words](const QStringList& starts) {
            QList<qreal> xs;
            for (const QString& s : starts) {
                for (const auto& [x, text] : words) {
                    if (text == s) {
                        xs.append(x);
                        break;
                    }
                }
            }
            return xs;
        };
        if (!words.isEmpty() && words.first().second == headings.first())
            header = firstOf(headings);
        if (!words.isEmpty() && words.first().second == QStringLiteral("1-1-2026"))
            alert = firstOf({"1-1-2026", "EY", "7", "3", "pay"});
    }
    QCOMPARE(header.size(), 5);
    QCOMPARE(alert.size(), 5);
    // Each heading starts at or before its column's text and after the text of the column before.
    for (int c = 0; c < 5; ++c) {
        QVERIFY2(header[c] <= alert[c] + 0.5,
            qPrintable(QStringLiteral("heading %1 at %2, its column at %3").arg(c).arg(header[c]).arg(alert[c])));
        if (c > 0)
            QVERIFY2(header[c] > alert[c - 1], qPrintable(QStringLiteral("heading %1 at %2").arg(c).arg(header[c])));
    }
}

void TestPrintForm::printErrorKeepsWindowOpen()
{
    QTemporaryDir dir;
    Fixture f(Language::Dutch);
    f.form->show();
    f.form->setNextPrintFile(dir.filePath(QStringLiteral("missing/review.pdf")));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    f.form->PrintBtnClick();
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Critical);
    QVERIFY(f.form->isVisible());
}

void TestPrintForm::copyLeavesNoSelection()
{
    Fixture f(Language::English);
    f.form->show();
    QApplication::clipboard()->clear();
    f.control<TClrBtn>("CopyBtn")->click();
    QCOMPARE(QApplication::clipboard()->text(), f.form->RichEdit()->toPlainText());
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("pay  taxes now")));
    QVERIFY(!f.form->RichEdit()->textCursor().hasSelection());
    QVERIFY(f.form->isVisible());
}

void TestPrintForm::captions_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("hints");

    QTest::newRow("english") << Language::English << "Main title - Print"
                             << QStringList {"Print", "Copy", "Save", "Cancel"}
                             << QStringList {
                                    "Print this review", "Copy to Clip Board", "Save to File", "Back to Edit screen"};
    QTest::newRow("dutch") << Language::Dutch << "Main title - Druk af"
                           << QStringList {"Afdrukken", "Kopi\u00ebren", "Bewaren", "Annuleren"}
                           << QStringList {"Afdruk van dit overzicht", "Kopi\u00ebren naar Klembord",
                                  "Schrijven naar Bestand", "Terug naar Wijzigscherm"};
}

void TestPrintForm::captions()
{
    QFETCH(Language, language);
    QFETCH(QString, caption);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, hints);

    Fixture f(language);
    QCOMPARE(f.form->windowTitle(), Product::kName + caption.mid(caption.indexOf(QStringLiteral(" - "))));
    f.form->setCaptionPrefix(QStringLiteral("Main title"));
    QCOMPARE(f.form->windowTitle(), caption);

    const char* buttons[] = {"PrintBtn", "CopyBtn", "SaveBtn", "CancelBtn"};
    const char* actions[] = {"Print", "Copy1", "Save", "Cancel"};
    auto* menu = f.control<QMenu>("PopupMenu1");
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* b = f.control<TClrBtn>(buttons[i]);
        QVERIFY(b);
        QCOMPARE(visible(b->text()), texts[i]);
        QCOMPARE(b->toolTip(), hints[i]);
        QCOMPARE(menu->actions()[i]->objectName(), QString::fromLatin1(actions[i]));
        QCOMPARE(menu->actions()[i]->text(), texts[i]);
    }
    QCOMPARE(f.form->palette().color(QPalette::Window), QColor(255, 255, 227));
    QCOMPARE(f.control<TClrBtn>("PrintBtn")->HoverColor(), QColor(255, 255, 136));
}

void TestPrintForm::contextMenuCancelCloses()
{
    Fixture f(Language::English);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    auto* menu = f.control<QMenu>("PopupMenu1");
    emit f.form->RichEdit()->customContextMenuRequested(QPoint(10, 10));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    f.form->findChild<QAction*>(QStringLiteral("Cancel"))->trigger();
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.form->result(), int(QDialog::Rejected));
}

void TestPrintForm::screenshots()
{
    const QString folder = qEnvironmentVariable("KALVENTO_SHOTS");
    if (folder.isEmpty())
        QSKIP("set KALVENTO_SHOTS to a folder to save screenshots");
    for (Language l : {Language::English, Language::Dutch}) {
        Fixture f(l);
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        const QString name
            = l == Language::Dutch ? QStringLiteral("printform_nl.png") : QStringLiteral("printform_en.png");
        QVERIFY(f.form->grab().save(folder + QLatin1Char('/') + name));
        f.form->setNextPrintFile(
            folder + QLatin1Char('/') + QString(name).replace(QStringLiteral(".png"), QStringLiteral(".pdf")));
        f.form->PrintBtnClick();
    }
}

QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
