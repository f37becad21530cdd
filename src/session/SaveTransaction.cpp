#include "session/SaveTransaction.h"

#include "platform/FileStamp.h"
#include "platform/FolderPath.h"
#include "platform/NewFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <filesystem>

bool FileOps::write(const QString& path, const QByteArray& bytes)
{
    // A new file only: a link or a file planted under the name is never written through.
    return NewFile::write(path, bytes) == 0;
}

bool FileOps::rename(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdString()), std::filesystem::path(to.toStdString()), ec);
    return !ec;
}

bool FileOps::link(const QString& existing, const QString& newName)
{
    std::error_code ec;
    std::filesystem::create_hard_link(
        std::filesystem::path(existing.toStdString()), std::filesystem::path(newName.toStdString()), ec);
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

SaveTransaction::SaveTransaction(const QString& folder, FileOps& ops)
    : m_folder(folder)
    , m_ops(ops)
{ }

SaveTransaction::~SaveTransaction()
{
    if (!m_committed)
        discardStaged();
}

bool SaveTransaction::stage(const QString& fileName, const QByteArray& bytes)
{
    const QString final = linkTarget(m_folder + fileName);
    const QString folder = QFileInfo(final).path() + QLatin1Char('/');
    const QString name = QFileInfo(final).fileName();
    // Unique to this save, so that two writers never share a staging file.
    const auto stagingName = [&] {
        return folder + QLatin1Char('.') + name + QStringLiteral(".new-")
            + QString::number(QRandomGenerator::global()->generate64(), 16);
    };
    QString temp = stagingName();
    // Creating and writing are tried once more after a failure, under a fresh name.
    if (!m_ops.write(temp, bytes)) {
        const QString first = temp;
        temp = stagingName();
        if (!m_ops.write(temp, bytes)) {
            m_ops.remove(first);
            m_ops.remove(temp);
            m_error = QStringLiteral("Unable to write to %1").arg(final);
            return false;
        }
    }
    // The new file keeps the mode of the one it replaces; it was the owner's alone until now.
    const int mode = NewFile::modeOf(final);
    NewFile::setMode(temp, mode >= 0 ? mode : NewFile::defaultMode());
    m_staged.emplace_back(temp, final);
    return true;
}

// A file kept elsewhere through a link is saved where the link leads, its copies beside it.
QString SaveTransaction::linkTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() || !QFileInfo(target).isFile() ? path : target;
}

void SaveTransaction::rotate(const QString& base, const QString& extension)
{
    m_rotations.emplace_back(base, extension);
}

