#include "platform/SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>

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
    case QMetaType::ULongLong: return SettingsStore::Kind::Integer;
    default: return SettingsStore::Kind::Text;
    }
}

} // namespace

// The user's file itself: QSettings' own search for it also reads system-wide fallback files,
// which the program never writes, and costs the command line part of its start.
IniSettingsStore::IniSettingsStore()
    : IniSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kalvento/Kalvento.ini"))
{
}

IniSettingsStore::IniSettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

IniSettingsStore::~IniSettingsStore() = default;

SettingsStore::Kind IniSettingsStore::kind(const QString& name) const
{
    return kindOf(m_settings->value(kGroup + name));
}

QVariant IniSettingsStore::value(const QString& name) const
{
    const QVariant v = m_settings->value(kGroup + name);
    if (kindOf(v) == Kind::Integer)
        return QVariant(v.toLongLong());
    if (v.isValid())
        return QVariant(v.toString());
    return {};
}

void IniSettingsStore::setText(const QString& name, const QString& text)
{
    m_settings->setValue(kGroup + name, text);
}

void IniSettingsStore::sync()
{
    m_settings->sync();
}

QString IniSettingsStore::fileName() const
{
    return m_settings->fileName();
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
