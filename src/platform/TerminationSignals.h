// The requests from outside to end the process (SIGTERM, SIGHUP), delivered on the event loop.
#pragma once

#include <QObject>

class QSocketNotifier;

// One instance per process. The first request is emitted as requested(); a second one, whether the first
// was answered or not (a failed or stuck save), ends the process at once as the signal would have.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the handlers could not be installed: then the signals end the process as before.
    bool isInstalled() const { return m_notifier != nullptr; }
    // Whether requested() was emitted: a request may come before anything is connected.
    bool wasRequested() const { return m_requested; }

signals:
    void requested();

private:
    void readPending();

    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
};
