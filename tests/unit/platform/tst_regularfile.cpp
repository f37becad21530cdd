// Only regular files are read, never waited on, and only up to a cap; the command line says so in one line.
#include "platform/RegularFile.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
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
    QTest::newRow("due") << "due";
    QTest::newRow("add") << "add";
}

void TestRegularFile::cliRefusesWhatIsNoDataFile()
{
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KalventoE.dat"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QStringList args {command, QStringLiteral("--data"), path, QStringLiteral("--date-format"),
        QStringLiteral("d-M-yyyy"), QStringLiteral("--now"), QStringLiteral("2026-12-07")};
    if (command == QLatin1String("add"))
        args << QStringLiteral("--date") << QStringLiteral("2-2-2027") << QStringLiteral("--when")
             << QStringLiteral("EY") << QStringLiteral("--message") << QStringLiteral("new");
    QProcess cli;
    cli.start(QStringLiteral(KALVENTO_CLI_PATH), args);
    QVERIFY(cli.waitForFinished(5000));
    QCOMPARE(cli.exitCode(), 1);
    QCOMPARE(cli.readAllStandardError(), QByteArray("kalvento-cli: The file KalventoE.dat is not a regular file.\n"));
    QCOMPARE(cli.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
