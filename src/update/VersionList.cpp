#include "update/VersionList.h"

#include "support/TextFunctions.h"

namespace {

const QChar kEmptyField = QChar(0);

} // namespace

CurrentVersion CurrentVersionOf(const QString& versionText)
{
    CurrentVersion v;
    QString joined = versionText;
    const qsizetype dot = joined.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        joined.remove(dot, 1);
    v.digits = KeepNumberChars(joined);
    if (!versionText.isEmpty()) {
        const QChar last = versionText.back();
        if (last >= QLatin1Char('a') && last <= QLatin1Char('z'))
            v.letter = last;
    }
    return v;
}

QStringList SplitVersionFields(const QString& line)
{
    QStringList fields;
    QStringView rest(line);
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma == 0)
            fields << QString(kEmptyField);
        else
            fields << (comma < 0 ? rest : rest.left(comma)).toString();
        rest = comma < 0 ? QStringView() : rest.mid(comma + 1);
    }
    return fields;
}

QString PartBeforeFirstDot(const QString& name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool ReadProgramEntry(const QString& list, const QString& programName, VersionEntry& entry)
{
    const QString key = programName + QLatin1Char(',');
    const QString rest = TextAfterText(key, list);
    if (rest.isEmpty())
        return false;
    const QString line = TextBeforeChar(QLatin1Char('\r'), key + rest);
    if (line.isEmpty())
        return false;
    const QStringList fields = SplitVersionFields(line);
    if (fields.size() < 5)
        return false;
    bool numeric = false;
    const int size = fields[3].toInt(&numeric, 10);
    if (!numeric || !IsPlainFileName(fields[1]))
        return false;

    entry = VersionEntry();
    entry.downloadName = fields[1];
    entry.latestDigits = KeepNumberChars(PartBeforeFirstDot(entry.downloadName));
    entry.latestLetter = fields[2].left(1);
    entry.installerSize = size;
    entry.digest = fields[4] == QString(kEmptyField) ? QString() : fields[4].trimmed();
    if (fields.size() >= 7) {
        entry.dutchText = fields[5];
        entry.englishText = fields[6];
    }
    return true;
}

int CompareVersions(const CurrentVersion& current, const QString& latestDigits, const QString& latestLetter)
{
    if (latestDigits == current.digits)
        return QString::compare(latestLetter, current.letter, Qt::CaseSensitive) > 0 ? CodeUpdateAdvised
                                                                                     : CodeNoUpdateNeeded;
    return QString::compare(latestDigits, current.digits, Qt::CaseSensitive) > 0 ? CodeUpdateAdvised
                                                                                 : CodeNoUpdateNeeded;
}

QString LatestVersionText(const QString& digits, const QString& letter)
{
    QString shown = letter;
    shown.remove(kEmptyField);
    return digits.left(1) + QLatin1Char('.') + digits.mid(1, 2) + shown;
}

int EvaluateVersionList(
    const QString& downloaded, const QString& programName, const QString& versionText, VersionEntry& entry)
{
    if (downloaded.size() == 1)
        return downloaded == kListTooSmall ? CodeFileTooSmall : CodeNoServerReaction;
    if (!ReadProgramEntry(downloaded, programName, entry)) {
        entry = VersionEntry();
        return CodeProgramNotFound;
    }
    return CompareVersions(CurrentVersionOf(versionText), entry.latestDigits, entry.latestLetter);
}
