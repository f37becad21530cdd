// The about window: texts by language, the two panels, the feedback mail by mail program or web form, the
// download page, and the notices of failure.
#include "support/AboutForm.h"
#include "support/ClrBtn.h"
#include "support/DialogDriver.h"
#include "support/Fakes.h"
#include "support/Maker.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrlQuery>

using TestSupport::whenShown;

namespace {

using TestSupport::Notice;
using TestSupport::RecordingHelp;

const QString kEnglishVersion = QStringLiteral("version 2.21c");
const QString kDutchVersion = QStringLiteral("versie 2.21c");
const QString kDots = QStringLiteral(".................");

QString versionOf(Language l)
{
    return l == Language::Dutch ? kDutchVersion : kEnglishVersion;
}

QStringList templateOf(Language l)
{
    if (l == Language::Dutch)
        return {QStringLiteral("Hallo Tamiro"), QString(), QStringLiteral("Ik downloadde je programma Kalvento."),
            QStringLiteral("Hierover wil ik de volgende opmerkingen maken:"), QString(), kDots, kDots, kDots, QString(),
            QString(), QStringLiteral("Vriendelijke groet,"), QString(), QStringLiteral(".....")};
    return {QStringLiteral("Hi Tamiro"), QString(), QStringLiteral("I downloaded your program Kalvento."),
        QStringLiteral("Here are some remarks I would like to make:"), QString(), kDots, kDots, kDots, QString(),
        QString(), QStringLiteral("Kind regards,"), QString(), QStringLiteral(".....")};
}

// One about window over a fake shell and an in-memory store, recording its notices.
struct Fixture
{
    explicit Fixture(Language language, const std::optional<QString>& handler = QStringLiteral("thunderbird.desktop"))
        : form(language, versionOf(language), store, shell, TestSupport::recordNotices(notices))
    {
        shell.setMailtoHandler(handler);
    }

    MemorySettingsStore store;
    FakeShell shell;
    QList<Notice> notices;
    TAboutForm form;
};

} // namespace

using TestSupport::visible;

class TestAboutForm : public QObject
{
    Q_OBJECT

private slots:
    void textsByLanguage_data();
    void textsByLanguage();
    void mailProgramRoute_data();
    void mailProgramRoute();
    void desktopThatCannotBeAskedUsesTheMailProgram();
    void webFormRoute_data();
    void webFormRoute();
    void mailFailureNotices_data();
    void mailFailureNotices();
    void downloadPage_data();
    void downloadPage();
    void panelsAndCaptions_data();
    void panelsAndCaptions();
    void okButtonAndEscapeClose();
    void focusGoesToOkOncePerOpening();
    void helpTopicsByPanel();
};

void TestAboutForm::textsByLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("texts"); // Label1, Label2, hints of MailBtn, HomeBtn, OKBtn, OKBtn1
    QTest::addColumn<QString>("memoFirst");
    QTest::addColumn<QString>("memoLast");
    QTest::newRow("Dutch") << Language::Dutch
                           << QStringList {"Kalvento waarschuwt u tijdig bij", "belangrijke gebeurtenissen.",
                                  "Stuur uw opmerkingen naar de auteur van Kalvento",
                                  "Download de nieuwste versie van Kalvento", "Verlaat Info-scherm",
                                  "Verlaat Auteur-scherm"}
                           << QStringLiteral("Het programma Kalvento is geschreven door:")
                           << QStringLiteral("Schrijf of e-mail voor meer informatie !");
    QTest::newRow("English") << Language::English
                             << QStringList {"Kalvento alerts you in time", "in case of important events.",
                                    "Contact the author of Kalvento", "Download the newest version of Kalvento",
                                    "Quit the About Window", "Quit the Autor Window"}
                             << QStringLiteral("The program Kalvento has been written by:")
                             << QStringLiteral("Write or e-mail for more information !");
}

