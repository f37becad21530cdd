// The options dialog: loads the settings into its controls, applies them to the run and stores them.
#pragma once

#include "platform/Help.h"
#include "platform/Language.h"
#include "settings/Settings.h"
#include "settings/StartWithDesktop.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class AlertList;
class Clock;
class HelpService;
class LocaleDates;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class SettingsStore;
class TBrowseForm;
class TClrBtn;
class AlertSession;

class TOptionsForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = HelpTopic::OptionsWindow;
    static constexpr int kHelpButtonTopic = HelpTopic::OptionsButton;
    // How often a check box is set or a value written before its read-back is taken as it is.
    static constexpr int kReadBackTries = 10;

    // The objects of the run the dialog works on; all outlive it.
    struct Context
    {
        Settings& settings;
        SettingsStore& store;
        AlertList& list;
        AlertSession& session;
        Language language;
        const LocaleDates& dates;
        const Clock& clock;
        HelpService& help;
        QString helpFile;
        // Gives the browse window, made on first use; empty: BtnBrowse is disabled.
        std::function<TBrowseForm*()> browse;
        DesktopPaths desktop;
        // Asked when "Path for files" is empty.
        std::function<QString()> defaultDataFolder;
        // TimerOnCheck was cleared: the main window's countdown stops at once.
        std::function<void()> stopShutOff;
        // The main window rewrites its date label.
        std::function<void()> dateLabelChanged;
        // The interactive version check, over this dialog's frame; empty: BtnCheck is disabled.
        std::function<void(int top, int left, int width, int height)> interactiveUpdateCheck;
    };

    // When the controls are made: OnFirstShow keeps the start of the program from waiting for a dialog that it
    // does not show; the settings are loaded and applied at once either way.
    enum class Controls
    {
        Now,
        OnFirstShow
    };

    // Loads the settings and applies them, as at program start.
    explicit TOptionsForm(const Context& context, QWidget* parent = nullptr, Controls controls = Controls::Now);
    // Stores the settings.
    ~TOptionsForm() override;
    // A program that ends without its closing steps stores nothing.
    void setStoresOnDestruction(bool on) { m_storesOnDestruction = on; }

    // The store into the controls and the settings. The geometry of the other windows and the data file
    // name are taken only by the first load: those windows keep them up to date themselves.
    void LoadSettings();
    // The controls into the settings, with their consequences: default days ahead over the list, the data
    // folder and its files, start with the desktop, the flags, the date label.
    void ApplySettings();
    void StoreSettings();

    void BrowseBtnClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnHelpClick();
    void BtnCheckClick();
    void DaysAfterSpinChange(int value);
    void DaysAheadSpinChange(int value);
    void DurationSpinChange(int value);
    void TimerOnCheckClick(bool checked);

    // Closing by the title bar or Escape is Cancel.
    void reject() override;
    void setVisible(bool visible) override;

    // The window caption, program name + " - Options" in English.
    QString caption() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void makeControls();
    // The values as the controls show them; `place`: the dialog also goes where it was last.
    void showValues(const Settings& s, bool place);
    void createControls();
    void setTexts();
    void setDateCaptions();
    void layOut();
    QSize clientSizeRule() const;
    void keepOnScreen();
    bool startupCheckReading();
    void setStartupCheck(bool on);
    void storeStartupOn(bool on);
    // The run goes on in the new data folder: with its data file when it holds one, else with the list, saved
    // there. When neither can be done the previous folder stays in force. `listSaved`: the list's changes went
    // into the previous folder after its files were copied.
    void takeUpDataFolder(const QString& previousFolder, const QStringList& copied, bool listSaved);
    void returnToFolder(const QString& folder, const QString& why);
    // Tells why the data folder was not changed; `why` may be empty.
    void folderKept(const QString& why);
    QString notCopiedText(const QString& folder, const QStringList& notCopied) const;
    QString relocationCaption() const;
    // Why the typed data folder cannot be used; empty when it can.
    QString folderProblem(const QString& typed) const;
    bool dutch() const { return m_ctx.language == Language::Dutch; }

    Context m_ctx;
    bool m_loadedOnce = false;
    bool m_controlsMade = false;
    // Until the controls are made: what they would show.
    Settings m_unshown;
    bool m_painted = false;

    QGroupBox* m_startupGroup = nullptr;
    QCheckBox* m_startupCheck = nullptr;
    QGroupBox* m_folderGroup = nullptr;
    QLineEdit* m_folderEdit = nullptr;
    TClrBtn* m_btnBrowse = nullptr;
    QCheckBox* m_copyCheck = nullptr;
    QGroupBox* m_daysGroup = nullptr;
    QSpinBox* m_daysAfterSpin = nullptr;
    QLabel* m_daysAfterLabel = nullptr;
    QSpinBox* m_daysAheadSpin = nullptr;
    QLabel* m_daysAheadLabel = nullptr;
    QGroupBox* m_dateFormatGroup = nullptr;
    QRadioButton* m_shortDateRadio = nullptr;
    QRadioButton* m_longDateRadio = nullptr;
    QGroupBox* m_timerGroup = nullptr;
    QCheckBox* m_timerOnCheck = nullptr;
    QSpinBox* m_durationSpin = nullptr;
    QLabel* m_durationLabel = nullptr;
    QGroupBox* m_updateGroup = nullptr;
    QCheckBox* m_updateCheck = nullptr;
    TClrBtn* m_btnCheck = nullptr;
    QGroupBox* m_soundGroup = nullptr;
    QCheckBox* m_soundCheck = nullptr;
    QGroupBox* m_notifyGroup = nullptr;
    QCheckBox* m_notifyCheck = nullptr;
    QCheckBox* m_missedCheck = nullptr;
    TClrBtn* m_btnOk = nullptr;
    TClrBtn* m_btnCancel = nullptr;
    TClrBtn* m_btnHelp = nullptr;
    bool m_storesOnDestruction = true;
};
