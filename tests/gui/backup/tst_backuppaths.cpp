// Where a backup goes and where the folder choice opens.
#include "backup/Backup.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestBackupPaths : public QObject
{
    Q_OBJECT

private slots:
    void browseStartFolder_data();
    void browseStartFolder();
    void datedFolder_data();
    void datedFolder();
    void sourceFolder_data();
    void sourceFolder();
    void backupPathDefaultsToHome();
};

void TestBackupPaths::browseStartFolder_data()
{
    QTest::addColumn<QString>("backupPath");
    QTest::addColumn<QString>("start");

    QTest::newRow("home") << "/home/anne/"
                          << "/home/anne";
    QTest::newRow("no final slash") << "/data/Backups"
                                    << "/data/Backups";
    QTest::newRow("earlier dated folder") << "/data/Backups/Kalvento/2024-01-05/"
                                          << "/data/Backups/Kalvento/";
    QTest::newRow("root") << "/"
                          << "";
    QTest::newRow("home with a dash") << "/home/jean-luc/"
                                      << "/home/jean-luc";
    QTest::newRow("not a day") << "/data/Kalvento/2024-13-05/"
                               << "/data/Kalvento/2024-13-05";
}

void TestBackupPaths::browseStartFolder()
{
    QFETCH(QString, backupPath);
    QFETCH(QString, start);
    QCOMPARE(Backup::browseStartFolder(backupPath), start);
}

void TestBackupPaths::datedFolder_data()
{
    QTest::addColumn<QString>("chosen"); // below the temporary folder
    QTest::addColumn<QString>("target");

    QTest::newRow("plain folder") << "Backups/"
                                  << "Backups/Kalvento/2026-12-24/";
    QTest::newRow("the Kalvento folder") << "Backups/Kalvento/"
                                         << "Backups/Kalvento/2026-12-24/";
    QTest::newRow("Kalvento is case-sensitive") << "Backups/kalvento/"
                                                << "Backups/kalvento/Kalvento/2026-12-24/";
    QTest::newRow("without final slash") << "Backups"
                                         << "Backups/Kalvento/2026-12-24/";
}

void TestBackupPaths::datedFolder()
{
    QFETCH(QString, chosen);
    QFETCH(QString, target);

    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(chosen)));
    const QString base = dir.path() + QLatin1Char('/');
    // The folder name is yyyy-mm-dd whatever the user's date format.
    const QString made = Backup::makeDatedFolder(base + chosen, QDate(2026, 12, 24));
    QCOMPARE(made, base + target);
    QVERIFY(QFileInfo(made).isDir());
}

void TestBackupPaths::sourceFolder_data()
{
    QTest::addColumn<QString>("nameOfFile"); // "-": missing
    QTest::addColumn<QString>("source");

    QTest::newRow("missing") << "-"
                             << "/data/";
    QTest::newRow("empty") << ""
                           << "/data/";
    QTest::newRow("full path") << "/elsewhere/Kalvento/KalventoE.dat"
                               << "/elsewhere/Kalvento/";
    QTest::newRow("file name only") << "KalventoE.dat"
                                    << "/data/";
}

void TestBackupPaths::sourceFolder()
{
    QFETCH(QString, nameOfFile);
    QFETCH(QString, source);
    MemorySettingsStore store;
    if (nameOfFile != QLatin1String("-"))
        store.setText(QLatin1String(Backup::kNameOfFile), nameOfFile);
    QCOMPARE(Backup::sourceFolder(store, QStringLiteral("/data/")), source);
}

void TestBackupPaths::backupPathDefaultsToHome()
{
    MemorySettingsStore store;
    QCOMPARE(Backup::backupPath(store), SystemInfo::homeFolder());
    store.setText(QLatin1String(Backup::kBackupPath), QString());
    QCOMPARE(Backup::backupPath(store), SystemInfo::homeFolder());
    store.setText(QLatin1String(Backup::kBackupPath), QStringLiteral("/data/Backups/Kalvento/2024-01-05/"));
    QCOMPARE(Backup::backupPath(store), QStringLiteral("/data/Backups/Kalvento/2024-01-05/"));
}

QTEST_GUILESS_MAIN(TestBackupPaths)
#include "tst_backuppaths.moc"
