// Reading a file the user may not have meant: only a regular file, without blocking, up to a size cap.
#pragma once

#include <QByteArray>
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

} // namespace RegularFile
