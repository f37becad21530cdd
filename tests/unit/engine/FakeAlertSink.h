// An alert box that remembers its lines, for the engine tests.
#pragma once

#include "engine/AlertSink.h"

#include <QList>
#include <QString>

class FakeAlertSink final : public AlertSink
{
public:
    struct Line
    {
        QString text;
        quint32 colour;
    };

    void clearAlerts() override { lines.clear(); }
    void appendAlertLine(const QString& text, quint32 colour) override { lines.append({text, colour}); }
    void moveCaretToStart() override { ++caretMoves; }
    int alertLineCount() const override { return static_cast<int>(lines.size()); }

    QStringList texts() const
    {
        QStringList out;
        for (const Line& l : lines)
            out.append(l.text);
        return out;
    }

    QList<Line> lines;
    int caretMoves = 0;
};
