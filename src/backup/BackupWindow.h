// What the make-backup and restore windows share: a fixed text, the folder, OK and Cancel, centred over the
// main window and kept on the screen.
#pragma once

#include "platform/Language.h"
#include "support/BrowseForm.h"

#include <QDialog>
#include <functional>

class AlertSession;
class Clock;
class QLabel;
class SettingsStore;
class TClrBtn;
struct Settings;

struct BackupContext
{
    Language language;
    SettingsStore& store;
    const Settings& settings;
    const Clock& clock;
    // The browse window, made on first use.
    std::function<TBrowseForm*()> browse;
    // The timed message window's ShowTimed.
    TBrowseForm::TimedNotice notice;
    // The run's alerts: a restore of its data file or phrase table settles unsaved changes first and reads the
    // files again after. Null: a restore only copies.
    AlertSession* session = nullptr;
};

class BackupWindow : public QDialog
{
    Q_OBJECT

public:
    QString pathText() const;

protected:
    BackupWindow(const BackupContext& context, const char* objectName, const QString& fixedText, const QString& caption,
        QWidget* mainWindow);

    // Shows the window without blocking, centred over the main window.
    void showOverMainWindow();
    void setPathText(const QString& path);
    void showNotice(const QRect& over, const QString& first, const QString& second);
    bool dutch() const { return m_ctx.language == Language::Dutch; }

    virtual void BtnOKClick() = 0;
    virtual void BtnCancelClick() = 0;

    BackupContext m_ctx;
    QWidget* m_mainWindow;

private:
    QString m_path;
    QLabel* m_headingLabel = nullptr;
    QLabel* m_labelPath = nullptr;
    TClrBtn* m_btnOk = nullptr;
    TClrBtn* m_btnCancel = nullptr;
};
