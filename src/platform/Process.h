// The running process itself: how it meets the file size limit, whether it writes to a terminal, stopping it,
// ending with its parent.
#pragma once

namespace Process {

// A write beyond the file size limit then fails with an error instead of ending the process.
void ignoreFileSizeSignal();
// Whether standard output goes to a terminal.
bool stdoutIsTerminal();
// Stops the process until it is continued or killed from outside (for tests that end it mid-operation).
void stopSelf();
// A helper process ends when the process that started it ends, even while it is busy and reads nothing.
void endWithParent();

} // namespace Process
