// Storage of the program's settings: named values in one group, written as text.
#pragma once

#include "platform/FileStamp.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

class SettingsStore
{
public:
    enum class Kind
    {
        Missing,
        Text,
        Integer
    };

    virtual ~SettingsStore() = default;
    virtual Kind kind(const QString& name) const = 0;
    // The value as stored: a QString for text values, a qint64 for integer ones.
    virtual QVariant value(const QString& name) const = 0;
    virtual void setText(const QString& name, const QString& text) = 0;
    // Writes what was set; false when it could not be written (it is tried again by the next sync).
    virtual bool sync() { return true; }
    // The file the values live in, for messages; empty for a store without one.
    virtual QString fileName() const { return {}; }
};

// $XDG_CONFIG_HOME/Kalvento/Kalvento.ini, group Defaults.
class IniSettingsStore final : public SettingsStore
{
public:
    IniSettingsStore();
    explicit IniSettingsStore(const QString& iniPath);
    ~IniSettingsStore() override;

    Kind kind(const QString& name) const override;
    QVariant value(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    bool sync() override;
    QString fileName() const override;

private:
    bool writtenWhole() const;

    // The file as it was when its values were read or last written whole; a sync that would write the same values
    // into it again writes nothing.
    FileStamp m_stamp;
    bool m_inStep = false;
    bool m_changed = false;
    // Null when a FIFO, a device or a huge file stands under the name: the values then live in memory only, and
    // sync() fails, so that the user is told.
    std::unique_ptr<QSettings> m_settings;
    QString m_refusedPath;
    QHash<QString, QVariant> m_unstored;
};

class MemorySettingsStore : public SettingsStore
{
public:
    Kind kind(const QString& name) const override;
    QVariant value(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    // Tests put integer values in, as another program's registry might hold them.
    void setInteger(const QString& name, qint64 value);
    void remove(const QString& name);
    const QHash<QString, QVariant>& values() const { return m_values; }

private:
    QHash<QString, QVariant> m_values;
};

// Reads through to another store; writes stay in memory. The CLI uses it so that a run changes
// no settings.
class OverlaySettingsStore final : public SettingsStore
{
public:
    explicit OverlaySettingsStore(const SettingsStore& base)
        : m_base(base)
    { }
    Kind kind(const QString& name) const override;
    QVariant value(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;

private:
    const SettingsStore& m_base;
    MemorySettingsStore m_written;
};
