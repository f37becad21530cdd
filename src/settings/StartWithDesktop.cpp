#include "settings/StartWithDesktop.h"

#include "platform/FolderPath.h"
#include "platform/SystemInfo.h"
#include "settings/ProcessEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// An empty folder stays empty, so that the name alone is the path.
QString slashed(const QString& folder)
{
    return folder.isEmpty() ? folder : withTrailingSlash(folder);
}

QString entryFile(const QString& name, const QString& autostartFolder)
{
    return slashed(autostartFolder) + name + QStringLiteral(".desktop");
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

} // namespace

QString DesktopPaths::program() const
{
    if (!programFile.isEmpty())
        return programFile;
    return slashed(programFolder) + QString::fromLatin1(StartNames::ProgramFileName);
}

QString DesktopPaths::companion() const
{
    return slashed(programFolder) + QString::fromLatin1(StartNames::CompanionFileName);
}

DesktopPaths currentDesktopPaths()
{
    DesktopPaths paths;
    paths.programFolder = SystemInfo::programFolder();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty())
        paths.autostartFolder = slashed(config) + QStringLiteral("autostart/");
    if (QCoreApplication::instance() != nullptr)
        paths.programFile = QCoreApplication::applicationFilePath();
    return paths;
}

QString DesktopExecArgument(const QString& argument)
{
    return withoutFieldCodes(needsQuotes(argument) ? quoted(argument) : argument);
}

QString DesktopExecValue(const QString& target, const QStringList& arguments)
{
    QString exec = withoutFieldCodes(quoted(target));
    for (const QString& argument : arguments)
        exec += QLatin1Char(' ') + DesktopExecArgument(argument);
    return escapedString(exec);
}

QByteArray DesktopEntryText(
    const QString& target, const QString& workingFolder, const QString& name, const QStringList& arguments)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n");
    text += QStringLiteral("Name=") + escapedString(name) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + DesktopExecValue(target, arguments) + QLatin1Char('\n');
    if (!workingFolder.isEmpty())
        text += QStringLiteral("Path=") + escapedString(workingFolder) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

bool CreateStartupShortcut(const QString& target, const QString& workingFolder, const QString& name,
    const QStringList& arguments, const QString& autostartFolder, QString* error)
{
    if (autostartFolder.isEmpty()) {
        setError(error, QStringLiteral("The autostart folder is not known."));
        return false;
    }
    if (!QDir().mkpath(autostartFolder)) {
        setError(error, QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(autostartFolder)));
        return false;
    }
    QSaveFile file(entryFile(name, autostartFolder));
    const QByteArray text = DesktopEntryText(target, workingFolder, name, arguments);
    // commit() misses a failed write of the last buffered bytes (a full disk); flush reports it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() || !file.commit()) {
        setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        return false;
    }
    return true;
}

bool RemoveStartupShortcut(const QString& name, const QString& autostartFolder, QString* error)
{
    if (autostartFolder.isEmpty())
        return true;
    QFile file(entryFile(name, autostartFolder));
    if (!QFileInfo(file.fileName()).isSymLink() && !file.exists())
        return true;
    if (!file.remove()) {
        setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        return false;
    }
    return true;
}

bool ApplyStartWithWindows(bool flag, const DesktopPaths& paths, QString* error, ProcessList& processes)
{
    bool ok = true;
    QString listError;
    // Without its program file no companion can have been started from it; the process list is
    // read only when there is one.
    if (QFileInfo::exists(paths.companion()))
        EndProcessesByPath(paths.companion(), processes, &listError);
    if (!listError.isEmpty()) {
        setError(error, listError);
        ok = false;
    }

    QString removeError;
    if (!RemoveStartupShortcut(QString::fromLatin1(StartNames::ProgramName), paths.autostartFolder, &removeError))
        ok = false;
    if (!RemoveStartupShortcut(QString::fromLatin1(StartNames::CompanionEntryName), paths.autostartFolder,
            removeError.isEmpty() ? &removeError : nullptr))
        ok = false;
    if (!removeError.isEmpty())
        setError(error, removeError);

    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();

    if (flag) {
        QString createError;
        if (!CreateStartupShortcut(paths.program(), paths.programFolder, QString::fromLatin1(StartNames::ProgramName),
                {QString::fromLatin1(StartNames::StartArgument)}, paths.autostartFolder, &createError)) {
            setError(error, createError);
            ok = false;
        }
    }
    return ok;
}
