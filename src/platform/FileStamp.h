// What identifies a file's content without reading it: which file it is, its size and its last change.
#pragma once

#include <QString>
#include <QtGlobal>

struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    // A link is followed: a save writes where it points.
    static FileStamp of(const QString& path);
    bool operator==(const FileStamp&) const = default;
};
