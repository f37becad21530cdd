// The one-instance rule: where this user's running instance listens, and whether one answers there.
#pragma once

#include <QString>

// The folder for this user's sockets, without a trailing "/": $XDG_RUNTIME_DIR when it is set, else
// QStandardPaths::RuntimeLocation, else a folder made for it in the temporary folder. Each is taken only
// when it is a folder (not a link) of this user with mode 0700. Empty when none is.
QString userRuntimeFolder();
// "Kalvento" in the user's runtime folder; the one place the path is made, for the server and for the check.
// Empty when there is no runtime folder: then no instance can be found or offered.
QString singleInstancePath();
// True when a server at that path (or with that local server name) accepts a connection within the wait.
bool isInstanceRunning(int waitMs = 500);
bool isInstanceRunning(const QString& name, int waitMs);
