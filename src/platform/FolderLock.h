// One writer per data folder: an advisory lock on a lock file inside the folder, taken by the window for its
// whole run and by `kalvento-cli add` for its load and save, whatever temporary or runtime folder each has.
#pragma once

#include <QString>

class FolderLock
{
public:
    enum class Role
    {
        None,
        Window,
        Writer
    };
    // The lock file inside a locked folder; removed when the lock is released.
    static constexpr const char* kFileName = ".Kalvento.lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder for `role`, waiting up to `waitMs` while a writer holds it; a window holding it is not
    // waited for. True when taken; false with holder() saying who has it (None when the lock file cannot be
    // made, with error() saying why).
    bool acquire(const QString& folder, Role role, int waitMs);
    void release();

    bool isHeld() const { return m_fd >= 0; }
    // The folder as it was given to acquire().
    QString folder() const { return m_folder; }
    Role holder() const { return m_holder; }
    QString error() const { return m_error; }

private:
    int m_fd = -1;
    QString m_folder;
    QString m_path;
    Role m_holder = Role::None;
    QString m_error;
};
