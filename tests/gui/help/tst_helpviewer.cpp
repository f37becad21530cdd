// The help window and the help service: the page of a topic, links, pictures and style from the help file,
// unknown topics, unusable files, one window raised again, and help asked for from a modal dialog.
#include "help/ChmHelpService.h"
#include "help/HelpBrowser.h"
#include "help/HelpViewer.h"
#include "support/DialogDriver.h"
#include "support/UrlCatcher.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

using TestSupport::UrlCatcher;

QString helpFile(const char* name)
{
    return QStringLiteral(KALVENTO_HELP_DIR "/") + QLatin1String(name);
}

const QString kEnglish = helpFile("Kalvento_e.chm");
const QString kDutch = helpFile("Kalvento_n.chm");

// The first fragment of the page that links to `href`, or an invalid one.
QTextFragment linkTo(QTextDocument& document, const QString& href)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() && it.fragment().charFormat().anchorHref() == href)
                return it.fragment();
    return {};
}

// Clicks the link to `href` as a user would: scrolled into view, with the mouse.
bool clickLink(QTextBrowser& browser, const QString& href)
{
    const QTextFragment link = linkTo(*browser.document(), href);
    if (!link.isValid())
        return false;
    QTextCursor cursor(browser.document());
    cursor.setPosition(link.position() + link.length() / 2);
    browser.setTextCursor(cursor);
    browser.ensureCursorVisible();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(cursor).center());
    return true;
}

QColor headingColour(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 1)
            return block.charFormat().foreground().color();
    return {};
}

QAction* action(THelpViewer& viewer, const char* name)
{
    return viewer.findChild<QAction*>(QLatin1String(name));
}

} // namespace

class TestHelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void showsTheTopicsPage_data();
    void showsTheTopicsPage();
    void unknownTopicShowsTheContents();
    void linksPicturesAndStyle();
    void linksInsideAndOutsideTheFile();
    void unusableFileShowsWhy_data();
    void unusableFileShowsWhy();
    void oneWindowRaisedAndClosed();
    void helpFromAModalDialogCanBeUsed();
};

void TestHelpViewer::showsTheTopicsPage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("caption");
    QTest::newRow("main window") << kEnglish << false << 1000 << QStringLiteral("Kalvento Help - The main window");
    QTest::newRow("toolbar") << kEnglish << false << 32000 << QStringLiteral("Kalvento Help - The toolbar");
    QTest::newRow("calendar") << kEnglish << false << 60000 << QStringLiteral("Kalvento Help - The calendar");
    QTest::newRow("Dutch properties") << kDutch << true << 41000
                                      << QStringLiteral("Kalvento Hulp - Eigenschappen van een waarschuwing");
    QTest::newRow("Dutch translation") << kDutch << true << 70100
                                       << QStringLiteral("Kalvento Hulp - De woorden vertalen");
}

void TestHelpViewer::showsTheTopicsPage()
{
    QFETCH(QString, file);
    QFETCH(bool, dutch);
    QFETCH(int, topic);
    QFETCH(QString, caption);
    ChmHelpService service(dutch ? Language::Dutch : Language::English);
    QVERIFY(service.showTopic(file, topic));
    THelpViewer* viewer = service.viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->currentPage(), QStringLiteral("/topic_%1.html").arg(topic));
    QCOMPARE(viewer->windowTitle(), caption);
    const QString heading = caption.mid(caption.indexOf(QLatin1String(" - ")) + 3);
    QVERIFY(viewer->browser()->toPlainText().startsWith(dutch ? QStringLiteral("Inhoud") : QStringLiteral("Contents")));
    QVERIFY(viewer->browser()->toPlainText().contains(heading));
    QCOMPARE(action(*viewer, "BackAction")->text(), dutch ? QStringLiteral("Terug") : QStringLiteral("Back"));
}

void TestHelpViewer::unknownTopicShowsTheContents()
{
    ChmHelpService service(Language::English);
    QVERIFY(!service.showTopic(kEnglish, 12345));
    QVERIFY(service.viewer()->isVisible());
    QCOMPARE(service.viewer()->currentPage(), QStringLiteral("/index.html"));
    QCOMPARE(service.viewer()->windowTitle(), QStringLiteral("Kalvento Help - Contents"));
    QVERIFY(!service.showTopic(kEnglish, -1));
    QCOMPARE(service.viewer()->currentPage(), QStringLiteral("/index.html"));
}

