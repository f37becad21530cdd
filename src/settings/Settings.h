// The persistent settings of group "Defaults": every value with its name, default and range.
#pragma once

#include "platform/FolderPath.h"
#include "platform/Language.h"
#include "platform/SettingsStore.h"

#include <QString>

#include <array>
#include <functional>

class AlertList;

struct IntSetting
{
    const char* name;
    int defaultValue;
    int min;
    int max;
};

namespace SettingKeys {
// Geometry, stored first.
inline constexpr IntSetting Top {"Top", 100, INT_MIN, INT_MAX};
inline constexpr IntSetting Left {"Left", 200, INT_MIN, INT_MAX};
inline constexpr IntSetting Height {"Height", 400, INT_MIN, INT_MAX};
inline constexpr IntSetting Width {"Width", 700, INT_MIN, INT_MAX};
inline constexpr IntSetting EditTop {"EditTop", 100, INT_MIN, INT_MAX};
inline constexpr IntSetting EditLeft {"EditLeft", 200, INT_MIN, INT_MAX};
inline constexpr std::array<IntSetting, 5> EditColWidth {{
    {"EditCol0Width", 118, INT_MIN, INT_MAX},
    {"EditCol1Width", 88, INT_MIN, INT_MAX},
    {"EditCol2Width", 70, INT_MIN, INT_MAX},
    {"EditCol3Width", 285, INT_MIN, INT_MAX},
    {"EditCol4Width", 60, INT_MIN, INT_MAX},
}};
inline constexpr IntSetting OptionsTop {"OptionsTop", 100, INT_MIN, INT_MAX};
inline constexpr IntSetting OptionsLeft {"OptionsLeft", 200, INT_MIN, INT_MAX};
inline constexpr const char* PathForFiles = "Path for files";
inline constexpr const char* FileName = "FileName";
inline constexpr IntSetting StartupOn {"Startup On", 0, INT_MIN, INT_MAX};
inline constexpr IntSetting CopyOn {"Copy On", 0, INT_MIN, INT_MAX};
inline constexpr IntSetting SoundOn {"Sound On", 1, INT_MIN, INT_MAX};
inline constexpr IntSetting DaysAfter {"Number of Days After", 3, 0, 10};
inline constexpr IntSetting DaysAhead {"Number of Days", 30, 0, 31};
inline constexpr IntSetting ShortDate {"Short Date", 1, INT_MIN, INT_MAX};
inline constexpr IntSetting TimerOn {"Timer On", 0, INT_MIN, INT_MAX};
inline constexpr IntSetting Duration {"Duration", 60, 10, 99};
inline constexpr IntSetting AutoUpdate {"AutoUpdate", 1, INT_MIN, INT_MAX};
} // namespace SettingKeys

struct Settings
{
    int top = 100, left = 200, height = 400, width = 700;
    int editTop = 100, editLeft = 200;
    std::array<int, 5> editColWidths {118, 88, 70, 285, 60};
    int optionsTop = 100, optionsLeft = 200;

    // Always ends with "/" once loaded.
    QString dataFolder;
    QString fileName;
    bool startupOn = false;
    bool copyOn = false;
    bool soundOn = true;
    int daysAfter = 3; // 0..10
    int daysAhead = 30; // 0..31, the default days ahead of an alert
    bool shortDate = true;
    bool timerOn = false;
    int duration = 60; // 10..99 seconds
    bool autoUpdate = true;

    // Process-wide values the apply step keeps.
    QString folderAtLoad;
    int previousDaysAhead = 30;

    static QString defaultDataFileName(Language language);
};

// Reads every value; a missing or unreadable value gives its default, spin values are brought
// into range. `defaultDataFolder` is asked only when "Path for files" is empty.
Settings LoadSettings(const SettingsStore& store, Language language, const std::function<QString()>& defaultDataFolder);
// Both return false when the store could not write the values; settingsWriteError() tells the user.
bool StoreSettings(SettingsStore& store, const Settings& settings);
bool StoreFileName(SettingsStore& store, const QString& fileName);
// "Unable to write to " + the store's file.
QString settingsWriteError(const SettingsStore& store);

// Every row whose days ahead holds `oldDefault` gets `newDefault`; rows that are not a number stay.
void applyDefaultDaysAhead(AlertList& list, int oldDefault, int newDefault);
