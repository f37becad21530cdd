// Keys, defaults and tokens of the phrase table.
#include "engine/PhraseTable.h"

#include <atomic>

namespace {

struct WordEntry
{
    const char* key;
    const char* defaultText;
};

constexpr WordEntry kWords[PhraseTable::WordCount] = {
    {"In", "in"},
    {"The day before yesterday", "the day before yesterday"},
    {"Yesterday", "yesterday"},
    {"Today", "today"},
    {"Tomorrow", "tomorrow"},
    {"The day after tomorrow", "the day after tomorrow"},
    {"Ago", "ago"},
    {"Days", "days"},
    {"Text1", "Text1"},
    {"Text2", "Text2"},
    {"Text3", "Text3"},
    {"No Alerts", "No Alerts"},
    {"One", "one"},
    {"Two", "two"},
    {"Three", "three"},
    {"Four", "four"},
    {"Five", "five"},
    {"Six", "six"},
    {"Seven", "seven"},
    {"Eight", "eight"},
    {"Nine", "nine"},
};

} // namespace

quint64 PhraseTable::nextGeneration()
{
    static std::atomic<quint64> counter {0};
    return ++counter;
}

PhraseTable::PhraseTable(Language language)
    : m_language(language)
{
    resetToStartState();
}

QString PhraseTable::key(Word w)
{
    return QString::fromLatin1(kWords[w].key);
}

QString PhraseTable::defaultWord(Word w)
{
    return QString::fromLatin1(kWords[w].defaultText);
}

QString PhraseTable::defaultFileName(Language language)
{
    return language == Language::Dutch ? QStringLiteral("KalventoN.trn") : QStringLiteral("KalventoE.trn");
}

std::array<QString, 7> PhraseTable::tokens(Language language)
{
    if (language == Language::Dutch)
        return {QStringLiteral("#Bericht "), QStringLiteral("#Datum "), QStringLiteral("#Periode "),
            QStringLiteral("#Tekst1 "), QStringLiteral("#Tekst2 "), QStringLiteral("#Tekst3 "), QStringLiteral("- ")};
    return {QStringLiteral("#Date "), QStringLiteral("#Message "), QStringLiteral("#Period "),
        QStringLiteral("#Text1 "), QStringLiteral("#Text2 "), QStringLiteral("#Text3 "), QStringLiteral("- ")};
}

std::array<QString, PhraseTable::kSlots> PhraseTable::defaultOrder(Language language)
{
    if (language == Language::Dutch)
        return {QStringLiteral("#Periode "), QStringLiteral("#Tekst1 "), QStringLiteral("#Datum "),
            QStringLiteral("#Tekst2 "), QStringLiteral("#Bericht "), QStringLiteral("- ")};
    return {QStringLiteral("#Period "), QStringLiteral("#Text1 "), QStringLiteral("#Date "), QStringLiteral("#Text2 "),
        QStringLiteral("#Message "), QStringLiteral("- ")};
}

void PhraseTable::resetToStartState()
{
    for (int i = 0; i < kSlots; ++i)
        m_slots[i] = QStringLiteral("Text") + QString::number(i + 1);
    for (QString& w : m_words)
        w.clear();
    m_generation = nextGeneration();
}