void TestAboutForm::textsByLanguage()
{
    QFETCH(Language, language);
    QFETCH(QStringList, texts);
    QFETCH(QString, memoFirst);
    QFETCH(QString, memoLast);
    Fixture f(language);
    TAboutForm& form = f.form;

    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("NameLabel"))->text(), QStringLiteral("Kalvento"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("VersionLabel"))->text(), versionOf(language));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("CopyrightLabel"))->text(), Maker::noticeLine());
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), texts[0]);
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label2"))->text(), texts[1]);
    auto* mail = form.findChild<TClrBtn*>(QStringLiteral("MailBtn"));
    auto* home = form.findChild<TClrBtn*>(QStringLiteral("HomeBtn"));
    auto* ok = form.findChild<TClrBtn*>(QStringLiteral("OKBtn"));
    auto* ok1 = form.findChild<TClrBtn*>(QStringLiteral("OKBtn1"));
    QVERIFY(mail && home && ok && ok1);
    QCOMPARE(visible(mail->text()), QStringLiteral("Mail"));
    QCOMPARE(visible(home->text()), QStringLiteral("Home"));
    QCOMPARE(QStringList({mail->toolTip(), home->toolTip(), ok->toolTip(), ok1->toolTip()}), texts.mid(2));
    QCOMPARE(form.findChild<QToolButton*>(QStringLiteral("SpeedInfo"))->toolTip(), QStringLiteral("Toon Auteur"));

    const QStringList memo = form.findChild<QTextEdit*>(QStringLiteral("Memo1"))->toPlainText().split('\n');
    QCOMPARE(memo, QStringList({memoFirst, QString()}) + Maker::contactLines() + QStringList({memoLast}));
    QVERIFY(form.Memo1()->isReadOnly());
    auto* mailMemo = form.findChild<QPlainTextEdit*>(QStringLiteral("MailMemo"));
    QVERIFY(mailMemo && mailMemo->isHidden());
    QCOMPARE(mailMemo->toPlainText().split('\n'), templateOf(language));

    QCOMPARE(form.palette().color(QPalette::Window), windowColour());
    QCOMPARE(ok->BackColor(), windowColour());
    QCOMPARE(mail->HoverColor(), hoverColour());
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(form.isModal());
}

void TestAboutForm::mailProgramRoute_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("subject");
    QTest::newRow("English") << Language::English << QStringLiteral("Program Kalvento, version 2.21c");
    QTest::newRow("Dutch") << Language::Dutch << QStringLiteral("Programma Kalvento, versie 2.21c");
}

void TestAboutForm::mailProgramRoute()
{
    QFETCH(Language, language);
    QFETCH(QString, subject);
    Fixture f(language);
    f.form.MailBtn()->click();

    QCOMPARE(f.shell.opened().size(), 1);
    QVERIFY(f.notices.isEmpty());
    const QUrl url = f.shell.opened().first();
    // Exactly the text built from the template: spaces as they are, only the line breaks written as %0D%0A.
    const QString body = templateOf(language).join(QStringLiteral("%0D%0A"));
    QCOMPARE(url.toString(),
        QStringLiteral("mailto:") + Maker::feedbackMail() + QStringLiteral("?Subject=") + subject
            + QStringLiteral("&Body=") + body);
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), Maker::feedbackMail());
    // What the mail program is handed: the line breaks once encoded, never twice.
    const QByteArray encoded = url.toEncoded();
    QVERIFY2(!encoded.contains("%25"), encoded.constData());
    QCOMPARE(encoded.count("%0D%0A"), 12);
    QVERIFY(
        encoded.contains("Tamiro%0D%0A%0D%0AIk%20downloadde") || encoded.contains("Tamiro%0D%0A%0D%0AI%20downloaded"));

    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded), subject);
    const QStringList lines = query.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded).split("\r\n");
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines, templateOf(language));
}

void TestAboutForm::desktopThatCannotBeAskedUsesTheMailProgram()
{
    Fixture f(Language::English, std::nullopt);
    QCOMPARE(f.form.sendFeedbackMail(
                 QStringLiteral("Kalvento"), versionOf(Language::English), templateOf(Language::English)),
        0);
    QCOMPARE(f.shell.opened().size(), 1);
    QCOMPARE(f.shell.opened().first().scheme(), QStringLiteral("mailto"));
}

void TestAboutForm::webFormRoute_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("updateAddress");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("page");
    QTest::newRow("English, built-in host")
        << Language::English << QString() << Maker::defaultAddress() << QStringLiteral("mailform_e_php.php");
    QTest::newRow("Dutch, built-in host")
        << Language::Dutch << QString() << Maker::defaultAddress() << QStringLiteral("mailform_n_php.php");
    QTest::newRow("English, host from the settings")
        << Language::English << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("http://127.0.0.1:8080/")
        << QStringLiteral("mailform_e_php.php");
}

