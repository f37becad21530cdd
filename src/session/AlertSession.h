// The alert session of one data folder: what is loaded, the run's flags, loading, the due run and saving.
#pragma once

#include "engine/AlertRun.h"
#include "engine/AlertSink.h"
#include "engine/PhraseTable.h"
#include "engine/SentenceBuilder.h"
#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/Clock.h"
#include "platform/FileStamp.h"
#include "platform/FolderLock.h"
#include "platform/SettingsStore.h"
#include "session/AlertRow.h"
#include "settings/Settings.h"

#include <QObject>
#include <functional>

class FileOps;

class AlertSession final : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        AlertList& list;
        PhraseTable& phrases;
        Settings& settings;
        SettingsStore& store;
        const Clock& clock;
        const LocaleDates& dates;
        Language language;
        AlertSink& memo;
    };

    explicit AlertSession(const Parts& parts, QObject* parent = nullptr);

    // How a save goes on when a file it would replace was changed on disk since the session read or wrote it.
    enum class Conflict
    {
        ReadAgain,
        SaveOver,
        Cancel
    };
    // Without a question such a save fails with an error.
    void setConflictQuestion(std::function<Conflict(const QString& fileName)> ask) { m_ask = std::move(ask); }

    // One writer per data folder: takes the data folder's lock for `role`, waiting up to `waitMs` for a writer.
    // Once taken, every save keeps the lock on the data folder in force (taking it anew after a move). False
    // when another Kalvento holds it (dataFolderHolder() says which) or the lock file cannot be made.
    bool takeDataFolder(FolderLock::Role role, int waitMs);
    FolderLock::Role dataFolderHolder() const { return m_lock.holder(); }
    bool holdsDataFolder() const { return m_lock.isHeld(); }
    // Lets the data folder go, for a process that ends without its destructors.
    void releaseDataFolder()
    {
        m_lock.release();
        m_lockRole = FolderLock::Role::None;
    }
    static QString folderInUseText(Language language, const QString& folder);
    // The files the next save replaces hold what the session knows (a move copied them from the folder it read):
    // the save may replace them without asking.
    void acceptFilesOnDisk() { rememberDiskState(); }
    // How long a save waits for another writer (`kalvento-cli add`) to finish with the data folder.
    static constexpr int kWriterWaitMs = 10000;

    // What the session writes: everything (the window), only through its save, so that a load writes
    // nothing (the CLI's add), or nothing at all (the CLI's due and list).
    enum class Writes
    {
        All,
        OnlyBySave,
        Nothing
    };
    void setWrites(Writes writes) { m_writes = writes; }
    // Whether loads and saves end with a due run: not where nobody sees its lines (the CLI's list and add).
    void setShowsDue(bool on) { m_showsDue = on; }
    // Tests make file steps fail through their own operations.
    void setFileOps(FileOps* ops);

    AlertList& list() { return m_p.list; }
    const Settings& settings() const { return m_p.settings; }
    Language language() const { return m_p.language; }
    const DateText& dateText() const { return m_dateText; }
    SentenceBuilder& builder() { return m_builder; }
    const AlertRunResult& lastRun() const { return m_lastRun; }

    // The run's flags.
    bool isLoaded() const { return m_loaded; }
    bool hasUnsavedChanges() const { return m_unsaved; }
    void setUnsavedChanges(bool on);
    // The list was changed in memory: the next save writes it.
    void markChanged() { setUnsavedChanges(true); }
    // Set once a due run of this session found something due today, or nothing to show.
    bool dueToday() const { return m_dueToday; }
    // A new day began: what was due on the last one no longer counts as due today.
    void startNewDay() { m_dueToday = false; }
    bool noAlerts() const { return m_noAlerts; }
    QString dataFileName() const { return m_dataFileName; }
    void setDataFileName(const QString& name) { m_dataFileName = name; }
    QString phraseFileName() const { return m_phraseFileName; }

    // A data folder without a data file gets the program's own data files and phrase tables.
    bool seedDataFolder(const std::function<QString()>& sourceFolder, bool ntFamily);
    void load(const QString& folder, const QString& name);
    // Returns true when the files were written.
    bool save();
    void computeDue();
    // The day the alerts were last shown before this run. With "Show missed alerts" on, a due run of a later day
    // also shows the past events of the days since, up to 100 days back. Invalid: the days after alone.
    void setLastShown(const QDate& day) { m_lastShown = day; }
    QDate lastShown() const { return m_lastShown; }
    // The days back that a due run on `today` shows.
    int daysAfterOn(const QDate& today) const;
    // The one-time alerts that the load left out as expired but that fell on missed days a run of `today` shows.
    const AlertList* missedOnceOn(const QDate& today) const;
    void storeFileName(const QString& name);
    // Reloads the phrase table from the data folder. A file without word order gets one in memory; only a
    // missing file is written, and only by a session that writes everything. A file that is there but
    // cannot be read is reported and left as it is: nothing is saved over it while it stays so.
    void reloadPhraseTable();
    // The word order window's OK: writes the word order and words into the phrase table file of the data
    // folder, keeping any other sections of the file; the order is the one in force from now on. Reports a
    // failure and returns false.
    bool savePhraseTableFile();

    // The row a new alert goes to: the one empty row of an empty list, else a new last row; -1 when the
    // list is full.
    int rowForNewAlert();
    // Writes the row and marks the list changed; returns the message as written.
    QString writeRow(int row, const AlertRowInput& input);

    QString versionText() const;
    QString titleFor(const QString& fileName) const;

    // The base of a file name: cut before its first ".", then before its first "!".
    static QString fileBase(const QString& fileName);
    // The open dialog's choice becomes the name before its first "." + ".dat".
    static QString dataFileNameFromChoice(const QString& chosenName);

