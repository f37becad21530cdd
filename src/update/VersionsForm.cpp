#include "update/VersionsForm.h"

#include "platform/Help.h"
#include "platform/Ping.h"
#include "settings/ProcessEnd.h"
#include "settings/StartWithDesktop.h"
#include "support/ClrBtn.h"
#include "support/ProgramFont.h"
#include "update/Installer.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kProgramName = QString::fromLatin1(StartNames::ProgramName);

template <typename W> W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TVersionsForm::TVersionsForm(const Context& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ctx(context)
    , m_check({context.store, context.ping, context.language, context.versionText, context.programFolder,
          context.downloadsFolder})
{
    setObjectName(QStringLiteral("VersionsForm"));
    setFont(programFont());
    setModal(true);
    setWindowTitle(caption());
    createControls();
    applyWindowColours(this);
    setProperty(HelpTopic::kProperty, HelpTopic::UpdateWindow);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        if (m_ctx.help)
            m_ctx.help->showTopic(m_ctx.helpFile, HelpTopic::UpdateWindow);
    });
}

TVersionsForm::~TVersionsForm() = default;

QString TVersionsForm::caption() const
{
    return kProgramName + QStringLiteral(" - Update");
}

void TVersionsForm::createControls()
{
    m_memo = named<QTextEdit>(this, "Memo1");
    m_memo->setReadOnly(true);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_memo->setFocusPolicy(Qt::NoFocus);

    m_gauge = named<QProgressBar>(this, "Gauge1");
    m_gauge->setTextVisible(false);
    m_gauge->setMinimum(0);
    m_gauge->hide();

    m_btnDownload = named<TClrBtn>(this, "BtnDownload");
    m_btnDownload->setText(QStringLiteral("&Download nu"));
    m_btnExit = named<TClrBtn>(this, "BtnExit");
    m_btnExit->setText(QStringLiteral("Download &later"));
    for (TClrBtn* b : {m_btnDownload, m_btnExit}) {
        b->setAutoDefault(true);
        b->setMinimumWidth(140);
    }
    setTabOrder(m_btnDownload, m_btnExit);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnDownload);
    buttons->addWidget(m_btnExit);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_gauge);
    layout->addLayout(buttons);
    setFixedSize(400, 270);

    connect(m_btnDownload, &QPushButton::clicked, this, &TVersionsForm::BtnDownloadClick);
    connect(m_btnExit, &QPushButton::clicked, this, &TVersionsForm::BtnExitClick);
    connect(&m_check, &VersionCheck::downloadStarted, this, [this](int maximum) {
        m_gauge->setMaximum(maximum);
        m_gauge->setValue(0);
        m_gauge->show();
    });
    connect(&m_check, &VersionCheck::downloadProgress, this,
        [this](int received) { m_gauge->setValue(std::min(received, m_gauge->maximum())); });
}

