// Folder paths ending in one slash.
#include "platform/FolderPath.h"

#include <QTest>

class TestFolderPath : public QObject
{
    Q_OBJECT

private slots:
    void withTrailingSlash_data();
    void withTrailingSlash();
};

void TestFolderPath::withTrailingSlash_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("slashed");
    QTest::newRow("empty") << ""
                           << "/";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("no slash") << "/home/user/Kalvento"
                              << "/home/user/Kalvento/";
    QTest::newRow("one slash") << "/home/user/Kalvento/"
                               << "/home/user/Kalvento/";
    QTest::newRow("two slashes kept") << "data//"
                                      << "data//";
}

void TestFolderPath::withTrailingSlash()
{
    QFETCH(QString, folder);
    QFETCH(QString, slashed);
    QCOMPARE(::withTrailingSlash(folder), slashed);
}

QTEST_GUILESS_MAIN(TestFolderPath)
#include "tst_folderpath.moc"
