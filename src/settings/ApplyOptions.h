// Applying the options to the run: the default days ahead over the alert list, the data folder and its
// files, the autostart entry and the flags. No windows: the options dialog asks and shows what it returns.
#pragma once

#include "settings/Settings.h"
#include "settings/StartWithDesktop.h"

#include <QString>
#include <QStringList>
#include <functional>

class AlertList;
class ProcessList;

struct OptionsToApply
{
    // The values of the dialog's controls.
    QString typedFolder; // empty keeps the data folder
    bool startupOn = SettingKeys::StartupOn.defaultValue;
    bool copyFiles = SettingKeys::CopyOn.defaultValue;
    bool soundOn = SettingKeys::SoundOn.defaultValue;
    bool notificationsOn = SettingKeys::NotificationsOn.defaultValue;
    bool showMissed = SettingKeys::ShowMissed.defaultValue;
    bool shortDate = SettingKeys::ShortDate.defaultValue;
    bool timerOn = SettingKeys::TimerOn.defaultValue;
    bool autoUpdate = SettingKeys::AutoUpdate.defaultValue;
    int daysAfter = SettingKeys::DaysAfter.defaultValue;
    int daysAhead = SettingKeys::DaysAhead.defaultValue;
    int duration = SettingKeys::Duration.defaultValue;

    // The loaded alert list; null while none is loaded, and then no row is touched.
    AlertList* list = nullptr;
    DesktopPaths desktop;
    // Null: the system's process list, for ending the companion scheduler.
    ProcessList* processes = nullptr;
    // Called with true before the data files are copied and with false after, as for a wait cursor.
    std::function<void(bool)> copying;
    // Called when the data folder is about to change, after the files were copied and while the settings still
    // name the folder in use: the run saves there what it holds. `rowsChanged`: the new default days ahead went
    // into rows of the list. False keeps that folder.
    std::function<bool(bool rowsChanged)> leavingFolder;
};

struct OptionsApplied
{
    // The default days ahead went over the loaded list. The list counts as changed even when no row
    // held the previous default.
    bool listChanged = false;
    int rowsChanged = 0;
    // The data folder is now another one than the folder at load.
    bool folderMoved = false;
    // Another folder was asked for and the folder in use was kept: a file failed to copy, or leavingFolder
    // said no.
    QString refusedFolder;
    // Copying was asked for a new folder: the data files newer than their copies there were copied. `copied`
    // holds their paths, `notCopied` "<path> Not copied (error <code>: <its meaning>)" for each failure.
    bool filesCopied = false;
    QStringList copied;
    QStringList notCopied;
    // False when the autostart entry could not be made or removed; the reason is in `messages`.
    bool autostartApplied = true;
    // Warnings for the user, in the order they arose.
    QStringList messages;
};

// Brings `options` into `settings` with their consequences, in the dialog's order of steps.
OptionsApplied ApplyOptions(Settings& settings, const OptionsToApply& options);
