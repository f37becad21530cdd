#include "support/AboutForm.h"

#include "platform/Help.h"
#include "platform/Shell.h"
#include "support/ClrBtn.h"
#include "support/Maker.h"
#include "support/ProgramFont.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStackedLayout>
#include <QStyle>
#include <QTextEdit>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString kProgramName = QStringLiteral("Kalvento");
const QString kLineBreak = QStringLiteral("%0D%0A");
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 270;
constexpr int kButtonWidth = 80;
constexpr int kMailNoticeMilliseconds = 5000;
constexpr int kBrowserNoticeMilliseconds = 3000;

struct Texts
{
    QString label1, label2;
    QString mailHint, homeHint, okHint, ok1Hint;
    QString author;
    QStringList memoFirst, memoLast;
    QStringList mailTemplate;
    QString subjectWord;
    QString mailFailed, mailOtherWay, browserFailed;
    QString mailForm, downloads;
};

Texts textsFor(Language l)
{
    const QString dots = QStringLiteral(".................");
    Texts t;
    t.label1 = pick(l, "Kalvento waarschuwt u tijdig bij", "Kalvento alerts you in time");
    t.label2 = pick(l, "belangrijke gebeurtenissen.", "in case of important events.");
    t.mailHint = pick(l, "Stuur uw opmerkingen naar de auteur van Kalvento", "Contact the author of Kalvento");
    t.homeHint = pick(l, "Download de nieuwste versie van Kalvento", "Download the newest version of Kalvento");
    t.okHint = pick(l, "Verlaat Info-scherm", "Quit the About Window");
    t.ok1Hint = pick(l, "Verlaat Auteur-scherm", "Quit the Autor Window");
    t.author = pick(l, " - Auteur", " - Author");
    t.memoFirst = {
        pick(l, "Het programma Kalvento is geschreven door:", "The program Kalvento has been written by:"), QString()};
    t.memoLast = {pick(l, "Schrijf of e-mail voor meer informatie !", "Write or e-mail for more information !")};
    t.mailTemplate = {pick(l, "Hallo Tamiro", "Hi Tamiro"), QString(),
        pick(l, "Ik downloadde je programma Kalvento.", "I downloaded your program Kalvento."),
        pick(l, "Hierover wil ik de volgende opmerkingen maken:", "Here are some remarks I would like to make:"),
        QString(), dots, dots, dots, QString(), QString(), pick(l, "Vriendelijke groet,", "Kind regards,"), QString(),
        QStringLiteral(".....")};
    t.subjectWord = pick(l, "Programma ", "Program ");
    t.mailFailed = pick(l, "Het verzenden van de mail is niet gelukt (Fout ", "Sending mail didn't succeed (Error ");
    t.mailOtherWay = pick(l, "Verstuur de mail op een andere manier s.v.p.", "Send the mail in an other way please.");
    t.browserFailed = pick(l, "Browser niet geopend.", "Browser not opened.");
    t.mailForm = pick(l, "mailform_n_php.php", "mailform_e_php.php");
    t.downloads = pick(l, "downloads_n.html", "downloads_e.html");
    return t;
}

// The address exactly as written: spaces stay spaces and "%0D%0A" stays one line break, not "%250D%250A".
QUrl addressAsWritten(const QString& text)
{
    return QUrl(text, QUrl::TolerantMode);
}

int helpTopicOf(const QObject* object)
{
    for (; object; object = object->parent()) {
        const QVariant topic = object->property(HelpTopic::kProperty);
        if (topic.isValid())
            return topic.toInt();
    }
    return 0;
}

template <typename T> T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

TClrBtn* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named<TClrBtn>(parent, name);
    b->setText(caption);
    b->setMinimumWidth(kButtonWidth);
    return b;
}

} // namespace

TAboutForm::TAboutForm(Language language, const QString& versionText, const SettingsStore& store, ShellService& shell,
    TimedNotice timedNotice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_language(language)
    , m_versionText(versionText)
    , m_store(store)
    , m_shell(shell)
    , m_timedNotice(std::move(timedNotice))
{
    setObjectName(QStringLiteral("AboutForm"));
    setFont(programFont());
    setModal(true);
    setWindowTitle(kProgramName + QStringLiteral(" - About"));
    createControls();
    setTexts();
    applyWindowColours(this);
    // Larger only where large print would not fit.
    setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(minimumSizeHint()));

    connect(m_speedInfo, &QToolButton::clicked, this, &TAboutForm::SpeedInfoClick);
    connect(m_authorOkBtn, &QPushButton::clicked, this, &TAboutForm::OKBtn1Click);
    connect(m_okBtn, &QPushButton::clicked, this, &TAboutForm::OKBtnClick);
    connect(m_mailBtn, &QPushButton::clicked, this, &TAboutForm::MailBtnClick);
    connect(m_homeBtn, &QPushButton::clicked, this, &TAboutForm::HomeBtnClick);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        const QWidget* focus = focusWidget();
        const int topic = helpTopicOf(focus ? focus : (m_mainPanel->isVisible() ? m_mainPanel : m_authorMemo));
        if (m_help && topic)
            m_help->showTopic(m_helpFile, topic);
    });
}