void TestHelpViewer::linksPicturesAndStyle()
{
    ChmHelpService service(Language::English);
    QVERIFY(service.showTopic(kEnglish, 32000));
    THelpViewer& viewer = *service.viewer();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    HelpBrowser& browser = *viewer.browser();

    // The style sheet of the file colours the heading.
    QCOMPARE(headingColour(*browser.document()), QColor(QStringLiteral("#1f3f7a")));
    // The toolbar pictures come out of the file.
    int pictures = 0;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                const QVariant data = browser.loadResource(QTextDocument::ImageResource, QUrl(name));
                QVERIFY2(!QImage::fromData(data.toByteArray()).isNull(), qPrintable(name));
                ++pictures;
            }
    QCOMPARE(pictures, 9);

    // The keyboard reaches the links as well: the page's second link is "Main window".
    browser.setFocus();
    QTest::keyClick(&browser, Qt::Key_Tab);
    QTest::keyClick(&browser, Qt::Key_Tab);
    QTest::keyClick(&browser, Qt::Key_Return);
    QCOMPARE(viewer.currentPage(), QStringLiteral("/topic_1000.html"));
    action(viewer, "BackAction")->trigger();
    QCOMPARE(viewer.currentPage(), QStringLiteral("/topic_32000.html"));

    QVERIFY(clickLink(browser, QStringLiteral("topic_32020.html")));
    QCOMPARE(viewer.currentPage(), QStringLiteral("/topic_32020.html"));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Kalvento Help - Read Data"));
    QVERIFY(action(viewer, "BackAction")->isEnabled());
    QVERIFY(!action(viewer, "ForwardAction")->isEnabled());

    action(viewer, "BackAction")->trigger();
    QCOMPARE(viewer.currentPage(), QStringLiteral("/topic_32000.html"));
    QVERIFY(action(viewer, "ForwardAction")->isEnabled());
    action(viewer, "ForwardAction")->trigger();
    QCOMPARE(viewer.currentPage(), QStringLiteral("/topic_32020.html"));
    action(viewer, "ContentsAction")->trigger();
    QCOMPARE(viewer.currentPage(), QStringLiteral("/index.html"));

    // A link to a part of a page scrolls to that part.
    viewer.resize(420, 300);
    QVERIFY(service.showTopic(kEnglish, 1000));
    QVERIFY(clickLink(browser, QStringLiteral("topic_33000.html#timer")));
    QCOMPARE(viewer.currentPage(), QStringLiteral("/topic_33000.html"));
    QCOMPARE(browser.source().fragment(), QStringLiteral("timer"));
    QTRY_VERIFY(browser.verticalScrollBar()->value() > 0);
}

void TestHelpViewer::linksInsideAndOutsideTheFile()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
    ChmHelpService service(Language::English);
    // Without a topic map the page names give the topics.
    QVERIFY(service.showTopic(QStringLiteral(KALVENTO_HELP_FIXTURE), 10));
    THelpViewer& viewer = *service.viewer();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    HelpBrowser& browser = *viewer.browser();
    QCOMPARE(viewer.currentPage(), QStringLiteral("/topic_10.html"));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Fixture Help - Topic ten"));

    QVERIFY(clickLink(browser, QStringLiteral("index.html")));
    QVERIFY(clickLink(browser, QStringLiteral("sub/page.html")));
    QCOMPARE(viewer.currentPage(), QStringLiteral("/sub/page.html"));
    // The style sheet one folder up is found.
    QCOMPARE(headingColour(*browser.document()), QColor(QStringLiteral("#aa0000")));

    QVERIFY(clickLink(browser, QStringLiteral("https://kalvento.example/help")));
    QCOMPARE(catcher.urls, QList<QUrl> {QUrl(QStringLiteral("https://kalvento.example/help"))});
    QCOMPARE(viewer.currentPage(), QStringLiteral("/sub/page.html"));

    QVERIFY(clickLink(browser, QStringLiteral("gone.html")));
    QCOMPARE(viewer.currentPage(), QStringLiteral("/sub/gone.html"));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("The help file does not contain the page /sub/gone.html.")));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Fixture Help - Page not found"));

    action(viewer, "BackAction")->trigger();
    QVERIFY(clickLink(browser, QStringLiteral("../index.html")));
    QCOMPARE(viewer.currentPage(), QStringLiteral("/index.html"));
}

