// Drive kinds from volume facts, removable disks from sysfs, the volume that holds a path, and which volumes
// the drive list shows.
#include "platform/Volumes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(DriveKind)

class TestVolumes : public QObject
{
    Q_OBJECT

private slots:
    void classify_data();
    void classify();
    void kindNames();
    void removableDevice_data();
    void removableDevice();
    void driveRootOfPath();
    void listed_data();
    void listed();
    void kindOverride();
};

void TestVolumes::classify_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<bool>("block");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<DriveKind>("kind");

    QTest::newRow("ext4 disk") << QByteArray("ext4") << true << true << false << DriveKind::Fixed;
    QTest::newRow("usb stick") << QByteArray("vfat") << true << true << true << DriveKind::Removable;
    QTest::newRow("usb exfat") << QByteArray("exfat") << true << true << true << DriveKind::Removable;
    QTest::newRow("nfs") << QByteArray("nfs") << true << false << false << DriveKind::Remote;
    QTest::newRow("nfs4") << QByteArray("nfs4") << true << false << false << DriveKind::Remote;
    QTest::newRow("cifs") << QByteArray("cifs") << true << false << false << DriveKind::Remote;
    QTest::newRow("smb3") << QByteArray("smb3") << true << false << false << DriveKind::Remote;
    QTest::newRow("sshfs") << QByteArray("fuse.sshfs") << true << false << false << DriveKind::Remote;
    QTest::newRow("9p") << QByteArray("9p") << true << false << false << DriveKind::Remote;
    QTest::newRow("cd") << QByteArray("iso9660") << true << true << true << DriveKind::CdRom;
    QTest::newRow("dvd") << QByteArray("udf") << true << true << false << DriveKind::CdRom;
    QTest::newRow("tmpfs") << QByteArray("tmpfs") << true << false << false << DriveKind::RamDisk;
    QTest::newRow("ramfs") << QByteArray("ramfs") << true << false << false << DriveKind::RamDisk;
    QTest::newRow("overlay without block device")
        << QByteArray("overlay") << true << false << false << DriveKind::Unknown;
    QTest::newRow("other fuse") << QByteArray("fuse.gvfsd-fuse") << true << false << false << DriveKind::Unknown;
    QTest::newRow("no volume") << QByteArray() << false << false << false << DriveKind::NoRootDir;
}

void TestVolumes::classify()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, mounted);
    QFETCH(bool, block);
    QFETCH(bool, removable);
    QFETCH(DriveKind, kind);
    VolumeFacts facts;
    facts.mounted = mounted;
    facts.fileSystemType = type;
    facts.device = block ? QByteArray("/dev/sdb1") : QByteArray("server:/share");
    facts.blockDevice = block;
    facts.removable = removable;
    QCOMPARE(Volumes::classify(facts), kind);
}

void TestVolumes::kindNames()
{
    QCOMPARE(Volumes::kindName(DriveKind::Unknown), QString());
    QCOMPARE(Volumes::kindName(DriveKind::NoRootDir), QString());
    QCOMPARE(Volumes::kindName(DriveKind::Removable), QStringLiteral("DRIVE_REMOVABLE"));
    QCOMPARE(Volumes::kindName(DriveKind::Fixed), QStringLiteral("DRIVE_FIXED"));
    QCOMPARE(Volumes::kindName(DriveKind::Remote), QStringLiteral("DRIVE_REMOTE"));
    QCOMPARE(Volumes::kindName(DriveKind::CdRom), QStringLiteral("DRIVE_CDROM"));
    QCOMPARE(Volumes::kindName(DriveKind::RamDisk), QStringLiteral("DRIVE_RAMDISK"));
    QCOMPARE(Volumes::kindName(static_cast<DriveKind>(9)), QString());
}

void TestVolumes::removableDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("removable");
    QTest::newRow("removable disk") << "/dev/sdb" << true;
    QTest::newRow("partition of a removable disk") << "/dev/sdb1" << true;
    QTest::newRow("fixed disk") << "/dev/sda" << false;
    QTest::newRow("partition of a fixed disk") << "/dev/sda2" << false;
    QTest::newRow("unknown device") << "/dev/sdz9" << false;
    QTest::newRow("empty") << "" << false;
}