void TAboutForm::setHelp(HelpService* help, const QString& helpFile)
{
    m_help = help;
    m_helpFile = helpFile;
}

void TAboutForm::createControls()
{
    m_panels = new QStackedLayout(this);
    m_panels->setContentsMargins(6, 6, 6, 6);

    m_mainPanel = named<QFrame>(this, "MainPanel");
    m_mainPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_mainPanel->setProperty(HelpTopic::kProperty, kMainHelpTopic);

    m_nameLabel = named<QLabel>(m_mainPanel, "NameLabel");
    QFont nameFont = programFont(24);
    nameFont.setBold(true);
    m_nameLabel->setFont(nameFont);
    m_versionLabel = named<QLabel>(m_mainPanel, "VersionLabel");
    m_copyrightLabel = named<QLabel>(m_mainPanel, "CopyrightLabel");
    m_taglineTop = named<QLabel>(m_mainPanel, "Label1");
    m_taglineBottom = named<QLabel>(m_mainPanel, "Label2");
    for (QLabel* label : {m_nameLabel, m_versionLabel, m_copyrightLabel, m_taglineTop, m_taglineBottom}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
    }

    m_speedInfo = named<QToolButton>(m_mainPanel, "SpeedInfo");
    m_speedInfo->setAutoRaise(true);
    m_speedInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    m_speedInfo->setIconSize(QSize(24, 24));
    m_speedInfo->setFocusPolicy(Qt::StrongFocus);

    m_mailBtn = button(m_mainPanel, "MailBtn", QStringLiteral("&Mail"));
    m_homeBtn = button(m_mainPanel, "HomeBtn", QStringLiteral("&Home"));
    m_okBtn = button(m_mainPanel, "OKBtn", QStringLiteral("&OK"));
    m_okBtn->setDefault(true);

    m_mailMemo = named<QPlainTextEdit>(m_mainPanel, "MailMemo");
    m_mailMemo->hide();

    auto* top = new QHBoxLayout;
    top->addSpacing(m_speedInfo->sizeHint().width());
    top->addStretch();
    top->addWidget(m_nameLabel);
    top->addStretch();
    top->addWidget(m_speedInfo, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_mailBtn);
    buttons->addWidget(m_homeBtn);
    buttons->addStretch();
    buttons->addWidget(m_okBtn);

    auto* main = new QVBoxLayout(m_mainPanel);
    main->addLayout(top);
    main->addWidget(m_versionLabel);
    main->addWidget(m_copyrightLabel);
    main->addSpacing(12);
    main->addWidget(m_taglineTop);
    main->addWidget(m_taglineBottom);
    main->addStretch();
    main->addLayout(buttons);

    m_authorPanel = named<QFrame>(this, "Panel1");
    m_authorPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Its OK button has the focus when the panel opens.
    m_authorPanel->setProperty(HelpTopic::kProperty, kAuthorHelpTopic);
    m_authorMemo = named<QTextEdit>(m_authorPanel, "Memo1");
    m_authorMemo->setReadOnly(true);
    m_authorMemo->setAcceptRichText(false);
    m_authorMemo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    m_authorMemo->setProperty(HelpTopic::kProperty, kAuthorHelpTopic);
    m_authorOkBtn = button(m_authorPanel, "OKBtn1", QStringLiteral("&OK"));

    auto* author = new QVBoxLayout(m_authorPanel);
    author->addWidget(m_authorMemo);
    author->addWidget(m_authorOkBtn, 0, Qt::AlignRight);

    m_panels->addWidget(m_mainPanel);
    m_panels->addWidget(m_authorPanel);
    m_panels->setCurrentWidget(m_mainPanel);

    setTabOrder(m_okBtn, m_mailBtn);
    setTabOrder(m_mailBtn, m_homeBtn);
    setTabOrder(m_homeBtn, m_speedInfo);
}

