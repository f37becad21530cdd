// The help service of the window: the help viewer runs as a process of its own, so that a help file that
// makes it crash or hang cannot take the window down with it.
#pragma once

#include "platform/Help.h"
#include "platform/Language.h"

#include <QObject>
#include <QProcess>
#include <QQueue>
#include <QTimer>
#include <functional>

class HelpProcess final : public QObject, public HelpService
{
    Q_OBJECT

public:
    static constexpr int kDefaultAnswerTimeout = 10000;

    // `program` the help viewer; it is started on the first request and again after it has ended.
    HelpProcess(const QString& program, Language language);
    ~HelpProcess() override;

    // Tells the user why help is not there: the viewer stopped on a file, or cannot be started.
    void setReport(std::function<void(const QString& text)> report);
    // A viewer that does not answer a request within this many milliseconds is taken to hang and is ended.
    void setAnswerTimeout(int milliseconds);

    // Sends the request and returns at once: true when it was sent. The viewer answers later (answered()).
    bool showTopic(const QString& helpFile, int topic) override;
    void closeHelp() override;

    QString program() const { return m_program; }
    // The viewer's process id while it runs, else 0.
    qint64 processId() const;

signals:
    // The viewer's answer to a request: whether the topic's own page is shown.
    void answered(const QString& helpFile, int topic, bool shown);

private:
    struct Open
    {
        QString helpFile;
        int topic = 0;
    };

    bool start();
    void readAnswers();
    void processEnded();
    void answerTimedOut();
    void report(const QString& text);
    void stop(int waitMilliseconds);

    QString m_program;
    Language m_language;
    std::function<void(const QString&)> m_report;
    QProcess* m_process = nullptr;
    QQueue<Open> m_open;
    QTimer m_answerTimer;
};
