// System facts of the platform layer: the edition table, daylight facts of explicit zones and the folders.
#include "platform/SystemInfo.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSystemInfo : public QObject
{
    Q_OBJECT

private slots:
    void editionLabel_data();
    void editionLabel();
    void reportedVersion();
    void daylight_data();
    void daylight();
    void folders();
    void findProgramFile();
    void findProgramHelper();
};

void TestSystemInfo::editionLabel_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("servicePack");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("nt");

    const QString future = QStringLiteral("Future Windows version (unknown)");
    QTest::newRow("95") << 1 << 4 << 0 << ""
                        << "95" << false;
    QTest::newRow("95 OSR2 B") << 1 << 4 << 0 << "B"
                               << "95 OSR2" << false;
    QTest::newRow("95 OSR2 C") << 1 << 4 << 0 << "C "
                               << "95 OSR2" << false;
    QTest::newRow("95 other letter") << 1 << 4 << 0 << "A"
                                     << "95" << false;
    QTest::newRow("98") << 1 << 4 << 10 << ""
                        << "98" << false;
    QTest::newRow("98 SE") << 1 << 4 << 10 << " A"
                           << "98" << false;
    QTest::newRow("98 SE A") << 1 << 4 << 10 << "A"
                             << "98 SE" << false;
    QTest::newRow("ME") << 1 << 4 << 90 << ""
                        << "ME" << false;
    QTest::newRow("9x minor unknown") << 1 << 4 << 20 << ""
                                      << "" << false;
    QTest::newRow("9x major unknown") << 1 << 5 << 0 << ""
                                      << "9x version (unknown)" << false;
    QTest::newRow("NT 3.51") << 2 << 3 << 51 << ""
                             << "NT" << true;
    QTest::newRow("NT 4") << 2 << 4 << 0 << ""
                          << "NT" << true;
    QTest::newRow("2000") << 2 << 5 << 0 << ""
                          << "2000" << true;
    QTest::newRow("XP") << 2 << 5 << 1 << ""
                        << "XP" << true;
    QTest::newRow("Server 2003") << 2 << 5 << 2 << ""
                                 << "Server 2003" << true;
    QTest::newRow("NT 5.3") << 2 << 5 << 3 << ""
                            << "" << false;
    QTest::newRow("Vista") << 2 << 6 << 0 << ""
                           << "Vista" << true;
    QTest::newRow("7") << 2 << 6 << 1 << ""
                       << "Windows 7" << true;
    QTest::newRow("8") << 2 << 6 << 2 << ""
                       << "Windows 8" << true;
    QTest::newRow("8.1") << 2 << 6 << 3 << "" << future << true;
    QTest::newRow("10") << 2 << 10 << 0 << "" << future << true;
    QTest::newRow("other platform") << 3 << 10 << 0 << ""
                                    << "" << false;
}

void TestSystemInfo::editionLabel()
{
    QFETCH(int, platform);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, servicePack);
    QFETCH(QString, label);
    QFETCH(bool, nt);
    const QString got = SystemInfo::WindowsEditionLabel({platform, major, minor, servicePack});
    QCOMPARE(got, label);
    QCOMPARE(SystemInfo::isNtFamilyLabel(got), nt);
}

void TestSystemInfo::reportedVersion()
{
    const SystemInfo::OsVersion v = SystemInfo::osVersion();
    QCOMPARE(SystemInfo::WindowsEditionLabel(v), QStringLiteral("Future Windows version (unknown)"));
    QVERIFY(SystemInfo::isNtFamilyLabel(SystemInfo::WindowsEditionLabel(v)));
}

void TestSystemInfo::daylight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("active");
    QTest::addColumn<double>("shift");

    const double hour = 60.0 / 1440;
    QTest::newRow("Amsterdam summer") << QByteArray("Europe/Amsterdam") << QDate(2026, 7, 15) << true << hour;
    QTest::newRow("Amsterdam winter") << QByteArray("Europe/Amsterdam") << QDate(2026, 1, 15) << false << hour;
    QTest::newRow("UTC") << QByteArray("UTC") << QDate(2026, 7, 15) << false << 0.0;
    QTest::newRow("Tokyo, no daylight saving any more")
        << QByteArray("Asia/Tokyo") << QDate(2026, 7, 15) << false << 0.0;
    QTest::newRow("Dublin summer") << QByteArray("Europe/Dublin") << QDate(2026, 7, 15) << true << hour;
    QTest::newRow("Dublin winter") << QByteArray("Europe/Dublin") << QDate(2026, 1, 15) << false << hour;
    QTest::newRow("Sydney January") << QByteArray("Australia/Sydney") << QDate(2026, 1, 15) << true << hour;
    QTest::newRow("Sydney July") << QByteArray("Australia/Sydney") << QDate(2026, 7, 15) << false << hour;
    QTest::newRow("Lord Howe half hour") << QByteArray("Australia/Lord_Howe") << QDate(2026, 1, 15) << true
                                         << 30.0 / 1440;
}

