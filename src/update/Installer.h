// Starting a downloaded installer: its name as shown, the check of its digest, and the silent start.
#pragma once

#include "platform/Language.h"

#include <QString>
#include <QStringList>

namespace Installer {

// The maker's name prefix of product names; the letter after it is the one upper-cased in a display name.
inline constexpr const char* kMakerPrefix = "kv";

// "/SP-", "/silent", "/noicons".
QStringList arguments();

// The download name's part before its first "." without digits, its first letter (after the maker's prefix)
// upper-cased: "kalvento230a.exe" gives "Kalvento".
QString displayName(const QString& downloadName);

// The SHA-256 digest of a file in lower-case hexadecimal; "" when it cannot be read.
QString sha256Hex(const QString& path);

struct StartResult
{
    bool started = false;
    // Why it was not started, in the program's language.
    QString reason;
};

// Starts `path` with arguments() when its SHA-256 digest equals `expectedDigest` (hexadecimal, letter case
// ignored), after making it executable for its owner only. No shell is involved.
StartResult start(const QString& path, const QString& expectedDigest, Language language);

} // namespace Installer
