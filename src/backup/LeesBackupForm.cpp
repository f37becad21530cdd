#include "backup/LeesBackupForm.h"

#include "backup/Backup.h"
#include "settings/Settings.h"
#include "support/Boom.h"

#include <QCoreApplication>

TLeesBackupForm::TLeesBackupForm(const BackupContext& context, QWidget* mainWindow)
    : BackupWindow(context, "LeesBackupForm", QStringLiteral("De Backup wordt uit de volgende map gelezen:"),
        QStringLiteral("Kalvento") + pick(context.language, " - Herstellen van Backup", " - Restore from Backup"),
        mainWindow)
{ }

void TLeesBackupForm::Start()
{
    TBrowseForm* browse = m_ctx.browse ? m_ctx.browse() : nullptr;
    if (!browse)
        return;
    QString path = Backup::storedBackupPath(m_ctx.store);
    if (path.isEmpty())
        path = Backup::backupPath(m_ctx.store);
    browse->setPath(path);
    setPathText(path);
    m_chosenPath = path;
    browse->setWindowTitle(QStringLiteral("Kalvento") + pick(m_ctx.language, " - Lees backup", " - Restore Backup"));
    browse->setHeadingText(
        pick(m_ctx.language, "Selecteer de juiste bestanden en klik op OK.", "Select the right Files and click OK."));
    browse->setFileMode(true);
    browse->setFileMask(QStringLiteral("*.*"));
    browse->setMultiSelection(true);
    browse->setPrepared(false);
    QCoreApplication::processEvents();
    if (browse->exec() != QDialog::Accepted || m_chosenPath.isEmpty())
        return;
    m_chosenPath = browse->Path();
    setPathText(m_chosenPath);
    showOverMainWindow();
}

void TLeesBackupForm::BtnOKClick()
{
    m_restored = false;
    Backup::RestoreRun run;
    if (TBrowseForm* browse = m_ctx.browse ? m_ctx.browse() : nullptr)
        run = Backup::restoreFiles(
            browse->Boom1()->Directory(), browse->selectedFileNames(), m_ctx.settings.dataFolder);
    m_restored = run.restored;
    const Backup::Notice notice = Backup::restoreNotice(run, m_ctx.language);
    showNotice(frameGeometry(), notice.first, notice.second);
    QCoreApplication::processEvents();
    accept();
}

void TLeesBackupForm::BtnCancelClick()
{
    const Backup::Notice notice = Backup::noRestoreNotice(m_ctx.language);
    showNotice(frameGeometry(), notice.first, notice.second);
    m_restored = false;
    reject();
}
