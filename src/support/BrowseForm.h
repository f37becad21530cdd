// The browse window: a drive list, a folder tree and, when a file is to be chosen, the files of the folder.
#pragma once

#include "platform/Language.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class HelpService;
class QComboBox;
class QLabel;
class QListWidget;
class QSplitter;
class QToolButton;
class QWidget;
class SettingsStore;
class TAskDlg;
class TBoom;
class TClrBtn;

class TBrowseForm : public QDialog
{
    Q_OBJECT

public:
    using TimedNotice = std::function<void(
        int top, int left, int height, int width, const QString& first, const QString& second, int milliseconds)>;

    TBrowseForm(Language language, SettingsStore& store, QWidget* parent = nullptr);

    // On entry the folder to open (empty: the home folder); on exit the chosen folder ending in "/", in file mode
    // followed by the chosen file's name.
    void setPath(const QString& path) { m_path = path; }
    QString Path() const { return m_path; }
    void setFileMode(bool on) { m_fileMode = on; }
    bool FileMode() const { return m_fileMode; }
    void setHeadingText(const QString& text) { m_headingText = text; }
    QString HeadingText() const { return m_headingText; }
    // Cleared by the caller before showing; the window prepares itself when it is next shown or painted.
    void setPrepared(bool prepared);
    bool Prepared() const { return m_prepared; }
    // "*.dat", "*.*"; several patterns separated by ";". Letter case is ignored.
    void setFileMask(const QString& mask);
    QString FileMask() const { return m_fileMask; }
    void setMultiSelection(bool on);
    // Names of the selected files, in list order.
    QStringList selectedFileNames() const;
    void setTimedNotice(TimedNotice notice) { m_timedNotice = std::move(notice); }
    // What F1 shows: set by each caller, as the window serves several.
    void setHelp(HelpService* help, const QString& helpFile, int topic);

    // The drives to list instead of the mounted volumes, for tests; empty restores the mounted volumes.
    void setDriveRoots(const QStringList& roots);

    TBoom* Boom1() const { return m_boom; }
    QListWidget* FileListBox() const { return m_fileList; }
    QComboBox* DriveComboBox() const { return m_driveCombo; }
    TAskDlg* AskDialog() const { return m_askDlg; }

    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormPaint();
    void FormResize();
    void FormClose();
    void layOutBoomPanel();
    void loadGeometry();
    int storedInteger(const char* name, int defaultValue) const;
    QStringList driveRoots() const;
    void labelDrives();
    void showFiles(const QString& folder);
    void refreshCount();
    void DriveComboBoxChange();
    void DriveComboBoxClick();
    void Boom1Change();
    void Boom1MouseUp();
    void FileListBoxClick();
    void FileListBoxDblClick();
    void BtnOkClick();
    void BtnCancelClick();
    void SpeedNewClick();

    Language m_language;
    SettingsStore& m_store;
    TimedNotice m_timedNotice;
    HelpService* m_help = nullptr;
    QString m_helpFile;
    int m_helpTopic = 0;

    QString m_path;
    QString m_entryPath;
    // The folder whose files the list shows.
    QString m_listedFolder;
    // The mode whose stored geometry the window has.
    std::optional<bool> m_geometryMode;
    QString m_shownDrive;
    QString m_headingText;
    QString m_fileMask = QStringLiteral("*.*");
    QStringList m_driveRoots;
    bool m_fileMode = false;
    bool m_prepared = false;
    bool m_preparing = false;

    QWidget* m_panelTop = nullptr;
    QLabel* m_labelHeading = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_panelBoom = nullptr;
    QComboBox* m_driveCombo = nullptr;
    QToolButton* m_speedNew = nullptr;
    TBoom* m_boom = nullptr;
    QListWidget* m_fileList = nullptr;
    QWidget* m_panelBottom = nullptr;
    QLabel* m_panelDirectory = nullptr;
    QLabel* m_labelCount = nullptr;
    TClrBtn* m_btnOk = nullptr;
    TClrBtn* m_btnCancel = nullptr;
    TAskDlg* m_askDlg = nullptr;
};
