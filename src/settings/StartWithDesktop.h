// Starting with the desktop session: the autostart entry of the program, and ending the companion scheduler.
#pragma once

#include "platform/ProcessList.h"

#include <QString>
#include <QStringList>

namespace StartNames {
inline constexpr const char* ProgramName = "Kalvento";
inline constexpr const char* CompanionEntryName = "Kalvento_Sched";
inline constexpr const char* ProgramFileName = "kalvento";
inline constexpr const char* CompanionFileName = "kalvento_sched";
inline constexpr const char* StartArgument = "a";
// The program's icon in the icon theme.
inline constexpr const char* IconName = "kalvento";
} // namespace StartNames

struct DesktopPaths
{
    // Ends in "/".
    QString programFolder;
    // Ends in "/"; "" when it is unknown: then no entries are made or removed.
    QString autostartFolder;
    // The program's own file; "" means programFolder + "kalvento".
    QString programFile;

    QString program() const;
    // programFolder + "kalvento_sched".
    QString companion() const;
};

// The running program's folder and file, and the user's autostart folder.
DesktopPaths currentDesktopPaths();

// Ends every running companion scheduler, removes the program's and the companion's autostart entries,
// and, when `flag` is set, makes the program's entry anew (the program with "a", in its own folder).
// False with `error` set when an entry cannot be made or removed, or the process list cannot be read.
bool ApplyStartWithDesktop(
    bool flag, const DesktopPaths& paths, QString* error = nullptr, ProcessList& processes = systemProcessList());

// Writes the autostart entry `name` into autostartFolder, replacing an existing one; makes the folder when missing.
bool CreateAutostartEntry(const QString& target, const QString& workingFolder, const QString& name,
    const QStringList& arguments, const QString& autostartFolder, QString* error = nullptr);

// Deletes the autostart entry `name` from autostartFolder; a missing entry is no error.
bool RemoveAutostartEntry(const QString& name, const QString& autostartFolder, QString* error = nullptr);

// One argument of the entry's command, quoted when it needs to be (before the escapes of the whole command).
QString DesktopExecArgument(const QString& argument);
// The entry's command as it stands in the entry: program and arguments quoted.
QString DesktopExecValue(const QString& target, const QStringList& arguments);
