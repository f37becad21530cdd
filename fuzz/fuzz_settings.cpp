// The settings load: from any INI file, read through the store the program uses (a temporary file
// here), or from a store in memory with values of any kind, as another program may have left them.
// What was loaded is stored and loaded again, and must come back the same.
#include "FuzzSupport.h"
#include "settings/Settings.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kDefaultFolder = QStringLiteral("/home/user/.local/share/Kalvento/");

QString defaultFolder()
{
    return kDefaultFolder;
}

// Every value LoadSettings reads, and a few it does not.
const char* const kNames[] = {"Top", "Left", "Height", "Width", "EditTop", "EditLeft", "EditCol0Width", "EditCol1Width",
    "EditCol2Width", "EditCol3Width", "EditCol4Width", "OptionsTop", "OptionsLeft", "Path for files", "FileName",
    "Startup On", "Copy On", "Sound On", "Number of Days After", "Number of Days", "Short Date", "Timer On", "Duration",
    "AutoUpdate", "MainForm.Top", "Backup Path", "top"};

QString consumeValueText(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return QString::number(in.ConsumeIntegral<qint64>());
    case 1:
        return QStringLiteral(" %1 ").arg(in.ConsumeIntegralInRange(-200, 200));
    default:
        return fuzz::consumeText(in, 64);
    }
}

bool same(const Settings& a, const Settings& b)
{
    return a.top == b.top && a.left == b.left && a.height == b.height && a.width == b.width && a.editTop == b.editTop
        && a.editLeft == b.editLeft && a.editColWidths == b.editColWidths && a.optionsTop == b.optionsTop
        && a.optionsLeft == b.optionsLeft && a.dataFolder == b.dataFolder && a.fileName == b.fileName
        && a.startupOn == b.startupOn && a.copyOn == b.copyOn && a.soundOn == b.soundOn && a.daysAfter == b.daysAfter
        && a.daysAhead == b.daysAhead && a.shortDate == b.shortDate && a.timerOn == b.timerOn
        && a.duration == b.duration && a.autoUpdate == b.autoUpdate && a.folderAtLoad == b.folderAtLoad
        && a.previousDaysAhead == b.previousDaysAhead;
}

void checkRanges(const Settings& s)
{
    fuzz::check(s.daysAfter >= 0 && s.daysAfter <= 10, "days after in range");
    fuzz::check(s.daysAhead >= 0 && s.daysAhead <= 31, "days ahead in range");
    fuzz::check(s.duration >= 10 && s.duration <= 99, "duration in range");
    fuzz::check(!s.fileName.isEmpty(), "a data file name");
    fuzz::check(s.dataFolder.endsWith(QLatin1Char('/')), "the data folder ends in /");
}

// Names that stay the same through an INI file: no characters that UTF-8 cannot hold.
bool writableToIni(const QString& text)
{
    return QString::fromUtf8(text.toUtf8()) == text;
}

QString freshIniPath()
{
    static QTemporaryDir dir;
    static quint64 count = 0;
    // A name of its own each time: QSettings keeps files it has read.
    return dir.filePath(QStringLiteral("%1.ini").arg(++count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool fromIni = in.ConsumeBool();
    const Language language = in.ConsumeBool() ? Language::Dutch : Language::English;

    Settings loaded;
    if (fromIni) {
        const std::string bytes = in.ConsumeRemainingBytesAsString();
        const QString path = freshIniPath();
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return 0;
            f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        }
        {
            const IniSettingsStore store(path);
            loaded = LoadSettings(store, language, defaultFolder);
        }
        QFile::remove(path);
    } else {
        MemorySettingsStore store;
        while (in.remaining_bytes() > 0) {
            const size_t pick = in.ConsumeIntegralInRange<size_t>(0, std::size(kNames));
            const QString name
                = pick < std::size(kNames) ? QString::fromLatin1(kNames[pick]) : fuzz::consumeText(in, 16);
            switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                store.setInteger(name, in.ConsumeIntegral<qint64>());
                break;
            case 1:
                store.setText(name, consumeValueText(in));
                break;
            default:
                store.remove(name);
                break;
            }
        }
        loaded = LoadSettings(store, language, defaultFolder);
    }
    checkRanges(loaded);

    MemorySettingsStore stored;
    StoreSettings(stored, loaded);
    fuzz::check(same(LoadSettings(stored, language, defaultFolder), loaded), "settings read back from memory");

    if (fromIni && writableToIni(loaded.dataFolder) && writableToIni(loaded.fileName)) {
        const QString path = freshIniPath();
        {
            IniSettingsStore ini(path);
            StoreSettings(ini, loaded);
        }
        Settings again;
        {
            const IniSettingsStore ini(path);
            again = LoadSettings(ini, language, defaultFolder);
        }
        QFile::remove(path);
        fuzz::check(same(again, loaded), "settings read back from the INI file");
    }
    return 0;
}
