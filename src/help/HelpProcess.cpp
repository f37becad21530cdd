#include "help/HelpProcess.h"

#include "help/HelpProtocol.h"

#include <QDir>
#include <utility>

namespace {

QString stoppedText(Language l, const QString& helpFile)
{
    return pick(l, "Het helpbestand %1 kon niet getoond worden; de helpviewer liep erop vast.",
        "The help file %1 could not be shown; the help viewer stopped on it.")
        .arg(QDir::toNativeSeparators(helpFile));
}

QString cannotStartText(Language l, const QString& program)
{
    return pick(l, "De helpviewer %1 kan niet gestart worden.", "The help viewer %1 cannot be started.")
        .arg(QDir::toNativeSeparators(program));
}

} // namespace

HelpProcess::HelpProcess(const QString& program, Language language)
    : m_program(program)
    , m_language(language)
{
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setInterval(kDefaultAnswerTimeout);
    connect(&m_answerTimer, &QTimer::timeout, this, &HelpProcess::answerTimedOut);
}

HelpProcess::~HelpProcess()
{
    // End of input ends the viewer; one that does not end soon is stuck and is killed.
    stop(1000);
}

void HelpProcess::setReport(std::function<void(const QString&)> report)
{
    m_report = std::move(report);
}

void HelpProcess::setAnswerTimeout(int milliseconds)
{
    m_answerTimer.setInterval(milliseconds);
}

qint64 HelpProcess::processId() const
{
    return m_process ? m_process->processId() : 0;
}

bool HelpProcess::showTopic(const QString& helpFile, int topic)
{
    if (!start())
        return false;
    m_process->write(HelpProtocol::showRequest(topic, helpFile));
    m_open.enqueue({helpFile, topic});
    if (!m_answerTimer.isActive())
        m_answerTimer.start();
    return true;
}

void HelpProcess::closeHelp()
{
    if (m_process && m_process->state() == QProcess::Running)
        m_process->write(HelpProtocol::closeRequest());
}

bool HelpProcess::start()
{
    if (m_process && m_process->state() == QProcess::Running)
        return true;
    stop(0);
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &HelpProcess::readAnswers);
    connect(m_process, &QProcess::finished, this, &HelpProcess::processEnded);
    m_process->start(
        m_program, {QString::fromLatin1(HelpProtocol::kLanguageOption), HelpProtocol::languageArgument(m_language)});
    // Only the start is waited for, which the system reports at once.
    if (m_process->waitForStarted())
        return true;
    stop(0);
    report(cannotStartText(m_language, m_program));
    return false;
}

void HelpProcess::readAnswers()
{
    while (m_process && m_process->canReadLine()) {
        QByteArray line = m_process->readLine();
        line.chop(1);
        const int shown = HelpProtocol::parseAnswer(line);
        if (shown < 0 || m_open.isEmpty())
            continue;
        const Open request = m_open.dequeue();
        m_answerTimer.stop();
        if (!m_open.isEmpty())
            m_answerTimer.start();
        emit answered(request.helpFile, request.topic, shown == 1);
    }
}

void HelpProcess::processEnded()
{
    readAnswers();
    m_answerTimer.stop();
    const QQueue<Open> open = std::exchange(m_open, {});
    // Once for the viewer that stopped, naming the request it was on.
    if (!open.isEmpty())
        report(stoppedText(m_language, open.head().helpFile));
}

void HelpProcess::answerTimedOut()
{
    if (m_process && !m_open.isEmpty())
        m_process->kill();
}

void HelpProcess::report(const QString& text)
{
    // Told from the event loop, never from inside the request that found it.
    if (m_report)
        QTimer::singleShot(0, this, [this, text] {
            if (m_report)
                m_report(text);
        });
}

void HelpProcess::stop(int waitMilliseconds)
{
    if (!m_process)
        return;
    QProcess* process = std::exchange(m_process, nullptr);
    disconnect(process, nullptr, this, nullptr);
    m_answerTimer.stop();
    m_open.clear();
    if (process->state() != QProcess::NotRunning) {
        process->closeWriteChannel();
        if (waitMilliseconds <= 0 || !process->waitForFinished(waitMilliseconds)) {
            process->kill();
            process->waitForFinished();
        }
    }
    // It may be in the middle of telling of its end.
    process->deleteLater();
}
