// Where coloured alert lines go: the main window's AlertMemo, the word order samples, the CLI.
#pragma once

#include <QString>

class AlertSink
{
public:
    virtual ~AlertSink() = default;
    virtual void clearAlerts() = 0;
    // colour: Windows layout, red in the low byte.
    virtual void appendAlertLine(const QString& text, quint32 colour) = 0;
    virtual void moveCaretToStart() = 0;
    virtual int alertLineCount() const = 0;
};
