// An alert session over a data folder, with a user interface that records what it was told.
#pragma once

#include "model/DataFile.h"
#include "platform/DateValue.h"
#include "support/RecordingSession.h"
#include "support/TestSupport.h"

namespace Reliability {

inline QByteArray record(const char* code, QDate date, const QByteArray& message)
{
    DataFile::RecordValues v;
    v.firstDate = DateValue::fromDate(date);
    v.whenCode = code;
    v.message = message;
    return DataFile::encodeRecord(v);
}

// `count` yearly alerts "<tag> n" on days of 2027.
inline QByteArray records(int count, const QByteArray& tag)
{
    QByteArray out;
    out.reserve(count * DataFile::kRecordSize);
    for (int i = 0; i < count; ++i)
        out += record("EY", QDate(2027, 1, 1).addDays(i % 365), tag + ' ' + QByteArray::number(i));
    return out;
}

using Session = TestSupport::SessionFixture;

} // namespace Reliability
