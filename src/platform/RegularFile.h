// Reading a file the user may not have meant: only a regular file, without blocking, up to a size cap.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace RegularFile {

enum class Result
{
    Read,
    Missing,
    NotRegular,
    TooLarge,
    Unreadable
};

// A FIFO, a device or a pseudo file that has no end (a /proc file that blocks) is never waited on.
Result read(const QString& path, qint64 cap, QByteArray& bytes);
// The same checks, for a file that is read in pieces: on Read, `file` is open on it, or stays closed for a
// file of no bytes (which a pseudo file that would block also shows).
Result open(const QString& path, qint64 cap, QFile& file);

} // namespace RegularFile
