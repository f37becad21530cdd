// File copying: date stamping with the daylight correction, the newer-copy rule, copying sets of files,
// folder creation and deletion. Drive kinds are faked: a path with a "usb" folder is on a removable drive.
#include "platform/FileTimes.h"
#include "platform/Volumes.h"
#include "support/FileCopy.h"
#include "support/SystemFacts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using TestSupport::at;

class TestFileCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void newerCopyRule_data();
    void newerCopyRule();
    void daylightFixedToRemovable();
    void daylightRemovableToFixed();
    void noCorrection_data();
    void noCorrection();
    void copyAllFiles();
    void copyFileKeepDateRefusals();
    void reportLines();
    void linksAreNotFollowed();
    void copyFileByNameMakesFolders();
    void makeFolderAndEnter();
    void deleteFileByName();

private:
    static void daylight(bool active);
    QString makeFile(const QString& relative, const QByteArray& contents, FileTimes::Packed date);
    QString path(const QString& relative) const { return m_dir->filePath(relative); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

static const FileTimes::Packed kSummerNoon = FileTimes::packDateTime(at(2026, 7, 1, 12, 30, 20));
static const FileTimes::Packed kOlder = FileTimes::packDateTime(at(2026, 7, 1, 12, 25, 20));

void TestFileCopy::initTestCase()
{
    Volumes::setDriveKindOverride(
        [](const QString& p) { return p.contains(QStringLiteral("/usb/")) ? DriveKind::Removable : DriveKind::Fixed; });
}

void TestFileCopy::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("fixed")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("usb")));
    daylight(false);
}

void TestFileCopy::cleanupTestCase()
{
    Volumes::setDriveKindOverride({});
}

void TestFileCopy::daylight(bool active)
{
    SystemFacts facts;
    facts.ProgramFolder = QStringLiteral("/opt/kalvento/");
    facts.DaylightActive = active;
    facts.DaylightShift = 60.0 / 1440;
    SystemFacts::setCurrent(facts);
}

QString TestFileCopy::makeFile(const QString& relative, const QByteArray& contents, FileTimes::Packed date)
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).path());
    if (!TestSupport::writeFile(p, contents) || !FileTimes::setFileDate(p, date))
        return {};
    return p;
}

void TestFileCopy::newerCopyRule_data()
{
    QTest::addColumn<int>("lower"); // how far the copy's packed date lies below the source's; -1: no copy
    QTest::addColumn<bool>("copied");
    QTest::newRow("same date") << 0 << false;
    QTest::newRow("exactly 5 lower") << 5 << false;
    QTest::newRow("6 lower") << 6 << true;
    QTest::newRow("a minute older") << 32 << true;
    QTest::newRow("copy is newer") << -10 << false;
    QTest::newRow("no copy") << 1000000 << true;
}

void TestFileCopy::newerCopyRule()
{
    QFETCH(int, lower);
    QFETCH(bool, copied);
    const bool noCopy = lower == 1000000;
    for (const bool withReport : {false, true}) {
        const QString source = makeFile(QStringLiteral("fixed/a/x.dat"), "new", kSummerNoon);
        QVERIFY(!source.isEmpty());
        const QString destination = path(QStringLiteral("fixed/b/x.dat"));
        if (noCopy)
            QFile::remove(destination);
        else
            QCOMPARE(makeFile(QStringLiteral("fixed/b/x.dat"), "old", kSummerNoon - lower), destination);

        QStringList copiedList, report;
        if (withReport)
            CopyNewerFilesReport(path(QStringLiteral("fixed/a/")), path(QStringLiteral("fixed/b/")),
                QStringLiteral("dat"), copiedList, report);
        else
            CopyNewerFiles(QStringLiteral("dat"), path(QStringLiteral("fixed/a/")), path(QStringLiteral("fixed/b/")));

        QCOMPARE(TestSupport::readFile(destination), copied ? QByteArray("new") : QByteArray("old"));
        if (copied)
            QCOMPARE(FileTimes::packedFileDate(destination), kSummerNoon);
        if (withReport) {
            QCOMPARE(copiedList, copied ? QStringList {source} : QStringList {});
            QCOMPARE(report, copiedList);
        }
    }
    // Replacing leaves no temporary file behind.
    QCOMPARE(QDir(path(QStringLiteral("fixed/b"))).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("x.dat")});
}

