// A process list for tests: processes in memory that end when signalled, and a list that can fail.
#pragma once

#include "platform/ProcessList.h"

#include <QList>
#include <map>

class FakeProcessList final : public ProcessList
{
public:
    struct Process
    {
        QString exePath;
        bool ignoresTerminate = false;
        bool running = true;
    };

    void add(qint64 pid, const QString& exePath, bool ignoresTerminate = false)
    {
        m_processes[pid] = {exePath, ignoresTerminate, true};
    }
    void setCurrentPid(qint64 pid) { m_current = pid; }
    // Every later listing fails with this text; "" lists normally again.
    void setListError(const QString& error) { m_listError = error; }

    std::vector<ProcessInfo> processes(QString* error = nullptr) const override
    {
        std::vector<ProcessInfo> result;
        if (!m_listError.isEmpty()) {
            if (error != nullptr)
                *error = m_listError;
            return result;
        }
        for (const auto& [pid, p] : m_processes)
            if (p.running)
                result.push_back({pid, p.exePath});
        return result;
    }
    QString exePath(qint64 pid) const override
    {
        const auto it = m_processes.find(pid);
        return it != m_processes.end() && it->second.running ? it->second.exePath : QString();
    }
    bool isRunning(qint64 pid) const override { return !exePath(pid).isEmpty(); }
    bool terminate(qint64 pid) override
    {
        m_terminated << pid;
        const auto it = m_processes.find(pid);
        if (it == m_processes.end() || !it->second.running)
            return false;
        if (!it->second.ignoresTerminate)
            it->second.running = false;
        return true;
    }
    bool kill(qint64 pid) override
    {
        m_killed << pid;
        const auto it = m_processes.find(pid);
        if (it == m_processes.end() || !it->second.running)
            return false;
        it->second.running = false;
        return true;
    }
    qint64 currentPid() const override { return m_current; }

    const QList<qint64>& terminated() const { return m_terminated; }
    const QList<qint64>& killed() const { return m_killed; }

private:
    std::map<qint64, Process> m_processes;
    qint64 m_current = 1;
    QString m_listError;
    QList<qint64> m_terminated;
    QList<qint64> m_killed;
};
