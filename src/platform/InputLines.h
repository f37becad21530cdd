// The lines of the process's standard input, read as they arrive without blocking the event loop.
#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

class InputLines final : public QObject
{
    Q_OBJECT

public:
    // A line longer than this is dropped whole.
    static constexpr qsizetype kMaxLineLength = 1 << 16;

    // Call first thing in main: a closed standard input is replaced by an empty one, so that no file opened
    // later takes its place and is read as the input.
    static void keepStandardInput();

    explicit InputLines(QObject* parent = nullptr);
    ~InputLines() override;

signals:
    // A whole line, without its line end (and without a carriage return before it).
    void lineRead(const QByteArray& line);
    // End of input or a read error; a last line without a line end is dropped. Emitted once.
    void ended();

private:
    void readAvailable();
    void finish();

    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_pending;
    bool m_dropping = false;
    bool m_ended = false;
};
