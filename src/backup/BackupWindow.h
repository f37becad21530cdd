// What the make-backup and restore windows share: a fixed text, the folder, OK and Cancel, centred over the
// main window and kept on the screen.
#pragma once

#include "platform/Language.h"
#include "support/BrowseForm.h"

#include <QDialog>
#include <functional>

class AlertSession;
class Clock;
class HelpService;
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
    // F1 in the windows and in their browse window. Null: no help.
    HelpService* help = nullptr;
    QString helpFile;
};

class BackupWindow : public QDialog
{
    Q_OBJECT

public:
    QString pathText() const;

    // Escape and the title-bar close end the window as Cancel does.
    void reject() override;

protected:
    BackupWindow(const BackupContext& context, const char* objectName, const QString& fixedText, const QString& caption,
        int helpTopic, QWidget* mainWindow);

    // Shows the window without blocking, centred over the main window.
    void showOverMainWindow();
    void setPathText(const QString& path);
    // A short notice shows for a while; a long report stays in a window of its own until it is closed.
    void showNotice(const QRect& over, const QString& first, const QString& second);
    // Sets the browse window up for this window's help.
    void prepareBrowseHelp(TBrowseForm* browse) const;
    bool dutch() const { return m_ctx.language == Language::Dutch; }

    virtual void BtnOKClick() = 0;
    virtual void BtnCancelClick() = 0;

    BackupContext m_ctx;
    QWidget* m_mainWindow;

private:
    QString m_path;
    int m_helpTopic;
    QLabel* m_headingLabel = nullptr;
    QLabel* m_labelPath = nullptr;
    TClrBtn* m_btnOk = nullptr;
    TClrBtn* m_btnCancel = nullptr;
};
