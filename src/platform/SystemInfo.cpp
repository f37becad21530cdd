#include "platform/SystemInfo.h"

#include "platform/FolderPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace SystemInfo {

QString logonUserName()
{
    const passwd* pw = ::getpwuid(::getuid());
    if (pw == nullptr || pw->pw_name == nullptr || pw->pw_name[0] == '\0')
        return QStringLiteral("Default User");
    return QFile::decodeName(pw->pw_name);
}

QString programFolder()
{
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString target = exe.symLinkTarget();
    if (target.isEmpty() && QCoreApplication::instance() != nullptr)
        return withTrailingSlash(QCoreApplication::applicationDirPath());
    if (target.isEmpty())
        return withTrailingSlash(QDir::currentPath());
    return withTrailingSlash(QFileInfo(target).path());
}

QString findProgramFile(const QString& name)
{
    return findProgramFile(name, programFolder());
}

QString findProgramFile(const QString& name, const QString& folder)
{
    const QString beside = withTrailingSlash(folder) + name;
    if (QFileInfo(beside).isFile())
        return beside;
    const QString installed = QDir::cleanPath(withTrailingSlash(folder) + QStringLiteral("../share/kalvento/") + name);
    if (QFileInfo(installed).isFile())
        return installed;
    return {};
}

QString findProgramModule(const QString& baseName, const QString& folder)
{
    const QString file = QStringLiteral("lib") + baseName + QStringLiteral(".so");
    for (const QString& candidate : {withTrailingSlash(folder) + file,
             QDir::cleanPath(withTrailingSlash(folder) + QStringLiteral("../lib/kalvento/") + file)}) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QString findProgramHelper(const QString& name, const QString& folder)
{
    for (const QString& candidate : {withTrailingSlash(folder) + name,
             QDir::cleanPath(withTrailingSlash(folder) + QStringLiteral("../lib/kalvento/") + name)}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return {};
}

QString downloadsFolder()
{
    return withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

QString homeFolder()
{
    return withTrailingSlash(QDir::homePath());
}

QString defaultDataFolder()
{
    const QString folder = withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        + QStringLiteral("Kalvento/");
    QDir().mkpath(folder);
    return folder;
}

OsVersion osVersion()
{
    return {2, 10, 0, {}};
}

QString WindowsEditionLabel(const OsVersion& v)
{
    if (v.platformId == 1) {
        if (v.major != 4)
            return QStringLiteral("9x version (unknown)");
        if (v.minor == 0) {
            const bool osr2 = v.servicePack.startsWith(QLatin1Char('B')) || v.servicePack.startsWith(QLatin1Char('C'));
            return osr2 ? QStringLiteral("95 OSR2") : QStringLiteral("95");
        }
        if (v.minor == 10)
            return v.servicePack.startsWith(QLatin1Char('A')) ? QStringLiteral("98 SE") : QStringLiteral("98");
        if (v.minor == 90)
            return QStringLiteral("ME");
        return {};
    }
    if (v.platformId == 2) {
        if (v.major <= 4)
            return QStringLiteral("NT");
        if (v.major == 5) {
            switch (v.minor) {
            case 0:
                return QStringLiteral("2000");
            case 1:
                return QStringLiteral("XP");
            case 2:
                return QStringLiteral("Server 2003");
            default:
                return {};
            }
        }
        if (v.major == 6) {
            switch (v.minor) {
            case 0:
                return QStringLiteral("Vista");
            case 1:
                return QStringLiteral("Windows 7");
            case 2:
                return QStringLiteral("Windows 8");
            default:
                break;
            }
            return v.minor > 2 ? QStringLiteral("Future Windows version (unknown)") : QString();
        }
        return QStringLiteral("Future Windows version (unknown)");
    }
    return {};
}

bool isNtFamilyLabel(const QString& label)
{
    static const char* const nt[]
        = {"NT", "2000", "XP", "Server 2003", "Vista", "Windows 7", "Windows 8", "Future Windows version (unknown)"};
    for (const char* n : nt) {
        if (label == QLatin1String(n))
            return true;
    }
    return false;
}

DaylightFacts daylightFacts(const QTimeZone& zone, const QDateTime& moment)
{
    DaylightFacts facts;
    if (!zone.isValid() || !zone.hasDaylightTime())
        return facts;
    // The daylight offset of the moment or, while standard time is in effect, of the coming transition;
    // a zone that has given up daylight saving has none.
    int offset = zone.daylightTimeOffset(moment);
    if (offset == 0) {
        const QTimeZone::OffsetData next = zone.nextTransition(moment);
        if (next.atUtc.isValid())
            offset = next.daylightTimeOffset;
    }
    if (offset <= -86400 || offset >= 86400)
        offset = 0;
    bool daylight = zone.isDaylightTime(moment);
    // Zones whose summer time is their standard time (a negative daylight offset in winter) still
    // count the summer as the daylight period, as Windows does.
    if (offset < 0) {
        offset = -offset;
        daylight = !daylight;
    }
    facts.active = daylight && offset != 0;
    facts.shift = offset / 86400.0;
    return facts;
}

DaylightFacts daylightFacts()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return daylightFacts(zone, QDateTime::currentDateTime().toTimeZone(zone));
}

} // namespace SystemInfo
