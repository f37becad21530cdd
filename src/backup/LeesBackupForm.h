// The restore window: files chosen in the browse window are copied back into the data folder.
#pragma once

#include "backup/Backup.h"
#include "backup/BackupWindow.h"

class TLeesBackupForm : public BackupWindow
{
    Q_OBJECT

public:
    TLeesBackupForm(const BackupContext& context, QWidget* mainWindow);

    // The restore start: choose the files in the browse window, then show this window.
    void Start();
    void BtnOKClick() override;
    void BtnCancelClick() override;

    bool restored() const { return m_restored; }

private:
    // Restoring these names replaces what the session shows.
    bool touchesSession(const QStringList& names) const;
    // Saves or drops unsaved changes, as the user chooses; false: restore nothing.
    bool settleUnsavedChanges();
    void rereadSession(Backup::RestoreRun& run);

    bool m_restored = false;
    QString m_chosenPath;
};
