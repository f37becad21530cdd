// The report of a backup or restore that is too long for a timed notice: it scrolls in a window that fits the
// screen and stays until it is closed.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class BackupReport : public QDialog
{
    Q_OBJECT

public:
    // More lines than this go to the report window.
    static constexpr int kTimedLines = 12;

    static bool isLong(const QString& first, const QString& second);
    // Shows the report centred over `over`, inside the screen's available area; it deletes itself when closed.
    static BackupReport* showReport(
        const QRect& over, const QString& caption, const QString& first, const QString& second, QWidget* parent);

    QString text() const;

private:
    BackupReport(const QString& caption, const QString& text, QWidget* parent);

    QPlainTextEdit* m_memo = nullptr;
};
