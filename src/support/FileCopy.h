// Folder creation, drive facts and file copying that keeps file dates right between fixed and other drives.
#pragma once

#include <QString>
#include <QStringList>

// Folders passed in end in "/"; an extension is given without the dot. Files are matched as "*.<extension>"
// (letter case ignored, hidden files included, folders and special files left out).

// Creates the folder with its parents and makes it the current directory; each step is tried twice.
void MakeFolderAndEnter(const QString& path);
// The kind name of the drive of a path: "DRIVE_FIXED", "DRIVE_REMOVABLE", ... or "".
QString DriveKindName(const QString& path);
// The label of the drive of a path, or "Error <code> <message>".
QString VolumeLabel(const QString& path);

// Copies one file and stamps the copy with the source's date, corrected by the daylight shift while daylight
// saving is in effect and exactly one of the two drives is fixed. An existing destination is replaced whole
// (never left half written) unless failIfExists is set, which refuses it.
bool CopyFileKeepDate(const QString& source, const QString& destination, bool failIfExists);
// Creates the destination's folder with its parents, then CopyFileKeepDate.
bool CopyFileByName(const QString& source, const QString& destination, bool failIfExists);
// Every file of the extension except one named exactly "unins000.dat".
void CopyAllFiles(
    const QString& sourceFolder, const QString& destinationFolder, const QString& extension, bool failIfExists);
// Copies the files of the extension that are newer than their copies or have none.
void CopyNewerFiles(const QString& extension, const QString& sourceFolder, const QString& destinationFolder);
// The same; each copied file's path goes to both lists, each failure only to the report as
// "<path> Not copied (error <code>: <what the code means>)", or "<path> Not copied (a link)".
void CopyNewerFilesReport(const QString& sourceFolder, const QString& destinationFolder, const QString& extension,
    QStringList& copied, QStringList& report);
// Deletes one file; failures are ignored.
void DeleteFileByName(const QString& path);

// The error code (errno value) of the last failed copy of this thread; 0 after a successful one.
int lastCopyError();
