// An alert session for tests: what it reports is recorded, its store is in memory and its clock fixed.
#pragma once

#include "session/AlertSession.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QObject>
#include <QStringList>

namespace TestSupport {

// What an alert session tells whoever shows it.
class SessionRecorder final : public QObject
{
public:
    explicit SessionRecorder(AlertSession& session)
    {
        connect(&session, &AlertSession::dataFileMissing, this, [this] { ++dataFileRequests; });
        connect(&session, &AlertSession::notice, this, [this](const QString& text, int) { notices << text; });
        connect(&session, &AlertSession::error, this, [this](const QString& text) { errors << text; });
        connect(&session, &AlertSession::information, this, [this](const QString& text) { informations << text; });
        connect(&session, &AlertSession::nothingToSave, this, [this] { ++editWindows; });
    }
    int dataFileRequests = 0;
    int editWindows = 0;
    QStringList notices, errors, informations;
};

// A session over one data folder, English, on 7 December 2026 at 9:00.
struct SessionFixture
{
    explicit SessionFixture(const QString& dataFolder = {}, SettingsStore* settingsStore = nullptr)
        : store(settingsStore ? *settingsStore : memoryStore)
    {
        settings.dataFolder = dataFolder;
    }

    MemorySettingsStore memoryStore;
    SettingsStore& store;
    AlertList list;
    PhraseTable phrases;
    Settings settings;
    FixedClock clock {at(2026, 12, 7, 9)};
    LocaleDates dates = englishDates();
    RecordingMemo memo;
    AlertSession session {{list, phrases, settings, store, clock, dates, Language::English, memo}};
    SessionRecorder ui {session};

    void load(const QString& name = QStringLiteral("KalventoE.dat")) { session.load(settings.dataFolder, name); }
    // A yearly alert with 30 days ahead, as the edit window adds it.
    void addRow(const QString& date, const QString& message)
    {
        const int row = list.gridRowCount();
        list.setGridRowCount(row + 1);
        list.setCell(AlertList::FirstDate, row, date);
        list.setCell(AlertList::When, row, QStringLiteral("EY"));
        list.setCell(AlertList::Ahead, row, QStringLiteral("30"));
        list.setCell(AlertList::Message, row, message);
        session.markChanged();
    }
};

// A session over the list and settings of a window test, with its own store, phrase table and alert box.
struct SessionOver
{
    SessionOver(AlertList& list, Settings& settings, const Clock& clock, const LocaleDates& dates, Language language)
        : phrases(language)
        , session({list, phrases, settings, store, clock, dates, language, memo})
    { }
    MemorySettingsStore store;
    PhraseTable phrases;
    RecordingMemo memo;
    AlertSession session;
};

} // namespace TestSupport
