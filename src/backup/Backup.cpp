#include "backup/Backup.h"

#include "platform/FolderPath.h"
#include "platform/NewFile.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "platform/Win1252.h"
#include "settings/Settings.h"
#include "support/FileCopy.h"
#include "support/TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace Backup {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString storedText(const SettingsStore& store, const char* name)
{
    return store.kind(QLatin1String(name)) == SettingsStore::Kind::Missing
        ? QString()
        : store.value(QLatin1String(name)).toString();
}

} // namespace

QString storedBackupPath(const SettingsStore& store)
{
    return storedText(store, kBackupPath);
}

QString backupPath(const SettingsStore& store)
{
    QString path = storedBackupPath(store);
    if (path.isEmpty())
        path = SystemInfo::homeFolder();
    // A full path; QFileInfo drops a final "/", which is put back.
    return withTrailingSlash(QFileInfo(path).absoluteFilePath());
}

QString browseStartFolder(const QString& backupPath)
{
    const QString start = TextBeforeLastChar(QLatin1Char('/'), withTrailingSlash(backupPath));
    // Only a folder of the program's own dated form; "/home/jean-luc" is a home.
    const QString last = TextAfterLastChar(QLatin1Char('/'), start);
    if (last.size() == 10 && QDate::fromString(last, QStringLiteral("yyyy-MM-dd")).isValid())
        return TextBeforeLastChar(QLatin1Char('/'), start) + QLatin1Char('/');
    return start;
}

QString makeDatedFolder(const QString& chosenPath, const QDate& day)
{
    const QString path = withTrailingSlash(chosenPath);
    const QString chosen = TextBeforeLastChar(QLatin1Char('/'), path);
    const QString last = TextAfterLastChar(QLatin1Char('/'), chosen);
    QString target = last == QLatin1String("Kalvento") ? chosen + QLatin1Char('/') : path + QStringLiteral("Kalvento/");
    QDir().mkdir(target);
    target += day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('/');
    QDir().mkdir(target);
    return target;
}

QString sourceFolder(const SettingsStore& store, const QString& dataFolder)
{
    const QString name = storedText(store, kNameOfFile);
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return dataFolder;
    return name.left(slash + 1);
}

BackupRun copyNewerFiles(const QString& source, const QString& destination)
{
    BackupRun run;
    run.destination = destination;
    for (const char* extension : {"dat", "trn"})
        CopyNewerFilesReport(source, destination, QLatin1String(extension), run.copied, run.report);
    return run;
}

bool writeListFile(const QString& destination, const QStringList& copied, QString* error)
{
    QByteArray bytes;
    for (const QString& path : copied)
        bytes += Win1252::encode(path) + "\r\n";
    const QString fileName = destination + QLatin1String(kListFileName);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Staged new under a name of its own and renamed over the list (or a link planted in its place).
        const QString temp = destination + QStringLiteral(".") + QLatin1String(kListFileName) + QStringLiteral(".new-")
            + QString::number(QRandomGenerator::global()->generate64(), 16);
        const int mode = NewFile::modeOf(fileName);
        int code = NewFile::write(temp, bytes, mode >= 0 ? mode : NewFile::defaultMode());
        if (code == 0) {
            std::error_code ec;
            std::filesystem::rename(temp.toStdString(), fileName.toStdString(), ec);
            code = ec.value();
            if (code == 0)
                return true;
            QFile::remove(temp);
        }
        if (error)
            *error = fileName + QStringLiteral(": ") + QString::fromStdString(std::generic_category().message(code));
    }
    return false;
}

Notice backupNotice(const BackupRun& run, Language language)
{
    if (run.report.isEmpty()) {
        return {language == Language::Dutch
                ? QStringLiteral("Er zijn geen nieuwere versie gevonden van de bestanden, die al in ") + run.destination
                    + QStringLiteral(" staan.")
                : QStringLiteral("No newer versions of your files in ") + run.destination
                    + QStringLiteral(" have been found."),
            QString()};
    }
    Notice notice;
    notice.first
        = (language == Language::Dutch ? QStringLiteral("Van de volgende bestanden zijn Backups gemaakt in de map ")
                                       : QStringLiteral("Next files have been Backed Up in the folder "))
        + run.destination + QLatin1Char(':') + kCrLf;
    for (const QString& line : run.report)
        notice.second += QStringLiteral("- ") + line + QLatin1Char(',') + kCrLf;
    return notice;
}

Notice noBackupNotice(Language language)
{
    return {pick(language, "Er is geen backup gemaakt.", "No files have been backed up."), QString()};
}

RestoreRun restoreFiles(const QString& folder, const QStringList& names, const QString& dataFolder)
{
    RestoreRun run;
    for (const QString& name : names) {
        const QString destination = dataFolder + name;
        if (CopyFileByName(withTrailingSlash(folder) + name, destination, false)) {
            run.restored = true;
            run.listText += QStringLiteral("- ") + destination + QLatin1Char(',') + kCrLf;
            run.names << name;
        }
    }
    return run;
}

Notice restoreNotice(const RestoreRun& run, Language language)
{
    if (!run.restored)
        return noRestoreNotice(language);
    QString first = pick(language, "De volgende bestanden zijn hersteld:\r\n", "Next files have been restored:\r\n")
        + run.listText;
    if (run.reread)
        first += pick(language, "De waarschuwingen zijn opnieuw gelezen.", "The alerts have been read again.");
    return {first, QString()};
}

Notice noRestoreNotice(Language language)
{
    return {pick(language, "Er zijn geen bestanden hersteld", "No files have been restored"), QString()};
}

} // namespace Backup
