// The help viewer in a process of its own: its answers, its end with its input, and the window that outlives
// a viewer that crashes, hangs or cannot be started.
#include "app/AlertMemo.h"
#include "app/MainForm.h"
#include "help/HelpProcess.h"
#include "help/HelpProtocol.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "support/MessageBox.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <tuple>

using namespace TestSupport;

namespace {

const QString kViewer = QStringLiteral(KALVENTO_HELP_PROGRAM);
const QString kEnglish = QStringLiteral(KALVENTO_HELP_DIR "/Kalvento_e.chm");
const QString kDutch = QStringLiteral(KALVENTO_HELP_DIR "/Kalvento_n.chm");

bool processRuns(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// A stand-in for the viewer: logs its arguments to `log`, then runs `body`.
QString writeViewer(const QTemporaryDir& dir, const QString& log, const QByteArray& body)
{
    const QString path = dir.filePath(QStringLiteral("viewer.sh"));
    if (!writeFile(path, "#!/bin/sh\necho \"$@\" >> '" + log.toUtf8() + "'\n" + body + "\n"))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList logLines(const QString& log)
{
    return QString::fromUtf8(readFile(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

struct Reports
{
    void attach(HelpProcess& help)
    {
        help.setReport([this](const QString& text) { texts << text; });
    }
    QStringList texts;
};

} // namespace

class TestHelpProcess : public QObject
{
    Q_OBJECT

private slots:
    void viewerAnswers_data();
    void viewerAnswers();
    void viewerEndsWithItsInputOnly();
    void stoppedViewerIsReportedOnce_data();
    void stoppedViewerIsReportedOnce();
    void damagedFileStopsOnlyTheViewer_data();
    void damagedFileStopsOnlyTheViewer();
    void missingViewerIsReported_data();
    void missingViewerIsReported();
    void destroyingEndsAStuckViewer();
    void windowKeepsItsChangesWhenTheViewerCrashes();
};

void TestHelpProcess::viewerAnswers_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("copyAs"); // the help file is first copied to this name, when given
    QTest::addColumn<int>("topic");
    QTest::addColumn<bool>("shown");
    QTest::newRow("known topic") << Language::English << kEnglish << QString() << 1000 << true;
    QTest::newRow("Dutch") << Language::Dutch << kDutch << QString() << 33000 << true;
    QTest::newRow("unknown topic") << Language::English << kEnglish << QString() << 4242 << false;
    QTest::newRow("missing file") << Language::English << QString() << QStringLiteral("none.chm") << 1000 << false;
    // Each character that could end or split a request, and one beyond ASCII.
    QTest::newRow("any file name") << Language::Dutch << kEnglish
                                   << QStringLiteral("a b%20c\nd\r e\u00fc/help file%.chm") << 32070 << true;
}

void TestHelpProcess::viewerAnswers()
{
    QFETCH(Language, language);
    QFETCH(QString, helpFile);
    QFETCH(QString, copyAs);
    QFETCH(int, topic);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    QString file = helpFile;
    if (!copyAs.isEmpty()) {
        file = dir.filePath(copyAs);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(helpFile.isEmpty() || QFile::copy(helpFile, file));
    }

    HelpProcess help(kViewer, language);
    Reports reports;
    reports.attach(help);
    QSignalSpy answers(&help, &HelpProcess::answered);
    QVERIFY(help.showTopic(file, topic));
    QVERIFY(answers.wait(10000));
    QCOMPARE(answers.takeFirst(), QVariantList({file, topic, shown}));

    // Closing the help window leaves the viewer to show the next topic.
    help.closeHelp();
    const qint64 viewer = help.processId();
    QVERIFY(help.showTopic(kEnglish, 1000));
    QVERIFY(answers.wait(10000));
    QCOMPARE(answers.takeFirst(), QVariantList({kEnglish, 1000, true}));
    QCOMPARE(help.processId(), viewer);
    QCOMPARE(reports.texts, QStringList());
}

// The window's end, or its crash, closes the viewer's input: nothing else ends it.
void TestHelpProcess::viewerEndsWithItsInputOnly()
{
    QProcess viewer;
    viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    viewer.start(kViewer, {QStringLiteral("--language"), QStringLiteral("en")});
    QVERIFY(viewer.waitForStarted());
    // A line end of two characters; a line too long to be a request, dropped whole; lines that are no requests.
    QByteArray requests = HelpProtocol::showRequest(1000, kEnglish);
    requests.insert(requests.size() - 1, '\r');
    requests += HelpProtocol::closeRequest() + "nonsense\n" + "show 1000 " + QByteArray(70000, 'a') + "\n"
        + HelpProtocol::showRequest(4242, kEnglish) + "show 1000\n" + HelpProtocol::closeRequest();
    viewer.write(requests);
    QByteArray answers;
    QVERIFY(QTest::qWaitFor(
        [&] {
            viewer.waitForReadyRead(50);
            answers += viewer.readAllStandardOutput();
            return answers.count('\n') >= 2;
        },
        10000));
    QCOMPARE(answers, HelpProtocol::answer(true) + HelpProtocol::answer(false));
    QCOMPARE(viewer.state(), QProcess::Running);

    viewer.closeWriteChannel();
    QVERIFY(viewer.waitForFinished(10000));
    QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.exitCode(), 0);
    QCOMPARE(viewer.readAllStandardOutput(), QByteArray());
}

void TestHelpProcess::stoppedViewerIsReportedOnce_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("report");
    QTest::newRow("crash") << Language::English << QByteArray("read line; kill -SEGV $$")
                           << QStringLiteral("The help file %1 could not be shown; the help viewer stopped on it.");
    QTest::newRow("hang") << Language::Dutch << QByteArray("read line; exec sleep 600")
                          << QStringLiteral(
                                 "Het helpbestand %1 kon niet getoond worden; de helpviewer liep erop vast.");
}

void TestHelpProcess::stoppedViewerIsReportedOnce()
{
    QFETCH(Language, language);
    QFETCH(QByteArray, body);
    QFETCH(QString, report);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log"));
    const QString program = writeViewer(dir, log, body);
    const QString first = dir.filePath(QStringLiteral("first.chm"));
    const QString second = dir.filePath(QStringLiteral("second.chm"));

    HelpProcess help(program, language);
    help.setAnswerTimeout(300);
    Reports reports;
    reports.attach(help);
    QSignalSpy answers(&help, &HelpProcess::answered);
    QVERIFY(help.showTopic(first, 1000));
    QVERIFY(help.showTopic(second, 1000));
    QTRY_COMPARE_WITH_TIMEOUT(reports.texts.size(), 1, 10000);
    QCOMPARE(reports.texts.value(0), report.arg(first));
    QCOMPARE(help.processId(), 0);
    // Both requests went with the viewer: nothing more is told of them.
    QTest::qWait(500);
    QCOMPARE(reports.texts.size(), 1);
    QCOMPARE(answers.size(), 0);

    // The next request starts a fresh viewer.
    QVERIFY(help.showTopic(second, 2000));
    const QString argument = QStringLiteral("--language ") + (language == Language::Dutch ? "nl" : "en");
    QTRY_COMPARE_WITH_TIMEOUT(logLines(log), QStringList({argument, argument}), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(reports.texts.size(), 2, 10000);
    QCOMPARE(reports.texts.value(1), report.arg(second));
}

// Help files that chmlib divides by zero on and loops on for ever.
void TestHelpProcess::damagedFileStopsOnlyTheViewer_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("division by zero") << QStringLiteral("damaged-divide.chm");
    QTest::newRow("endless loop") << QStringLiteral("damaged-loop.chm");
}

void TestHelpProcess::damagedFileStopsOnlyTheViewer()
{
    QFETCH(QString, name);
    const QString damaged = QStringLiteral(KALVENTO_TEST_DATA_DIR "/help/") + name;
    HelpProcess help(kViewer, Language::English);
    help.setAnswerTimeout(2000);
    Reports reports;
    reports.attach(help);
    QSignalSpy answers(&help, &HelpProcess::answered);
    QVERIFY(help.showTopic(damaged, 1000));
    QTRY_COMPARE_WITH_TIMEOUT(reports.texts.size(), 1, 10000);
    QCOMPARE(
        reports.texts.value(0), "The help file " + damaged + " could not be shown; the help viewer stopped on it.");
    QCOMPARE(answers.size(), 0);

    QVERIFY(help.showTopic(kEnglish, 1000));
    QVERIFY(answers.wait(10000));
    QCOMPARE(answers.takeFirst(), QVariantList({kEnglish, 1000, true}));
    QCOMPARE(reports.texts.size(), 1);
}

void TestHelpProcess::missingViewerIsReported_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("report");
    QTest::newRow("English") << Language::English << QStringLiteral("The help viewer %1 cannot be started.");
    QTest::newRow("Dutch") << Language::Dutch << QStringLiteral("De helpviewer %1 kan niet gestart worden.");
}

void TestHelpProcess::missingViewerIsReported()
{
    QFETCH(Language, language);
    QFETCH(QString, report);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("lib/kalvento/kalvento-help"));
    HelpProcess help(program, language);
    Reports reports;
    reports.attach(help);
    QVERIFY(!help.showTopic(kEnglish, 1000));
    QTRY_COMPARE(reports.texts, QStringList({report.arg(program)}));
    // Each request tries again, and tells again.
    QVERIFY(!help.showTopic(kEnglish, 1000));
    QTRY_COMPARE(reports.texts.size(), 2);
}

