// The fakes the tests share: the platform's own (clock, settings store, sound, shell, ping, process list) and
// recorders of help requests, alert lines and timed notices.
#pragma once

#include "engine/AlertSink.h"
#include "platform/Clock.h"
#include "platform/Help.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakePing.h"
#include "platform/fake/FakeProcessList.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSoundPlayer.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <functional>

namespace TestSupport {

// Shows no help and remembers every request.
class RecordingHelp final : public HelpService
{
public:
    bool showTopic(const QString& helpFile, int topic) override
    {
        files << helpFile;
        topics << topic;
        return true;
    }
    void closeHelp() override { ++closed; }
    QString lastFile() const { return files.isEmpty() ? QString() : files.last(); }

    QStringList files;
    QList<int> topics;
    int closed = 0;
};

// An alert box that remembers its lines with their colours.
class RecordingMemo final : public AlertSink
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

// What the timed message window was asked to show, over which rectangle, for how long.
struct Notice
{
    QRect over;
    QString first, second;
    int milliseconds = 0;
};

using TimedNotice = std::function<void(
    int top, int left, int height, int width, const QString& first, const QString& second, int milliseconds)>;

// A timed notice that adds every call to `notices`, which must outlive it.
inline TimedNotice recordNotices(QList<Notice>& notices)
{
    return [&notices](int top, int left, int height, int width, const QString& first, const QString& second,
               int milliseconds) {
        notices.append({QRect(left, top, width, height), first, second, milliseconds});
    };
}

} // namespace TestSupport
