// The desktop notification of the alerts due today: once a day per run, and what its actions ask for.
#pragma once

#include "platform/Notifications.h"
#include "session/AlertSession.h"

#include <QDate>
#include <QObject>

class DueNotification final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kShownSentences = 5;

    DueNotification(DesktopNotifier& notifier, AlertSession& session, const Clock& clock, QObject* parent = nullptr);

    // After every due run: today's events, when the option is on and the day has had no notification yet.
    void dueRunFinished(const AlertRunResult& result);
    // The first sentences, one a line, then a line that counts the rest.
    static QString body(const QStringList& sentences, Language language);

    bool isConnected() const { return m_notifier.isConnected(); }
    // Shown and not closed yet, or still on its way.
    bool isOpen() const { return m_pending || m_openId != 0; }
    // The id of the open notification; 0 while there is none, or none yet.
    quint32 openId() const { return m_openId; }
    // Closes the open notification; `done` hears when the server has answered.
    void close(std::function<void()> done);
    // No more notifications in this run.
    void stopSending() { m_sending = false; }

signals:
    // "Show" or the notification itself was clicked.
    void showRequested();
    // The open notification is gone, or never came.
    void closed();

private:
    void actionInvoked(quint32 id, const QString& key);
    void notificationClosed(quint32 id);
    void shown(quint32 id);

    DesktopNotifier& m_notifier;
    AlertSession& m_session;
    const Clock& m_clock;
    QDate m_sentOn;
    quint32 m_lastId = 0;
    quint32 m_openId = 0;
    bool m_pending = false;
    bool m_sending = true;
};
