#include "app/DueNotification.h"

#include "product/Product.h"

#include <QPointer>

DueNotification::DueNotification(DesktopNotifier& notifier, AlertSession& session, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_session(session)
    , m_clock(clock)
{
    connect(&m_notifier, &DesktopNotifier::actionInvoked, this, &DueNotification::actionInvoked);
    connect(&m_notifier, &DesktopNotifier::closed, this, [this](quint32 id, quint32) { notificationClosed(id); });
}

QString DueNotification::body(const QStringList& sentences, Language language)
{
    QStringList lines = sentences.mid(0, kShownSentences);
    const qsizetype more = sentences.size() - lines.size();
    if (more > 0)
        lines << (language == Language::Dutch ? QStringLiteral("en nog %1") : QStringLiteral("and %1 more")).arg(more);
    return lines.join(QLatin1Char('\n'));
}

void DueNotification::dueRunFinished(const AlertRunResult& result)
{
    if (!m_sending || result.failed || !m_session.settings().notificationsOn)
        return;
    // The run's own flag: the result's holds for the whole session.
    if (!m_session.lastRun().dueToday)
        return;
    const QDate today = m_clock.now().date();
    if (m_sentOn == today)
        return;
    const QStringList sentences = m_session.builder().sentencesOf(10);
    if (sentences.isEmpty())
        return;
    m_sentOn = today;
    const bool dutch = m_session.language() == Language::Dutch;
    DesktopNotifier::Notification n;
    n.appName = Product::kName;
    n.icon = QStringLiteral("kalvento");
    n.summary = Product::kName;
    n.body = body(sentences, m_session.language());
    n.desktopEntry = Product::kDesktopId;
    const QString show = dutch ? QStringLiteral("Tonen") : QStringLiteral("Show");
    n.actions = {{QStringLiteral("default"), show}, {QStringLiteral("show"), show}};
    // A new day's notification takes the place of the one before.
    n.replacesId = m_lastId;
    n.urgency = DesktopNotifier::Urgency::Normal;
    n.expireMs = -1;
    m_pending = true;
    m_notifier.show(n, [self = QPointer<DueNotification>(this)](quint32 id) {
        if (self)
            self->shown(id);
    });
}

void DueNotification::shown(quint32 id)
{
    m_pending = false;
    if (id == 0) {
        if (m_openId == 0)
            emit closed();
        return;
    }
    m_lastId = m_openId = id;
}

void DueNotification::close(std::function<void()> done)
{
    const quint32 id = m_openId;
    m_openId = 0;
    m_notifier.close(id, std::move(done));
}

void DueNotification::actionInvoked(quint32 id, const QString& key)
{
    if (id == 0 || id != m_lastId)
        return;
    if (key == QLatin1String("default") || key == QLatin1String("show"))
        emit showRequested();
}

void DueNotification::notificationClosed(quint32 id)
{
    if (id == 0 || id != m_openId)
        return;
    m_openId = 0;
    emit closed();
}
