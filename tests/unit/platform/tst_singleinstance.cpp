// The single-instance name and the check for a running instance.
#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QTest>
#include <QUuid>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void nameCarriesUserId();
    void answeringServer();
};

void TestSingleInstance::nameCarriesUserId()
{
    QCOMPARE(singleInstanceName(), QStringLiteral("Kalvento-%1").arg(::getuid()));
}

void TestSingleInstance::answeringServer()
{
    // A name of its own, so that a real instance of this user neither disturbs nor is disturbed.
    const QString name = QStringLiteral("KalventoTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVERIFY(!isInstanceRunning(name, 200));
    {
        QLocalServer server;
        QVERIFY(server.listen(name));
        QVERIFY(isInstanceRunning(name, 2000));
    }
    QVERIFY(!isInstanceRunning(name, 200));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
