// The real program: a second start, the start at login with nothing due, the benchmark option.
#include "support/TestSupport.h"
#include "model/DataFile.h"
#include "model/DateText.h"
#include "platform/SingleInstance.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartRaisesTheFirstAndEnds();
    void startAtLoginWithNothingDueEnds();
    void quitAfterPaint();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();

private:
    // A program folder of its own (with help files) and a home of its own.
    QProcess* program(const QStringList& arguments);
    void writeData(const QByteArray& bytes);

    QTemporaryDir m_dir;
    QString m_programFolder;
};

void TestProgram::initTestCase()
{
    m_programFolder = m_dir.filePath("bin/");
    QDir().mkpath(m_programFolder);
    const QString built = QStringLiteral(KALVENTO_BIN_DIR "/kalvento");
    QVERIFY(QFile::copy(built, m_programFolder + "kalvento"));
    QFile::setPermissions(m_programFolder + "kalvento", QFile::ExeOwner | QFile::ReadOwner);
    QVERIFY(writeFile(m_programFolder + "Kalvento_e.chm", "help"));
    QVERIFY(writeFile(m_programFolder + "KalventoE.trn", readFile(KALVENTO_SOURCE_DIR "/resources/KalventoE.trn")));
    QDir().mkpath(m_dir.filePath("data/Kalvento"));
    // The user's data file: one alert far in the future, so nothing is due.
    AlertList list;
    list.setGridRowCount(2);
    list.setCell(AlertList::FirstDate, 1, "1-1-2099");
    list.setCell(AlertList::When, 1, "O");
    list.setCell(AlertList::Ahead, 1, "1");
    list.setCell(AlertList::Message, 1, "Far away");
    const LocaleDates dates = englishDates("d-M-yyyy");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(DataFile::write(buffer, list, DateText(dates, Language::English), 30));
    QVERIFY(writeFile(m_dir.filePath("data/Kalvento/KalventoE.dat"), buffer.data()));
}

QProcess* TestProgram::program(const QStringList& arguments)
{
    auto* p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
    env.insert("LANG", "en_US.UTF-8");
    env.insert("LC_ALL", "en_US.UTF-8");
    p->setProcessEnvironment(env);
    p->setProgram(m_programFolder + "kalvento");
    p->setArguments(arguments);
    return p;
}

void TestProgram::secondStartRaisesTheFirstAndEnds()
{
    if (isInstanceRunning(200))
        QSKIP("Kalvento runs already for this user");
    QProcess* first = program({});
    first->start();
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(isInstanceRunning(200), 10000);

    QProcess* second = program({});
    second->start();
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);

    first->terminate();
    QVERIFY(first->waitForFinished(10000));
}

void TestProgram::startAtLoginWithNothingDueEnds()
{
    QProcess* p = program({ "a" });
    p->start();
    QVERIFY(p->waitForFinished(10000));
    QCOMPARE(p->exitCode(), 0);
}

void TestProgram::quitAfterPaint()
{
    QProcess* p = program({ "--quit-after-paint" });
    p->start();
    QVERIFY(p->waitForFinished(10000));
    QCOMPARE(p->exitCode(), 0);
}

void TestProgram::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("version") << "--version" << QByteArray("kalvento version 2.21c\n");
    QTest::newRow("help") << "--help" << QByteArray("Usage: kalvento [a] [--quit-after-paint]\n");
}

void TestProgram::helpAndVersionNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, output);
    QProcess* p = program({ option });
    QProcessEnvironment env = p->processEnvironment();
    // A window system that is not there.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p->setProcessEnvironment(env);
    p->start();
    QVERIFY(p->waitForFinished(10000));
    QCOMPARE(p->exitCode(), 0);
    QVERIFY(p->readAllStandardOutput().startsWith(output));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
