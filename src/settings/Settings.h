// The persistent settings of group "Defaults": every value's name, default and range in one table of keys.
#pragma once

#include "platform/FolderPath.h"
#include "platform/Language.h"
#include "platform/SettingsStore.h"
#include "product/Product.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <array>
#include <climits>
#include <functional>

class AlertList;

// An integer value; a loaded value outside [min, max] is brought to the nearest end.
struct IntSetting
{
    const char* name;
    int defaultValue;
    int min = INT_MIN;
    int max = INT_MAX;

    constexpr int bounded(int value) const { return std::clamp(value, min, max); }
};

// Stored as "1" or "0"; read as an integer that is true when it is not 0.
struct BoolSetting
{
    const char* name;
    bool defaultValue;
};

// A text value. Its default depends on the run and is given where it is loaded.
struct TextSetting
{
    const char* name;
};

namespace SettingKeys {
// Geometry of the main, edit and options windows.
inline constexpr IntSetting Top {"Top", 100};
inline constexpr IntSetting Left {"Left", 200};
inline constexpr IntSetting Height {"Height", 400};
inline constexpr IntSetting Width {"Width", 700};
inline constexpr IntSetting EditTop {"EditTop", 100};
inline constexpr IntSetting EditLeft {"EditLeft", 200};
inline constexpr std::array<IntSetting, 5> EditColWidth {{
    {"EditCol0Width", 118},
    {"EditCol1Width", 88},
    {"EditCol2Width", 70},
    {"EditCol3Width", 285},
    {"EditCol4Width", 60},
}};
inline constexpr IntSetting OptionsTop {"OptionsTop", 100};
inline constexpr IntSetting OptionsLeft {"OptionsLeft", 200};
// Empty: the default data folder.
inline constexpr TextSetting PathForFiles {"Path for files"};
// Empty: the language's default data file name.
inline constexpr TextSetting FileName {"FileName"};
inline constexpr BoolSetting StartupOn {"Startup On", false};
inline constexpr BoolSetting CopyOn {"Copy On", false};
inline constexpr BoolSetting SoundOn {"Sound On", true};
inline constexpr IntSetting DaysAfter {"Number of Days After", 3, 0, 10};
// The default days ahead of an alert.
inline constexpr IntSetting DaysAhead {"Number of Days", 30, 0, 31};
inline constexpr BoolSetting ShortDate {"Short Date", true};
inline constexpr BoolSetting TimerOn {"Timer On", false};
// The shut-off delay in seconds.
inline constexpr IntSetting Duration {"Duration", 60, 10, 99};
// Off by default where updates come from the package manager.
inline constexpr BoolSetting AutoUpdate {"AutoUpdate", Product::kSelfUpdate};
// A desktop notification for the alerts due today.
inline constexpr BoolSetting NotificationsOn {"Notifications On", true};
// At start, the past alerts of the days since the window last showed them, up to 100 days back.
inline constexpr BoolSetting ShowMissed {"Show missed alerts", true};
// The day of the window's last start run, yyyy-MM-dd; empty before the first.
inline constexpr TextSetting LastShown {"Last Shown"};

template <size_t N> constexpr std::array<int, N> defaultsOf(const std::array<IntSetting, N>& keys)
{
    std::array<int, N> values {};
    for (size_t i = 0; i < N; ++i)
        values[i] = keys[i].defaultValue;
    return values;
}
} // namespace SettingKeys

struct Settings
{
    int top = SettingKeys::Top.defaultValue;
    int left = SettingKeys::Left.defaultValue;
    int height = SettingKeys::Height.defaultValue;
    int width = SettingKeys::Width.defaultValue;
    int editTop = SettingKeys::EditTop.defaultValue;
    int editLeft = SettingKeys::EditLeft.defaultValue;
    std::array<int, 5> editColWidths = SettingKeys::defaultsOf(SettingKeys::EditColWidth);
    int optionsTop = SettingKeys::OptionsTop.defaultValue;
    int optionsLeft = SettingKeys::OptionsLeft.defaultValue;

    // Always ends with "/" once loaded.
    QString dataFolder;
    QString fileName;
    bool startupOn = SettingKeys::StartupOn.defaultValue;
    bool copyOn = SettingKeys::CopyOn.defaultValue;
    bool soundOn = SettingKeys::SoundOn.defaultValue;
    int daysAfter = SettingKeys::DaysAfter.defaultValue;
    int daysAhead = SettingKeys::DaysAhead.defaultValue;
    bool shortDate = SettingKeys::ShortDate.defaultValue;
    bool timerOn = SettingKeys::TimerOn.defaultValue;
    int duration = SettingKeys::Duration.defaultValue;
    bool autoUpdate = SettingKeys::AutoUpdate.defaultValue;
    bool notificationsOn = SettingKeys::NotificationsOn.defaultValue;
    bool showMissed = SettingKeys::ShowMissed.defaultValue;
    QString lastShown;

    // Process-wide values the apply step keeps.
    QString folderAtLoad;
    int previousDaysAhead = SettingKeys::DaysAhead.defaultValue;

    static QString defaultDataFileName(Language language);
};

// Reads every value; a missing or unreadable value gives its default, ranged values are brought
// into range. `defaultDataFolder` is asked only when "Path for files" is empty.
Settings LoadSettings(const SettingsStore& store, Language language, const std::function<QString()>& defaultDataFolder);
// Both return false when the store could not write the values; settingsWriteError() tells the user.
bool StoreSettings(SettingsStore& store, const Settings& settings);
bool StoreFileName(SettingsStore& store, const QString& fileName);
// "Last Shown" alone, as the start run records it.
bool StoreLastShown(SettingsStore& store, const QDate& day);
QDate lastShownDay(const Settings& settings);
// "Unable to write to " + the store's file.
QString settingsWriteError(const SettingsStore& store);
// The text a value is stored as.
QString settingText(int value);
QString settingText(bool value);

// Every row whose days ahead holds `oldDefault` gets `newDefault`; rows that are not a number stay.
// Returns how many rows got another text.
int applyDefaultDaysAhead(AlertList& list, int oldDefault, int newDefault);