void TestFileCopy::daylightFixedToRemovable()
{
    daylight(true);
    const QString source = makeFile(QStringLiteral("fixed/data/Kalvento.dat"), "alerts", kSummerNoon);
    const QString destination = path(QStringLiteral("usb/backup/Kalvento.dat"));
    QVERIFY(CopyFileKeepDate(source, destination, true));
    QCOMPARE(TestSupport::readFile(destination), QByteArray("alerts"));
    QCOMPARE(FileTimes::packedFileDate(destination), FileTimes::packDateTime(at(2026, 7, 1, 11, 30, 20)));
    QCOMPARE(FileTimes::packedFileDate(source), kSummerNoon);

    // Later newer-copy runs between the same two files, either way, copy nothing.
    QVERIFY(TestSupport::writeFile(destination, "marker"));
    QVERIFY(FileTimes::setFileDate(destination, FileTimes::packDateTime(at(2026, 7, 1, 11, 30, 20))));
    QStringList copied, report;
    CopyNewerFilesReport(path(QStringLiteral("fixed/data/")), path(QStringLiteral("usb/backup/")),
        QStringLiteral("dat"), copied, report);
    QVERIFY(report.isEmpty());
    CopyNewerFiles(QStringLiteral("dat"), path(QStringLiteral("usb/backup/")), path(QStringLiteral("fixed/data/")));
    QCOMPARE(TestSupport::readFile(destination), QByteArray("marker"));
    QCOMPARE(TestSupport::readFile(source), QByteArray("alerts"));

    // Without the correction the copy would look an hour older and be copied again.
    daylight(false);
    CopyNewerFilesReport(path(QStringLiteral("fixed/data/")), path(QStringLiteral("usb/backup/")),
        QStringLiteral("dat"), copied, report);
    QCOMPARE(copied, QStringList {source});
}

void TestFileCopy::daylightRemovableToFixed()
{
    daylight(true);
    const QString source = makeFile(
        QStringLiteral("usb/backup/Kalvento.trn"), "phrases", FileTimes::packDateTime(at(2026, 7, 1, 11, 30, 20)));
    const QString destination = path(QStringLiteral("fixed/data/Kalvento.trn"));
    QVERIFY(CopyFileByName(source, destination, false));
    QCOMPARE(FileTimes::packedFileDate(destination), kSummerNoon);

    // The stick's file of 12:00 is newer than the fixed copy of 12:30, which stands for 11:30 there.
    QVERIFY(TestSupport::writeFile(source, "newer"));
    QVERIFY(FileTimes::setFileDate(source, FileTimes::packDateTime(at(2026, 7, 1, 12, 0, 20))));
    CopyNewerFiles(QStringLiteral("trn"), path(QStringLiteral("usb/backup/")), path(QStringLiteral("fixed/data/")));
    QCOMPARE(TestSupport::readFile(destination), QByteArray("newer"));
    QCOMPARE(FileTimes::packedFileDate(destination), FileTimes::packDateTime(at(2026, 7, 1, 13, 0, 20)));
}

void TestFileCopy::noCorrection_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("no daylight saving") << false << "fixed/a.dat"
                                        << "usb/a.dat";
    QTest::newRow("fixed to fixed") << true << "fixed/a.dat"
                                    << "fixed/b/a.dat";
    QTest::newRow("removable to removable") << true << "usb/a.dat"
                                            << "usb/b/a.dat";
}

void TestFileCopy::noCorrection()
{
    QFETCH(bool, active);
    QFETCH(QString, from);
    QFETCH(QString, to);
    daylight(active);
    const QString source = makeFile(from, "x", kSummerNoon);
    QVERIFY(CopyFileKeepDate(source, path(to), false));
    QCOMPARE(FileTimes::packedFileDate(path(to)), kSummerNoon);
}

