// Where coloured alert lines go: the main window's AlertMemo, the word order samples, the CLI.
#pragma once

#include "platform/Win1252.h"

#include <QByteArrayView>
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

    // The same line as Windows-1252 bytes, as the sentence buffer holds it. A sink that writes
    // bytes anyway can take them without the detour through a QString.
    virtual void appendAlertLineBytes(QByteArrayView win1252, quint32 colour)
    {
        appendAlertLine(Win1252::decode(win1252), colour);
    }
};
