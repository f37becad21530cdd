#include "platform/InputLines.h"

#include <QList>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

void InputLines::keepStandardInput()
{
    if (::fcntl(STDIN_FILENO, F_GETFD) != -1 || errno != EBADF)
        return;
    const int fd = ::open("/dev/null", O_RDONLY);
    if (fd > STDIN_FILENO) {
        ::dup2(fd, STDIN_FILENO);
        ::close(fd);
    }
}

InputLines::InputLines(QObject* parent)
    : QObject(parent)
{
    if (::fcntl(STDIN_FILENO, F_GETFD) == -1) {
        // No standard input at all: it has ended before it began.
        QTimer::singleShot(0, this, &InputLines::finish);
        return;
    }
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InputLines::readAvailable);
}

InputLines::~InputLines() = default;

void InputLines::readAvailable()
{
    // One read per notice: it returns what is there without waiting for more.
    char buffer[4096];
    ssize_t count;
    do {
        count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    } while (count < 0 && errno == EINTR);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (count <= 0) {
        finish();
        return;
    }
    QList<QByteArray> lines;
    const char* data = buffer;
    const char* const end = buffer + count;
    while (data < end) {
        const char* newline = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(end - data)));
        const char* stop = newline ? newline : end;
        if (!m_dropping)
            m_pending.append(data, stop - data);
        if (m_pending.size() > kMaxLineLength) {
            m_pending.clear();
            m_dropping = true;
        }
        if (!newline)
            break;
        data = newline + 1;
        if (std::exchange(m_dropping, false))
            continue;
        QByteArray line = std::exchange(m_pending, {});
        if (line.endsWith('\r'))
            line.chop(1);
        lines << line;
    }
    // A handler that waits in an event loop of its own does not get the next lines before this one is done.
    m_notifier->setEnabled(false);
    for (const QByteArray& line : lines) {
        if (m_ended)
            return;
        emit lineRead(line);
    }
    if (!m_ended)
        m_notifier->setEnabled(true);
}

void InputLines::finish()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_notifier)
        m_notifier->setEnabled(false);
    m_pending.clear();
    emit ended();
}
