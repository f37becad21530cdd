#include "backup/BackupWindow.h"

#include "backup/Backup.h"
#include "backup/BackupReport.h"
#include "platform/Help.h"
#include "support/ClrBtn.h"
#include "support/Placement.h"
#include "support/ProgramFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

BackupWindow::BackupWindow(const BackupContext& context, const char* objectName, const QString& fixedText,
    const QString& caption, int helpTopic, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ctx(context)
    , m_mainWindow(mainWindow)
    , m_helpTopic(helpTopic)
{
    setObjectName(QLatin1String(objectName));
    setProperty(HelpTopic::kProperty, helpTopic);
    setFont(programFont());
    setWindowTitle(caption);

    m_headingLabel = new QLabel(fixedText, this);
    m_headingLabel->setObjectName(QStringLiteral("Label1"));
    m_labelPath = new QLabel(this);
    m_labelPath->setObjectName(QStringLiteral("LabelPath"));
    m_labelPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelPath->setWordWrap(true);
    m_btnOk = new TClrBtn(QStringLiteral("&OK"), this);
    m_btnOk->setObjectName(QStringLiteral("BtnOK"));
    m_btnOk->setDefault(true);
    m_btnCancel = new TClrBtn(pick(m_ctx.language, "&Annuleren", "&Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (TClrBtn* b : {m_btnOk, m_btnCancel})
        b->setMinimumWidth(90);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(m_headingLabel);
    layout->addWidget(m_labelPath);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(420);
    applyWindowColours(this);

    connect(m_btnOk, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        if (m_ctx.help)
            m_ctx.help->showTopic(m_ctx.helpFile, m_helpTopic);
    });
}

void BackupWindow::reject()
{
    if (isVisible())
        BtnCancelClick();
    else
        QDialog::reject();
}

void BackupWindow::prepareBrowseHelp(TBrowseForm* browse) const
{
    browse->setHelp(m_ctx.help, m_ctx.helpFile, m_helpTopic);
}

QString BackupWindow::pathText() const
{
    return m_path;
}

void BackupWindow::setPathText(const QString& path)
{
    m_path = path;
    // A long path wraps after its slashes.
    QString shown = path;
    shown.replace(QLatin1Char('/'), QStringLiteral("/\u200b"));
    m_labelPath->setText(shown);
    m_labelPath->setToolTip(path);
}

void BackupWindow::showOverMainWindow()
{
    adjustSize();
    QRect frame(QPoint(), frameGeometry().size().expandedTo(size()));
    const QRect over = m_mainWindow ? m_mainWindow->frameGeometry() : QRect();
    frame.moveCenter(over.isValid() ? over.center() : Placement::availableAreaAt(QPoint()).center());
    Placement::placeOnScreen(this, frame.topLeft(), size());
    show();
    raise();
    activateWindow();
}

void BackupWindow::showNotice(const QRect& over, const QString& first, const QString& second)
{
    if (BackupReport::isLong(first, second)) {
        BackupReport::showReport(over, windowTitle(), first, second, m_mainWindow ? m_mainWindow : parentWidget());
        return;
    }
    if (m_ctx.notice)
        m_ctx.notice(over.top(), over.left(), over.height(), over.width(), first, second, Backup::kNoticeMilliseconds);
}
