// What the alert session asks of whoever shows it: the main window, or the command line.
#pragma once

#include "engine/AlertRun.h"

#include <QString>

class SessionUi
{
public:
    virtual ~SessionUi() = default;
    // The data file is missing: let the user choose one (the open dialog).
    virtual void requestDataFile() = 0;
    virtual void showTimedNotice(const QString& text, int milliseconds) = 0;
    virtual void showError(const QString& text) = 0;
    virtual void showInformation(const QString& text) = 0;
    virtual void setTitle(const QString&) { }
    virtual void updateButtons() { }
    // After "Nothing to save.": the edit window, modally.
    virtual void openEditWindow() { }
    // Display steps that need the window: sound and the shut-off timer.
    virtual void dueRunFinished(const AlertRunResult&) { }
};
