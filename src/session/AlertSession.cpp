#include "session/AlertSession.h"

#include "engine/PhraseFile.h"
#include "model/CsvExport.h"
#include "model/DataFile.h"
#include "platform/DateValue.h"
#include "platform/FolderPath.h"
#include "platform/NewFile.h"
#include "platform/RegularFile.h"
#include "platform/UserError.h"
#include "product/Product.h"
#include "session/SaveTransaction.h"
#include "session/SeedDataFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

FileOps& defaultFileOps()
{
    static FileOps ops;
    return ops;
}

enum class PhraseFileState
{
    Read,
    Missing,
    Unreadable
};

// A phrase table is a few kilobytes; a user's notes in it may make it a megabyte or two.
constexpr qint64 kPhraseFileCap = 16 << 20;
// 65,535 records of 369 bytes are 24 MB.
constexpr qint64 kDataFileCap = 64 << 20;

PhraseFileState readPhraseFile(const QString& path, QByteArray& bytes, bool* notAFile = nullptr)
{
    const RegularFile::Result result = RegularFile::read(path, kPhraseFileCap, bytes);
    if (notAFile)
        *notAFile = result == RegularFile::Result::NotRegular || result == RegularFile::Result::TooLarge;
    switch (result) {
    case RegularFile::Result::Read:
        return PhraseFileState::Read;
    case RegularFile::Result::Missing:
        // A dangling link or a name that is there but cannot be looked up is not a missing file.
        return QFileInfo(path).isSymLink() || QFileInfo::exists(path) ? PhraseFileState::Unreadable
                                                                      : PhraseFileState::Missing;
    default:
        return PhraseFileState::Unreadable;
    }
}

} // namespace

AlertSession::AlertSession(const Parts& parts, QObject* parent)
    : QObject(parent)
    , m_p(parts)
    , m_dateText(parts.dates, parts.language)
    , m_builder(parts.phrases, parts.dates)
    , m_dataFileName(Settings::defaultDataFileName(parts.language))
    , m_phraseFileName(PhraseTable::defaultFileName(parts.language))
    , m_orderInForce(parts.phrases.slotTokens())
    , m_missedOnce(parts.language)
{ }

void AlertSession::setUnsavedChanges(bool on)
{
    if (m_unsaved == on)
        return;
    m_unsaved = on;
    emit unsavedChangesChanged(on);
}

void AlertSession::setLoaded(bool on)
{
    if (m_loaded == on)
        return;
    m_loaded = on;
    emit loadedChanged(on);
}

void AlertSession::setFileOps(FileOps* ops)
{
    m_ops = ops;
}

FileOps& AlertSession::ops() const
{
    return m_ops ? *m_ops : defaultFileOps();
}

QString AlertSession::versionText() const
{
    return Product::versionText(m_p.language == Language::Dutch);
}

QString AlertSession::titleFor(const QString& fileName) const
{
    return Product::kName + QStringLiteral(", ") + versionText() + QStringLiteral(" [") + fileName + QLatin1Char(']');
}

QString AlertSession::fileBase(const QString& fileName)
{
    QString base = QFileInfo(fileName).fileName();
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    const qsizetype bang = base.indexOf(QLatin1Char('!'));
    if (bang >= 0)
        base.truncate(bang);
    return base;
}

QString AlertSession::dataFileNameFromChoice(const QString& chosenName)
{
    const QString name = QFileInfo(chosenName).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return (dot >= 0 ? name.left(dot) : name) + QStringLiteral(".dat");
}

void AlertSession::storeFileName(const QString& name)
{
    m_p.settings.fileName = name;
    settingsStored(StoreFileName(m_p.store, name));
}

void AlertSession::settingsStored(bool ok)
{
    // Once until the settings can be written again, not at every load and save.
    if (!ok && !m_settingsErrorShown)
        emit error(settingsWriteError(m_p.store));
    m_settingsErrorShown = !ok;
}

