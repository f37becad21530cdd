#include "support/FileCopy.h"

#include "platform/FileTimes.h"
#include "platform/FolderPath.h"
#include "platform/NewFile.h"
#include "platform/Volumes.h"
#include "support/SystemFacts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

thread_local int t_lastError = 0;

fs::path toPath(const QString& s)
{
    return fs::path(QFile::encodeName(s).toStdString());
}

// The file names of a folder matching "*.<extension>", in the order the file system gives them.
QStringList filesWithExtension(const QString& folder, const QString& extension)
{
    QStringList names;
    const QString suffix = QLatin1Char('.') + extension;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

// The copy itself: into a temporary file beside the destination, then renamed over it, so that a failed copy
// never leaves a damaged destination. The copy keeps the source's last-write time. Returns 0 or an errno value.
int copyContents(const QString& source, const QString& destination, bool failIfExists)
{
    const QFileInfo dst(destination);
    if (dst.exists() || dst.isSymLink()) {
        if (failIfExists)
            return static_cast<int>(std::errc::file_exists);
        if (dst.isDir())
            return static_cast<int>(std::errc::is_a_directory);
        // A read-only destination is refused, as the platform's copy does.
        if (!dst.isWritable())
            return static_cast<int>(std::errc::permission_denied);
    }
    const fs::path from = toPath(source);
    const fs::path to = toPath(destination);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return static_cast<int>(std::errc::permission_denied);
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return static_cast<int>(std::errc::io_error);
    in.close();

    // Created new under a name of its own, so that nothing planted there is written through.
    const QString temp = dst.absolutePath() + QStringLiteral("/.") + dst.fileName() + QStringLiteral(".kalvento-copy-")
        + QString::number(QRandomGenerator::global()->generate64(), 16);
    const int written = NewFile::write(temp, bytes, NewFile::modeOf(source));
    if (written != 0)
        return written;
    std::error_code ec;
    {
        std::error_code ignored;
        const fs::file_time_type when = fs::last_write_time(from, ignored);
        if (!ignored)
            fs::last_write_time(toPath(temp), when, ignored);
        fs::rename(toPath(temp), to, ec);
    }
    if (ec) {
        QFile::remove(temp);
        return ec.value() != 0 ? ec.value() : static_cast<int>(std::errc::io_error);
    }
    return 0;
}

struct DriveKinds
{
    bool sourceFixed = false;
    bool destinationFixed = false;
};

DriveKinds driveKinds(const QString& source, const QString& destination)
{
    return {Volumes::driveKind(source) == DriveKind::Fixed, Volumes::driveKind(destination) == DriveKind::Fixed};
}

FileTimes::Packed shifted(FileTimes::Packed packed, double days)
{
    return FileTimes::dateValueToPacked(FileTimes::packedToDateValue(packed) + days);
}

bool copyKeepDate(const QString& source, const QString& destination, bool failIfExists, const DriveKinds* kinds)
{
    if (!QFileInfo(source).isFile()) {
        t_lastError = static_cast<int>(std::errc::no_such_file_or_directory);
        return false;
    }
    FileTimes::Packed stamp = FileTimes::packedFileDate(source);
    QDir().mkpath(QFileInfo(destination).absolutePath());
    t_lastError = copyContents(source, destination, failIfExists);
    if (t_lastError != 0)
        return false;

    const SystemFacts& facts = SystemFacts::current();
    if (facts.DaylightActive) {
        const DriveKinds k = kinds ? *kinds : driveKinds(source, destination);
        if (k.sourceFixed && !k.destinationFixed)
            stamp = shifted(stamp, -facts.DaylightShift);
        else if (!k.sourceFixed && k.destinationFixed)
            stamp = shifted(stamp, facts.DaylightShift);
    }
    // When the copy cannot be opened for writing it keeps the date the copy gave it.
    FileTimes::setFileDate(destination, stamp);
    return true;
}

// The newer-copy rule for one file: decides and, when it says so, copies.
enum class NewerResult
{
    Skipped,
    Copied,
    Failed
};

NewerResult copyIfNewer(const QString& source, const QString& destination, const DriveKinds& kinds)
{
    FileTimes::Packed src = FileTimes::packedFileDate(source);
    FileTimes::Packed dst = FileTimes::packedFileDate(destination);
    const bool exists = dst != FileTimes::kMissing;

    const SystemFacts& facts = SystemFacts::current();
    if (facts.DaylightActive) {
        // The file on the fixed drive moves back by the shift for the comparison.
        if (kinds.sourceFixed && !kinds.destinationFixed)
            src = shifted(src, -facts.DaylightShift);
        else if (kinds.destinationFixed && !kinds.sourceFixed && exists)
            dst = shifted(dst, -facts.DaylightShift);
    }
    src = FileTimes::normalisePacked(src);
    if (exists) {
        dst = FileTimes::normalisePacked(dst);
        if (!(dst + 5 < src))
            return NewerResult::Skipped;
    }
    return copyKeepDate(source, destination, false, &kinds) ? NewerResult::Copied : NewerResult::Failed;
}

void copyNewer(const QString& sourceFolder, const QString& destinationFolder, const QString& extension,
    QStringList* copied, QStringList* report)
{
    const QString from = withTrailingSlash(sourceFolder);
    const QString to = withTrailingSlash(destinationFolder);
    const QStringList names = filesWithExtension(from, extension);
    if (names.isEmpty())
        return;
    const DriveKinds kinds = SystemFacts::current().DaylightActive ? driveKinds(from, to) : DriveKinds {};
    for (const QString& name : names) {
        const QString source = from + name;
        // A link in the source folder is not followed: it could lead anywhere.
        if (QFileInfo(source).isSymLink()) {
            if (report)
                report->append(source + QStringLiteral(" Not copied (a link)"));
            continue;
        }
        switch (copyIfNewer(source, to + name, kinds)) {
        case NewerResult::Skipped:
            break;
        case NewerResult::Copied:
            if (report)
                report->append(source);
            if (copied)
                copied->append(source);
            break;
        case NewerResult::Failed:
            if (report)
                report->append(source
                    + QStringLiteral(" Not copied (error %1: %2)")
                          .arg(t_lastError)
                          .arg(QString::fromStdString(std::generic_category().message(t_lastError))));
            break;
        }
    }
}

} // namespace

