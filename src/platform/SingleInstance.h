// The one-instance rule: the local server name of this user's running instance, and whether one answers.
#pragma once

#include <QString>

// "Kalvento-<uid>"; the one place the name is made, for the server and for the check.
QString singleInstanceName();
// True when a server of that name (or of the given name) accepts a connection within the wait.
bool isInstanceRunning(int waitMs = 500);
bool isInstanceRunning(const QString& name, int waitMs);