void AlertSession::load(const QString& folder, const QString& name)
{
    const QString fileName = QFileInfo(name).fileName();
    m_dataFileName = fileName;
    storeFileName(fileName);

    const QString path = withTrailingSlash(folder) + fileName;
    QString readPath = path;
    if (!QFileInfo::exists(path)) {
        // A save killed where the file system has no hard links may have left the file only as its "!" copy.
        const QString copy = withTrailingSlash(folder) + fileBase(fileName) + QStringLiteral("!.dat");
        if (QFileInfo(path).isSymLink() || !QFileInfo(copy).isFile()
            || !SaveTransaction::wasInterrupted(folder, fileBase(fileName), QStringLiteral(".dat"))) {
            emit dataFileMissing();
            return;
        }
        readPath = copy;
    }
    // Read-only: a file that may not be written is still one the user wants to see. Only a regular file is
    // read, without waiting on it and up to a size no data file reaches.
    QFile data;
    const RegularFile::Result read = RegularFile::open(readPath, kDataFileCap, data);
    if (read != RegularFile::Result::Read) {
        const bool nl = m_p.language == Language::Dutch;
        QString text;
        if (read == RegularFile::Result::Missing)
            text = nl ? QStringLiteral("Het bestand %1 bestaat niet.") : QStringLiteral("The file %1 doesn't exist.");
        else if (read == RegularFile::Result::NotRegular && !QFileInfo(path).isDir())
            text = nl ? QStringLiteral("Het bestand %1 is geen gewoon bestand.")
                      : QStringLiteral("The file %1 is not a regular file.");
        else
            text = nl ? QStringLiteral("Het bestand %1 kan niet worden gelezen.")
                      : QStringLiteral("The file %1 cannot be read.");
        emit notice(text.arg(fileName), 3000);
        return;
    }
    // A file of no bytes is read as one.
    QBuffer none;
    none.open(QIODevice::ReadOnly);
    QIODevice& file = data.isOpen() ? static_cast<QIODevice&>(data) : none;

    DataFile::LoadOptions options;
    options.defaultDaysAhead = m_p.settings.daysAhead;
    options.now = m_p.clock.nowValue();
    const QDate today = m_p.clock.now().date();
    if (daysAfterOn(today) > m_p.settings.daysAfter) {
        options.missed = &m_missedOnce;
        options.missedFrom = DateValue::fromDate(m_lastShown.addDays(1));
    } else {
        m_missedOnce.setRows(std::vector<AlertList::Row>(1));
    }
    const DataFile::LoadResult result = DataFile::read(file, m_p.list, m_dateText, options);
    file.close();
    if (readPath != path)
        restoreFromCopy(readPath, path, result.status == DataFile::LoadResult::Status::Complete);

    setUnsavedChanges(result.status == DataFile::LoadResult::Status::Complete && result.droppedAny);
    m_loadedFolder = withTrailingSlash(folder);
    // Also after a failed read, so that a new user's empty file still gets a word order.
    reloadPhraseTable();
    // What only shows the alerts does not show them in words other than the user's.
    if (m_writes == Writes::Nothing && m_phraseFileNotAFile)
        return;
    rememberDiskState();
    emit titleChanged(titleFor(fileName));
    setLoaded(true);
    computeDue();
}

void AlertSession::restoreFromCopy(const QString& copy, const QString& path, bool complete)
{
    const bool nl = m_p.language == Language::Dutch;
    const QString name = QFileInfo(path).fileName();
    const QString copyName = QFileInfo(copy).fileName();
    // Put back by the folder's writer only, and without the next save's clean-up: the leftovers show that
    // save that "!" already holds the current state.
    const bool writer = m_writes != Writes::Nothing && m_lock.isHeld()
        && withTrailingSlash(m_lock.folder()) == withTrailingSlash(QFileInfo(path).path());
    if (complete && writer) {
        QFile file(copy);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        const QString temp = QFileInfo(path).path() + QStringLiteral("/.") + name + QStringLiteral(".new-restore");
        ops().remove(temp);
        const int mode = NewFile::modeOf(copy);
        if (file.error() == QFileDevice::NoError && ops().write(temp, bytes)
            && NewFile::setMode(temp, mode >= 0 ? mode : NewFile::defaultMode()) && ops().rename(temp, path)) {
            emit restored(nl ? QStringLiteral("Het bestand %1 ontbrak na een onderbroken bewaring; het is hersteld uit "
                                              "%2.")
                                   .arg(name, copyName)
                             : QStringLiteral("The file %1 was missing after an interrupted save; it was restored "
                                              "from %2.")
                                   .arg(name, copyName));
            return;
        }
        ops().remove(temp);
    }
    emit restored(nl ? QStringLiteral("Het bestand %1 ontbreekt na een onderbroken bewaring; de kopie %2 wordt "
                                      "getoond.")
                           .arg(name, copyName)
                     : QStringLiteral("The file %1 is missing after an interrupted save; its copy %2 is shown.")
                           .arg(name, copyName));
}

