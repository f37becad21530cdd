// Autostart entries as desktop entry files, NAME.desktop in $XDG_CONFIG_HOME/autostart/.
#include "platform/Autostart.h"
#include "platform/FolderPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString entryFile(const QString& name, const QString& folder)
{
    return withTrailingSlashUnlessEmpty(folder) + name + QStringLiteral(".desktop");
}

void setError(QString* error, const QString& text)
{
    if (error != nullptr)
        *error = text;
}

// The characters that make an Exec argument need quotes.
bool needsQuotes(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#`");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}

// The escapes of a string value: backslash, newline, tab and carriage return.
QString escapedString(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    // A leading blank would be lost when the value is read.
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

QString quoted(const QString& argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QString withoutFieldCodes(QString text)
{
    return text.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

QByteArray entryText(const AutostartEntry& entry)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n");
    text += QStringLiteral("Name=") + escapedString(entry.name) + QLatin1Char('\n');
    // Without its program the entry is not started (after an uninstall, say).
    if (!entry.program.isEmpty())
        text += QStringLiteral("TryExec=") + escapedString(entry.program) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + Autostart::commandText(entry.program, entry.arguments) + QLatin1Char('\n');
    if (!entry.icon.isEmpty())
        text += QStringLiteral("Icon=") + escapedString(entry.icon) + QLatin1Char('\n');
    if (!entry.workingFolder.isEmpty())
        text += QStringLiteral("Path=") + escapedString(entry.workingFolder) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

} // namespace

namespace Autostart {

QString userFolder()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return {};
    return withTrailingSlashUnlessEmpty(config) + QStringLiteral("autostart/");
}

QString argumentText(const QString& argument)
{
    return withoutFieldCodes(needsQuotes(argument) ? quoted(argument) : argument);
}

QString commandText(const QString& program, const QStringList& arguments)
{
    // GLib looks the program up before it turns "%%" back into "%", and finds no such file: a program path
    // with "%" is started through env, which GLib does find.
    QString exec = program.contains(QLatin1Char('%')) ? QStringLiteral("env ") : QString();
    exec += withoutFieldCodes(quoted(program));
    for (const QString& argument : arguments)
        exec += QLatin1Char(' ') + argumentText(argument);
    return escapedString(exec);
}

bool write(const AutostartEntry& entry, const QString& folder, QString* error)
{
    if (folder.isEmpty()) {
        setError(error, QStringLiteral("The autostart folder is not known."));
        return false;
    }
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    QSaveFile file(entryFile(entry.name, folder));
    const QByteArray text = entryText(entry);
    // commit() misses a failed write of the last buffered bytes (a full disk); flush reports it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() || !file.commit()) {
        setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        return false;
    }
    return true;
}

EntryState state(const QString& name, const QString& folder)
{
    if (folder.isEmpty())
        return EntryState::Missing;
    QFile file(entryFile(name, folder));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return EntryState::Missing;
    bool inEntry = false;
    bool off = false;
    // An entry is a few lines; a longer file is not read further.
    for (int lines = 0; lines < 1000 && !file.atEnd(); ++lines) {
        const QByteArray line = file.readLine(4096).trimmed();
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false"))
            off = true;
    }
    return off ? EntryState::SwitchedOff : EntryState::On;
}

bool remove(const QString& name, const QString& folder, QString* error)
{
    if (folder.isEmpty())
        return true;
    QFile file(entryFile(name, folder));
    if (!QFileInfo(file.fileName()).isSymLink() && !file.exists())
        return true;
    if (!file.remove()) {
        setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        return false;
    }
    return true;
}

} // namespace Autostart
