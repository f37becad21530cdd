// Only regular files are read, never waited on, and only up to a cap; the command line says so in one line.
#include "platform/RegularFile.h"
#include "platform/SettingsStore.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class TestRegularFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void cliRefusesWhatIsNoDataFile_data();
    void cliRefusesWhatIsNoDataFile();
    void settingsOfWhatIsNoFile_data();
    void settingsOfWhatIsNoFile();
};

void TestRegularFile::read_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("regular") << "file" << qint64(100) << int(RegularFile::Result::Read) << QByteArray("content");
    QTest::newRow("at the cap") << "file" << qint64(7) << int(RegularFile::Result::Read) << QByteArray("content");
    QTest::newRow("over the cap") << "file" << qint64(6) << int(RegularFile::Result::TooLarge) << QByteArray();
    QTest::newRow("missing") << "missing" << qint64(100) << int(RegularFile::Result::Missing) << QByteArray();
    QTest::newRow("fifo") << "fifo" << qint64(100) << int(RegularFile::Result::NotRegular) << QByteArray();
    QTest::newRow("folder") << "folder" << qint64(100) << int(RegularFile::Result::NotRegular) << QByteArray();
    QTest::newRow("endless device") << "/dev/zero" << qint64(100) << int(RegularFile::Result::NotRegular)
                                    << QByteArray();
}

void TestRegularFile::read()
{
    QFETCH(QString, kind);
    QFETCH(qint64, cap);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("KalventoE.dat"));
    if (kind == QLatin1String("file"))
        QVERIFY(TestSupport::writeFile(path, "content"));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind.startsWith(QLatin1Char('/')))
        path = kind;
    QByteArray bytes;
    QElapsedTimer t;
    t.start();
    QTEST(int(RegularFile::read(path, cap, bytes)), "result");
    QTEST(bytes, "bytes");
    QVERIFY(t.elapsed() < 5000);
}

void TestRegularFile::cliRefusesWhatIsNoDataFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name"); // the data file or the phrase table
    QTest::addColumn<QString>("kind"); // "fifo", or the device a link leads to
    QTest::addColumn<QByteArray>("said");
    // A pseudo file that only its owner may open cannot be read, which is as good.
    const QByteArray dataSaid = "kalvento-cli: The file KalventoE.dat ";
    for (const char* command : {"due", "add"}) {
        QTest::addRow("%s, data file a FIFO", command) << command << "KalventoE.dat"
                                                       << "fifo" << dataSaid;
        QTest::addRow("%s, data file endless", command) << command << "KalventoE.dat"
                                                        << "/dev/zero" << dataSaid;
        QTest::addRow("%s, data file a blocking pseudo file", command) << command << "KalventoE.dat"
                                                                       << "/proc/kmsg" << dataSaid;
        QTest::addRow("%s, phrase table a FIFO", command) << command << "KalventoE.trn"
                                                          << "fifo" << QByteArray("KalventoE.trn cannot be read");
        QTest::addRow("%s, phrase table endless", command)
            << command << "KalventoE.trn"
            << "/dev/urandom" << QByteArray("KalventoE.trn cannot be read");
    }
}

void TestRegularFile::cliRefusesWhatIsNoDataFile()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QByteArray, said);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("KalventoE.dat"));
    QVERIFY(TestSupport::writeFile(data, {}));
    const QString path = dir.filePath(name);
    QFile::remove(path);
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(kind, path));
    QStringList args {command, QStringLiteral("--data"), data, QStringLiteral("--date-format"),
        QStringLiteral("d-M-yyyy"), QStringLiteral("--now"), QStringLiteral("2026-12-07")};
    if (command == QLatin1String("add"))
        args << QStringLiteral("--date") << QStringLiteral("2-2-2027") << QStringLiteral("--when")
             << QStringLiteral("EY") << QStringLiteral("--message") << QStringLiteral("new");
    QProcess cli;
    cli.start(QStringLiteral(KALVENTO_CLI_PATH), args);
    QVERIFY(cli.waitForFinished(5000));
    QCOMPARE(cli.exitCode(), 1);
    const QByteArray err = cli.readAllStandardError();
    QVERIFY2(err.contains(said) && err.count('\n') == 1 && err.endsWith('\n'), err.constData());
    QCOMPARE(cli.readAllStandardOutput(), QByteArray());
}

void TestRegularFile::settingsOfWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("endless device") << "/dev/zero";
}

// Read as no settings at all, and never written over: a write is reported as failed.
void TestRegularFile::settingsOfWhatIsNoFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Kalvento.ini"));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(kind, ini));
    {
        IniSettingsStore store(ini);
        QCOMPARE(store.kind(QStringLiteral("Duration")), SettingsStore::Kind::Missing);
        store.setText(QStringLiteral("Duration"), QStringLiteral("42"));
        QCOMPARE(store.value(QStringLiteral("Duration")).toString(), QStringLiteral("42"));
        QVERIFY(!store.sync());
        QCOMPARE(store.fileName(), ini);
    }
    QVERIFY(!QFileInfo(ini).isFile() || QFileInfo(ini).isSymLink());

    // The command line goes on without them.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config/Kalvento"))));
    QVERIFY(QFile::rename(ini, dir.filePath(QStringLiteral("config/Kalvento/Kalvento.ini"))));
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(KALVENTO_CLI_PATH),
        {QStringLiteral("due"), QStringLiteral("--now"), QStringLiteral("2026-12-07")});
    QVERIFY(cli.waitForFinished(5000));
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(cli.readAllStandardError().startsWith("kalvento-cli: cannot find the data file "), "");
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