QString AlertSession::phraseFilePath() const
{
    return m_p.settings.dataFolder + m_phraseFileName;
}

void AlertSession::reloadPhraseTable()
{
    const QString path = phraseFilePath();
    QByteArray existing;
    bool notAFile = false;
    const PhraseFileState state = readPhraseFile(path, existing, &notAFile);
    m_phraseFileUnreadable = state == PhraseFileState::Unreadable;
    m_phraseFileNotAFile = notAFile;
    // An unreadable file is taken for a missing one in memory only, so that the alerts still show.
    const bool initialise = PhraseFile::LoadPhraseTable(existing, m_p.phrases);
    m_orderInForce = m_p.phrases.slotTokens();
    if (m_writes == Writes::Nothing) {
        // A file the user cannot read leaves the default words; a FIFO or device in its place is refused.
        if (m_phraseFileNotAFile)
            emit notice((m_p.language == Language::Dutch ? QStringLiteral("De woordtabel %1 kan niet gelezen worden.")
                                                         : QStringLiteral("The phrase table %1 cannot be read."))
                            .arg(path),
                5000);
        return;
    }
    if (m_phraseFileUnreadable) {
        const QString text = m_p.language == Language::Dutch
            ? QStringLiteral("De woordtabel %1 kan niet gelezen worden; hij blijft zoals hij is en er wordt niets "
                             "overheen bewaard.")
            : QStringLiteral("The phrase table %1 cannot be read; it is left as it is and nothing is saved over it.");
        emit notice(text.arg(path), 5000);
    }
    if (!initialise)
        return;
    settingsStored(StoreSettings(m_p.store, m_p.settings));
    if (state == PhraseFileState::Missing && m_writes == Writes::All)
        replacePhraseFile(PhraseFile::SavePhraseTable({}, m_p.phrases));
}

void AlertSession::reportUnreadablePhraseFile()
{
    const QString text = m_p.language == Language::Dutch
        ? QStringLiteral("De woordtabel %1 kan niet gelezen worden, dus er is niets bewaard. Maak het bestand "
                         "leesbaar, of verplaats het, en bewaar opnieuw.")
        : QStringLiteral("The phrase table %1 cannot be read, so nothing was saved. Make the file readable, or move "
                         "it away, and save again.");
    emit error(text.arg(phraseFilePath()));
}

bool AlertSession::phraseFileMayBeReplaced()
{
    if (!m_phraseFileUnreadable)
        return true;
    QByteArray bytes;
    const PhraseFileState state = readPhraseFile(phraseFilePath(), bytes);
    if (state == PhraseFileState::Unreadable) {
        reportUnreadablePhraseFile();
        return false;
    }
    m_phraseFileUnreadable = false;
    if (state == PhraseFileState::Read) {
        PhraseFile::LoadPhraseTable(bytes, m_p.phrases);
        m_orderInForce = m_p.phrases.slotTokens();
    }
    return true;
}

