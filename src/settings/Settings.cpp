#include "settings/Settings.h"

#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/FolderPath.h"

#include <climits>

namespace {

// Every stored value with its key, in the order they are stored. `S` is Settings or const Settings.
template <typename S, typename Visit> void forEachStored(S& s, Visit&& visit)
{
    using namespace SettingKeys;
    visit(Top, s.top);
    visit(Left, s.left);
    visit(Height, s.height);
    visit(Width, s.width);
    visit(EditTop, s.editTop);
    visit(EditLeft, s.editLeft);
    for (size_t i = 0; i < EditColWidth.size(); ++i)
        visit(EditColWidth[i], s.editColWidths[i]);
    visit(OptionsTop, s.optionsTop);
    visit(OptionsLeft, s.optionsLeft);
    visit(PathForFiles, s.dataFolder);
    visit(FileName, s.fileName);
    visit(StartupOn, s.startupOn);
    visit(CopyOn, s.copyOn);
    visit(SoundOn, s.soundOn);
    visit(DaysAfter, s.daysAfter);
    visit(DaysAhead, s.daysAhead);
    visit(ShortDate, s.shortDate);
    visit(TimerOn, s.timerOn);
    visit(Duration, s.duration);
    visit(AutoUpdate, s.autoUpdate);
    visit(NotificationsOn, s.notificationsOn);
    visit(ShowMissed, s.showMissed);
    visit(LastShown, s.lastShown);
}

// The text reader takes text values only; the tolerant one also takes integer values. Either way
// a value that is not a decimal number gives the default.
class Reader
{
public:
    Reader(const SettingsStore& store, bool tolerant)
        : m_store(store)
        , m_tolerant(tolerant)
    { }

    void operator()(const IntSetting& key, int& value) const
    {
        value = key.bounded(integer(key.name, key.defaultValue));
    }
    void operator()(const BoolSetting& key, bool& value) const
    {
        value = integer(key.name, key.defaultValue ? 1 : 0) != 0;
    }
    void operator()(const TextSetting& key, QString& value) const
    {
        const QString name = QString::fromLatin1(key.name);
        value = m_store.kind(name) == SettingsStore::Kind::Text ? m_store.value(name).toString() : QString();
    }

private:
    int integer(const char* key, int defaultValue) const
    {
        const QString name = QString::fromLatin1(key);
        switch (m_store.kind(name)) {
        case SettingsStore::Kind::Missing:
            break;
        case SettingsStore::Kind::Integer:
            if (m_tolerant)
                return static_cast<int>(std::clamp<qint64>(m_store.value(name).toLongLong(), INT_MIN, INT_MAX));
            break;
        case SettingsStore::Kind::Text: {
            bool ok = false;
            const int parsed = m_store.value(name).toString().trimmed().toInt(&ok, 10);
            if (ok)
                return parsed;
            break;
        }
        }
        return defaultValue;
    }

    const SettingsStore& m_store;
    bool m_tolerant;
};

class Writer
{
public:
    explicit Writer(SettingsStore& store)
        : m_store(store)
    { }

    void operator()(const IntSetting& key, int value) const { put(key.name, settingText(value)); }
    void operator()(const BoolSetting& key, bool value) const { put(key.name, settingText(value)); }
    void operator()(const TextSetting& key, const QString& value) const { put(key.name, value); }

private:
    void put(const char* key, const QString& text) const { m_store.setText(QString::fromLatin1(key), text); }

    SettingsStore& m_store;
};

} // namespace

QString Settings::defaultDataFileName(Language language)
{
    return language == Language::Dutch ? QStringLiteral("KalventoN.dat") : QStringLiteral("KalventoE.dat");
}

Settings LoadSettings(const SettingsStore& store, Language language, const std::function<QString()>& defaultDataFolder)
{
    // A "Top" of another kind than text switches the whole load to the tolerant reader.
    const bool tolerant = store.kind(QString::fromLatin1(SettingKeys::Top.name)) == SettingsStore::Kind::Integer;
    Settings s;
    forEachStored(s, Reader(store, tolerant));

    if (s.dataFolder.isEmpty() && defaultDataFolder)
        s.dataFolder = defaultDataFolder();
    if (!s.dataFolder.isEmpty())
        s.dataFolder = withTrailingSlash(s.dataFolder);
    s.folderAtLoad = s.dataFolder;
    if (s.fileName.isEmpty())
        s.fileName = Settings::defaultDataFileName(language);
    s.previousDaysAhead = s.daysAhead;
    return s;
}

bool StoreSettings(SettingsStore& store, const Settings& s)
{
    forEachStored(s, Writer(store));
    return store.sync();
}

bool StoreFileName(SettingsStore& store, const QString& fileName)
{
    const Writer write(store);
    write(SettingKeys::FileName, fileName);
    return store.sync();
}

bool StoreLastShown(SettingsStore& store, const QDate& day)
{
    const Writer write(store);
    write(SettingKeys::LastShown, day.toString(Qt::ISODate));
    return store.sync();
}

QDate lastShownDay(const Settings& settings)
{
    return QDate::fromString(settings.lastShown.trimmed(), Qt::ISODate);
}

QString settingsWriteError(const SettingsStore& store)
{
    return QStringLiteral("Unable to write to %1").arg(store.fileName());
}

QString settingText(int value)
{
    return QString::number(value);
}

QString settingText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

int applyDefaultDaysAhead(AlertList& list, int oldDefault, int newDefault)
{
    const QString text = QString::number(newDefault);
    int changed = 0;
    for (int row = 1; row < list.gridRowCount(); ++row) {
        const auto v = tryDecimalCellValue(list.cell(AlertList::Ahead, row));
        if (v && *v == oldDefault) {
            if (list.cell(AlertList::Ahead, row) != text)
                ++changed;
            list.setCell(AlertList::Ahead, row, text);
        }
    }
    return changed;
}
