// The phrase table file: any bytes are read as the program reads its .trn file after each data file,
// in both languages; the sentences of the usual day offsets and the word order samples are built
// from what was read, and the table is written over the same file and read again, as a save does.
#include "FuzzSupport.h"
#include "engine/PhraseFile.h"
#include "engine/SentenceBuilder.h"
#include "platform/ProfileFile.h"

namespace {

// What the reader makes of a value the writer put in the file.
QString asRead(const QString& written)
{
    QString v = written;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringView t = QStringView(v).trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        t = t.mid(1, t.size() - 2);
    return t.left(2047).toString();
}

bool isPlaceholder(const QString& token, int index)
{
    const QString n = QString::number(index + 1);
    return token == QStringLiteral("Text") + n + QLatin1Char(' ')
        || token == QStringLiteral("Tekst") + n + QLatin1Char(' ');
}

void buildSentences(const PhraseTable& table, bool customColour)
{
    static const LocaleDates dates;
    SentenceBuilder builder(table, dates);
    builder.setNow(QDateTime(QDate(2024, 4, 24), QTime(12, 0)));
    builder.setCustomColour(customColour);
    fuzz::CountingSink samples;
    builder.setPreviewSink(&samples);
    for (int offset = -3; offset <= 5; ++offset)
        builder.BuildAlertLine(offset + 10, QStringLiteral("go to bank"), QStringLiteral("     0"));

    builder.setMode(SentenceBuilder::Mode::Display);
    builder.clearBuffer();
    static const int offsets[] = {-101, -100, -11, -10, -9, -3, -2, -1, 0, 1, 2, 3, 9, 10, 11, 31, 365, 366};
    const QString longMessage(300, QLatin1Char('m'));
    for (const int offset : offsets) {
        builder.BuildAlertLine(offset + 10, QStringLiteral("pay taxes"), QStringLiteral("    FF"));
        builder.BuildAlertLine(offset + 10, QString(), QString());
        if (offset == 0 || offset == 366)
            builder.BuildAlertLine(offset + 10, longMessage, QStringLiteral("FFFFFF"));
        builder.BuildAlertLine(offset + 10, QByteArrayView("\xe9t\xe9"), 0x123456u);
    }
    fuzz::CountingSink memo;
    builder.DeliverAlertLines(memo);
    fuzz::check(static_cast<size_t>(memo.lines) == builder.sentenceBuffer().size(), "every line delivered");
    for (int i = 0; i < 30; ++i)
        (void)builder.NumberWord(i - 10);
}

void loadAndSave(const QByteArray& bytes, Language language, bool customColour)
{
    PhraseTable table(language);
    PhraseFile::LoadPhraseTable(bytes, table);
    buildSentences(table, customColour);

    const QByteArray saved = PhraseFile::SavePhraseTable(bytes, table);
    PhraseTable again(language);
    const bool initialised = PhraseFile::LoadPhraseTable(saved, again);

    bool allPlaceholders = true;
    for (int i = 0; i < PhraseTable::kSlots; ++i)
        allPlaceholders = allPlaceholders && isPlaceholder(asRead(table.slot(i)) + QLatin1Char(' '), i);
    fuzz::check(initialised == allPlaceholders, "word order lost on saving");
    for (int i = 0; i < PhraseTable::kSlots && !initialised; ++i)
        fuzz::check(again.slot(i) == asRead(table.slot(i)) + QLatin1Char(' '), "slot reads back");
    for (int w = 0; w < PhraseTable::WordCount; ++w) {
        const auto word = static_cast<PhraseTable::Word>(w);
        if (initialised && (word == PhraseTable::Text1 || word == PhraseTable::Text2 || word == PhraseTable::Text3))
            continue;
        fuzz::check(again.word(word) == asRead(table.word(word)), "word reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    loadAndSave(bytes, Language::English, size % 2 == 0);
    loadAndSave(bytes, Language::Dutch, size % 2 == 1);

    // Names in other letter cases and with blanks, as a hand-edited file may hold them.
    const ProfileFile file = ProfileFile::fromBytes(bytes);
    (void)file.readString(QStringLiteral(" order "), QStringLiteral("text1"), QString());
    (void)file.readString(QStringLiteral("TRANSLATION"), QStringLiteral("the day before yesterday"), QString());
    (void)file.toBytes();
    return 0;
}
