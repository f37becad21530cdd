// The window's save (Ctrl+S) at 10,000 generated alerts: how long the event loop is held up, as the longest gap
// between the ticks of a 1 ms timer from the key press until the save is done, and the time of the key press
// itself. Runs offscreen over the real main window and session in a data folder of its own.
#include "app/AlertMemo.h"
#include "app/MainForm.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args[1].toInt() : 10000;
    const int saves = args.size() > 2 ? args[2].toInt() : 15;
    // "nodue": the save alone, without the due run that ends it, to tell the two apart.
    const bool withDue = !args.contains(QStringLiteral("nodue"));

    QTemporaryDir dir;
    const QString programFolder = dir.filePath("program/");
    const QString dataFolder = dir.filePath("data/");
    QDir().mkpath(programFolder);
    QDir().mkpath(dataFolder);
    for (const char* help : {"Kalvento_e.chm", "Kalvento_n.chm"}) {
        QFile f(programFolder + QLatin1String(help));
        if (!f.open(QIODevice::WriteOnly) || f.write("help") != 4)
            return 1;
    }
    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/kalvento-generate");
    if (QProcess::execute(generator, {QString::number(count), dataFolder + "KalventoE.dat", "1", "2026-12-24"}) != 0)
        return 1;

    const Language language = Language::English;
    LocaleDates dates(DateNames::english(), QStringLiteral("d-M-yyyy"));
    AlertList list(language);
    PhraseTable phrases(language);
    Settings settings;
    settings.dataFolder = dataFolder;
    settings.fileName = QStringLiteral("KalventoE.dat");
    settings.autoUpdate = false;
    settings.soundOn = false;
    MemorySettingsStore store;
    FixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(9, 0)));
    auto* memo = new AlertMemo;
    AlertSession session({list, phrases, settings, store, clock, dates, language, *memo});
    TestSupport::RecordingHelp help;
    FakeSoundPlayer sound;
    TMainForm form({session, *memo, settings, store, clock, dates, language, help, sound, programFolder, {}});
    QSignalSpy started(&form, &TMainForm::startupFinished);
    form.show();
    if (!QTest::qWaitFor([&] { return !started.isEmpty(); }, 20000)) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }

    session.setShowsDue(withDue);
    std::vector<double> gaps, presses;
    for (int i = 0; i < saves; ++i) {
        // One alert changed as the edit window changes it; the rest are as read.
        list.setCell(AlertList::Message, 1, QStringLiteral("changed %1").arg(i));
        session.markChanged();
        QTest::qWait(50);

        QElapsedTimer clockTick;
        qint64 last = 0, longest = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            const qint64 now = clockTick.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        double pressMs = 0;
        QTimer::singleShot(5, &form, [&] {
            QElapsedTimer press;
            press.start();
            QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
            pressMs = static_cast<double>(press.nsecsElapsed()) / 1e6;
        });
        clockTick.start();
        tick.start();
        const bool saved = QTest::qWaitFor([&] { return !session.hasUnsavedChanges(); }, 20000);
        QTest::qWait(100);
        tick.stop();
        if (!saved) {
            std::fprintf(stderr, "the save did not end\n");
            return 1;
        }
        gaps.push_back(static_cast<double>(longest) / 1e6);
        presses.push_back(pressMs);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("window save%s at %d alerts, %d saves: longest event-loop gap median %.1f ms (max %.1f), "
                "key press median %.1f ms\n",
        withDue ? "" : " (no due run)", count, saves, median(gaps), *std::max_element(gaps.begin(), gaps.end()),
        median(presses));
    return 0;
}