void TestFileCopy::copyAllFiles()
{
    const FileTimes::Packed date = FileTimes::packDateTime(at(2025, 2, 3, 4, 5, 6));
    for (const char* name : {"KalventoE.dat", "unins000.dat", "UNINS000.dat", ".hidden.dat", "upper.DAT",
             "KalventoE.trn", "unins000.datx", "dat"})
        QVERIFY(!makeFile(QStringLiteral("fixed/prog/") + QLatin1String(name), name, date).isEmpty());
    QVERIFY(QDir().mkpath(path(QStringLiteral("fixed/prog/folder.dat"))));
    const QString existing = makeFile(QStringLiteral("fixed/new/deep/KalventoE.dat"), "mine", kSummerNoon);

    CopyAllFiles(
        path(QStringLiteral("fixed/prog/")), path(QStringLiteral("fixed/new/deep/")), QStringLiteral("dat"), true);
    QStringList got = QDir(path(QStringLiteral("fixed/new/deep")))
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    got.sort();
    QCOMPARE(got,
        (QStringList {QStringLiteral(".hidden.dat"), QStringLiteral("KalventoE.dat"), QStringLiteral("UNINS000.dat"),
            QStringLiteral("upper.DAT")}));
    QCOMPARE(TestSupport::readFile(existing), QByteArray("mine"));
    QCOMPARE(FileTimes::packedFileDate(path(QStringLiteral("fixed/new/deep/UNINS000.dat"))), date);

    CopyAllFiles(
        path(QStringLiteral("fixed/prog/")), path(QStringLiteral("fixed/new/deep/")), QStringLiteral("trn"), false);
    QCOMPARE(TestSupport::readFile(path(QStringLiteral("fixed/new/deep/KalventoE.trn"))), QByteArray("KalventoE.trn"));
    CopyAllFiles(
        path(QStringLiteral("fixed/prog/")), path(QStringLiteral("fixed/new/deep/")), QStringLiteral("dat"), false);
    QCOMPARE(TestSupport::readFile(existing), QByteArray("KalventoE.dat"));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("fixed/new/deep/unins000.dat"))));

    // A destination folder that cannot be made: nothing is copied, nothing breaks.
    QVERIFY(TestSupport::writeFile(path(QStringLiteral("fixed/plain")), "file"));
    CopyAllFiles(
        path(QStringLiteral("fixed/prog/")), path(QStringLiteral("fixed/plain/sub/")), QStringLiteral("dat"), true);
    QCOMPARE(TestSupport::readFile(path(QStringLiteral("fixed/plain"))), QByteArray("file"));
}

void TestFileCopy::copyFileKeepDateRefusals()
{
    const QString missing = path(QStringLiteral("fixed/none.dat"));
    QVERIFY(!CopyFileKeepDate(missing, path(QStringLiteral("usb/none.dat")), false));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("usb/none.dat"))));
    QVERIFY(!CopyFileKeepDate(path(QStringLiteral("fixed")), path(QStringLiteral("usb/folder")), false));

    const QString source = makeFile(QStringLiteral("fixed/a.dat"), "new", kSummerNoon);
    const QString kept = makeFile(QStringLiteral("usb/a.dat"), "old", kOlder);
    QVERIFY(!CopyFileKeepDate(source, kept, true));
    QCOMPARE(lastCopyError(), EEXIST);
    QCOMPARE(TestSupport::readFile(kept), QByteArray("old"));
    QCOMPARE(FileTimes::packedFileDate(kept), kOlder);

    QVERIFY(QDir().mkpath(path(QStringLiteral("usb/b.dat"))));
    QVERIFY(!CopyFileKeepDate(source, path(QStringLiteral("usb/b.dat")), false));
    QVERIFY(QFileInfo(path(QStringLiteral("usb/b.dat"))).isDir());

    QVERIFY(CopyFileKeepDate(source, kept, false));
    QCOMPARE(lastCopyError(), 0);
    QCOMPARE(TestSupport::readFile(kept), QByteArray("new"));
}

