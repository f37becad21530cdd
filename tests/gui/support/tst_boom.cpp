// The folder tree: the walk along a path, folders read as they open, and the drive of a path.
#include "support/Boom.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QTreeWidgetItem* childNamed(QTreeWidgetItem* node, const QString& name)
{
    for (int i = 0; i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == name)
            return node->child(i);
    }
    return nullptr;
}

QStringList childNames(const QTreeWidgetItem* node)
{
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i)
        names.append(node->child(i)->text(0));
    return names;
}

} // namespace

class TestBoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void walk_data();
    void walk();
    void unreadFoldersCarryPlaceholder();
    void expandingReadsAndSorts();
    void emptyFolderLosesPlaceholder();
    void rebuildStartsOver();
    void selectionAndMouseSignals();
    void entryText_data();
    void entryText();
    void driveOfPath_data();
    void driveOfPath();

private:
    QTemporaryDir m_dir;
    QString m_root; // the test's "drive", ending in "/"
};

void TestBoom::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_root = m_dir.path() + QLatin1Char('/');
    QDir d(m_dir.path());
    for (const char* folder : {"Backups/Kalvento/2024-01-05", "Backups/Kalvento/2024-02-11", "Backups/archief",
             "Backups/Zomer", "Backups/.verborgen", "Backups/...", "Leeg", "Brieven"})
        QVERIFY(d.mkpath(QString::fromLatin1(folder)));
}

void TestBoom::walk_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::newRow("folder with slash") << "Backups/Kalvento/"
                                       << "Backups/Kalvento/";
    QTest::newRow("folder without slash") << "Backups/Kalvento/2024-01-05"
                                          << "Backups/Kalvento/2024-01-05/";
    QTest::newRow("wrong case stops at the parent") << "backups/Kalvento"
                                                    << "";
    QTest::newRow("wrong case deeper") << "Backups/kalvento/2024-01-05"
                                       << "Backups/";
    QTest::newRow("missing folder stops at the deepest") << "Backups/Kalvento/2030-01-01/x"
                                                         << "Backups/Kalvento/";
    QTest::newRow("a file in the path") << "Backups/Kalvento/2024-01-05/a.dat"
                                        << "Backups/Kalvento/2024-01-05/";
    QTest::newRow("the drive itself") << ""
                                      << "";
    QTest::newRow("double slashes") << "Backups//Kalvento"
                                    << "Backups/Kalvento/";
    QTest::newRow("hidden folder") << "Backups/.verborgen"
                                   << "Backups/.verborgen/";
    QTest::newRow("folder named like the placeholder") << "Backups/..."
                                                       << "Backups/.../";
}

void TestBoom::walk()
{
    QFETCH(QString, path);
    QFETCH(QString, directory);
    TBoom boom;
    boom.setDriveRoots({QStringLiteral("/"), m_dir.path()});
    boom.GoToDirectory(m_root + path);
    QCOMPARE(boom.Drive(), m_root);
    QCOMPARE(boom.topLevelItemCount(), 1);
    QCOMPARE(boom.topLevelItem(0)->text(0), m_root);
    QCOMPARE(boom.Directory(), m_root + directory);
    QVERIFY(boom.currentItem()->isSelected());
}

void TestBoom::unreadFoldersCarryPlaceholder()
{
    TBoom boom;
    boom.setDriveRoots({QStringLiteral("/"), m_dir.path()});
    boom.GoToDirectory(m_root);
    QTreeWidgetItem* root = boom.topLevelItem(0);
    QCOMPARE(childNames(root), (QStringList {"Backups", "Brieven", "Leeg"}));
    for (int i = 0; i < root->childCount(); ++i) {
        QCOMPARE(root->child(i)->childCount(), 1);
        QVERIFY(TBoom::isPlaceholder(root->child(i)->child(0)));
        QCOMPARE(root->child(i)->child(0)->text(0), QStringLiteral("..."));
    }
}

void TestBoom::expandingReadsAndSorts()
{
    TBoom boom;
    boom.setDriveRoots({QStringLiteral("/"), m_dir.path()});
    boom.GoToDirectory(m_root);
    QTreeWidgetItem* backups = childNamed(boom.topLevelItem(0), QStringLiteral("Backups"));
    backups->setExpanded(true);
    // Letter case does not split the order; the folder named "..." is a real one.
    QCOMPARE(childNames(backups), (QStringList {"...", ".verborgen", "archief", "Kalvento", "Zomer"}));
    for (int i = 0; i < backups->childCount(); ++i)
        QVERIFY(!TBoom::isPlaceholder(backups->child(i)));
    // Expanding selects the node.
    QCOMPARE(boom.Directory(), m_root + QStringLiteral("Backups/"));

    // Opening it again reads nothing twice.
    backups->setExpanded(false);
    backups->setExpanded(true);
    QCOMPARE(backups->childCount(), 5);
}

