#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

Volumes::KindFunction& kindOverride()
{
    static Volumes::KindFunction f;
    return f;
}

// Absolute and clean, with symbolic links of the part that exists resolved.
QString resolvedPath(const QString& path)
{
    QString rest;
    QString head = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!head.isEmpty()) {
        const QFileInfo info(head);
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            const QString base = canonical.isEmpty() ? head : canonical;
            return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest);
        }
        const qsizetype cut = head.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            break;
        rest = rest.isEmpty() ? head.mid(cut + 1) : head.mid(cut + 1) + QLatin1Char('/') + rest;
        head.truncate(cut);
    }
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isAtOrUnder(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool holds(const QString& root, const QString& path)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || (path.startsWith(root) && path.at(root.size()) == QLatin1Char('/'));
}

QStorageInfo volumeOf(const QString& path)
{
    const QString p = resolvedPath(path);
    QStorageInfo best;
    qsizetype bestLength = -1;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        if (root.size() > bestLength && holds(root, p)) {
            best = v;
            bestLength = root.size();
        }
    }
    return best;
}

QByteArray readSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(64).trimmed();
}

} // namespace

namespace Volumes {

DriveKind classify(const VolumeFacts& facts)
{
    if (!facts.mounted)
        return DriveKind::NoRootDir;
    const QByteArray& t = facts.fileSystemType;
    if (t == "nfs" || t == "nfs4" || t == "cifs" || t == "smb3" || t == "smbfs" || t == "sshfs" || t == "fuse.sshfs"
        || t == "9p")
        return DriveKind::Remote;
    if (t == "iso9660" || t == "udf")
        return DriveKind::CdRom;
    if (t == "tmpfs" || t == "ramfs")
        return DriveKind::RamDisk;
    if (facts.blockDevice)
        return facts.removable ? DriveKind::Removable : DriveKind::Fixed;
    return DriveKind::Unknown;
}

QString kindName(DriveKind kind)
{
    switch (kind) {
    case DriveKind::Removable:
        return QStringLiteral("DRIVE_REMOVABLE");
    case DriveKind::Fixed:
        return QStringLiteral("DRIVE_FIXED");
    case DriveKind::Remote:
        return QStringLiteral("DRIVE_REMOTE");
    case DriveKind::CdRom:
        return QStringLiteral("DRIVE_CDROM");
    case DriveKind::RamDisk:
        return QStringLiteral("DRIVE_RAMDISK");
    case DriveKind::Unknown:
    case DriveKind::NoRootDir:
        break;
    }
    return {};
}

QString driveRoot(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QStorageInfo v = volumeOf(path);
    return v.isValid() ? v.rootPath() : QString();
}

QStringList driveRoots()
{
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        roots.append(v.rootPath());
    return roots;
}

bool isListed(const QString& root, const QByteArray& fileSystemType)
{
    static const QSet<QByteArray> kernelFileSystems = {"proc", "sysfs", "cgroup", "cgroup2", "devpts", "devtmpfs",
        "mqueue", "debugfs", "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "autofs",
        "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs", "selinuxfs", "rootfs"};
    if (kernelFileSystems.contains(fileSystemType))
        return false;
    for (const char* system : {"/proc", "/sys", "/dev", "/snap"}) {
        if (isAtOrUnder(root, QLatin1String(system)))
            return false;
    }
    // udisks mounts removable media under /run/media/<user> on some systems.
    if (isAtOrUnder(root, QStringLiteral("/run")))
        return root.startsWith(QStringLiteral("/run/media/"));
    return true;
}

QStringList listedRoots()
{
    QStringList roots {QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || roots.contains(root) || !QFileInfo(root).isDir())
            continue;
        if (isListed(root, volume.fileSystemType()))
            roots.append(root);
    }
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

bool isRemovableDevice(const QString& device, const QString& sysRoot)
{
    // /dev/disk/by-label/x and the like are links to the device node.
    const QString node = QFileInfo(device).exists() ? QFileInfo(device).canonicalFilePath() : device;
    const QString name = QFileInfo(node).fileName();
    if (name.isEmpty())
        return false;
    QString disk = name;
    const QString classEntry = sysRoot + QStringLiteral("/class/block/") + name;
    if (QFileInfo::exists(classEntry + QStringLiteral("/partition"))) {
        // A partition's sysfs folder lies inside the folder of its disk.
        const QString real = QFileInfo(classEntry).canonicalFilePath();
        disk = QFileInfo(QFileInfo(real).path()).fileName();
    }
    return readSmallFile(sysRoot + QStringLiteral("/block/") + disk + QStringLiteral("/removable")) == "1";
}

VolumeFacts volumeFacts(const QString& path)
{
    VolumeFacts facts;
    if (path.isEmpty())
        return facts;
    const QStorageInfo v = volumeOf(path);
    if (!v.isValid())
        return facts;
    facts.mounted = true;
    facts.fileSystemType = v.fileSystemType();
    facts.device = v.device();
    struct stat st
    { };
    if (facts.device.startsWith("/dev/") && ::stat(facts.device.constData(), &st) == 0 && S_ISBLK(st.st_mode)) {
        facts.blockDevice = true;
        facts.removable = isRemovableDevice(QFile::decodeName(facts.device));
    }
    return facts;
}

DriveKind driveKind(const QString& path)
{
    if (const KindFunction& f = kindOverride())
        return f(path);
    return classify(volumeFacts(path));
}

void setDriveKindOverride(KindFunction kind)
{
    kindOverride() = std::move(kind);
}

QString volumeLabel(const QString& path)
{
    const QString root = driveRoot(path);
    int code = ENOENT;
    if (!root.isEmpty()) {
        struct statvfs sv
        { };
        if (::statvfs(QFile::encodeName(root).constData(), &sv) == 0)
            return QStorageInfo(root).name();
        code = errno;
    }
    return QStringLiteral("Error %1 %2").arg(code).arg(QString::fromLocal8Bit(std::strerror(code)));
}

} // namespace Volumes
