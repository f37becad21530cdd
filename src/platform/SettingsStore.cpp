#include "platform/SettingsStore.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>

namespace {

const QString kGroup = QStringLiteral("Defaults/");

SettingsStore::Kind kindOf(const QVariant& v)
{
    if (!v.isValid())
        return SettingsStore::Kind::Missing;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return SettingsStore::Kind::Integer;
    default:
        return SettingsStore::Kind::Text;
    }
}

} // namespace

// The user's file itself: QSettings' own search for it also reads system-wide fallback files,
// which the program never writes, and costs the command line part of its start.
IniSettingsStore::IniSettingsStore()
    : IniSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kalvento/Kalvento.ini"))
{ }

IniSettingsStore::IniSettingsStore(const QString& iniPath)
{
    // QSettings would wait on a FIFO and read a device without end.
    constexpr qint64 kCap = 4 << 20;
    // Checked, not read: QSettings reads it.
    QFile checked;
    const RegularFile::Result check = RegularFile::open(iniPath, kCap, checked);
    checked.close();
    if (check == RegularFile::Result::NotRegular || check == RegularFile::Result::TooLarge) {
        m_refusedPath = iniPath;
        return;
    }
    // Taken before the values are read: a change in between shows as a different file.
    const FileStamp before = FileStamp::of(iniPath);
    m_settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    m_stamp = before;
    m_inStep = before.exists && m_settings->status() == QSettings::NoError;
}

IniSettingsStore::~IniSettingsStore() = default;

SettingsStore::Kind IniSettingsStore::kind(const QString& name) const
{
    return kindOf(m_settings ? m_settings->value(kGroup + name) : m_unstored.value(name));
}

QVariant IniSettingsStore::value(const QString& name) const
{
    if (!m_settings)
        return m_unstored.value(name);
    const QVariant v = m_settings->value(kGroup + name);
    if (kindOf(v) == Kind::Integer)
        return QVariant(v.toLongLong());
    if (v.isValid())
        return QVariant(v.toString());
    return {};
}

void IniSettingsStore::setText(const QString& name, const QString& text)
{
    if (m_settings) {
        const QVariant v = m_settings->value(kGroup + name);
        if (kindOf(v) != Kind::Text || v.toString() != text)
            m_changed = true;
        m_settings->setValue(kGroup + name, text);
    } else {
        m_unstored.insert(name, QVariant(text));
    }
}

bool IniSettingsStore::sync()
{
    if (!m_settings)
        return false;
    // The file holds these values already (nobody changed it since): writing it again would only cost a flush
    // to disk at every start.
    if (!m_changed && m_inStep && m_settings->status() == QSettings::NoError
        && FileStamp::of(m_settings->fileName()) == m_stamp)
        return true;
    // QSettings keeps reporting an error once met; a fresh instance shares the values not yet
    // written, so that the result tells of this write only.
    if (m_settings->status() == QSettings::AccessError)
        m_settings = std::make_unique<QSettings>(m_settings->fileName(), QSettings::IniFormat);
    // A second name for the file as it is, to put it back when the new one comes out cut.
    const std::filesystem::path file(QFile::encodeName(m_settings->fileName()).toStdString());
    std::filesystem::path previous = file;
    previous.replace_filename("." + file.filename().string() + ".previous");
    std::error_code ec;
    std::filesystem::remove(previous, ec);
    std::filesystem::create_hard_link(file, previous, ec);
    const bool kept = !ec;

    m_settings->sync();
    // A file that was not an INI file (FormatError) is still replaced by the values.
    const bool written = m_settings->status() != QSettings::AccessError;
    const bool whole = written && writtenWhole();
    if (kept && written && !whole)
        std::filesystem::rename(previous, file, ec);
    else if (kept)
        std::filesystem::remove(previous, ec);
    if (written && !whole) {
        // Every value again, so that the next sync writes the whole file once more.
        const QStringList keys = m_settings->allKeys();
        for (const QString& key : keys)
            m_settings->setValue(key, m_settings->value(key));
    }
    m_changed = !whole;
    m_inStep = whole;
    if (whole)
        m_stamp = FileStamp::of(m_settings->fileName());
    return whole;
}

// QSettings writes through QSaveFile, whose commit() misses a failure to write the bytes it still
// buffers (a full disk) and puts a cut file in place while reporting nothing. Every line of the
// file ends with a line feed and every value has a line of its own: a cut file lacks one or the other.
bool IniSettingsStore::writtenWhole() const
{
    const qsizetype keys = m_settings->allKeys().size();
    QFile file(m_settings->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return keys == 0;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return keys == 0;
    if (!bytes.endsWith('\n'))
        return false;
    qsizetype valueLines = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith('[') && !t.startsWith(';') && t.contains('='))
            ++valueLines;
    }
    return valueLines >= keys;
}

QString IniSettingsStore::fileName() const
{
    return m_settings ? m_settings->fileName() : m_refusedPath;
}

SettingsStore::Kind MemorySettingsStore::kind(const QString& name) const
{
    return kindOf(m_values.value(name));
}

QVariant MemorySettingsStore::value(const QString& name) const
{
    return m_values.value(name);
}

void MemorySettingsStore::setText(const QString& name, const QString& text)
{
    m_values.insert(name, QVariant(text));
}

void MemorySettingsStore::setInteger(const QString& name, qint64 value)
{
    m_values.insert(name, QVariant(value));
}

void MemorySettingsStore::remove(const QString& name)
{
    m_values.remove(name);
}

SettingsStore::Kind OverlaySettingsStore::kind(const QString& name) const
{
    const Kind k = m_written.kind(name);
    return k != Kind::Missing ? k : m_base.kind(name);
}

QVariant OverlaySettingsStore::value(const QString& name) const
{
    return m_written.kind(name) != Kind::Missing ? m_written.value(name) : m_base.value(name);
}

void OverlaySettingsStore::setText(const QString& name, const QString& text)
{
    m_written.setText(name, text);
}
