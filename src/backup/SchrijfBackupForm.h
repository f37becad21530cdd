// The make-backup window: the folder is chosen in the browse window, the window shows the dated folder, and OK
// copies the newer data and phrase table files into it.
#pragma once

#include "backup/BackupWindow.h"

class QListWidget;

class TSchrijfBackupForm : public BackupWindow
{
    Q_OBJECT

public:
    TSchrijfBackupForm(const BackupContext& context, QWidget* mainWindow);

    // The make-backup start: choose the folder, make the dated folder, store it, show this window.
    void Start();
    void BtnOKClick() override;
    void BtnCancelClick() override;

    // The report lines of the last run.
    QStringList messages() const;

private:
    QListWidget* m_messList = nullptr;
};