void TestSystemInfo::daylight()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(bool, active);
    QFETCH(double, shift);
    const QTimeZone tz(zone);
    if (!tz.isValid())
        QSKIP("time zone not installed");
    const SystemInfo::DaylightFacts f = SystemInfo::daylightFacts(tz, QDateTime(date, QTime(12, 0), tz));
    QCOMPARE(f.active, active);
    QCOMPARE(f.shift, shift);
}

void TestSystemInfo::folders()
{
    QCOMPARE(SystemInfo::programFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QVERIFY(SystemInfo::downloadsFolder().endsWith(QLatin1Char('/')));
    QVERIFY(SystemInfo::homeFolder().endsWith(QLatin1Char('/')));
    QVERIFY(!SystemInfo::logonUserName().isEmpty());

    QTemporaryDir xdg;
    QVERIFY(xdg.isValid());
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.filePath(QStringLiteral("deep/share"))));
    const QString data = SystemInfo::defaultDataFolder();
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(data, xdg.filePath(QStringLiteral("deep/share/Kalvento/")));
    QVERIFY(QFileInfo(data).isDir());
}

void TestSystemInfo::findProgramFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    QVERIFY(root.mkpath(QStringLiteral("share/kalvento")));
    const QString bin = dir.filePath(QStringLiteral("bin/"));
    QVERIFY(TestSupport::writeFile(bin + "both.trn", "bin"));
    QVERIFY(TestSupport::writeFile(dir.filePath(QStringLiteral("share/kalvento/both.trn")), "share"));
    QVERIFY(TestSupport::writeFile(dir.filePath(QStringLiteral("share/kalvento/installed.wav")), "share"));
    QVERIFY(root.mkpath(QStringLiteral("bin/folder.dat")));

    QCOMPARE(SystemInfo::findProgramFile(QStringLiteral("both.trn"), bin), bin + QStringLiteral("both.trn"));
    QCOMPARE(SystemInfo::findProgramFile(QStringLiteral("installed.wav"), bin),
        dir.filePath(QStringLiteral("share/kalvento/installed.wav")));
    // The folder name without its final "/" works as well.
    QCOMPARE(SystemInfo::findProgramFile(QStringLiteral("installed.wav"), dir.filePath(QStringLiteral("bin"))),
        dir.filePath(QStringLiteral("share/kalvento/installed.wav")));
    QCOMPARE(SystemInfo::findProgramFile(QStringLiteral("missing.chm"), bin), QString());
    QCOMPARE(SystemInfo::findProgramFile(QStringLiteral("folder.dat"), bin), QString());
}

void TestSystemInfo::findProgramHelper()
{
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("lib/kalvento")));
    const QString bin = dir.filePath(QStringLiteral("bin/"));
    const QString lib = dir.filePath(QStringLiteral("lib/kalvento/"));
    const auto program = [](const QString& path, bool executable) {
        QVERIFY(TestSupport::writeFile(path, "#!/bin/sh\n"));
        QFile::setPermissions(path, QFile::ReadOwner | (executable ? QFile::ExeOwner : QFile::Permissions()));
    };
    program(bin + "both", true);
    program(lib + "both", true);
    program(lib + "installed", true);
    program(bin + "plain", false);
    program(lib + "plain", true);
    QVERIFY(root.mkpath(QStringLiteral("bin/folder")));

    QCOMPARE(SystemInfo::findProgramHelper(QStringLiteral("both"), bin), bin + "both");
    QCOMPARE(SystemInfo::findProgramHelper(QStringLiteral("installed"), bin), lib + "installed");
    // A file that cannot run, or a folder, is passed over.
    QCOMPARE(SystemInfo::findProgramHelper(QStringLiteral("plain"), bin), lib + "plain");
    QCOMPARE(SystemInfo::findProgramHelper(QStringLiteral("folder"), bin), QString());
    QCOMPARE(SystemInfo::findProgramHelper(QStringLiteral("missing"), bin), QString());
}

QTEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
