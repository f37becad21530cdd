// The autostart service: entries that start a program when the user's desktop session begins.
#pragma once

#include <QString>
#include <QStringList>

struct AutostartEntry
{
    // Names the entry within its folder.
    QString name;
    QString program;
    QStringList arguments;
    // The folder the program starts in; "" for none.
    QString workingFolder;
    // An icon name of the icon theme, or an icon file; "" for none.
    QString icon;
};

namespace Autostart {

// The user's autostart folder, ending in "/"; "" when it is unknown.
QString userFolder();
// Writes the entry into the folder, replacing one of the same name and making the folder when missing.
// False with `error` set when it cannot be written or the folder is "".
bool write(const AutostartEntry& entry, const QString& folder, QString* error = nullptr);
// Deletes the entry of that name from the folder; a missing entry, or a folder of "", is no error.
bool remove(const QString& name, const QString& folder, QString* error = nullptr);

enum class EntryState
{
    Missing,
    On,
    // Switched off by the desktop's own autostart settings (Hidden=true or X-GNOME-Autostart-enabled=false).
    SwitchedOff
};
EntryState state(const QString& name, const QString& folder);

// The command as the entry stores it: the program quoted, then the arguments, each quoted where it needs to be.
QString commandText(const QString& program, const QStringList& arguments);
// One argument quoted as commandText() quotes it, before the escapes it applies to the whole command.
QString argumentText(const QString& argument);

} // namespace Autostart
