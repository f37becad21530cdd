// An initialisation file with the Windows rules: case-insensitive section and key names, trimmed
// values, surrounding quotes removed, at most 2047 characters; writing replaces a key's line in
// place, adds a key at the end of its section, or a section at the end of the file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class ProfileFile
{
public:
    ProfileFile() = default;
    // Windows-1252 bytes; any line ending.
    static ProfileFile fromBytes(const QByteArray& bytes);

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    // Windows-1252, CR LF line ends.
    QByteArray toBytes() const;

private:
    QStringList m_lines;
};