bool AlertSession::savePhraseTableFile()
{
    m_orderInForce = m_p.phrases.slotTokens();
    if (!phraseFileMayBeReplaced())
        return false;
    QByteArray existing;
    // The keys are written over what the file holds, so it must be read.
    if (readPhraseFile(phraseFilePath(), existing) == PhraseFileState::Unreadable) {
        reportUnreadablePhraseFile();
        return false;
    }
    QDir().mkpath(m_p.settings.dataFolder);
    return replacePhraseFile(PhraseFile::SavePhraseTable(existing, m_p.phrases));
}

bool AlertSession::replacePhraseFile(const QByteArray& bytes)
{
    // Written beside the file first, so that a failing write cannot leave it cut.
    SaveTransaction tx(m_p.settings.dataFolder, ops());
    if (tx.stage(m_phraseFileName, bytes) && tx.commit()) {
        m_phraseKnown = {phraseTarget(), FileStamp::of(phraseTarget())};
        return true;
    }
    emit error(tx.error());
    return false;
}

void AlertSession::computeDue()
{
    if (!m_loaded || !m_showsDue)
        return;
    m_builder.setShortDate(m_p.settings.shortDate);
    const QDateTime now = m_p.clock.now();
    m_lastRun = RunDueComputation(
        m_p.list, m_dateText, daysAfterOn(now.date()), now, m_builder, m_p.phrases, m_p.memo, missedOnceOn(now.date()));
    if (m_lastRun.dueToday)
        m_dueToday = true;
    if (m_lastRun.noAlerts)
        m_noAlerts = true;
    if (m_lastRun.failed)
        emit error(m_lastRun.error);
    AlertRunResult shown = m_lastRun;
    shown.dueToday = m_dueToday;
    emit dueRunFinished(shown);
}

int AlertSession::daysAfterOn(const QDate& today) const
{
    if (!m_p.settings.showMissed)
        return m_p.settings.daysAfter;
    return daysAfterSince(m_p.settings.daysAfter, m_lastShown, today);
}

const AlertList* AlertSession::missedOnceOn(const QDate& today) const
{
    return daysAfterOn(today) > m_p.settings.daysAfter ? &m_missedOnce : nullptr;
}

bool AlertSession::save()
{
    if (m_lockRole != FolderLock::Role::None && (!m_lock.isHeld() || m_lock.folder() != m_p.settings.dataFolder)) {
        if (!takeDataFolder(m_lockRole, kWriterWaitMs) && dataFolderHolder() != FolderLock::Role::None) {
            emit error(folderInUseText(m_p.language, m_p.settings.dataFolder));
            return false;
        }
    }
    bool readAgain = false;
    if (!checkDiskState(&readAgain))
        return readAgain;

    const QString folder = m_p.settings.dataFolder;
    const QString base = fileBase(m_dataFileName);
    const QString phraseBase = fileBase(m_phraseFileName);
    const bool empty = m_p.list.isEmptyForSave();

    DataFile::SavedRows rows(m_p.list, m_dateText, m_p.settings.daysAhead);
    if (!empty) {
        try {
            rows.validate();
        } catch (const UserError& e) {
            emit error(e.message());
            return false;
        }
    }
    if (!phraseFileMayBeReplaced())
        return false;
    // The words in memory with the order in force, not one that an open word order window has not accepted.
    PhraseTable inForce = m_p.phrases;
    inForce.setSlots(m_orderInForce);
    const QByteArray phrases = PhraseFile::SavePhraseTable({}, inForce);

    QDir().mkpath(folder);
    SaveTransaction tx(folder, ops());
    const QString dataName = base + QStringLiteral(".dat");
    const QString phraseName = phraseBase + QStringLiteral(".trn");
    // Each file's bytes are made just before it is staged and let go after, so that only one is held at a time.
    bool staged = tx.stage(dataName, empty ? QByteArray() : DataFile::encode(rows)) && tx.stage(phraseName, phrases);
    if (staged && !empty)
        staged = tx.stage(CsvExport::fileNameFor(dataName), CsvExport::encode(rows, versionText()));
    tx.rotate(base, QStringLiteral(".dat"));
    tx.rotate(phraseBase, QStringLiteral(".trn"));
    if (!staged || !tx.commit()) {
        emit error(tx.error());
        return false;
    }

    m_dataFileName = dataName;
    m_phraseFileName = phraseName;
    rememberDiskState();
    setUnsavedChanges(false);
    storeFileName(dataName);
    if (empty) {
        emit information(
            m_p.language == Language::Dutch ? QStringLiteral("Niets te bewaren.") : QStringLiteral("Nothing to save."));
        emit nothingToSave();
        return true;
    }
    computeDue();
    return true;
}

