// An initialisation file read and written line by line with the Windows profile rules.
#include "platform/ProfileFile.h"

#include "platform/Win1252.h"

namespace {

constexpr qsizetype kMaxValue = 2047;

// The section name of a "[name]" line.
bool sectionOf(const QString& line, QStringView& name)
{
    const QStringView t = QStringView(line).trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    if (close < 1)
        return false;
    name = t.mid(1, close - 1).trimmed();
    return true;
}

// The key of a "key=value" line; false for a line without one.
bool keyOf(const QString& line, QStringView& key, qsizetype& equals)
{
    equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    key = QStringView(line).left(equals).trimmed();
    return !key.isEmpty();
}

bool sameName(QStringView a, const QString& b)
{
    return a.compare(QStringView(b).trimmed(), Qt::CaseInsensitive) == 0;
}

// The first section of that name: its header line, or -1.
qsizetype findSection(const QStringList& lines, const QString& section)
{
    QStringView name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (sectionOf(lines[i], name) && sameName(name, section))
            return i;
    }
    return -1;
}

} // namespace

ProfileFile ProfileFile::fromBytes(const QByteArray& bytes)
{
    ProfileFile file;
    const QString text = Win1252::decode(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        file.m_lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        file.m_lines.append(text.mid(start));
    return file;
}

QString ProfileFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const qsizetype header = findSection(m_lines, section);
    if (header < 0)
        return defaultValue;
    QStringView name;
    qsizetype equals = 0;
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        const QString& line = m_lines[i];
        if (sectionOf(line, name))
            break;
        if (!keyOf(line, name, equals) || !sameName(name, key))
            continue;
        QStringView value = QStringView(line).mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value.left(kMaxValue).toString();
    }
    return defaultValue;
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A line break in a value would start a line of its own and break the file's structure.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString keyLine = key + QLatin1Char('=') + clean;

    const qsizetype header = findSection(m_lines, section);
    if (header < 0) {
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.append(keyLine);
        return;
    }
    qsizetype lastContent = header;
    QStringView name;
    qsizetype equals = 0;
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        const QString& line = m_lines[i];
        if (sectionOf(line, name))
            break;
        if (keyOf(line, name, equals) && sameName(name, key)) {
            m_lines[i] = keyLine;
            return;
        }
        if (!QStringView(line).trimmed().isEmpty())
            lastContent = i;
    }
    // After the section's last line, before any blank lines that separate it from the next one.
    m_lines.insert(lastContent + 1, keyLine);
}

QByteArray ProfileFile::toBytes() const
{
    QByteArray out;
    for (const QString& line : m_lines) {
        out += Win1252::encode(line);
        out += "\r\n";
    }
    return out;
}