void TestBoom::emptyFolderLosesPlaceholder()
{
    TBoom boom;
    boom.setDriveRoots({QStringLiteral("/"), m_dir.path()});
    boom.GoToDirectory(m_root + QStringLiteral("Leeg"));
    QTreeWidgetItem* leeg = childNamed(boom.topLevelItem(0), QStringLiteral("Leeg"));
    QVERIFY(leeg->isExpanded());
    QCOMPARE(leeg->childCount(), 0);
}

void TestBoom::rebuildStartsOver()
{
    TBoom boom;
    boom.setDriveRoots({QStringLiteral("/"), m_dir.path()});
    boom.GoToDirectory(m_root + QStringLiteral("Backups/Kalvento"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Backups/Kalvento/2024-03-01")));
    boom.GoToDirectory(m_root + QStringLiteral("Backups/Kalvento/2024-03-01"));
    QCOMPARE(boom.topLevelItemCount(), 1);
    QCOMPARE(boom.Directory(), m_root + QStringLiteral("Backups/Kalvento/2024-03-01/"));
    QCOMPARE(childNames(boom.currentItem()->parent()), (QStringList {"2024-01-05", "2024-02-11", "2024-03-01"}));
    QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("Backups/Kalvento/2024-03-01")));
}

void TestBoom::selectionAndMouseSignals()
{
    TBoom boom;
    boom.setDriveRoots({QStringLiteral("/"), m_dir.path()});
    boom.resize(300, 400);
    boom.show();
    QVERIFY(QTest::qWaitForWindowExposed(&boom));
    QSignalSpy changed(&boom, &TBoom::changed);
    QSignalSpy mouseUp(&boom, &TBoom::mouseUp);
    boom.GoToDirectory(m_root + QStringLiteral("Backups"));
    QVERIFY(changed.count() >= 2);
    QCOMPARE(mouseUp.count(), 0);

    changed.clear();
    QTreeWidgetItem* brieven = childNamed(boom.topLevelItem(0), QStringLiteral("Brieven"));
    const QRect rect = boom.visualItemRect(brieven);
    QTest::mouseClick(boom.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(boom.Directory(), m_root + QStringLiteral("Brieven/"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(mouseUp.count(), 1);

    // The keyboard moves the selection without a mouse release.
    QTest::keyClick(&boom, Qt::Key_Up);
    QCOMPARE(boom.Directory(), m_root + QStringLiteral("Backups/Zomer/"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(mouseUp.count(), 1);
}

void TestBoom::entryText_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("label in lower case") << "/media/anne/MYSTICK"
                                         << "MyStick"
                                         << "/media/anne/MYSTICK [mystick]";
    QTest::newRow("unlabelled") << "/"
                                << ""
                                << "/ []";
    QTest::newRow("unreadable keeps the entry") << "/media/anne/CD"
                                                << "Error 5 Input/output error"
                                                << "/media/anne/CD";
    QTest::newRow("label with spaces") << "/mnt/data"
                                       << "Foto's 2024"
                                       << "/mnt/data [foto's 2024]";
}

void TestBoom::entryText()
{
    QFETCH(QString, entry);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QCOMPARE(BrowseDrives::entryText(entry, label), text);
}

void TestBoom::driveOfPath_data()
{
    const QStringList roots {"/", "/media/anne/STICK", "/media/anne/STICK/inner", "/tmp"};
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("drive");
    QTest::newRow("system disk") << roots << "/home/anne/Documents/"
                                 << "/";
    QTest::newRow("stick") << roots << "/media/anne/STICK/Backups/"
                           << "/media/anne/STICK/";
    QTest::newRow("stick root without slash") << roots << "/media/anne/STICK"
                                              << "/media/anne/STICK/";
    QTest::newRow("longest root wins") << roots << "/media/anne/STICK/inner/x"
                                       << "/media/anne/STICK/inner/";
    QTest::newRow("whole components only") << roots << "/media/anne/STICK2/x"
                                           << "/";
    QTest::newRow("no roots") << QStringList() << "/tmp/x"
                              << "/";
}

void TestBoom::driveOfPath()
{
    QFETCH(QStringList, roots);
    QFETCH(QString, path);
    QFETCH(QString, drive);
    QCOMPARE(BrowseDrives::driveOfPath(path, roots), drive);
}

QTEST_MAIN(TestBoom)
#include "tst_boom.moc"
