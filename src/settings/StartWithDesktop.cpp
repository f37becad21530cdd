#include "settings/StartWithDesktop.h"

#include "platform/Autostart.h"
#include "platform/FolderPath.h"
#include "platform/SystemInfo.h"
#include "settings/ProcessEnd.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

void setError(QString* error, const QString& text)
{
    if (error != nullptr)
        *error = text;
}

} // namespace

QString DesktopPaths::program() const
{
    if (!programFile.isEmpty())
        return programFile;
    return withTrailingSlashUnlessEmpty(programFolder) + QString::fromLatin1(StartNames::ProgramFileName);
}

QString DesktopPaths::companion() const
{
    return withTrailingSlashUnlessEmpty(programFolder) + QString::fromLatin1(StartNames::CompanionFileName);
}

DesktopPaths currentDesktopPaths()
{
    DesktopPaths paths;
    paths.programFolder = SystemInfo::programFolder();
    paths.autostartFolder = Autostart::userFolder();
    if (QCoreApplication::instance() != nullptr)
        paths.programFile = QCoreApplication::applicationFilePath();
    return paths;
}

QString DesktopExecArgument(const QString& argument)
{
    return Autostart::argumentText(argument);
}

QString DesktopExecValue(const QString& target, const QStringList& arguments)
{
    return Autostart::commandText(target, arguments);
}

bool CreateAutostartEntry(const QString& target, const QString& workingFolder, const QString& name,
    const QStringList& arguments, const QString& autostartFolder, QString* error)
{
    return Autostart::write(
        {name, target, arguments, workingFolder, QString::fromLatin1(StartNames::IconName)}, autostartFolder, error);
}

bool RemoveAutostartEntry(const QString& name, const QString& autostartFolder, QString* error)
{
    return Autostart::remove(name, autostartFolder, error);
}

bool ApplyStartWithDesktop(bool flag, const DesktopPaths& paths, QString* error, ProcessList& processes)
{
    bool ok = true;
    QString listError;
    // Without its program file no companion can have been started from it; the process list is
    // read only when there is one.
    if (QFileInfo::exists(paths.companion()))
        EndProcessesByPath(paths.companion(), processes, &listError);
    if (!listError.isEmpty()) {
        setError(error, listError);
        ok = false;
    }

    QString removeError;
    // An entry that the desktop's autostart settings switched off stays, so that they still show it.
    const bool switchedOff = Autostart::state(QString::fromLatin1(StartNames::ProgramName), paths.autostartFolder)
        == Autostart::EntryState::SwitchedOff;
    if ((flag || !switchedOff)
        && !RemoveAutostartEntry(QString::fromLatin1(StartNames::ProgramName), paths.autostartFolder, &removeError))
        ok = false;
    if (!RemoveAutostartEntry(QString::fromLatin1(StartNames::CompanionEntryName), paths.autostartFolder,
            removeError.isEmpty() ? &removeError : nullptr))
        ok = false;
    if (!removeError.isEmpty())
        setError(error, removeError);

    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();

    if (flag) {
        QString createError;
        if (!CreateAutostartEntry(paths.program(), paths.programFolder, QString::fromLatin1(StartNames::ProgramName),
                {QString::fromLatin1(StartNames::StartArgument)}, paths.autostartFolder, &createError)) {
            setError(error, createError);
            ok = false;
        }
    }
    return ok;
}
