// The phrase table file: word order in "Order", the 21 words in "Translation".
#include "engine/PhraseFile.h"

#include "platform/ProfileFile.h"

namespace {

const QString kOrder = QStringLiteral("Order");
const QString kTranslation = QStringLiteral("Translation");

QString slotKey(int index)
{
    return QStringLiteral("Text") + QString::number(index + 1);
}

bool isPlaceholder(const QString& token, int index)
{
    const QString n = QString::number(index + 1);
    return token == QStringLiteral("Text") + n + QLatin1Char(' ')
        || token == QStringLiteral("Tekst") + n + QLatin1Char(' ');
}

} // namespace

namespace PhraseFile {

bool LoadPhraseTable(const QByteArray& fileBytes, PhraseTable& table)
{
    const ProfileFile file = ProfileFile::fromBytes(fileBytes);
    const QString placeholder = table.language() == Language::Dutch ? QStringLiteral("Tekst") : QStringLiteral("Text");

    std::array<QString, PhraseTable::kSlots> order;
    bool noOrder = true;
    for (int i = 0; i < PhraseTable::kSlots; ++i) {
        order[i] = file.readString(kOrder, slotKey(i), placeholder + QString::number(i + 1)) + QLatin1Char(' ');
        noOrder = noOrder && isPlaceholder(order[i], i);
    }
    for (int w = 0; w < PhraseTable::WordCount; ++w) {
        const auto word = static_cast<PhraseTable::Word>(w);
        table.setWord(word, file.readString(kTranslation, PhraseTable::key(word), PhraseTable::defaultWord(word)));
    }
    if (!noOrder) {
        table.setSlots(order);
        return false;
    }
    table.setSlots(PhraseTable::defaultOrder(table.language()));
    table.setWord(PhraseTable::Text1, QStringLiteral("("));
    table.setWord(PhraseTable::Text2, QStringLiteral(")"));
    table.setWord(PhraseTable::Text3, QStringLiteral("-"));
    return true;
}

QByteArray SavePhraseTable(const QByteArray& existing, const PhraseTable& table)
{
    ProfileFile file = ProfileFile::fromBytes(existing);
    for (int i = 0; i < PhraseTable::kSlots; ++i)
        file.writeString(kOrder, slotKey(i), table.slot(i));
    for (int w = 0; w < PhraseTable::WordCount; ++w) {
        const auto word = static_cast<PhraseTable::Word>(w);
        file.writeString(kTranslation, PhraseTable::key(word), table.word(word));
    }
    return file.toBytes();
}

} // namespace PhraseFile
