// Backups of the data files in dated folders, and their restoration.
#pragma once

#include "platform/Language.h"

#include <QDate>
#include <QString>
#include <QStringList>

class SettingsStore;

namespace Backup {

// The dated folder of the last backup, ending in "/". One value: it is read and written under this name.
inline constexpr const char* kBackupPath = "Backup Path";
// A full data file path whose folder is the source of a backup; only read.
inline constexpr const char* kNameOfFile = "NameOfFile";
inline constexpr const char* kListFileName = "Kalvento.lst";
inline constexpr int kNoticeMilliseconds = 10000;

// "Backup Path" as stored, "" when missing.
QString storedBackupPath(const SettingsStore& store);
// "Backup Path" as a full path ending in "/"; the home folder when missing or empty.
QString backupPath(const SettingsStore& store);
// Where the folder choice opens: the backup path without its final "/", or, when its last component is a
// yyyy-mm-dd day (the dated folder of an earlier backup), its parent folder ending in "/".
QString browseStartFolder(const QString& backupPath);
// The dated folder below the chosen one (ending in "/"): chosen + "Kalvento/" + yyyy-mm-dd, or chosen +
// yyyy-mm-dd when the chosen folder is itself named "Kalvento". Creates both levels; failures show up later as
// copy failures.
QString makeDatedFolder(const QString& chosenPath, const QDate& day);
// The folder of "NameOfFile"; the data folder when that is missing or has no folder.
QString sourceFolder(const SettingsStore& store, const QString& dataFolder);

struct BackupRun
{
    QString destination;
    QStringList copied; // source paths
    QStringList report; // copied source paths and "<path> Not copied (error <code>: <its meaning>)"
};
// Copies the "dat", then the "trn" files of the source that are newer than their copies or have none.
BackupRun copyNewerFiles(const QString& source, const QString& destination);
// Replaces destination + "Kalvento.lst" with one line per copied source path; tried twice.
bool writeListFile(const QString& destination, const QStringList& copied, QString* error);

struct Notice
{
    QString first;
    QString second;
};
Notice backupNotice(const BackupRun& run, Language language);
Notice noBackupNotice(Language language);

struct RestoreRun
{
    bool restored = false;
    QString listText; // "- <destination>,\r\n" per restored file
    QStringList names; // the names of the restored files
    // The files of the run were read again from the data folder.
    bool reread = false;
};
// Copies each named file of the folder into the data folder, replacing what is there and keeping its date.
// Files that cannot be copied are left out.
RestoreRun restoreFiles(const QString& folder, const QStringList& names, const QString& dataFolder);
Notice restoreNotice(const RestoreRun& run, Language language);
Notice noRestoreNotice(Language language);

} // namespace Backup