void TestHelpProcess::destroyingEndsAStuckViewer()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log"));
    // Deaf to its input ending and to being asked to stop.
    const QString program = writeViewer(dir, log, "trap '' HUP TERM PIPE; exec sleep 600");
    auto help = std::make_unique<HelpProcess>(program, Language::English);
    Reports reports;
    reports.attach(*help);
    QVERIFY(help->showTopic(kEnglish, 1000));
    const qint64 viewer = help->processId();
    QVERIFY(processRuns(viewer));
    help.reset();
    QVERIFY(!processRuns(viewer));
    QCoreApplication::processEvents();
    QCOMPARE(reports.texts, QStringList());
}

// The window with unsaved changes asks for help from a viewer that crashes on it: the user is told, the window
// and its changes stay.
void TestHelpProcess::windowKeepsItsChangesWhenTheViewerCrashes()
{
    QTemporaryDir dir;
    const QString programFolder = dir.filePath(QStringLiteral("program/"));
    const QString dataFolder = dir.filePath(QStringLiteral("data/"));
    QVERIFY(QDir().mkpath(programFolder) && QDir().mkpath(dataFolder));
    QVERIFY(QFile::copy(kEnglish, programFolder + "Kalvento_e.chm"));
    const Language language = Language::English;
    const LocaleDates dates = englishDates();
    FixedClock clock {at(2026, 12, 24, 9, 0)};
    Settings settings;
    settings.dataFolder = dataFolder;
    settings.fileName = Settings::defaultDataFileName(language);
    settings.autoUpdate = false;
    {
        // A one-time alert long past is dropped on load, which leaves a change to save.
        AlertList rows(language);
        rows.setGridRowCount(3);
        const QDate today = clock.now().date();
        for (const auto& [row, date, message] :
            {std::tuple {1, today.addDays(-60), "expired"}, std::tuple {2, today.addDays(1), "tomorrow"}}) {
            rows.setCell(AlertList::FirstDate, row, dates.formatShort(date));
            rows.setCell(AlertList::When, row, QStringLiteral("O"));
            rows.setCell(AlertList::Ahead, row, QStringLiteral("5"));
            rows.setCell(AlertList::Message, row, QString::fromLatin1(message));
        }
        QVERIFY(writeDataFile(dataFolder + settings.fileName, rows, dates, language));
    }

    AlertList list(language);
    PhraseTable phrases;
    MemorySettingsStore store;
    auto* memo = new AlertMemo;
    AlertSession session {{list, phrases, settings, store, clock, dates, language, *memo}};
    const QString log = dir.filePath(QStringLiteral("log"));
    HelpProcess help(writeViewer(dir, log, "read line; kill -SEGV $$"), language);
    help.setReport([](const QString& text) { MessageBox::message(nullptr, text); });
    FakeSoundPlayer sound;
    TMainForm form({session, *memo, settings, store, clock, dates, language, help, sound, programFolder, {}});
    QSignalSpy finished(&form, &TMainForm::startupFinished);
    form.show();
    QVERIFY(finished.wait(5000));
    QVERIFY(session.hasUnsavedChanges());
    const auto memoLines = [memo] {
        QStringList lines;
        for (int i = 0; i < memo->alertLineCount(); ++i)
            lines << memo->lineText(i);
        return lines;
    };
    const QStringList shown = memoLines();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].contains(QStringLiteral("tomorrow")));

    MessageBox::clearNextAnswers();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_F1);
    QTRY_COMPARE_WITH_TIMEOUT(MessageBox::pendingAnswers(), 0, 10000);
    QCOMPARE(MessageBox::lastText(),
        "The help file " + programFolder + "Kalvento_e.chm could not be shown; the help viewer stopped on it.");
    QCOMPARE(logLines(log).size(), 1);
    QVERIFY(form.isVisible());
    QVERIFY(session.hasUnsavedChanges());
    QCOMPARE(memoLines(), shown);
}

QTEST_MAIN(TestHelpProcess)
#include "tst_helpprocess.moc"