void TestVolumes::removableDevice()
{
    QFETCH(QString, device);
    QFETCH(bool, removable);

    // A sysfs tree of two disks, each with a partition, as the kernel lays it out.
    QTemporaryDir sys;
    QVERIFY(sys.isValid());
    QDir root(sys.path());
    for (const auto& [disk, flag] : {std::pair {"sda", "0\n"}, std::pair {"sdb", "1\n"}}) {
        const QString name = QString::fromLatin1(disk);
        const QString diskDir = QStringLiteral("devices/pci/block/") + name;
        const QString partName = name + (name == QLatin1String("sda") ? QStringLiteral("2") : QStringLiteral("1"));
        QVERIFY(root.mkpath(diskDir + QLatin1Char('/') + partName));
        QVERIFY(TestSupport::writeFile(root.filePath(diskDir + QStringLiteral("/removable")), flag));
        QVERIFY(TestSupport::writeFile(root.filePath(diskDir + QLatin1Char('/') + partName + "/partition"), "1\n"));
        QVERIFY(root.mkpath(QStringLiteral("block")));
        QVERIFY(root.mkpath(QStringLiteral("class/block")));
        QVERIFY(QFile::link(root.filePath(diskDir), root.filePath(QStringLiteral("block/") + name)));
        QVERIFY(QFile::link(root.filePath(diskDir), root.filePath(QStringLiteral("class/block/") + name)));
        QVERIFY(QFile::link(root.filePath(diskDir + QLatin1Char('/') + partName),
            root.filePath(QStringLiteral("class/block/") + partName)));
    }
    QCOMPARE(Volumes::isRemovableDevice(device, sys.path()), removable);
}

void TestVolumes::driveRootOfPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("not/yet/made.dat"));
    const QString root = Volumes::driveRoot(path);
    QVERIFY(!root.isEmpty());
    QVERIFY(QDir(dir.path()).canonicalPath().startsWith(root));
    // No other mounted root that holds the path is longer.
    const QString canonical = QDir(dir.path()).canonicalPath() + QLatin1Char('/');
    for (const QString& r : Volumes::driveRoots()) {
        if (canonical.startsWith(r == QLatin1String("/") ? r : r + QLatin1Char('/')))
            QVERIFY2(r.size() <= root.size(), qPrintable(r));
    }
    QCOMPARE(Volumes::driveRoot(QStringLiteral("/")), QStringLiteral("/"));
    QCOMPARE(Volumes::driveRoot(QString()), QString());
    QCOMPARE(Volumes::classify(Volumes::volumeFacts(QString())), DriveKind::NoRootDir);
    QVERIFY(!Volumes::volumeLabel(path).startsWith(QStringLiteral("Error ")));
}

void TestVolumes::listed_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("listed");
    QTest::newRow("system disk") << "/" << QByteArray("ext4") << true;
    QTest::newRow("container root") << "/" << QByteArray("overlay") << true;
    QTest::newRow("usb stick") << "/media/anne/MYSTICK" << QByteArray("vfat") << true;
    QTest::newRow("usb stick under /run/media") << "/run/media/anne/MYSTICK" << QByteArray("vfat") << true;
    QTest::newRow("ramdisk /tmp") << "/tmp" << QByteArray("tmpfs") << true;
    QTest::newRow("network share") << "/mnt/nas" << QByteArray("nfs4") << true;
    QTest::newRow("efi partition") << "/boot/efi" << QByteArray("vfat") << true;
    QTest::newRow("proc") << "/proc" << QByteArray("proc") << false;
    QTest::newRow("sysfs") << "/sys" << QByteArray("sysfs") << false;
    QTest::newRow("cgroup at an odd place") << "/cgroup" << QByteArray("cgroup2") << false;
    QTest::newRow("tmpfs under /sys") << "/sys/fs/cgroup" << QByteArray("tmpfs") << false;
    QTest::newRow("shared memory") << "/dev/shm" << QByteArray("tmpfs") << false;
    QTest::newRow("devpts") << "/dev/pts" << QByteArray("devpts") << false;
    QTest::newRow("runtime folder") << "/run/user/1000" << QByteArray("tmpfs") << false;
    QTest::newRow("run itself") << "/run" << QByteArray("tmpfs") << false;
    QTest::newRow("snap image") << "/snap/core22/1380" << QByteArray("squashfs") << false;
    QTest::newRow("name that only starts like /sys") << "/system-data" << QByteArray("ext4") << true;
}

void TestVolumes::listed()
{
    QFETCH(QString, root);
    QFETCH(QByteArray, type);
    QFETCH(bool, listed);
    QCOMPARE(Volumes::isListed(root, type), listed);
}

void TestVolumes::kindOverride()
{
    Volumes::setDriveKindOverride([](const QString& path) {
        return path.startsWith(QStringLiteral("/media/")) ? DriveKind::Removable : DriveKind::Fixed;
    });
    QCOMPARE(Volumes::driveKind(QStringLiteral("/media/stick/a.dat")), DriveKind::Removable);
    QCOMPARE(Volumes::driveKind(QStringLiteral("/home/a.dat")), DriveKind::Fixed);
    Volumes::setDriveKindOverride({});
    QCOMPARE(Volumes::driveKind(QStringLiteral("/media/stick/a.dat")),
        Volumes::classify(Volumes::volumeFacts(QStringLiteral("/media/stick/a.dat"))));
}

QTEST_GUILESS_MAIN(TestVolumes)
#include "tst_volumes.moc"