signals:
    // The data file to load is missing: whoever shows the session lets the user choose one.
    void dataFileMissing();
    void notice(const QString& text, int milliseconds);
    // The data file was missing after an interrupted save and its "!" copy was read (and put back) instead.
    void restored(const QString& text);
    void error(const QString& text);
    void information(const QString& text);
    void titleChanged(const QString& title);
    void loadedChanged(bool loaded);
    void unsavedChangesChanged(bool unsaved);
    // A save found an empty list; the edit window is the place to fill it.
    void nothingToSave();
    // A due run has ended; its result carries the due-today flag of the whole session.
    void dueRunFinished(const AlertRunResult& result);

private:
    FileOps& ops() const;
    // The files the next save replaces, as they are on disk now.
    void rememberDiskState();
    // Asks about, or refuses, a save over files that changed on disk; false when the save must not go on.
    bool checkDiskState(bool* readAgain);
    QString dataTarget() const;
    QString phraseTarget() const;
    void setLoaded(bool on);
    void restoreFromCopy(const QString& copy, const QString& path, bool complete);
    // Tells the user when the settings could not be written.
    void settingsStored(bool ok);
    // The phrase table file of the data folder; a failure is shown to the user.
    bool replacePhraseFile(const QByteArray& bytes);
    QString phraseFilePath() const;
    // False, with the error shown, while the phrase table file is there and still cannot be read. Once it
    // can, its content replaces the defaults that stood in for it, as a load would have done.
    bool phraseFileMayBeReplaced();
    void reportUnreadablePhraseFile();

    Parts m_p;
    DateText m_dateText;
    SentenceBuilder m_builder;
    AlertRunResult m_lastRun;
    QString m_dataFileName;
    QString m_phraseFileName;
    bool m_loaded = false;
    bool m_unsaved = false;
    bool m_dueToday = false;
    bool m_noAlerts = false;
    Writes m_writes = Writes::All;
    bool m_showsDue = true;
    // The word order as loaded or accepted by the word order window; what a save of the data writes.
    std::array<QString, PhraseTable::kSlots> m_orderInForce;
    bool m_phraseFileUnreadable = false;
    bool m_phraseFileNotAFile = false; // a FIFO, device or pseudo file, not the user's table
    FileOps* m_ops = nullptr;
    bool m_settingsErrorShown = false;
    FolderLock m_lock;
    FolderLock::Role m_lockRole = FolderLock::Role::None;
    std::function<Conflict(const QString&)> m_ask;
    QString m_loadedFolder;
    QDate m_lastShown;
    // The one-time alerts of missed days that the load left out as expired: shown while the days missed are.
    AlertList m_missedOnce;
    bool m_stamped = false;
    // A file as the session last read or wrote it.
    struct KnownFile
    {
        QString path;
        FileStamp stamp;
        // Whether the file a save would replace at `target` holds what the session does not know.
        bool changedAt(const QString& target) const;
    };
    KnownFile m_dataKnown;
    KnownFile m_phraseKnown;
};
