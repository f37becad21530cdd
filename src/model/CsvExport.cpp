// The CSV export: the saved rows again as semicolon-terminated text fields in Windows-1252.
#include "model/CsvExport.h"

#include "model/DataFile.h"
#include "platform/Win1252.h"

#include <charconv>

namespace CsvExport {

QString fileNameFor(const QString& dataFileName)
{
    QString name = dataFileName.mid(dataFileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name + QStringLiteral(".csv");
}

namespace {

void appendNumber(QByteArray& out, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// Appends the line of one row.
class Lines
{
public:
    Lines(const DataFile::SavedRows& rows, const QString& versionText)
        : m_program(Win1252::encode(QStringLiteral("Kalvento,") + versionText) + ';')
        , m_flag(rows.customColour() ? QByteArrayLiteral("True;") : QByteArrayLiteral("False;"))
    { }

    // Room for a line of a short message; longer ones make the buffer grow.
    qsizetype typicalSize() const { return m_program.size() + m_flag.size() + 48; }

    void append(QByteArray& line, DataFile::SavedRows& rows, const DataFile::SavedRows::Values& v) const
    {
        line += m_program;
        line += rows.dateText(v);
        line += ';';
        line += v.whenCode;
        line += ';';
        appendNumber(line, v.daysAhead);
        line += ';';
        line += m_flag;
        appendNumber(line, v.colour);
        line += ";;";
        line += v.message;
        line += ";\r\n";
    }

private:
    QByteArray m_program;
    QByteArray m_flag;
};

} // namespace

bool ExportCsv(QIODevice& out, AlertList& list, const DateText& dates, int defaultDaysAhead, const QString& versionText)
{
    DataFile::SavedRows rows(list, dates, defaultDaysAhead);
    rows.validate();
    const Lines lines(rows, versionText);
    QByteArray line;
    DataFile::SavedRows::Values v;
    for (int row = 1; row < rows.gridRowCount(); ++row) {
        if (!rows.values(row, v))
            continue;
        line.clear();
        lines.append(line, rows, v);
        if (out.write(line) != line.size())
            return false;
    }
    return true;
}

QByteArray encode(DataFile::SavedRows& rows, const QString& versionText)
{
    const Lines lines(rows, versionText);
    QByteArray out;
    out.reserve(qsizetype(rows.gridRowCount() - 1) * lines.typicalSize());
    DataFile::SavedRows::Values v;
    for (int row = 1; row < rows.gridRowCount(); ++row) {
        if (rows.values(row, v))
            lines.append(out, rows, v);
    }
    return out;
}

} // namespace CsvExport
