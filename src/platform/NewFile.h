// Writing a file that did not exist before, as the staging step of a save or a copy.
#pragma once

#include <QByteArray>
#include <QString>

namespace NewFile {

// Creates `path` exclusively (never through a link, never over an existing name), writes `bytes`, gives it
// `mode` (permission bits) before anything is written and flushes it to disk; with mode -1 the file stays
// readable by its owner only until setMode() gives it its final mode. On failure the file it created is
// removed again. Returns 0 or an errno value.
int write(const QString& path, const QByteArray& bytes, int mode = -1);

// The permission bits of an existing file, following links; -1 when there is none.
int modeOf(const QString& path);
// The mode a new file gets by the user's file creation mask.
int defaultMode();
bool setMode(const QString& path, int mode);

} // namespace NewFile