bool SaveTransaction::move(const QString& from, const QString& to, Step::Kind kind, const QString& oldContent)
{
    if (!m_ops.rename(from, to)) {
        m_error = QStringLiteral("Unable to write to %1").arg(to);
        return false;
    }
    m_done.push_back({kind, from, to, oldContent});
    const QDeadlineTimer deadline(kRenameWaitMs);
    while (!m_ops.exists(to)) {
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("Unable to write to %1").arg(to);
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

bool SaveTransaction::link(const QString& existing, const QString& newName)
{
    if (!m_ops.link(existing, newName))
        return false;
    m_done.push_back({Step::Kind::Linked, existing, newName, {}});
    return true;
}

// A second file of the same content: a hard link, or where the file system has none (FAT, exFAT, some
// network shares) a copy written beside it and renamed in, so that `newName` is never there half written.
bool SaveTransaction::duplicate(const QString& existing, const QString& newName)
{
    if (link(existing, newName))
        return true;
    QFile file(existing);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const QFileInfo info(existing);
    const QString temp = info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".copy-")
        + QString::number(QRandomGenerator::global()->generate64(), 16);
    if (!m_ops.write(temp, bytes)) {
        m_ops.remove(temp);
        return false;
    }
    const int mode = NewFile::modeOf(existing);
    NewFile::setMode(temp, mode >= 0 ? mode : NewFile::defaultMode());
    if (!m_ops.rename(temp, newName)) {
        m_ops.remove(temp);
        return false;
    }
    m_done.push_back({Step::Kind::Linked, existing, newName, {}});
    return true;
}

bool SaveTransaction::sameContent(const QString& a, const QString& b)
{
    const FileStamp stampA = FileStamp::of(a);
    const FileStamp stampB = FileStamp::of(b);
    if (stampA.exists && stampA.device == stampB.device && stampA.inode == stampB.inode)
        return true;
    if (!stampA.exists || !stampB.exists || stampA.size != stampB.size)
        return false;
    QFile fileA(a), fileB(b);
    if (!fileA.open(QIODevice::ReadOnly) || !fileB.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kPiece = 1 << 20;
    while (!fileA.atEnd()) {
        const QByteArray pieceA = fileA.read(kPiece);
        if (pieceA.isEmpty() || pieceA != fileB.read(kPiece))
            return false;
    }
    return fileB.atEnd();
}

bool SaveTransaction::wasInterrupted(
    const QString& folder, const QString& base, const QString& extension, const QStringList& own)
{
    const QString dir = withTrailingSlash(folder);
    return leftBehind(dir, QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System), base, extension, own);
}

bool SaveTransaction::leftBehind(
    const QString& dir, const QStringList& names, const QString& base, const QString& extension, const QStringList& own)
{
    const QString name = QLatin1Char('.') + base + extension;
    const QStringList prefixes {name + QStringLiteral(".new-"), name + QStringLiteral(".copy-"),
        name + QStringLiteral(".old-"),
        QLatin1Char('.') + base + QStringLiteral("!!") + extension + QStringLiteral(".old-")};
    for (const QString& n : names) {
        // An older version staged under one fixed name.
        const bool left = n == name + QStringLiteral(".new")
            || std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return n.startsWith(p); });
        if (left && !own.contains(dir + n))
            return true;
    }
    return false;
}

const QStringList& SaveTransaction::namesIn(const QString& folder)
{
    auto it = m_listings.find(folder);
    if (it == m_listings.end())
        it = m_listings.insert(folder, QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System));
    return *it;
}

QString SaveTransaction::asideName(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".old-")
        + QString::number(QRandomGenerator::global()->generate(), 16);
}

bool SaveTransaction::moveAside(const QString& path)
{
    const QString aside = asideName(path);
    if (!move(path, aside))
        return false;
    m_aside.push_back(aside);
    return true;
}

bool SaveTransaction::refuseFolders()
{
    std::vector<QString> paths;
    for (const auto& [base, ext] : m_rotations) {
        for (const char* mark : {"", "!", "!!"})
            paths.push_back(m_folder + base + QLatin1String(mark) + ext);
    }
    for (const auto& staged : m_staged)
        paths.push_back(staged.second);
    // A folder under one of the names would be moved along with the copies, or hidden away.
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            m_error = QStringLiteral("Unable to write to %1").arg(path);
            return true;
        }
    }
    return false;
}

void SaveTransaction::removeLeftovers(const QStringList& own)
{
    std::vector<QString> prefixes;
    for (const auto& [base, ext] : m_rotations)
        prefixes.push_back(QLatin1Char('.') + base + QStringLiteral("!!") + ext + QStringLiteral(".old-"));
    for (const auto& staged : m_staged) {
        const QString name = QLatin1Char('.') + QFileInfo(staged.second).fileName();
        prefixes.push_back(name + QStringLiteral(".old-"));
        prefixes.push_back(name + QStringLiteral(".copy-"));
        // Staged by a save that was killed: a writer of the folder holds its lock, so no other save is running.
        prefixes.push_back(name + QStringLiteral(".new-"));
    }
    // A file saved through a link leaves its leftovers in the target's folder.
    QStringList folders {m_folder};
    for (const auto& staged : m_staged) {
        const QString folder = QFileInfo(staged.second).path() + QLatin1Char('/');
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QString& folder : folders) {
        for (const QString& name : namesIn(folder)) {
            // This save's own staged files are in place by now.
            if (own.contains(folder + name))
                continue;
            for (const QString& prefix : prefixes) {
                if (name.startsWith(prefix)) {
                    m_ops.remove(folder + name);
                    break;
                }
            }
        }
    }
}

