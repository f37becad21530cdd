// The six slot tokens of the word order and the 21 phrase words.
#pragma once

#include "platform/Language.h"

#include <QString>
#include <array>

class PhraseTable
{
public:
    enum Word
    {
        In,
        DayBeforeYesterday,
        Yesterday,
        Today,
        Tomorrow,
        DayAfterTomorrow,
        Ago,
        Days,
        Text1,
        Text2,
        Text3,
        NoAlerts,
        One,
        Two,
        Three,
        Four,
        Five,
        Six,
        Seven,
        Eight,
        Nine,
        WordCount
    };
    static constexpr int kSlots = 6;

    explicit PhraseTable(Language language = Language::English);

    Language language() const { return m_language; }
    // Key in the "Translation" section, and the default, of each word.
    static QString key(Word w);
    static QString defaultWord(Word w);
    // The language's default phrase file name, "KalventoN.trn" or "KalventoE.trn".
    static QString defaultFileName(Language language);
    // The seven tokens in the drop-down order of the language.
    static std::array<QString, 7> tokens(Language language);
    static std::array<QString, kSlots> defaultOrder(Language language);

    const QString& word(Word w) const { return m_words[w]; }
    void setWord(Word w, const QString& text)
    {
        m_words[w] = text;
        m_generation = nextGeneration();
    }
    const QString& slot(int index) const { return m_slots[index]; } // 0..5
    void setSlot(int index, const QString& token)
    {
        m_slots[index] = token;
        m_generation = nextGeneration();
    }
    // (Not `slots`: that is a Qt keyword macro.)
    const std::array<QString, kSlots>& slotTokens() const { return m_slots; }
    void setSlots(const std::array<QString, kSlots>& tokens)
    {
        m_slots = tokens;
        m_generation = nextGeneration();
    }
    // A stamp that changes with every change of a slot or word (process-wide unique, so a copied
    // table never reuses an older stamp), so that users can keep what they derived from it.
    quint64 generation() const { return m_generation; }

    // The state at start, before any file was read: slots "Text1".."Text6" (no trailing space,
    // matching no token) and empty words.
    void resetToStartState();

private:
    static quint64 nextGeneration();

    Language m_language;
    std::array<QString, kSlots> m_slots;
    std::array<QString, WordCount> m_words;
    quint64 m_generation = 0;
};
