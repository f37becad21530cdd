// The start of the program: seeding a new data folder and the one-instance rule.
#include "app/InstanceServer.h"
#include "session/SeedDataFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace TestSupport;

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void seed_data();
    void seed();
    void seedSourceFallsBackToShare();
    void secondStartRaisesTheFirst();
    void leftoverNameIsTakenOver();
};

void TestStartup::seed_data()
{
    QTest::addColumn<QStringList>("before"); // files in the data folder
    QTest::addColumn<bool>("ntFamily");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<QStringList>("after");

    const QStringList seeded {"KalventoE.dat", "KalventoE.trn", "KalventoN.dat", "KalventoN.trn"};
    QTest::newRow("empty folder") << QStringList {} << true << true << seeded;
    QTest::newRow("any .dat blocks seeding") << QStringList {"mine.dat"} << true << false << QStringList {"mine.dat"};
    QTest::newRow(".DAT in capitals blocks seeding")
        << QStringList {"MINE.DAT"} << true << false << QStringList {"MINE.DAT"};
    QTest::newRow("hidden .dat blocks seeding") << QStringList {".old.dat"} << true << false << QStringList {};
    QTest::newRow("own phrase table kept") << QStringList {"KalventoE.trn"} << true << true << seeded;
    QTest::newRow("not the NT family") << QStringList {} << false << false << QStringList {};
}

void TestStartup::seed()
{
    QFETCH(QStringList, before);
    QFETCH(bool, ntFamily);
    QFETCH(bool, copies);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    const QString program = dir.filePath("program/");
    const QString data = dir.filePath("data/sub/");
    QDir().mkpath(program);
    for (const char* name : {"KalventoE.dat", "KalventoN.dat", "KalventoE.trn", "KalventoN.trn", "unins000.dat"})
        QVERIFY(writeFile(program + name, QByteArray("seed ") + name));
    QVERIFY(writeFile(program + "readme.txt", "x"));
    QDir().mkpath(data);
    for (const QString& name : before)
        QVERIFY(writeFile(data + name, "own"));

    // The program folder (/usr/bin, once installed) is looked through only for a folder that needs it.
    int asked = 0;
    const auto source = [&] {
        ++asked;
        return program;
    };
    QCOMPARE(SeedDataFolder(data, source, ntFamily), copies);
    QCOMPARE(asked, copies ? 1 : 0);

    QStringList found = QDir(data).entryList(QDir::Files, QDir::Name);
    QCOMPARE(found, after);
    for (const QString& name : before)
        QCOMPARE(readFile(data + name), QByteArray("own"));
}

void TestStartup::seedSourceFallsBackToShare()
{
    QTemporaryDir dir;
    const QString bin = dir.filePath("usr/bin/");
    const QString share = dir.filePath("usr/share/kalvento/");
    QDir().mkpath(bin);
    QDir().mkpath(share);
    QVERIFY(writeFile(share + "KalventoE.dat", "x"));
    QCOMPARE(seedSourceFolder(bin), QDir::cleanPath(share) + '/');
    QVERIFY(writeFile(bin + "KalventoE.dat", "x"));
    QCOMPARE(seedSourceFolder(bin), bin);
}

void TestStartup::secondStartRaisesTheFirst()
{
    const QTemporaryDir dir;
    const QString name = dir.filePath("Kalvento");
    InstanceServer first(name);
    QVERIFY(first.listen());
    InstanceServer second(name);
    QVERIFY(!second.listen());

    QSignalSpy raised(&first, &InstanceServer::raiseRequested);
    bool answered = false;
    std::thread client([&] { answered = InstanceServer::askRunningInstance(name, 3000); });
    QTRY_COMPARE(raised.count(), 1);
    client.join();
    QVERIFY(answered);
}

void TestStartup::leftoverNameIsTakenOver()
{
    const QTemporaryDir dir;
    const QString name = dir.filePath("Kalvento");
    // What a crashed run leaves: the socket's file without a server.
    QVERIFY(writeFile(name, {}));
    InstanceServer server(name);
    QVERIFY(server.listen());
    QVERIFY(!InstanceServer::askRunningInstance(name + QStringLiteral("-none"), 200));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
