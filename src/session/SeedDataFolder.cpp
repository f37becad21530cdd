#include "session/SeedDataFolder.h"

#include "platform/FolderPath.h"
#include "settings/Settings.h"
#include "support/FileCopy.h"

#include <QDir>
#include <QDirIterator>

namespace {

// What the name filter "*.dat" finds, stopping at the first: the program folder may hold thousands.
bool holdsDataFile(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool SeedDataFolder(const QString& dataFolder, const std::function<QString()>& sourceFolder, bool ntFamily)
{
    if (!ntFamily || holdsDataFile(dataFolder))
        return false;
    const QString source = sourceFolder();
    if (source.isEmpty())
        return false;
    const QString to = withTrailingSlash(dataFolder);
    const QString from = withTrailingSlash(source);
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
