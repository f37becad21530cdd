// Two kalvento-cli add at once on one data file: each add that succeeds keeps its alert, each that fails leaves
// none.
#include "model/DataFile.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestTwoWriters : public QObject
{
    Q_OBJECT

private slots:
    void concurrentAddsLoseNothing();
};

void TestTwoWriters::concurrentAddsLoseNothing()
{
    QTemporaryDir dir;
    const QByteArray start = TestSupport::records(200, "old");
    for (int pair = 0; pair < 20; ++pair) {
        const QString folder = dir.filePath(QStringLiteral("pair%1/").arg(pair));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(TestSupport::writeFile(folder + "KalventoE.dat", start));
        QProcess adds[2];
        const QByteArray messages[2] = {"AAA " + QByteArray::number(pair), "BBB " + QByteArray::number(pair)};
        for (int i = 0; i < 2; ++i) {
            adds[i].start(QStringLiteral(KALVENTO_CLI_PATH),
                {"add", "--data", folder + "KalventoE.dat", "--date-format", "d-M-yyyy", "--now", "2026-12-07T09:00",
                    "--date", "2-2-2027", "--when", "EY", "--message", QString::fromLatin1(messages[i])});
        }
        const QByteArray saved = [&] {
            for (QProcess& p : adds)
                p.waitForFinished(30000);
            return TestSupport::readFile(folder + "KalventoE.dat");
        }();
        for (int i = 0; i < 2; ++i) {
            const QString run = QStringLiteral("pair %1, add %2: exit %3, %4")
                                    .arg(pair)
                                    .arg(i)
                                    .arg(adds[i].exitCode())
                                    .arg(QString::fromUtf8(adds[i].readAllStandardError()));
            QCOMPARE(adds[i].exitStatus(), QProcess::NormalExit);
            if (adds[i].exitCode() == 0)
                QVERIFY2(saved.contains(messages[i]), qPrintable(run + ": its alert is missing"));
            else
                QVERIFY2(!saved.contains(messages[i]), qPrintable(run + ": a failed add was saved"));
        }
        // Nothing of a save is left behind: no staging files, no lock.
        const QStringList hidden = QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(' ')));
    }
}

QTEST_GUILESS_MAIN(TestTwoWriters)
#include "tst_twowriters.moc"
