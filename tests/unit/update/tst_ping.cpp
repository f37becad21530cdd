// The reachability test through the ping program: its arguments, its output and its failures.
#include "platform/posix/ProcessPing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPing : public QObject
{
    Q_OBJECT

private slots:
    void replyTime_data();
    void replyTime();
    void runsProgramWithArguments();
    void noReply();
    void missingProgram();
    void hostThatReadsAsOption();

private:
    QString script(const QTemporaryDir& dir, const QByteArray& body);
};

void TestPing::replyTime_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("ms");
    QTest::newRow("iputils reply") << QByteArray(
        "PING h (10.0.0.1) 56(84) bytes of data.\n64 bytes from 10.0.0.1: icmp_seq=1 ttl=64 time=23.4 ms\n")
                                   << 0 << 23;
    QTest::newRow("under a millisecond") << QByteArray("64 bytes from ::1: icmp_seq=1 ttl=64 time=0.043 ms\n") << 0
                                         << 1;
    QTest::newRow("windows form") << QByteArray("Reply from 10.0.0.1: bytes=32 time=23ms TTL=57\r\n") << 0 << 23;
    QTest::newRow("windows under a millisecond")
        << QByteArray("Reply from 10.0.0.1: bytes=32 time<1ms TTL=57\r\n") << 0 << 1;
    QTest::newRow("reply without a time") << QByteArray("1 packets transmitted, 1 received\n") << 0 << 1;
    QTest::newRow("no reply") << QByteArray("1 packets transmitted, 0 received, 100% packet loss\n") << 1 << -2;
    QTest::newRow("unknown host") << QByteArray("ping: h: Name or service not known\n") << 2 << -2;
}

void TestPing::replyTime()
{
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(int, ms);
    QCOMPARE(ProcessPing::replyTime(output, exitCode), ms);
}

QString TestPing::script(const QTemporaryDir& dir, const QByteArray& body)
{
    const QString path = dir.filePath(QStringLiteral("ping"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestPing::runsProgramWithArguments()
{
    QTemporaryDir dir;
    const QString args = dir.filePath(QStringLiteral("args.txt"));
    // A host with shell characters reaches the program as one argument.
    const QString program = script(dir,
        "printf '%s\\n' \"$@\" > '" + args.toUtf8() + "'\necho '64 bytes from 127.0.0.1: icmp_seq=1 time=7.2 ms'\n");
    ProcessPing ping(program, 5);
    QCOMPARE(ping.ping(QStringLiteral("h.example;touch x")), 7);
    QFile f(args);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("-c\n1\n-W\n5\nh.example;touch x\n"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x"))));
}

void TestPing::noReply()
{
    QTemporaryDir dir;
    ProcessPing ping(script(dir, "echo '1 packets transmitted, 0 received'\nexit 1\n"), 5);
    QCOMPARE(ping.ping(QStringLiteral("h.example")), -2);
}

void TestPing::missingProgram()
{
    QTemporaryDir dir;
    ProcessPing ping(dir.filePath(QStringLiteral("no-such-ping")), 5);
    QCOMPARE(ping.ping(QStringLiteral("h.example")), -1);
}

void TestPing::hostThatReadsAsOption()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    ProcessPing ping(script(dir, "touch '" + marker.toUtf8() + "'\n"), 5);
    QCOMPARE(ping.ping(QStringLiteral("-f")), -1);
    QCOMPARE(ping.ping(QString()), -1);
    QVERIFY(!QFile::exists(marker));
}

QTEST_GUILESS_MAIN(TestPing)
#include "tst_ping.moc"
