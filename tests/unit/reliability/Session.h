// An alert session over a data folder, with a user interface that records what it was told.
#pragma once

#include "app/AlertSession.h"
#include "model/DataFile.h"
#include "platform/DateValue.h"
#include "support/RecordingSession.h"
#include "support/Fakes.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QDir>

namespace Reliability {

using Memo = TestSupport::RecordingMemo;
using Ui = TestSupport::RecordingUi;

using TestSupport::record;
using TestSupport::records;

struct Session
{
    explicit Session(const QString& dataFolder, SettingsStore* settingsStore = nullptr)
        : store(settingsStore ? *settingsStore : memoryStore)
    {
        settings.dataFolder = dataFolder;
    }

    MemorySettingsStore memoryStore;
    SettingsStore& store;
    AlertList list;
    PhraseTable phrases;
    Settings settings;
    RunState state;
    FixedClock clock {TestSupport::at(2026, 12, 7, 9)};
    LocaleDates dates = TestSupport::englishDates();
    Ui ui;
    Memo memo;
    AlertSession session {{list, phrases, settings, store, state, clock, dates, Language::English, ui, memo}};

    void load(const QString& name = QStringLiteral("KalventoE.dat"))
    {
        session.LoadDataFile(settings.dataFolder, name);
    }
    void addRow(const QString& date, const QString& message)
    {
        const int row = list.gridRowCount();
        list.setGridRowCount(row + 1);
        list.setCell(AlertList::FirstDate, row, date);
        list.setCell(AlertList::When, row, QStringLiteral("EY"));
        list.setCell(AlertList::Ahead, row, QStringLiteral("30"));
        list.setCell(AlertList::Message, row, message);
        state.unsavedChanges = true;
    }
};

} // namespace Reliability