bool AlertSession::takeDataFolder(FolderLock::Role role, int waitMs)
{
    m_lockRole = role;
    return m_lock.acquire(m_p.settings.dataFolder, role, waitMs);
}

QString AlertSession::folderInUseText(Language language, const QString& folder)
{
    return language == Language::Dutch
        ? QStringLiteral("De gegevensmap %1 is in gebruik door een andere Kalvento.").arg(folder)
        : QStringLiteral("The data folder %1 is in use by another Kalvento.").arg(folder);
}

QString AlertSession::dataTarget() const
{
    return m_p.settings.dataFolder + fileBase(m_dataFileName) + QStringLiteral(".dat");
}

QString AlertSession::phraseTarget() const
{
    return m_p.settings.dataFolder + fileBase(m_phraseFileName) + QStringLiteral(".trn");
}

void AlertSession::rememberDiskState()
{
    m_stamped = true;
    m_dataKnown = {dataTarget(), FileStamp::of(dataTarget())};
    m_phraseKnown = {phraseTarget(), FileStamp::of(phraseTarget())};
}

bool AlertSession::KnownFile::changedAt(const QString& target) const
{
    const FileStamp now = FileStamp::of(target);
    // A file that is gone holds nothing to lose.
    if (!now.exists)
        return false;
    if (target == path)
        return now != stamp;
    // Another place (the data folder moved): what is there is only news when it is not the file the session
    // knows, copied there unchanged.
    if (!stamp.exists || FileStamp::of(path) != stamp || now.size != stamp.size)
        return true;
    QFile known(path);
    QFile there(target);
    if (!known.open(QIODevice::ReadOnly) || !there.open(QIODevice::ReadOnly))
        return true;
    return known.readAll() != there.readAll();
}

bool AlertSession::checkDiskState(bool* readAgain)
{
    if (!m_stamped)
        return true;
    QString changed;
    if (m_dataKnown.changedAt(dataTarget()))
        changed = dataTarget();
    else if (m_phraseKnown.changedAt(phraseTarget()))
        changed = phraseTarget();
    if (changed.isEmpty())
        return true;
    if (!m_ask) {
        emit error(m_p.language == Language::Dutch
                ? QStringLiteral("Het bestand %1 is gewijzigd sinds het gelezen werd; er is niets bewaard.")
                      .arg(changed)
                : QStringLiteral("The file %1 was changed since it was read; nothing was saved.").arg(changed));
        return false;
    }
    switch (m_ask(changed)) {
    case Conflict::SaveOver:
        return true;
    case Conflict::ReadAgain:
        // What is on disk now is what the session holds: nothing is left to save.
        load(m_loadedFolder.isEmpty() ? m_p.settings.dataFolder : m_loadedFolder, m_dataFileName);
        *readAgain = !m_unsaved;
        return false;
    case Conflict::Cancel:
        break;
    }
    return false;
}

bool AlertSession::seedDataFolder(const std::function<QString()>& sourceFolder, bool ntFamily)
{
    return SeedDataFolder(m_p.settings.dataFolder, sourceFolder, ntFamily);
}

int AlertSession::rowForNewAlert()
{
    // As the edit window adds: a new last row, also after the one empty row of a list without alerts.
    AlertList& list = m_p.list;
    const int row = list.gridRowCount();
    if (list.isFull())
        return -1;
    list.setGridRowCount(row + 1);
    return row;
}

QString AlertSession::writeRow(int row, const AlertRowInput& input)
{
    const QString message = AlertRow::write(m_p.list, row, input, m_dateText.dates().shortDatePattern());
    markChanged();
    return message;
}
