// The data folder's lock: one holder at a time, a window not waited for, and nothing left behind.
#include "platform/FolderLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class TestFolderLock : public QObject
{
    Q_OBJECT

private slots:
    void secondHolderIsRefused_data();
    void secondHolderIsRefused();
    void writerIsWaitedFor();
    void releaseRemovesTheLockFile();
    void folderWithoutRoomForALockFile();
};

void TestFolderLock::secondHolderIsRefused_data()
{
    QTest::addColumn<FolderLock::Role>("first");
    QTest::addColumn<FolderLock::Role>("second");
    QTest::newRow("window, then window") << FolderLock::Role::Window << FolderLock::Role::Window;
    QTest::newRow("window, then writer") << FolderLock::Role::Window << FolderLock::Role::Writer;
    QTest::newRow("writer, then window") << FolderLock::Role::Writer << FolderLock::Role::Window;
    QTest::newRow("writer, then writer") << FolderLock::Role::Writer << FolderLock::Role::Writer;
}

void TestFolderLock::secondHolderIsRefused()
{
    QFETCH(FolderLock::Role, first);
    QFETCH(FolderLock::Role, second);
    QTemporaryDir dir;
    FolderLock a;
    FolderLock b;
    QVERIFY(a.acquire(dir.path(), first, 0));
    QVERIFY(a.isHeld());
    QVERIFY(!b.acquire(dir.path(), second, 0));
    QVERIFY(!b.isHeld());
    QCOMPARE(b.holder(), first);
    a.release();
    QVERIFY(b.acquire(dir.path(), second, 0));
}

void TestFolderLock::writerIsWaitedFor()
{
    QTemporaryDir dir;
    auto* a = new FolderLock;
    QVERIFY(a->acquire(dir.path(), FolderLock::Role::Writer, 0));
    QThread* releaser = QThread::create([a] {
        QThread::msleep(200);
        delete a;
    });
    releaser->start();
    FolderLock b;
    QVERIFY(b.acquire(dir.path(), FolderLock::Role::Writer, 10000));
    releaser->wait();
    delete releaser;

    // A window is not waited for, however long the wait may be.
    FolderLock window;
    FolderLock c;
    b.release();
    QVERIFY(window.acquire(dir.path(), FolderLock::Role::Window, 0));
    QElapsedTimer t;
    t.start();
    QVERIFY(!c.acquire(dir.path(), FolderLock::Role::Writer, 10000));
    QVERIFY(t.elapsed() < 5000);
    QCOMPARE(c.holder(), FolderLock::Role::Window);
}

void TestFolderLock::releaseRemovesTheLockFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QLatin1String(FolderLock::kFileName));
    {
        FolderLock a;
        QVERIFY(a.acquire(dir.path(), FolderLock::Role::Window, 0));
        QVERIFY(QFile::exists(file));
    }
    QVERIFY(!QFile::exists(file));
    // A lock file that a killed holder left behind is taken over.
    QFile left(file);
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.write("window");
    left.close();
    FolderLock b;
    QVERIFY(b.acquire(dir.path(), FolderLock::Role::Writer, 0));
}

void TestFolderLock::folderWithoutRoomForALockFile()
{
    QTemporaryDir dir;
    FolderLock a;
    QVERIFY(!a.acquire(dir.filePath(QStringLiteral("missing")), FolderLock::Role::Writer, 0));
    QCOMPARE(a.holder(), FolderLock::Role::None);
    QVERIFY(!a.error().isEmpty());
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
