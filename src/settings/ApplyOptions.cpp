#include "settings/ApplyOptions.h"

#include "model/AlertList.h"
#include "platform/Autostart.h"
#include "support/FileCopy.h"

OptionsApplied ApplyOptions(Settings& s, const OptionsToApply& o)
{
    OptionsApplied result;

    bool rowsChanged = false;
    if (o.list != nullptr) {
        result.rowsChanged = applyDefaultDaysAhead(*o.list, s.previousDaysAhead, o.daysAhead);
        rowsChanged = result.rowsChanged > 0 && s.previousDaysAhead != o.daysAhead;
        s.previousDaysAhead = o.daysAhead;
        result.listChanged = true;
    }

    const QString wanted = o.typedFolder.isEmpty() ? s.dataFolder : withTrailingSlash(o.typedFolder);
    if (wanted != s.folderAtLoad) {
        if (o.copyFiles) {
            if (o.copying)
                o.copying(true);
            QStringList report;
            for (const char* extension : {"dat", "trn"})
                CopyNewerFilesReport(s.folderAtLoad, wanted, QLatin1String(extension), result.copied, report);
            for (const QString& line : std::as_const(report))
                if (!result.copied.contains(line))
                    result.notCopied << line;
            result.filesCopied = true;
            if (o.copying)
                o.copying(false);
        }
        // A folder that got only some of the files would seem to have lost alerts: the folder in use stays.
        if (result.notCopied.isEmpty() && (!o.leavingFolder || o.leavingFolder(rowsChanged))) {
            s.dataFolder = wanted;
            result.folderMoved = true;
        } else {
            s.dataFolder = s.folderAtLoad;
            result.refusedFolder = wanted;
        }
    } else {
        s.dataFolder = wanted;
    }
    s.folderAtLoad = s.dataFolder;

    s.startupOn = o.startupOn;
    QString error;
    ProcessList& processes = o.processes != nullptr ? *o.processes : systemProcessList();
    if (!ApplyStartWithDesktop(s.startupOn, o.desktop, &error, processes)) {
        result.autostartApplied = false;
        result.messages << error;
    }
    // An entry that the desktop's autostart settings switched off stays, so that they still show it.
    if (!s.startupOn
        && Autostart::state(QString::fromLatin1(StartNames::ProgramName), o.desktop.autostartFolder)
            != Autostart::EntryState::SwitchedOff)
        RemoveAutostartEntry(QString::fromLatin1(StartNames::ProgramName), o.desktop.autostartFolder);

    s.copyOn = o.copyFiles;
    s.timerOn = o.timerOn;
    s.autoUpdate = o.autoUpdate;
    s.soundOn = o.soundOn;
    s.notificationsOn = o.notificationsOn;
    s.showMissed = o.showMissed;
    s.shortDate = o.shortDate;
    s.daysAfter = o.daysAfter;
    s.daysAhead = o.daysAhead;
    s.previousDaysAhead = o.daysAhead;
    s.duration = o.duration;
    return result;
}