void MakeFolderAndEnter(const QString& path)
{
    if (path.isEmpty())
        return;
    if (!QDir().mkpath(path))
        QDir().mkpath(path);
    if (QFileInfo(path).isDir() && !QDir::setCurrent(path))
        QDir::setCurrent(path);
}

QString DriveKindName(const QString& path)
{
    return Volumes::kindName(Volumes::driveKind(path));
}

QString VolumeLabel(const QString& path)
{
    return Volumes::volumeLabel(path);
}

bool CopyFileKeepDate(const QString& source, const QString& destination, bool failIfExists)
{
    return copyKeepDate(source, destination, failIfExists, nullptr);
}

bool CopyFileByName(const QString& source, const QString& destination, bool failIfExists)
{
    QDir().mkpath(QFileInfo(destination).absolutePath());
    return copyKeepDate(source, destination, failIfExists, nullptr);
}

void CopyAllFiles(
    const QString& sourceFolder, const QString& destinationFolder, const QString& extension, bool failIfExists)
{
    const QString from = withTrailingSlash(sourceFolder);
    const QString to = withTrailingSlash(destinationFolder);
    if (!QDir().mkpath(to))
        return;
    const QStringList names = filesWithExtension(from, extension);
    if (names.isEmpty())
        return;
    const DriveKinds kinds = SystemFacts::current().DaylightActive ? driveKinds(from, to) : DriveKinds {};
    for (const QString& name : names) {
        if (name == QLatin1String("unins000.dat"))
            continue;
        copyKeepDate(from + name, to + name, failIfExists, &kinds);
    }
}

void CopyNewerFiles(const QString& extension, const QString& sourceFolder, const QString& destinationFolder)
{
    copyNewer(sourceFolder, destinationFolder, extension, nullptr, nullptr);
}

void CopyNewerFilesReport(const QString& sourceFolder, const QString& destinationFolder, const QString& extension,
    QStringList& copied, QStringList& report)
{
    copyNewer(sourceFolder, destinationFolder, extension, &copied, &report);
}

void DeleteFileByName(const QString& path)
{
    QFile::remove(path);
}

int lastCopyError()
{
    return t_lastError;
}
