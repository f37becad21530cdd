#include "backup/LeesBackupForm.h"

#include "backup/Backup.h"
#include "platform/Help.h"
#include "session/AlertSession.h"
#include "settings/Settings.h"
#include "support/Boom.h"
#include "support/MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

TLeesBackupForm::TLeesBackupForm(const BackupContext& context, QWidget* mainWindow)
    : BackupWindow(context, "LeesBackupForm", QStringLiteral("De Backup wordt uit de volgende map gelezen:"),
        QStringLiteral("Kalvento") + pick(context.language, " - Herstellen van Backup", " - Restore from Backup"),
        HelpTopic::BackupWindow, mainWindow)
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
    prepareBrowseHelp(browse);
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
    TBrowseForm* browse = m_ctx.browse ? m_ctx.browse() : nullptr;
    const QStringList names = browse ? browse->selectedFileNames() : QStringList();
    const bool touches = touchesSession(names);
    if (touches && m_ctx.session->hasUnsavedChanges() && !settleUnsavedChanges()) {
        BtnCancelClick();
        return;
    }
    Backup::RestoreRun run;
    if (browse)
        run = Backup::restoreFiles(browse->Boom1()->Directory(), names, m_ctx.settings.dataFolder);
    m_restored = run.restored;
    if (touches && touchesSession(run.names))
        rereadSession(run);
    const Backup::Notice notice = Backup::restoreNotice(run, m_ctx.language);
    showNotice(frameGeometry(), notice.first, notice.second);
    QCoreApplication::processEvents();
    accept();
}

bool TLeesBackupForm::touchesSession(const QStringList& names) const
{
    const AlertSession* session = m_ctx.session;
    return session
        && (names.contains(QFileInfo(session->dataFileName()).fileName())
            || names.contains(QFileInfo(session->phraseFileName()).fileName()));
}

bool TLeesBackupForm::settleUnsavedChanges()
{
    const QString text = dutch()
        ? QStringLiteral("Uw gegevens hebben wijzigingen die nog niet bewaard zijn.\nWilt u ze in de map voor uw "
                         "gegevens bewaren voordat de bestanden worden hersteld? Bij Nee vervallen de wijzigingen.")
        : QStringLiteral("Your Data has changes that have not been saved.\nDo you want to save them in the folder for "
                         "your Data before the files are restored? With No the changes are dropped.");
    switch (MessageBox::question(
        this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        // The session has shown why a save failed.
        return m_ctx.session->save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TLeesBackupForm::rereadSession(Backup::RestoreRun& run)
{
    AlertSession& session = *m_ctx.session;
    const QString name = QFileInfo(session.dataFileName()).fileName();
    if (QFileInfo::exists(m_ctx.settings.dataFolder + name)) {
        session.load(m_ctx.settings.dataFolder, name);
    } else {
        session.reloadPhraseTable();
        session.computeDue();
    }
    // What was just restored is what the run holds: nothing of it is to be saved back.
    session.setUnsavedChanges(false);
    run.reread = true;
}

void TLeesBackupForm::BtnCancelClick()
{
    const Backup::Notice notice = Backup::noRestoreNotice(m_ctx.language);
    showNotice(frameGeometry(), notice.first, notice.second);
    m_restored = false;
    QDialog::reject();
}