void TestAboutForm::webFormRoute()
{
    QFETCH(Language, language);
    QFETCH(QString, updateAddress);
    QFETCH(QString, root);
    QFETCH(QString, page);
    Fixture f(language, QString());
    if (!updateAddress.isEmpty())
        f.store.setText(QLatin1String(Maker::kAddressSetting), updateAddress);
    f.form.MailBtn()->click();

    QCOMPARE(f.shell.handlerQueries(), 1);
    QCOMPARE(f.shell.opened().size(), 1);
    QVERIFY(f.notices.isEmpty());
    const QUrl url = f.shell.opened().first();
    const QString progNam = QStringLiteral("Kalvento, ") + versionOf(language);
    QCOMPARE(url.toString(),
        root + page + QStringLiteral("?ProgNam=") + progNam + QStringLiteral("&Contents=")
            + templateOf(language).join(QStringLiteral("%0D%0A")));
    QVERIFY(!url.toEncoded().contains("%25"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("ProgNam"), QUrl::FullyDecoded), progNam);
    QCOMPARE(query.queryItemValue(QStringLiteral("Contents"), QUrl::FullyDecoded).split("\r\n"), templateOf(language));
}

void TestAboutForm::mailFailureNotices_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("mail program, English") << Language::English << QStringLiteral("thunderbird.desktop") << 1
                                           << QStringLiteral("Sending mail didn't succeed (Error 1).")
                                           << QStringLiteral("Send the mail in an other way please.");
    QTest::newRow("web form, English") << Language::English << QString() << 2
                                       << QStringLiteral("Sending mail didn't succeed (Error 2).")
                                       << QStringLiteral("Send the mail in an other way please.");
    QTest::newRow("mail program, Dutch") << Language::Dutch << QStringLiteral("thunderbird.desktop") << 1
                                         << QStringLiteral("Het verzenden van de mail is niet gelukt (Fout 1).")
                                         << QStringLiteral("Verstuur de mail op een andere manier s.v.p.");
    QTest::newRow("web form, Dutch") << Language::Dutch << QString() << 2
                                     << QStringLiteral("Het verzenden van de mail is niet gelukt (Fout 2).")
                                     << QStringLiteral("Verstuur de mail op een andere manier s.v.p.");
}

void TestAboutForm::mailFailureNotices()
{
    QFETCH(Language, language);
    QFETCH(QString, handler);
    QFETCH(int, result);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Fixture f(language, handler);
    f.shell.setOpenResult(false);
    QCOMPARE(f.form.sendFeedbackMail(QStringLiteral("Kalvento"), versionOf(language), templateOf(language)), result);
    QVERIFY(f.notices.isEmpty());

    f.form.setGeometry(300, 200, 400, 270);
    f.shell.clear();
    f.form.MailBtn()->click();
    QCOMPARE(f.shell.opened().size(), 1); // no second route after a failure
    QCOMPARE(f.notices.size(), 1);
    const Notice& n = f.notices.first();
    QCOMPARE(n.first, first);
    QCOMPARE(n.second, second);
    QCOMPARE(n.milliseconds, 5000);
    const QRect frame = f.form.frameGeometry();
    QCOMPARE(n.over, frame);
}

void TestAboutForm::downloadPage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("notice");
    QTest::newRow("English, opened") << Language::English << true << "downloads_e.html" << QString();
    QTest::newRow("Dutch, opened") << Language::Dutch << true << "downloads_n.html" << QString();
    QTest::newRow("English, no browser") << Language::English << false << "downloads_e.html"
                                         << "Browser not opened.";
    QTest::newRow("Dutch, no browser") << Language::Dutch << false << "downloads_n.html"
                                       << "Browser niet geopend.";
}

void TestAboutForm::downloadPage()
{
    QFETCH(Language, language);
    QFETCH(bool, opens);
    QFETCH(QString, page);
    QFETCH(QString, notice);
    Fixture f(language);
    f.shell.setOpenResult(opens);
    f.form.HomeBtn()->click();

    QCOMPARE(f.shell.opened().size(), 1);
    const QUrl url = f.shell.opened().first();
    QCOMPARE(url.toString(), Maker::defaultAddress() + page + QStringLiteral("#Kalvento"));
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.fragment(), QStringLiteral("Kalvento"));
    if (opens) {
        QVERIFY(f.notices.isEmpty());
    } else {
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.notices.first().first, notice);
        QCOMPARE(f.notices.first().second, QString());
        QCOMPARE(f.notices.first().milliseconds, 3000);
    }
}

