// Running copies of the stand-in companion program for the process-ending tests.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Companions
{
public:
    Companions() = default;
    Companions(const Companions&) = delete;
    Companions& operator=(const Companions&) = delete;
    ~Companions()
    {
        for (auto& p : m_processes) {
            p->kill();
            p->waitForFinished(5000);
        }
    }

    // Copies the stand-in to folder + name; "" when that fails.
    static QString install(const QString& folder, const QString& name = QStringLiteral("kalvento_sched"))
    {
        const QString path = QDir(folder).filePath(name);
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(KALVENTO_COMPANION_STANDIN), path))
            return {};
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Starts `program` and waits until it is ready to be ended; nullptr when it does not start.
    QProcess* start(const QString& program, bool ignoresTerminate = false)
    {
        auto p = std::make_unique<QProcess>();
        p->start(program, ignoresTerminate ? QStringList {QStringLiteral("ignore-term")} : QStringList {});
        if (!p->waitForStarted(5000))
            return nullptr;
        while (!p->canReadLine())
            if (!p->waitForReadyRead(5000))
                return nullptr;
        m_processes.push_back(std::move(p));
        return m_processes.back().get();
    }

    // Gives the process time to be reaped, then tells whether it has gone.
    static bool ended(QProcess* p) { return p->state() == QProcess::NotRunning || p->waitForFinished(5000); }
    static bool stillRuns(QProcess* p) { return p->state() == QProcess::Running && !p->waitForFinished(200); }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
