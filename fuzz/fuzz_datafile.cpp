// The alert data file: any bytes are read from a buffer as the program reads its file at start, the
// alerts that fall due are worked out and shown, and the list is written again as the next save does.
// The reserved bytes of the first record, which the reader ignores, choose the circumstances: byte 19
// the short date format, 20 the names, 21 and 22 the day of "now" around 24 April 2024, 23 the days after
// and 24 the default days ahead.
#include "FuzzSupport.h"
#include "engine/AlertRun.h"
#include "engine/PhraseFile.h"
#include "model/DateText.h"
#include "platform/DateValue.h"
#include "platform/UserError.h"

#include <QBuffer>

namespace {

constexpr double kApril24Noon = 45406.5;
constexpr qint64 kWindowBudget = 20000;

int reservedByte(const uint8_t* data, size_t size, size_t at)
{
    return at < size ? data[at] : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& patterns = fuzz::shortPatterns();
    const QString pattern = patterns[static_cast<size_t>(reservedByte(data, size, 19)) % patterns.size()];
    const auto names = static_cast<fuzz::Names>(reservedByte(data, size, 20) % 3);
    const Language language = names == fuzz::Names::Dutch ? Language::Dutch : Language::English;
    const LocaleDates dates(fuzz::localeNames(names), pattern);
    const DateText dateText(dates, language);
    const int nowShift = static_cast<qint8>(reservedByte(data, size, 21)) * 256 + reservedByte(data, size, 22);
    const double now = kApril24Noon + nowShift;
    const int daysAfter = reservedByte(data, size, 23) % 11;
    const int defaultDaysAhead = reservedByte(data, size, 24) % 32;

    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    AlertList list(language);
    DataFile::LoadOptions options;
    options.defaultDaysAhead = defaultDaysAhead;
    options.now = now;
    const DataFile::LoadResult result = DataFile::read(in, list, dateText, options);

    const qsizetype complete = static_cast<qsizetype>(size) / DataFile::kRecordSize;
    fuzz::check(result.rowsAdded <= complete, "more rows than records");
    fuzz::check((result.status == DataFile::LoadResult::Status::Complete) == (complete > 0), "load status");
    fuzz::check(list.gridRowCount() == std::max(result.rowsAdded, 1) + 1, "row count after load");
    for (int row = 0; row < list.gridRowCount(); ++row) {
        for (int column = 0; column < AlertList::kColumns; ++column)
            (void)list.cell(column, row);
    }

    static PhraseTable phrases = [] {
        PhraseTable t(Language::English);
        PhraseFile::LoadPhraseTable({}, t);
        return t;
    }();
    // A daily alert makes one line per day of its window, and the file allows 65535 days ahead: the
    // computation runs where the windows together stay within a budget that still reaches them all.
    qint64 window = 0;
    for (int row = 1; row < list.gridRowCount(); ++row) {
        if (const AlertRecords::Record* r = list.record(row))
            window += r->daysAhead + daysAfter + 1;
    }
    const bool readsBack = fuzz::readsOwnDates(dateText, names);
    if (window <= kWindowBudget) {
        SentenceBuilder builder(phrases, dates);
        builder.setShortDate(reservedByte(data, size, 20) & 0x80);
        fuzz::CountingSink memo;
        const AlertRunResult run
            = RunDueComputation(list, dateText, daysAfter, DateValue::toDateTime(now), builder, phrases, memo);
        fuzz::check(!run.failed || !readsBack, "the due computation failed on a loaded list");
        fuzz::check(run.failed || memo.lines >= 1, "no line and no \"No Alerts\"");
    }

    // What was read can be saved again, wherever the date form reads its own texts back.
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    try {
        fuzz::check(DataFile::write(out, list, dateText, defaultDaysAhead), "write to a buffer failed");
    } catch (const UserError& e) {
        if (!readsBack)
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        fuzz::fail("a loaded list cannot be saved");
    }
    fuzz::check(written.size() == static_cast<qsizetype>(result.rowsAdded) * DataFile::kRecordSize, "records written");
    return 0;
}
