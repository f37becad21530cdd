// Loading, saving and computing over the one alert list: the core of the main window's file work.
#pragma once

#include "app/RunState.h"
#include "app/SessionUi.h"
#include "engine/AlertSink.h"
#include "engine/PhraseTable.h"
#include "engine/SentenceBuilder.h"
#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "settings/Settings.h"

class FileOps;

class AlertSession
{
public:
    struct Parts
    {
        AlertList& list;
        PhraseTable& phrases;
        Settings& settings;
        SettingsStore& store;
        RunState& state;
        const Clock& clock;
        const LocaleDates& dates;
        Language language;
        SessionUi& ui;
        AlertSink& memo;
    };

    explicit AlertSession(const Parts& parts);

    // A read-only session (the CLI's due and list) never writes the phrase table file.
    void setWritesFiles(bool on) { m_writesFiles = on; }

    void LoadDataFile(const QString& folder, const QString& name);
    // Returns true when the files were written.
    bool SpeedSaveClick();
    void ComputeDueAlerts();
    void StoreFileName(const QString& name);
    // Reloads the phrase table from the data folder; initialises a file without word order.
    void reloadPhraseTable();
    // Writes the word order and words into the phrase table file of the data folder, keeping any other
    // sections of the file. Reports a failure to the user and returns false.
    bool savePhraseTableFile();

    const DateText& dateText() const { return m_dateText; }
    SentenceBuilder& builder() { return m_builder; }
    const AlertRunResult& lastRun() const { return m_lastRun; }
    QString versionText() const;
    QString titleFor(const QString& fileName) const;

    // The base of a file name: cut before its first ".", then before its first "!".
    static QString fileBase(const QString& fileName);
    // The open dialog's choice becomes the name before its first "." + ".dat".
    static QString dataFileNameFromChoice(const QString& chosenName);

    // Tests make file steps fail through their own operations.
    void setFileOps(FileOps* ops);

private:
    FileOps& ops() const;
    // Tells the user when the settings could not be written.
    void settingsStored(bool ok);
    // The phrase table file of the data folder; a failure is shown to the user.
    bool replacePhraseFile(const QByteArray& bytes);

    Parts m_p;
    DateText m_dateText;
    SentenceBuilder m_builder;
    AlertRunResult m_lastRun;
    bool m_writesFiles = true;
    FileOps* m_ops = nullptr;
    bool m_settingsErrorShown = false;
};