void TAboutForm::setTexts()
{
    const Texts t = textsFor(m_language);
    m_nameLabel->setText(kProgramName);
    m_versionLabel->setText(m_versionText);
    m_copyrightLabel->setText(Maker::noticeLine());
    m_taglineTop->setText(t.label1);
    m_taglineBottom->setText(t.label2);
    m_speedInfo->setToolTip(QStringLiteral("Toon Auteur"));
    m_mailBtn->setToolTip(t.mailHint);
    m_homeBtn->setToolTip(t.homeHint);
    m_okBtn->setToolTip(t.okHint);
    m_authorOkBtn->setToolTip(t.ok1Hint);
    m_authorMemo->setPlainText((t.memoFirst + Maker::contactLines() + t.memoLast).join(QLatin1Char('\n')));
    m_mailMemo->setPlainText(t.mailTemplate.join(QLatin1Char('\n')));
}

void TAboutForm::showEvent(QShowEvent* event)
{
    // Each opening starts on the main panel, matching the caption the main window has just set.
    showMainPanel();
    QDialog::showEvent(event);
}

void TAboutForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    FormPaint();
}

void TAboutForm::FormPaint()
{
    if (!m_focusPending || !m_mainPanel->isVisible())
        return;
    m_focusPending = false;
    m_mainPanel->setFocus(Qt::OtherFocusReason);
    m_okBtn->setFocus(Qt::OtherFocusReason);
}

void TAboutForm::showMainPanel()
{
    m_panels->setCurrentWidget(m_mainPanel);
    m_focusPending = true;
    update();
}

void TAboutForm::SpeedInfoClick()
{
    setWindowTitle(kProgramName + textsFor(m_language).author);
    m_panels->setCurrentWidget(m_authorPanel);
    m_authorOkBtn->setFocus(Qt::OtherFocusReason);
}

void TAboutForm::OKBtn1Click()
{
    showMainPanel();
}

void TAboutForm::OKBtnClick()
{
    close();
}

void TAboutForm::reject()
{
    if (m_authorPanel->isVisible()) {
        OKBtn1Click();
        return;
    }
    QDialog::reject();
}

void TAboutForm::MailBtnClick()
{
    const int result
        = sendFeedbackMail(kProgramName, m_versionText, m_mailMemo->toPlainText().split(QLatin1Char('\n')));
    if (result != MailStarted) {
        const Texts t = textsFor(m_language);
        notice(t.mailFailed + QString::number(result) + QStringLiteral(")."), t.mailOtherWay, kMailNoticeMilliseconds);
    }
}

void TAboutForm::HomeBtnClick()
{
    if (!m_shell.openUrl(downloadUrl()))
        notice(textsFor(m_language).browserFailed, QString(), kBrowserNoticeMilliseconds);
}

QString TAboutForm::programAndVersion(const QString& programName, const QString& versionText) const
{
    return programName + QStringLiteral(", ") + versionText;
}

QUrl TAboutForm::mailUrl(const QString& programName, const QString& versionText, const QStringList& lines) const
{
    return addressAsWritten(QStringLiteral("mailto:") + Maker::feedbackMail() + QStringLiteral("?Subject=")
        + textsFor(m_language).subjectWord + programAndVersion(programName, versionText) + QStringLiteral("&Body=")
        + lines.join(kLineBreak));
}

QUrl TAboutForm::webFormUrl(const QString& programName, const QString& versionText, const QStringList& lines) const
{
    return addressAsWritten(Maker::address(m_store) + textsFor(m_language).mailForm + QStringLiteral("?ProgNam=")
        + programAndVersion(programName, versionText) + QStringLiteral("&Contents=") + lines.join(kLineBreak));
}

QUrl TAboutForm::downloadUrl() const
{
    return addressAsWritten(Maker::address(m_store) + textsFor(m_language).downloads + QStringLiteral("#Kalvento"));
}

int TAboutForm::sendFeedbackMail(const QString& programName, const QString& versionText, const QStringList& lines)
{
    // No registered mail program: the maker's web form in the browser. A desktop that cannot be asked counts
    // as one with a mail program.
    const std::optional<QString> handler = m_shell.mailtoHandler();
    const bool mailProgram = !handler || !handler->isEmpty();
    if (mailProgram)
        return m_shell.openUrl(mailUrl(programName, versionText, lines)) ? MailStarted : MailProgramFailed;
    return m_shell.openUrl(webFormUrl(programName, versionText, lines)) ? MailStarted : WebFormFailed;
}

void TAboutForm::notice(const QString& first, const QString& second, int milliseconds)
{
    if (!m_timedNotice)
        return;
    const QRect frame = frameGeometry();
    m_timedNotice(frame.top(), frame.left(), frame.height(), frame.width(), first, second, milliseconds);
}
