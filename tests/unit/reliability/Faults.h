// Real faults for the write paths (a file size limit, a folder that may not be written, a rename
// that the folder refuses) and snapshots of a folder to compare before and after.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Faults {

inline constexpr uid_t kNobody = 65534;

enum class Kind
{
    // No file of the process may grow beyond a number of bytes: writes past it fail (EFBIG).
    FileSizeLimit,
    // The folder has mode 0555 and the writer is not root.
    ReadOnlyFolder,
    // The folder is sticky and world-writable (1777) and its files belong to root; the writer, not
    // root, may create files there but rename none of root's.
    RenameRefused,
};

inline const char* name(Kind k)
{
    switch (k) {
    case Kind::FileSizeLimit:
        return "file size limit";
    case Kind::ReadOnlyFolder:
        return "read-only folder";
    case Kind::RenameRefused:
        return "rename refused";
    }
    return "";
}

// Permission bits stop no root process, so as root the writer runs as "nobody"; a rename refused
// by the sticky bit needs files of another owner than the writer, so root.
inline bool available(Kind k)
{
    if (k == Kind::FileSizeLimit || geteuid() != 0)
        return k != Kind::RenameRefused;
    // Root may still lack the right to act as another user (a container without CAP_SETUID).
    if (seteuid(kNobody) != 0)
        return false;
    return seteuid(0) == 0;
}

// While it lives, writes of this process beyond `bytes` fail with an error instead of SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        lower.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = SIG_DFL;
};

// While it lives, a root process acts as "nobody" in every permission check; others stay as they are.
class Unprivileged
{
public:
    Unprivileged()
        : m_root(geteuid() == 0)
    {
        if (m_root && (setegid(kNobody) != 0 || seteuid(kNobody) != 0))
            qFatal("cannot act as nobody");
    }
    ~Unprivileged()
    {
        if (m_root && (seteuid(0) != 0 || setegid(0) != 0))
            qFatal("cannot become root again");
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool m_root;
};

// The folder's mode for the fault; its parents must let "nobody" pass.
inline bool prepareFolder(Kind k, const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    switch (k) {
    case Kind::FileSizeLimit:
        return true;
    case Kind::ReadOnlyFolder:
        return ::chmod(path.constData(), 0555) == 0;
    case Kind::RenameRefused:
        return ::chmod(path.constData(), 01777) == 0;
    }
    return false;
}

inline void restoreFolder(const QString& folder)
{
    ::chmod(QFile::encodeName(QDir::cleanPath(folder)).constData(), 0755);
}

// Whether the fault's writer is "nobody", who must reach the fault's folder (see TestSupport::SharedTempDir).
inline bool writerIsNobody(Kind k)
{
    return k != Kind::FileSizeLimit && geteuid() == 0;
}

inline constexpr const char* kNobodyCannotReach = "nobody cannot reach the shared temporary folder here";

// The fault for one call: the limit or the other user, as long as it lives.
class Active
{
public:
    Active(Kind k, qint64 limit)
    {
        if (k == Kind::FileSizeLimit)
            m_limit.emplace(limit);
        else
            m_user.emplace();
    }

private:
    std::optional<FileSizeLimit> m_limit;
    std::optional<Unprivileged> m_user;
};

// Every file of a folder, hidden ones too, with its bytes; a sub-folder as its name + "/".
using Snapshot = QMap<QString, QByteArray>;

inline Snapshot snapshot(const QString& folder)
{
    Snapshot s;
    const QDir dir(folder);
    for (const QFileInfo& info :
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (info.isDir()) {
            s.insert(info.fileName() + QLatin1Char('/'), QByteArray());
            continue;
        }
        QFile f(info.filePath());
        s.insert(info.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return s;
}

// Empty when equal; otherwise the names that differ.
inline QString differences(const Snapshot& before, const Snapshot& after)
{
    QStringList out;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            out << QStringLiteral("gone: ") + it.key();
        else if (after.value(it.key()) != it.value())
            out << QStringLiteral("changed: %1 (%2 bytes, was %3)")
                       .arg(it.key())
                       .arg(after.value(it.key()).size())
                       .arg(it.value().size());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            out << QStringLiteral("new: ") + it.key();
    }
    return out.join(QStringLiteral("; "));
}

// Byte limits spread over a file of `size` bytes, each below it, so that every one stops the write.
inline QList<qint64> spreadBelow(qint64 size)
{
    QList<qint64> limits;
    for (qint64 n : {qint64(0), qint64(1), size / 5, size / 2, size - 369, size - 1}) {
        if (n >= 0 && n < size && !limits.contains(n))
            limits << n;
    }
    return limits;
}

} // namespace Faults
