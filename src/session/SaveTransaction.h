// A save that replaces several files of one folder at once, keeping two older copies of some,
// and that leaves every file as it was when any step fails; killed halfway, it leaves each file
// either old or new.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// The file operations a save needs; tests replace them to make a step fail.
class FileOps
{
public:
    virtual ~FileOps() = default;
    // Writes and flushes the whole file to disk under `path`.
    virtual bool write(const QString& path, const QByteArray& bytes);
    // Replaces an existing `to`.
    virtual bool rename(const QString& from, const QString& to);
    // A second name (hard link) for an existing file; false also where the file system has none.
    virtual bool link(const QString& existing, const QString& newName);
    virtual bool exists(const QString& path);
    virtual bool remove(const QString& path);
};

class SaveTransaction
{
public:
    // How long a renamed file may take to appear under its new name.
    static constexpr int kRenameWaitMs = 2000;

    SaveTransaction(const QString& folder, FileOps& ops);
    ~SaveTransaction();

    // Writes a new file's content beside its final name; nothing existing is touched yet.
    bool stage(const QString& fileName, const QByteArray& bytes);
    // Before the staged files go in place: base + "!!" + ext is dropped, base + "!" + ext becomes
    // the "!!" copy and base + ext the "!" copy.
    void rotate(const QString& base, const QString& extension);
    // Carries out the rotations and puts the staged files in place; on failure undoes every step. After a
    // save of the folder that was killed halfway, the rotations it already made are not made a second time.
    bool commit();
    QString error() const { return m_error; }

    // Whether a save of base + ext in `folder` was killed there: it left a staged, copied or moved-aside file
    // (other than those named in `own`).
    static bool wasInterrupted(
        const QString& folder, const QString& base, const QString& extension, const QStringList& own = {});

private:
    static QString linkTarget(const QString& path);
    struct Step
    {
        // Moved: renamed from -> to. Linked: `to` made a second name of `from`. Replaced: the
        // staged `from` renamed over `to`, whose old content is also named `oldContent` (or was none).
        enum class Kind
        {
            Moved,
            Linked,
            Replaced
        } kind;
        QString from, to, oldContent;
    };

    // True, with the error set, when a folder stands under a name the save would move or replace.
    bool refuseFolders();
    // Removes what an interrupted save left, other than this save's staged files (`own`).
    void removeLeftovers(const QStringList& own);
    // The names in a folder (ending in "/") as this save first found it, before it moved anything there: one
    // listing per folder and save.
    const QStringList& namesIn(const QString& folder);
    static bool leftBehind(const QString& dir, const QStringList& names, const QString& base, const QString& extension,
        const QStringList& own);
    bool move(
        const QString& from, const QString& to, Step::Kind kind = Step::Kind::Moved, const QString& oldContent = {});
    bool link(const QString& existing, const QString& newName);
    bool duplicate(const QString& existing, const QString& newName);
    bool sameContent(const QString& a, const QString& b);
    static QString asideName(const QString& path);
    bool moveAside(const QString& path);
    void rollBack();
    void discardStaged();

    QString m_folder;
    FileOps& m_ops;
    std::vector<std::pair<QString, QString>> m_staged; // temporary path, final path
    std::vector<std::pair<QString, QString>> m_rotations; // base, extension
    std::vector<Step> m_done; // in order
    std::vector<QString> m_aside; // files moved out of the way, deleted on success
    QHash<QString, QStringList> m_listings;
    QString m_error;
    bool m_committed = false;
};
