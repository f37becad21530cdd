// The edit window: the alert list in a grid, with add, change, delete and the review.
#pragma once

#include "platform/Clock.h"
#include "platform/Help.h"
#include "platform/Language.h"

#include <QDialog>
#include <QString>

class AlertList;
class DateText;
class HelpService;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TPrintForm;
class TPropForm;
class AlertSession;
struct Settings;

class TEditForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = HelpTopic::EditWindow;

    TEditForm(Language language, AlertList& list, Settings& settings, AlertSession& session, const DateText& dates,
        TPropForm& propForm, TPrintForm& printForm, HelpService& help, QString helpFile, QWidget* parent = nullptr);
    ~TEditForm() override;

    // The present moment for first dates that are still empty; the system clock until set.
    void setClock(const Clock& clock) { m_clock = &clock; }
    // The main window's title, handed on to the properties dialog.
    void setCaptionPrefix(const QString& prefix) { m_captionPrefix = prefix; }

    // Position from EditTop/EditLeft, widths of columns 0 to 4 from the settings, column 5 hidden,
    // client width the sum of the widths plus 30.
    void placeFromSettings();
    // Position and the widths of columns 0 to 4 into the settings.
    void storeToSettings() const;

    // Sorts the list by month and day; a first date the parser rejects stops it with an error box.
    void SortAlertList();

    void FormShow();
    void SpeedAddClick();
    void SpeedEditClick();
    void SpeedDeleteClick();
    void SpeedPrintClick();
    void QuitEditClick();
    // The list as it is in the window, into an iCalendar file chosen by the user.
    void ExportIcsClick();
    // The events of an iCalendar file as new rows; what was not imported is listed in the report window.
    void ImportIcsClick();
    // The report window of the last import or export that left something out; null until then.
    QDialog* icsReport() const { return m_icsReport; }
    void HelpBtnClick();
    void StringGridClick();

    // The grid row (1-based) of the current cell; 0 when the list has no alert rows.
    int currentRow() const;
    void setCurrentRow(int gridRow);
    int highlightedRow() const { return m_highlightedRow; }
    // Height of "Äq" in the grid's font plus 2.
    int rowHeight() const { return m_rowHeight; }
    QString statusText() const;

    QTableView* StringGrid() const { return m_grid; }
    QMenu* PopupMenu() const { return m_popupMenu; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void popUp(QWidget* source, const QPoint& pos);
    // Sorts; the current row stays by number, or with followAlert on the alert that stood there.
    void sortKeeping(bool followAlert);
    // Runs a handler; a conversion error ends it with an error box, as anywhere in the program.
    template <typename F> void guarded(F&& handler);
    // Says so in a message box when the iCalendar module cannot be loaded.
    bool icsModuleLoaded();
    void showIcsReport(const QString& heading, const QStringList& lines);

    Language m_language;
    AlertList& m_list;
    Settings& m_settings;
    AlertSession& m_session;
    const DateText& m_dates;
    TPropForm& m_propForm;
    TPrintForm& m_printForm;
    HelpService& m_help;
    QString m_helpFile;
    SystemClock m_systemClock;
    const Clock* m_clock = &m_systemClock;
    QString m_captionPrefix;
    quint16 m_highlightedRow = 1;
    int m_rowHeight = 18;

    QTableView* m_grid = nullptr;
    QWidget* m_toolBar = nullptr;
    QToolButton* m_speedAdd = nullptr;
    QToolButton* m_speedEdit = nullptr;
    QToolButton* m_speedDelete = nullptr;
    QToolButton* m_speedPrint = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_helpBtn = nullptr;
    QFrame* m_statusPanel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QMenu* m_popupMenu = nullptr;
    QAction* m_addnewAlert = nullptr;
    QAction* m_editAlert = nullptr;
    QAction* m_deleteAlert = nullptr;
    QAction* m_printAlerts = nullptr;
    QAction* m_quitEdit = nullptr;
    QAction* m_exportIcs = nullptr;
    QAction* m_importIcs = nullptr;
    QDialog* m_icsReport = nullptr;
    QPlainTextEdit* m_icsReportText = nullptr;
};
