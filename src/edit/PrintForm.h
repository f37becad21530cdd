// The review of alerts: all alerts as formatted text, to print, copy or save as a text file.
#pragma once

#include "platform/Language.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class AlertList;
class Clock;
class LocaleDates;
class QAction;
class QMenu;
class QTextEdit;
class TClrBtn;
struct Settings;

class TPrintForm : public QDialog
{
    Q_OBJECT

public:
    // Tab stops of the alert lines and the first-line indent, in points.
    static constexpr int kTabStops[5] = {30, 90, 145, 185, 235};
    static constexpr int kFirstLineIndent = 20;
    static constexpr int kTitlePointSize = 14;
    static constexpr int kLinePointSize = 12;

    TPrintForm(Language language, const AlertList& list, Settings& settings, const LocaleDates& dates,
        const Clock& clock, QWidget* parent = nullptr);

    // The main window's caption; the window's own caption is it + " - Print".
    void setCaptionPrefix(const QString& prefix);
    QString caption() const;

    // The next Print writes a PDF file at path instead of asking for a printer; taken once.
    void setNextPrintFile(const QString& path);

    // The save dialog's proposal: the data file name up to its first "." with ".txt".
    QString proposedFileName() const;
    // Today's date in the short date form, as the title shows it.
    QString todayText() const;

    // Rebuilds the review from the alert list.
    void FormShow();
    void PrintBtnClick();
    void CopyBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();

    QTextEdit* RichEdit() const { return m_richEdit; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void setTexts();
    // Where columns 1 to 4 start, in pixels from the paragraph's left edge, for the header and the alert lines.
    QList<qreal> columnStops(const QStringList& header, const QList<QStringList>& lines) const;
    // False with a message when the file could not be written.
    bool writeTextFile(const QString& path);

    Language m_language;
    const AlertList& m_list;
    Settings& m_settings;
    const LocaleDates& m_dates;
    const Clock& m_clock;
    QString m_captionPrefix;
    QString m_nextPrintFile;

    QTextEdit* m_richEdit = nullptr;
    TClrBtn* m_printBtn = nullptr;
    TClrBtn* m_copyBtn = nullptr;
    TClrBtn* m_saveBtn = nullptr;
    TClrBtn* m_cancelBtn = nullptr;
    QMenu* m_popupMenu = nullptr;
    QAction* m_print = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_save = nullptr;
    QAction* m_cancel = nullptr;
};