void TestAboutForm::panelsAndCaptions_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("authorCaption");
    QTest::newRow("Dutch") << Language::Dutch << QStringLiteral("Kalvento - Auteur");
    QTest::newRow("English") << Language::English << QStringLiteral("Kalvento - Author");
}

void TestAboutForm::panelsAndCaptions()
{
    QFETCH(Language, language);
    QFETCH(QString, authorCaption);
    Fixture f(language);
    TAboutForm& form = f.form;
    auto* mainPanel = form.findChild<QFrame*>(QStringLiteral("MainPanel"));
    auto* panel1 = form.findChild<QFrame*>(QStringLiteral("Panel1"));
    QVERIFY(mainPanel && panel1);

    form.setWindowTitle(QStringLiteral("Kalvento - About"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(mainPanel->isVisible());
    QVERIFY(!panel1->isVisible());

    form.SpeedInfo()->click();
    QCOMPARE(form.windowTitle(), authorCaption);
    QVERIFY(!mainPanel->isVisible());
    QVERIFY(panel1->isVisible());
    QVERIFY(form.Memo1()->isVisible());

    form.OKBtn1()->click();
    QVERIFY(mainPanel->isVisible());
    QVERIFY(!panel1->isVisible());
    QCOMPARE(form.windowTitle(), authorCaption); // until the main window sets it again
    QVERIFY(form.isVisible());

    // The next opening starts on the main panel, even when the window was left on the author panel.
    form.SpeedInfo()->click();
    form.hide();
    form.setWindowTitle(QStringLiteral("Kalvento - About"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(mainPanel->isVisible());
    QCOMPARE(form.windowTitle(), QStringLiteral("Kalvento - About"));
}

void TestAboutForm::okButtonAndEscapeClose()
{
    Fixture f(Language::English);
    TAboutForm& form = f.form;
    whenShown(form, [&form] { form.OKBtn()->click(); });
    form.exec();
    QVERIFY(!form.isVisible());

    // Escape on the author panel goes back to the main panel; a second Escape closes the window.
    bool backOnMain = false;
    whenShown(form, [&form, &backOnMain] {
        form.SpeedInfo()->click();
        QTest::keyClick(&form, Qt::Key_Escape);
        backOnMain = form.MainPanel()->isVisible() && form.isVisible();
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    form.exec();
    QVERIFY(backOnMain);
    QVERIFY(!form.isVisible());
}

void TestAboutForm::focusGoesToOkOncePerOpening()
{
    Fixture f(Language::English);
    TAboutForm& form = f.form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(QApplication::focusWidget(), form.OKBtn());

    // Moving the focus by the keyboard is not undone by the next paint.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.MailBtn());
    form.repaint();
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), form.MailBtn());

    form.SpeedInfo()->click();
    QCOMPARE(QApplication::focusWidget(), form.OKBtn1());
    form.OKBtn1()->click();
    QTRY_COMPARE(QApplication::focusWidget(), form.OKBtn());
}

void TestAboutForm::helpTopicsByPanel()
{
    Fixture f(Language::English);
    TAboutForm& form = f.form;
    RecordingHelp help;
    form.setHelp(&help, QStringLiteral("Kalvento_e.chm"));
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(QApplication::focusWidget(), form.OKBtn());
    QTest::keyClick(&form, Qt::Key_F1);

    // The author panel opens with the focus on its OK button.
    form.SpeedInfo()->click();
    QCOMPARE(QApplication::focusWidget(), form.OKBtn1());
    QTest::keyClick(form.OKBtn1(), Qt::Key_F1);
    form.Memo1()->setFocus();
    QTest::keyClick(form.Memo1(), Qt::Key_F1);
    QCOMPARE(help.topics,
        QList<int>({TAboutForm::kMainHelpTopic, TAboutForm::kAuthorHelpTopic, TAboutForm::kAuthorHelpTopic}));
    QCOMPARE(form.MainPanel()->property("helpTopic").toInt(), 50000);
    QCOMPARE(form.Memo1()->property("helpTopic").toInt(), 50100);
}

QTEST_MAIN(TestAboutForm)
#include "tst_aboutform.moc"
