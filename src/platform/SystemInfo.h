// Facts about the system: user, folders, the reported Windows edition and the daylight-saving state.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace SystemInfo {

// The logon name of the user running the program; "Default User" when it cannot be found.
QString logonUserName();
// Folder of the running executable, ending in "/".
QString programFolder();
// A file the program keeps beside itself: the program folder first, then ../share/kalvento/ beside it.
// "" when neither holds it.
QString findProgramFile(const QString& name);
QString findProgramFile(const QString& name, const QString& programFolder);
// A module of the program (a shared library loaded on first use) by its base name: beside the program first,
// then in ../lib/kalvento/ beside it. "" when neither holds it.
QString findProgramModule(const QString& baseName, const QString& programFolder);
// A helper program of the program by its name, in the same places as its modules. "" when neither holds it.
QString findProgramHelper(const QString& name, const QString& programFolder);
// The user's Downloads folder, ending in "/".
QString downloadsFolder();
// The user's home folder, ending in "/".
QString homeFolder();
// $XDG_DATA_HOME/Kalvento/, created with its parents.
QString defaultDataFolder();

// The platform, version and service pack as Windows reports them.
struct OsVersion
{
    int platformId = 0; // 1 Windows 9x, 2 NT
    int major = 0;
    int minor = 0;
    QString servicePack;
};
// This layer reports NT 10.0.
OsVersion osVersion();
QString WindowsEditionLabel(const OsVersion& version);
bool isNtFamilyLabel(const QString& label);

struct DaylightFacts
{
    bool active = false; // daylight-saving time is in effect
    double shift = 0.0; // standard minus daylight bias, in days
};
// The daylight facts of a zone at a moment; daylightFacts() is the system zone now.
DaylightFacts daylightFacts(const QTimeZone& zone, const QDateTime& moment);
DaylightFacts daylightFacts();

} // namespace SystemInfo
