#include "backup/SchrijfBackupForm.h"

#include "backup/Backup.h"
#include "platform/Clock.h"
#include "platform/Help.h"
#include "platform/SettingsStore.h"
#include "settings/Settings.h"
#include "support/MessageBox.h"

#include <QCoreApplication>
#include <QListWidget>

TSchrijfBackupForm::TSchrijfBackupForm(const BackupContext& context, QWidget* mainWindow)
    : BackupWindow(context, "SchrijfBackupForm", QStringLiteral("De backup wordt in de volgende map geschreven:"),
        QStringLiteral("Kalvento") + pick(context.language, " - Maken van Backup", " - Create Backup"),
        HelpTopic::BackupWindow, mainWindow)
{
    m_messList = new QListWidget(this);
    m_messList->setObjectName(QStringLiteral("MessList"));
    m_messList->hide();
}

QStringList TSchrijfBackupForm::messages() const
{
    QStringList lines;
    for (int i = 0; i < m_messList->count(); ++i)
        lines << m_messList->item(i)->text();
    return lines;
}

void TSchrijfBackupForm::Start()
{
    TBrowseForm* browse = m_ctx.browse ? m_ctx.browse() : nullptr;
    if (!browse)
        return;
    const QString start = Backup::browseStartFolder(Backup::backupPath(m_ctx.store));
    browse->setPath(start);
    setPathText(start);
    browse->setWindowTitle(QStringLiteral("Kalvento") + pick(m_ctx.language, " - Maak backup", " - Make Backup"));
    browse->setHeadingText(pick(m_ctx.language, "Selecteer de map en klik op OK,\n\rde huidige Datum wordt toegevoegd.",
        "Select the Path and click OK,\r\nthe current Date will be added."));
    browse->setFileMode(false);
    prepareBrowseHelp(browse);
    browse->setPrepared(false);
    QCoreApplication::processEvents();
    if (browse->exec() != QDialog::Accepted || browse->Path().isEmpty())
        return;

    const QString target = Backup::makeDatedFolder(browse->Path(), m_ctx.clock.now().date());
    setPathText(target);
    m_ctx.store.setText(QLatin1String(Backup::kBackupPath), target);
    if (!m_ctx.store.sync())
        MessageBox::critical(m_mainWindow, QStringLiteral("Kalvento"), settingsWriteError(m_ctx.store));
    showOverMainWindow();
}

void TSchrijfBackupForm::BtnOKClick()
{
    m_messList->clear();
    const QString destination = Backup::backupPath(m_ctx.store);
    const Backup::BackupRun run
        = Backup::copyNewerFiles(Backup::sourceFolder(m_ctx.store, m_ctx.settings.dataFolder), destination);
    m_messList->addItems(run.report);

    const Backup::Notice notice = Backup::backupNotice(run, m_ctx.language);
    showNotice(m_mainWindow ? m_mainWindow->frameGeometry() : frameGeometry(), notice.first, notice.second);
    if (TBrowseForm* browse = m_ctx.browse ? m_ctx.browse() : nullptr)
        browse->hide();
    QString error;
    if (!run.copied.isEmpty() && !Backup::writeListFile(destination, run.copied, &error))
        MessageBox::critical(this, QStringLiteral("Kalvento"), error);
    accept();
}

void TSchrijfBackupForm::BtnCancelClick()
{
    const Backup::Notice notice = Backup::noBackupNotice(m_ctx.language);
    showNotice(m_mainWindow ? m_mainWindow->frameGeometry() : frameGeometry(), notice.first, notice.second);
    QDialog::reject();
}
