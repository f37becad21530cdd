// The update window: the outcome of a version check, the download of the installer and its start (or, in a
// distribution package, a note that the package manager installs updates).
#pragma once

#include "platform/Language.h"
#include "product/Product.h"
#include "update/VersionCheck.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class HelpService;
class Ping;
class ProcessList;
class QProgressBar;
class QTextEdit;
class SettingsStore;
class TClrBtn;

class TVersionsForm : public QDialog
{
    Q_OBJECT

public:
    // How long the program goes on after the installer has started, before it ends.
    static constexpr int kEndDelayMs = 1000;

    struct Context
    {
        // Holds "Update Address" when another web host is to be asked.
        const SettingsStore& store;
        // The reachability test of the update server (systemPing() in the program).
        Ping& ping;
        // The running companion schedulers are ended when an installer has started.
        ProcessList& processes;
        Language language;
        // Product::versionText of the language.
        QString versionText;
        // Both end in "/".
        QString programFolder;
        QString downloadsFolder;
        // Ends the program at once, without the main window's closing steps; called after the installer has
        // started.
        std::function<void()> endProgram;
        // F1 in the window. Null: no help.
        HelpService* help = nullptr;
        QString helpFile;
        // False: an advised update is only reported, with a note that the package manager installs it.
        bool selfUpdate = Product::kSelfUpdate;
    };

    explicit TVersionsForm(const Context& context, QWidget* parent = nullptr);
    ~TVersionsForm() override;

    // The check at start: shows the window, centred on its parent, only when an update is advised.
    void SilentCheck();
    // The check asked for by the user: always shows the window, centred on the caller's frame.
    void InteractiveCheck(int top, int left, int width, int height);

    void BtnDownloadClick();
    void BtnExitClick();
    void Install();

    VersionCheck& check() { return m_check; }
    // The lines of Memo1.
    QStringList memoLines() const;
    QString caption() const;

    // Closing the window stops a running download.
    void done(int result) override;

private:
    void createControls();
    void clearMemo();
    void addLine(const QString& line);
    void addVersionLines();
    // In place of the download: the package manager installs updates. Leaves only the close button.
    void showPackageManagerNote();
    // Shows the end of the text, where the newest line is.
    void showLastLine();
    // The check with a wait cursor while it runs.
    int checkVersion(bool busyCursor);
    // Shows the window modally; a check is not run while another one is.
    bool begin();
    bool dutch() const { return m_ctx.language == Language::Dutch; }

    Context m_ctx;
    VersionCheck m_check;
    bool m_busy = false;
    // This showing of the window has downloaded the installer, and BtnExit reads "Install".
    bool m_offersInstall = false;
    int m_lineCount = 0;

    QTextEdit* m_memo = nullptr;
    QProgressBar* m_gauge = nullptr;
    TClrBtn* m_btnDownload = nullptr;
    TClrBtn* m_btnExit = nullptr;
};
