// Writing a file that did not exist before, as the staging step of a save or a copy.
#pragma once

#include <QByteArray>
#include <QString>

namespace NewFile {

// Creates `path` exclusively (never through a link, never over an existing name), writes `bytes`, gives it
// `mode` (permission bits; -1 keeps the default) and flushes it to disk. On failure the file it created is
// removed again. Returns 0 or an errno value.
int write(const QString& path, const QByteArray& bytes, int mode = -1);

// The permission bits of an existing file, following links; -1 when there is none.
int modeOf(const QString& path);

} // namespace NewFile
