#include "Records.h"

#include "TestSupport.h"
#include "engine/PhraseFile.h"
#include "model/DataFile.h"
#include "model/DateText.h"
#include "platform/DateValue.h"

#include <QBuffer>

namespace TestSupport {

QByteArray record(const char* whenCode, QDate firstDate, const QByteArray& message)
{
    DataFile::RecordValues v;
    v.firstDate = DateValue::fromDate(firstDate);
    v.whenCode = whenCode;
    v.message = message;
    return DataFile::encodeRecord(v);
}

QByteArray records(int count, const QByteArray& tag)
{
    QByteArray out;
    out.reserve(count * DataFile::kRecordSize);
    for (int i = 0; i < count; ++i)
        out += record("EY", QDate(2027, 1, 1).addDays(i % 365), tag + ' ' + QByteArray::number(i));
    return out;
}

bool writeDataFile(const QString& path, AlertList& list, const LocaleDates& dates, Language language)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return DataFile::write(buffer, list, DateText(dates, language), 30) && writeFile(path, buffer.data());
}

QByteArray phraseTableFile(const QByteArray& note)
{
    PhraseTable table;
    PhraseFile::LoadPhraseTable({}, table);
    return PhraseFile::SavePhraseTable({}, table) + "[Note]\r\nFrom=" + note + "\r\n";
}

} // namespace TestSupport
