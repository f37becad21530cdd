// The version list of the maker's web host: the program's own line, its fields, and the comparison with the
// running version.
#pragma once

#include <QString>
#include <QStringList>

// The outcomes of a version check.
enum CheckCode : int
{
    CodeNoUpdateNeeded = 0,
    CodeNoServerReaction = 1,
    CodeFileTooSmall = 2,
    CodeProgramNotFound = 3,
    CodeUpdateAdvised = 4,
    CodePingTimeout = 5,
    CodeListTooLarge = 6,
    CodeCheckTooSlow = 7,
};

// Results of DownloadVersionList that are no list.
inline const QString kListNoReaction = QStringLiteral("1");
inline const QString kListTooSmall = QStringLiteral("2");
// A downloaded list shorter than this is no list.
inline constexpr int kMinimumListLength = 50;

struct CurrentVersion
{
    QString digits;
    // One lower-case letter, or "" when the version text ends otherwise.
    QString letter;
};

// "version 2.21c" gives digits "221" and letter "c".
CurrentVersion CurrentVersionOf(const QString& versionText);

// Splits a line at commas; an empty field becomes one NUL character and an empty last field is dropped.
QStringList SplitVersionFields(const QString& line);

struct VersionEntry
{
    QString downloadName; // field 1
    QString latestDigits;
    QString latestLetter; // the first character of field 2
    int installerSize = 0; // field 3, units of 1,024 bytes
    QString digest; // field 4: SHA-256 of the installer, hexadecimal
    QString dutchText; // field 5
    QString englishText; // field 6
};

// The part of a file name before its first "."; the whole name when it has none.
QString PartBeforeFirstDot(const QString& name);
// A name that stays inside the folder it is put in: no folder separators, no "." or "..", no control characters.
bool IsPlainFileName(const QString& name);

// Reads the program's line: the first occurrence of the program name followed by a comma, up to the next
// carriage return. False when there is none, or the line has no carriage return, fewer than five fields,
// a non-numeric field 3 or a download name that is no plain file name.
bool ReadProgramEntry(const QString& list, const QString& programName, VersionEntry& entry);

// CodeUpdateAdvised or CodeNoUpdateNeeded: equal digits compare the letters, a missing letter lowest;
// otherwise the digits compare as texts.
int CompareVersions(const CurrentVersion& current, const QString& latestDigits, const QString& latestLetter);

// Digits "230" and letter "a" give "2.30a".
QString LatestVersionText(const QString& digits, const QString& letter);

// The code of a downloaded list (or of the "1" or "2" that stands for none) for the running version, with the
// entry read from it.
int EvaluateVersionList(
    const QString& downloaded, const QString& programName, const QString& versionText, VersionEntry& entry);