void TestFileCopy::reportLines()
{
    const QString good = makeFile(QStringLiteral("fixed/src/good.dat"), "g", kSummerNoon);
    const QString bad = makeFile(QStringLiteral("fixed/src/bad.dat"), "b", kSummerNoon);
    makeFile(QStringLiteral("fixed/src/other.trn"), "t", kSummerNoon);
    // A folder where the copy should go makes that copy fail.
    QVERIFY(QDir().mkpath(path(QStringLiteral("usb/dst/bad.dat"))));

    QStringList copied {QStringLiteral("earlier")};
    QStringList report {QStringLiteral("earlier")};
    CopyNewerFilesReport(
        path(QStringLiteral("fixed/src/")), path(QStringLiteral("usb/dst/")), QStringLiteral("dat"), copied, report);
    QCOMPARE(copied, (QStringList {QStringLiteral("earlier"), good}));
    report.sort();
    QStringList expected {
        QStringLiteral("earlier"), good, bad + QStringLiteral(" Not copied (error %1: Is a directory)").arg(EISDIR)};
    expected.sort();
    QCOMPARE(report, expected);
}

void TestFileCopy::linksAreNotFollowed()
{
    const QString outside = makeFile(QStringLiteral("outside.txt"), "keep", kOlder);
    const QString source = makeFile(QStringLiteral("fixed/src/a.dat"), "new", kSummerNoon);
    QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner));
    // A link planted where a copy once staged its bytes, and one in the source folder.
    QVERIFY(QDir().mkpath(path(QStringLiteral("usb/dst"))));
    QVERIFY(QFile::link(outside, path(QStringLiteral("usb/dst/.a.dat.kalvento-copy"))));
    const QString linked = path(QStringLiteral("fixed/src/b.dat"));
    QVERIFY(QFile::link(outside, linked));

    QStringList copied;
    QStringList report;
    CopyNewerFilesReport(
        path(QStringLiteral("fixed/src/")), path(QStringLiteral("usb/dst/")), QStringLiteral("dat"), copied, report);
    QCOMPARE(copied, QStringList {source});
    report.sort();
    QCOMPARE(report, (QStringList {source, linked + QStringLiteral(" Not copied (a link)")}));
    QCOMPARE(TestSupport::readFile(outside), QByteArray("keep"));
    const QFileInfo copy(path(QStringLiteral("usb/dst/a.dat")));
    QVERIFY(!copy.isSymLink());
    QCOMPARE(TestSupport::readFile(copy.filePath()), QByteArray("new"));
    QCOMPARE(copy.permissions() & 0xF0FF, QFile::ReadOwner | QFile::WriteOwner); // owner, group, others
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("usb/dst/b.dat"))));
}

void TestFileCopy::copyFileByNameMakesFolders()
{
    const QString source = makeFile(QStringLiteral("usb/2024-01-05/Kalvento.dat"), "data", kSummerNoon);
    const QString destination = path(QStringLiteral("usb/restore/x/y/Kalvento.dat"));
    QVERIFY(CopyFileByName(source, destination, true));
    QCOMPARE(TestSupport::readFile(destination), QByteArray("data"));
    QCOMPARE(FileTimes::packedFileDate(destination), kSummerNoon);
    QVERIFY(!CopyFileByName(source, destination, true));
}

void TestFileCopy::makeFolderAndEnter()
{
    const QString before = QDir::currentPath();
    const QString folder = path(QStringLiteral("fixed/one/two/three"));
    MakeFolderAndEnter(folder + QLatin1Char('/'));
    const QString now = QDir::currentPath();
    QDir::setCurrent(before);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QFileInfo(now).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());

    // A folder that cannot be made leaves the current directory alone.
    QVERIFY(TestSupport::writeFile(path(QStringLiteral("fixed/file")), "f"));
    MakeFolderAndEnter(path(QStringLiteral("fixed/file/sub/")));
    QCOMPARE(QDir::currentPath(), before);
}

void TestFileCopy::deleteFileByName()
{
    const QString file = makeFile(QStringLiteral("fixed/Kalvento!!.dat"), "old", kSummerNoon);
    DeleteFileByName(file);
    QVERIFY(!QFileInfo::exists(file));
    DeleteFileByName(file);
    DeleteFileByName(path(QStringLiteral("fixed")));
    QVERIFY(QFileInfo(path(QStringLiteral("fixed"))).isDir());
}

QTEST_GUILESS_MAIN(TestFileCopy)
#include "tst_filecopy.moc"
