#include "session/SeedDataFolder.h"

#include "platform/FolderPath.h"
#include "settings/Settings.h"
#include "support/FileCopy.h"

#include <QDir>

namespace {

bool holdsDataFile(const QString& folder)
{
    const QDir dir(folder);
    return !dir.entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

} // namespace

bool SeedDataFolder(const QString& dataFolder, const QString& sourceFolder, bool ntFamily)
{
    if (!ntFamily || holdsDataFile(dataFolder))
        return false;
    const QString to = withTrailingSlash(dataFolder);
    const QString from = withTrailingSlash(sourceFolder);
    QDir().mkpath(to);
    CopyAllFiles(from, to, QStringLiteral("dat"), true);
    CopyAllFiles(from, to, QStringLiteral("trn"), true);
    return true;
}

QString seedSourceFolder(const QString& programFolder)
{
    const QString own = withTrailingSlash(programFolder);
    if (holdsDataFile(own))
        return own;
    const QString shared = QDir::cleanPath(own + QStringLiteral("../share/kalvento")) + QLatin1Char('/');
    return holdsDataFile(shared) ? shared : own;
}
