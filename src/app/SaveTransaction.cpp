#include "app/SaveTransaction.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#include <filesystem>

bool FileOps::write(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool FileOps::rename(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdString()), std::filesystem::path(to.toStdString()), ec);
    return !ec;
}

bool FileOps::exists(const QString& path)
{
    return QFileInfo::exists(path);
}

bool FileOps::remove(const QString& path)
{
    return QFile::remove(path);
}

SaveTransaction::SaveTransaction(const QString& folder, FileOps& ops) : m_folder(folder), m_ops(ops) { }

SaveTransaction::~SaveTransaction()
{
    if (!m_committed)
        discardStaged();
}

bool SaveTransaction::stage(const QString& fileName, const QByteArray& bytes)
{
    const QString final = m_folder + fileName;
    const QString temp = m_folder + QLatin1Char('.') + fileName + QStringLiteral(".new");
    // Creating and writing are tried once more after a failure.
    if (!m_ops.write(temp, bytes) && !m_ops.write(temp, bytes)) {
        m_ops.remove(temp);
        m_error = QStringLiteral("Unable to write to %1").arg(final);
        return false;
    }
    m_staged.emplace_back(temp, final);
    return true;
}

void SaveTransaction::rotate(const QString& base, const QString& extension)
{
    m_rotations.emplace_back(base, extension);
}

bool SaveTransaction::move(const QString& from, const QString& to)
{
    if (!m_ops.rename(from, to)) {
        m_error = QStringLiteral("Unable to write to %1").arg(to);
        return false;
    }
    const QDeadlineTimer deadline(kRenameWaitMs);
    while (!m_ops.exists(to)) {
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("Unable to write to %1").arg(to);
            m_done.emplace_back(from, to);
            return false;
        }
        QThread::msleep(10);
    }
    m_done.emplace_back(from, to);
    return true;
}

bool SaveTransaction::moveAside(const QString& path)
{
    const QFileInfo info(path);
    const QString aside = info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".old-")
        + QString::number(QRandomGenerator::global()->generate(), 16);
    if (!move(path, aside))
        return false;
    m_aside.push_back(aside);
    return true;
}

bool SaveTransaction::commit()
{
    if (!m_error.isEmpty())
        return false;
    bool ok = true;
    for (const auto& [base, ext] : m_rotations) {
        const QString current = m_folder + base + ext;
        const QString previous = m_folder + base + QStringLiteral("!") + ext;
        const QString older = m_folder + base + QStringLiteral("!!") + ext;
        if (ok && m_ops.exists(older))
            ok = moveAside(older);
        if (ok && m_ops.exists(previous))
            ok = move(previous, older);
        if (ok && m_ops.exists(current))
            ok = move(current, previous);
    }
    for (const auto& [temp, final] : m_staged) {
        if (ok && m_ops.exists(final))
            ok = moveAside(final);
        if (ok)
            ok = move(temp, final);
    }
    if (!ok) {
        rollBack();
        discardStaged();
        return false;
    }
    m_committed = true;
    for (const QString& aside : m_aside)
        m_ops.remove(aside);
    return true;
}

void SaveTransaction::rollBack()
{
    for (auto it = m_done.rbegin(); it != m_done.rend(); ++it) {
        if (m_ops.exists(it->second))
            m_ops.rename(it->second, it->first);
    }
    m_done.clear();
}

void SaveTransaction::discardStaged()
{
    for (const auto& staged : m_staged) {
        if (m_ops.exists(staged.first))
            m_ops.remove(staged.first);
    }
    m_staged.clear();
}
