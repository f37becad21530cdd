#include "settings/Settings.h"

#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/FolderPath.h"

#include <climits>

namespace {

// The text reader takes text values only; the tolerant one also takes integer values. Either way
// a value that is not a decimal number gives the default.
class Reader
{
public:
    Reader(const SettingsStore& store, bool tolerant) : m_store(store), m_tolerant(tolerant) { }

    int integer(const IntSetting& key) const
    {
        const QString name = QString::fromLatin1(key.name);
        int v = key.defaultValue;
        switch (m_store.kind(name)) {
        case SettingsStore::Kind::Missing: break;
        case SettingsStore::Kind::Integer:
            if (m_tolerant)
                v = static_cast<int>(std::clamp<qint64>(m_store.value(name).toLongLong(), INT_MIN, INT_MAX));
            break;
        case SettingsStore::Kind::Text: {
            bool ok = false;
            const int parsed = m_store.value(name).toString().trimmed().toInt(&ok, 10);
            if (ok)
                v = parsed;
            break;
        }
        }
        return std::clamp(v, key.min, key.max);
    }

    bool boolean(const IntSetting& key) const { return integer(key) != 0; }

    QString text(const char* key) const
    {
        const QString name = QString::fromLatin1(key);
        if (m_store.kind(name) != SettingsStore::Kind::Text)
            return {};
        return m_store.value(name).toString();
    }

private:
    const SettingsStore& m_store;
    bool m_tolerant;
};

void put(SettingsStore& store, const IntSetting& key, int value)
{
    store.setText(QString::fromLatin1(key.name), QString::number(value));
}

void put(SettingsStore& store, const IntSetting& key, bool value)
{
    store.setText(QString::fromLatin1(key.name), value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

QString Settings::defaultDataFileName(Language language)
{
    return language == Language::Dutch ? QStringLiteral("KalventoN.dat") : QStringLiteral("KalventoE.dat");
}

Settings LoadSettings(const SettingsStore& store, Language language, const std::function<QString()>& defaultDataFolder)
{
    using namespace SettingKeys;
    // A "Top" of another kind than text switches the whole load to the tolerant reader.
    const bool tolerant = store.kind(QStringLiteral("Top")) == SettingsStore::Kind::Integer;
    const Reader r(store, tolerant);

    Settings s;
    s.top = r.integer(Top);
    s.left = r.integer(Left);
    s.height = r.integer(Height);
    s.width = r.integer(Width);
    s.editTop = r.integer(EditTop);
    s.editLeft = r.integer(EditLeft);
    for (size_t i = 0; i < EditColWidth.size(); ++i)
        s.editColWidths[i] = r.integer(EditColWidth[i]);
    s.optionsTop = r.integer(OptionsTop);
    s.optionsLeft = r.integer(OptionsLeft);

    QString path = r.text(PathForFiles);
    if (path.isEmpty() && defaultDataFolder)
        path = defaultDataFolder();
    s.dataFolder = path.isEmpty() ? path : withTrailingSlash(path);
    s.folderAtLoad = s.dataFolder;

    s.fileName = r.text(FileName);
    if (s.fileName.isEmpty())
        s.fileName = Settings::defaultDataFileName(language);

    s.startupOn = r.boolean(StartupOn);
    s.copyOn = r.boolean(CopyOn);
    s.soundOn = r.boolean(SoundOn);
    s.daysAfter = r.integer(DaysAfter);
    s.daysAhead = r.integer(DaysAhead);
    s.shortDate = r.boolean(ShortDate);
    s.timerOn = r.boolean(TimerOn);
    s.duration = r.integer(Duration);
    s.autoUpdate = r.boolean(AutoUpdate);
    s.previousDaysAhead = s.daysAhead;
    return s;
}

bool StoreSettings(SettingsStore& store, const Settings& s)
{
    using namespace SettingKeys;
    put(store, Top, s.top);
    put(store, Left, s.left);
    put(store, Height, s.height);
    put(store, Width, s.width);
    put(store, EditTop, s.editTop);
    put(store, EditLeft, s.editLeft);
    for (size_t i = 0; i < EditColWidth.size(); ++i)
        put(store, EditColWidth[i], s.editColWidths[i]);
    put(store, OptionsTop, s.optionsTop);
    put(store, OptionsLeft, s.optionsLeft);
    store.setText(QString::fromLatin1(PathForFiles), s.dataFolder);
    store.setText(QString::fromLatin1(FileName), s.fileName);
    put(store, StartupOn, s.startupOn);
    put(store, CopyOn, s.copyOn);
    put(store, SoundOn, s.soundOn);
    put(store, DaysAfter, s.daysAfter);
    put(store, DaysAhead, s.daysAhead);
    put(store, ShortDate, s.shortDate);
    put(store, TimerOn, s.timerOn);
    put(store, Duration, s.duration);
    put(store, AutoUpdate, s.autoUpdate);
    return store.sync();
}

bool StoreFileName(SettingsStore& store, const QString& fileName)
{
    store.setText(QString::fromLatin1(SettingKeys::FileName), fileName);
    return store.sync();
}

QString settingsWriteError(const SettingsStore& store)
{
    return QStringLiteral("Unable to write to %1").arg(store.fileName());
}

void applyDefaultDaysAhead(AlertList& list, int oldDefault, int newDefault)
{
    const QString text = QString::number(newDefault);
    for (int row = 1; row < list.gridRowCount(); ++row) {
        const auto v = tryDecimalCellValue(list.cell(AlertList::Ahead, row));
        if (v && *v == oldDefault)
            list.setCell(AlertList::Ahead, row, text);
    }
}
