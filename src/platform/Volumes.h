// Drives: the mounted volume that holds a path, its kind and its label.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The values of the Windows drive types.
enum class DriveKind
{
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6
};

// What the kind of a volume is decided from.
struct VolumeFacts
{
    bool mounted = false; // a volume holds the path
    QByteArray fileSystemType;
    QByteArray device;
    bool blockDevice = false; // device is a local block device
    bool removable = false; // its disk reports removable media
};

namespace Volumes {

// Remote, CD-ROM and RAM-disk file systems by type; then removable disks; then other local block devices.
DriveKind classify(const VolumeFacts& facts);
// "DRIVE_REMOVABLE", "DRIVE_FIXED", "DRIVE_REMOTE", "DRIVE_CDROM", "DRIVE_RAMDISK"; "" for the others.
QString kindName(DriveKind kind);

// Root of the mounted volume with the longest root that is a prefix of the path; "" when none.
QString driveRoot(const QString& path);
// Roots of all mounted volumes.
QStringList driveRoots();
// Whether a mounted volume belongs in the drive list: not a kernel or device file system, not under /proc,
// /sys, /dev or /run (except removable media under /run/media), not a packaged snap image.
bool isListed(const QString& root, const QByteArray& fileSystemType);
// Roots of the listed volumes that are folders, each once, "/" first, the others sorted.
QStringList listedRoots();
VolumeFacts volumeFacts(const QString& path);
// Whether the disk behind a block device (a partition counts as its disk) reports removable media.
bool isRemovableDevice(const QString& device, const QString& sysRoot = QStringLiteral("/sys"));

// The kind of the drive of a path; honours the override.
DriveKind driveKind(const QString& path);
// Tests replace the kind of every path; an empty function restores the real one.
using KindFunction = std::function<DriveKind(const QString& path)>;
void setDriveKindOverride(KindFunction kind);

// The label of the volume of a path, or "Error <code> <message>" when it cannot be read.
QString volumeLabel(const QString& path);

} // namespace Volumes
