// The CSV export: the saved rows again as semicolon-terminated text fields in Windows-1252.
#include "model/CsvExport.h"

#include "model/DataFile.h"
#include "platform/Win1252.h"

namespace CsvExport {

QString fileNameFor(const QString& dataFileName)
{
    QString name = dataFileName.mid(dataFileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name + QStringLiteral(".csv");
}

bool ExportCsv(QIODevice& out, AlertList& list, const DateText& dates, int defaultDaysAhead, const QString& versionText)
{
    DataFile::validate(list, dates);
    const QByteArray program = Win1252::encode(QStringLiteral("Kalvento,") + versionText) + ';';
    const QByteArray flag = list.customColour() ? QByteArrayLiteral("True;") : QByteArrayLiteral("False;");
    QByteArray line;
    for (int row = 1; row < list.gridRowCount(); ++row) {
        if (list.cell(AlertList::FirstDate, row).isEmpty())
            continue;
        const DataFile::RecordValues v = DataFile::recordValues(list, row, dates, defaultDaysAhead);
        line.clear();
        line += program;
        line += Win1252::encode(dates.toText(v.firstDate));
        line += ';';
        line += v.whenCode;
        line += ';';
        line += QByteArray::number(v.daysAhead);
        line += ';';
        line += flag;
        line += QByteArray::number(v.colour);
        line += ";;";
        line += v.message;
        line += ";\r\n";
        if (out.write(line) != line.size())
            return false;
    }
    return true;
}

} // namespace CsvExport