QStringList TVersionsForm::memoLines() const
{
    QStringList lines;
    if (m_lineCount == 0)
        return lines;
    for (QTextBlock b = m_memo->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void TVersionsForm::clearMemo()
{
    m_memo->clear();
    m_lineCount = 0;
}

void TVersionsForm::addLine(const QString& line)
{
    QTextCursor cursor(m_memo->document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    if (m_lineCount == 0)
        cursor.setBlockFormat(centred);
    else
        cursor.insertBlock(centred);
    cursor.insertText(line);
    ++m_lineCount;
}

void TVersionsForm::addVersionLines()
{
    const QString v = m_ctx.versionText;
    addLine(pick(m_ctx.language, "Uw huidige versie is ", "Your current version is ") + v);
    addLine(pick(m_ctx.language, "De nieuwste versie is ", "The latest version is ") + m_check.latestVersionText());
    if (m_ctx.selfUpdate)
        addLine(pick(m_ctx.language, "De Downloadnaam is ", "The Download Name is ") + m_check.downloadName());
}

void TVersionsForm::showPackageManagerNote()
{
    addLine(QString());
    addLine(pick(m_ctx.language, "Updates van Kalvento komen via de pakketbeheerder van uw systeem.",
        "Kalvento is updated through your system's package manager."));
    m_btnExit->setText(pick(m_ctx.language, "Sluit &Venster", "&Close Window"));
    m_btnExit->show();
    m_btnDownload->hide();
    m_btnExit->setDefault(true);
    m_btnExit->setFocus();
}

void TVersionsForm::showLastLine()
{
    m_memo->verticalScrollBar()->setValue(m_memo->verticalScrollBar()->maximum());
}

int TVersionsForm::checkVersion(bool busyCursor)
{
    // The check can take the reachability test's and the list's time-outs before anything shows.
    if (busyCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = m_check.CheckVersion(kProgramName);
    if (busyCursor)
        QApplication::restoreOverrideCursor();
    return code;
}

bool TVersionsForm::begin()
{
    if (m_busy || isVisible())
        return false;
    m_busy = true;
    m_offersInstall = false;
    m_gauge->hide();
    m_btnDownload->setEnabled(true);
    m_btnExit->setEnabled(true);
    return true;
}

void TVersionsForm::InteractiveCheck(int top, int left, int width, int height)
{
    if (!begin())
        return;
    const int code = checkVersion(true);
    m_busy = false;

    move(left + (width - this->width()) / 2, top + (height - this->height()) / 2);
    clearMemo();
    addLine(QString());
    for (const QString& line : ResultLines(code, m_ctx.language, m_ctx.versionText, m_check.host()))
        addLine(line);
    if (code == CodeUpdateAdvised && !m_ctx.selfUpdate) {
        addLine(QString());
        addVersionLines();
        showPackageManagerNote();
    } else if (code == CodeUpdateAdvised) {
        addLine(QString());
        addVersionLines();
        m_btnDownload->setText(pick(m_ctx.language, "&Start Downloaden", "&Start Downloading"));
        m_btnDownload->show();
        m_btnExit->setText(QStringLiteral("Download &later"));
        m_btnExit->show();
        m_btnDownload->setDefault(true);
        m_btnDownload->setFocus();
    } else {
        m_btnExit->setText(pick(m_ctx.language, "Sluit &Venster", "&Close Window"));
        m_btnExit->show();
        m_btnDownload->hide();
        m_btnExit->setDefault(true);
        m_btnExit->setFocus();
    }
    exec();
}

void TVersionsForm::SilentCheck()
{
    if (!begin())
        return;
    const int code = m_check.CheckVersion(kProgramName);
    m_busy = false;

    clearMemo();
    addLine(QString());
    if (code != CodeUpdateAdvised)
        return;
    addLine(pick(m_ctx.language, "Een Update wordt aanbevolen", "Update is advised"));
    addLine(QString());
    addVersionLines();
    if (m_ctx.selfUpdate) {
        m_btnDownload->setText(pick(m_ctx.language, "&Start Downloaden", "&Start Downloading"));
        m_btnExit->setText(QStringLiteral("Download &Later"));
        // An earlier interactive check may have hidden it.
        m_btnDownload->show();
        m_btnExit->show();
        m_btnDownload->setDefault(true);
        m_btnDownload->setFocus();
    } else {
        showPackageManagerNote();
    }

    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area
        = over ? over->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect(0, 0, width(), height()));
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    exec();
    m_btnDownload->show();
    m_btnExit->show();
}

void TVersionsForm::BtnDownloadClick()
{
    if (!m_ctx.selfUpdate || m_check.isDownloading())
        return;
    m_btnDownload->setEnabled(false);
    const bool ok = m_check.DownloadInstaller(m_check.downloadName(), m_check.checkedAddress());
    m_btnDownload->setEnabled(true);
    // Closed while it ran: the download was stopped.
    if (!isVisible())
        return;
    if (!ok) {
        // The bar would stand still as if the download went on.
        m_gauge->hide();
        addLine(QString());
        addLine(pick(m_ctx.language, "De download is mislukt.", "The download failed."));
        if (!m_check.downloadError().isEmpty())
            addLine(m_check.downloadError());
        showLastLine();
        return;
    }
    // A file of the download name may have been there already.
    const QString name = QFileInfo(m_check.installerPath()).fileName();
    clearMemo();
    addLine(QString());
    addLine(name + pick(m_ctx.language, " is met succes gedownload", " has been succesfully downloaded"));
    addLine(pick(m_ctx.language, "Klik \"Installeer\" om het progamma te installeren",
        "Click \"Install\" to install the progam"));
    m_btnExit->setText(pick(m_ctx.language, "&Installeer", "&Install"));
    m_btnExit->show();
    m_btnDownload->hide();
    m_btnExit->setDefault(true);
    m_btnExit->setFocus();
    m_offersInstall = true;
}

void TVersionsForm::BtnExitClick()
{
    if (m_check.downloaded() && m_offersInstall)
        Install();
    else
        close();
}

void TVersionsForm::Install()
{
    if (!m_ctx.selfUpdate)
        return;
    const QString name = Installer::displayName(m_check.downloadName());
    addLine(QString());
    addLine(pick(m_ctx.language, "De installatie van ", "The installation of ") + name
        + pick(m_ctx.language, " wordt gestart.", " is started."));
    const Installer::StartResult started
        = Installer::start(m_check.installerPath(), m_check.entry().digest, m_ctx.language);
    if (!started.started) {
        addLine(pick(m_ctx.language, "Installatie is mislukt.", "Installation failed."));
        addLine(started.reason);
        showLastLine();
        return;
    }
    addLine(pick(m_ctx.language, "De installatie van ", "The installation of ") + name
        + pick(m_ctx.language, " is gestart.", " has started."));
    m_btnExit->setEnabled(false);
    QCoreApplication::processEvents();

    QEventLoop wait;
    QTimer::singleShot(kEndDelayMs, &wait, &QEventLoop::quit);
    wait.exec();

    EndProcessesByPath(m_ctx.programFolder + QString::fromLatin1(StartNames::CompanionFileName), m_ctx.processes);
    m_btnExit->setEnabled(true);
    accept();
    if (m_ctx.endProgram)
        m_ctx.endProgram();
}

void TVersionsForm::done(int result)
{
    m_check.abortDownload();
    QDialog::done(result);
}