void TestHelpViewer::unusableFileShowsWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("missing") << false << QStringLiteral("The help file %1 was not found.");
    QTest::newRow("missing, Dutch") << QStringLiteral("missing") << true
                                    << QStringLiteral("Het helpbestand %1 is niet gevonden.");
    QTest::newRow("not a help file") << QStringLiteral("text") << false
                                     << QStringLiteral("%1 is not a compiled help file (.chm).");
    QTest::newRow("damaged, Dutch") << QStringLiteral("truncated") << true
                                    << QStringLiteral("Het helpbestand %1 is beschadigd: de pagina's kunnen niet "
                                                      "worden gelezen.");
}

void TestHelpViewer::unusableFileShowsWhy()
{
    QFETCH(QString, kind);
    QFETCH(bool, dutch);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kalvento_e.chm"));
    if (kind != QLatin1String("missing")) {
        QFile real(kEnglish);
        QVERIFY(real.open(QIODevice::ReadOnly));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(kind == QLatin1String("text") ? QByteArray(4000, 'x') : real.readAll().left(int(real.size() / 3)));
    }

    ChmHelpService service(dutch ? Language::Dutch : Language::English);
    QVERIFY(!service.showTopic(path, 1000));
    THelpViewer& viewer = *service.viewer();
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.currentPage(), QString());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Kalvento - Help"));
    const QString text = viewer.browser()->toPlainText();
    QVERIFY2(text.contains(reason.arg(path)), qPrintable(text));
    QVERIFY(!action(viewer, "ContentsAction")->isEnabled());

    // Once the file is in order, the same window shows it.
    QVERIFY(QFile::remove(path) || kind == QLatin1String("missing"));
    QVERIFY(QFile::copy(kEnglish, path));
    viewer.close();
    QVERIFY(service.showTopic(path, 1000));
    QCOMPARE(viewer.currentPage(), QStringLiteral("/topic_1000.html"));
}

void TestHelpViewer::oneWindowRaisedAndClosed()
{
    ChmHelpService service(Language::English);
    service.closeHelp();
    QVERIFY(!service.viewer());

    QVERIFY(service.showTopic(kEnglish, 1000));
    THelpViewer* viewer = service.viewer();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    // It opens inside the screen, and comes back into it when it was moved off.
    const QRect area = viewer->screen()->availableGeometry();
    QVERIFY(area.contains(viewer->frameGeometry()));
    viewer->move(area.right() + 200, area.bottom() + 200);
    QVERIFY(service.showTopic(kEnglish, 1000));
    QVERIFY(area.contains(viewer->frameGeometry()));
    viewer->showMinimized();
    QVERIFY(service.showTopic(kEnglish, 40000));
    QCOMPARE(service.viewer(), viewer);
    QVERIFY(!viewer->isMinimized());
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->currentPage(), QStringLiteral("/topic_40000.html"));

    service.closeHelp();
    QVERIFY(!viewer->isVisible());
    QVERIFY(!viewer->file().isOpen());
    QVERIFY(service.showTopic(kEnglish, 45000));
    QCOMPARE(service.viewer(), viewer);
    QCOMPARE(viewer->currentPage(), QStringLiteral("/topic_45000.html"));
    QVERIFY(!action(*viewer, "BackAction")->isEnabled());
}

void TestHelpViewer::helpFromAModalDialogCanBeUsed()
{
    ChmHelpService service(Language::English);
    QDialog dialog;
    bool shown = false;
    bool ownedByDialog = false;
    QString pageAfterClick;
    // Checked after the dialog has closed, so that a failure cannot leave it open.
    TestSupport::whenShown(dialog, [&] {
        shown = service.showTopic(kEnglish, 40000);
        THelpViewer* viewer = service.viewer();
        if (viewer && QTest::qWaitForWindowExposed(viewer)) {
            ownedByDialog = viewer->parentWidget() == &dialog;
            clickLink(*viewer->browser(), QStringLiteral("topic_41000.html"));
            pageAfterClick = viewer->currentPage();
        }
        dialog.reject();
    });
    dialog.exec();
    QVERIFY(shown);
    QVERIFY(ownedByDialog);
    QCOMPARE(pageAfterClick, QStringLiteral("/topic_41000.html"));
    // The window outlives the dialog's modal run and still answers.
    QVERIFY(service.showTopic(kEnglish, 1000));
    QVERIFY(service.viewer()->isVisible());
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