// The current file of a rotation gets its "!" name as a second name (a hard link, else a copy) and keeps
// its own until the new file replaces it in one rename: at every moment the file is there, old or new.
// Only where even the copy fails is it renamed, and missing until the new one is in.
bool SaveTransaction::commit()
{
    if (!m_error.isEmpty())
        return false;
    if (refuseFolders()) {
        discardStaged();
        return false;
    }
    bool ok = true;
    QHash<QString, QString> oldContent; // a file about to be replaced -> another name of its content
    QStringList own;
    for (const auto& staged : m_staged)
        own.append(staged.first);
    for (const auto& [givenBase, ext] : m_rotations) {
        if (!ok)
            break;
        QString folder = m_folder;
        QString base = givenBase;
        const QString target = linkTarget(m_folder + base + ext);
        if (target != m_folder + base + ext && target.endsWith(ext, Qt::CaseInsensitive)) {
            folder = QFileInfo(target).path() + QLatin1Char('/');
            base = QFileInfo(target).fileName().chopped(ext.size());
        }
        const QString current = folder + base + ext;
        const QString previous = folder + base + QStringLiteral("!") + ext;
        const QString older = folder + base + QStringLiteral("!!") + ext;
        const bool hasCurrent = m_ops.exists(current);
        const bool hasPrevious = m_ops.exists(previous);
        // A save killed after its rotation left "!" holding the current state and "!!" the one before
        // (or the current file only as "!"); killed between its two renames, "!" moved to "!!" already.
        bool rotateOlder = true;
        const QString dir = withTrailingSlash(folder);
        if (leftBehind(dir, namesIn(dir), base, ext, own)) {
            if (hasPrevious && (!hasCurrent || sameContent(current, previous)))
                continue;
            rotateOlder = !(hasCurrent && !hasPrevious && m_ops.exists(older));
        }
        if (rotateOlder && m_ops.exists(older))
            ok = moveAside(older);
        if (ok && rotateOlder && hasPrevious)
            ok = move(previous, older);
        if (ok && hasCurrent) {
            if (duplicate(current, previous))
                oldContent.insert(current, previous);
            else
                ok = move(current, previous);
        }
    }
    for (const auto& [temp, final] : m_staged) {
        if (!ok)
            break;
        QString old = oldContent.value(final);
        if (old.isEmpty() && m_ops.exists(final)) {
            const QString aside = asideName(final);
            if (duplicate(final, aside)) {
                m_aside.push_back(aside);
                old = aside;
            } else {
                ok = moveAside(final);
            }
        }
        if (ok)
            ok = move(temp, final, Step::Kind::Replaced, old);
    }
    if (!ok) {
        rollBack();
        discardStaged();
        return false;
    }
    m_committed = true;
    QStringList stuck;
    for (const QString& aside : m_aside) {
        if (!m_ops.remove(aside))
            stuck.append(aside);
    }
    // What an interrupted save left: files that were moved aside and never removed. The folders were listed
    // before this save moved anything; what it moved aside itself and could not remove is tried once more.
    removeLeftovers(own);
    for (const QString& aside : stuck)
        m_ops.remove(aside);
    return true;
}

void SaveTransaction::rollBack()
{
    for (auto it = m_done.rbegin(); it != m_done.rend(); ++it) {
        switch (it->kind) {
        case Step::Kind::Moved:
            if (m_ops.exists(it->to))
                m_ops.rename(it->to, it->from);
            break;
        case Step::Kind::Linked:
            m_ops.remove(it->to);
            break;
        case Step::Kind::Replaced:
            // The old content goes back in one rename over the new file, so that the name is never empty;
            // a file that was not there before goes back to its temporary name.
            if (!it->oldContent.isEmpty())
                m_ops.rename(it->oldContent, it->to);
            else if (m_ops.exists(it->to))
                m_ops.rename(it->to, it->from);
            break;
        }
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
