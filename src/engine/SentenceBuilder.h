// Turns due events into sentences, collects them in the sentence buffer and delivers them sorted.
#pragma once

#include "engine/AlertSink.h"
#include "engine/PhraseTable.h"
#include "engine/SentenceBuffer.h"
#include "platform/LocaleDates.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <array>
#include <vector>

class SentenceBuilder
{
public:
    enum class Mode
    {
        Preview,
        Display
    };

    SentenceBuilder(const PhraseTable& phrases, const LocaleDates& dates);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    // The sample box of the word order window, for preview mode.
    void setPreviewSink(AlertSink* sink) { m_preview = sink; }
    // Short date format (true) or "ddd d MMM yyyy".
    void setShortDate(bool shortDate);
    void setCustomColour(bool on) { m_customColour = on; }
    // The present moment that event dates count from.
    void setNow(const QDateTime& now);

    void clearBuffer();
    // Lines: order code (4), colour field (6), sentence; Windows-1252 bytes.
    const SentenceBuffer& sentenceBuffer() const { return m_buffer; }
    // The same lines, copied.
    std::vector<QByteArray> buffer() const { return m_buffer.toVector(); }
    // The sentences of one day code as the alert box shows them, in the buffer's order (a delivery sorts it).
    QStringList sentencesOf(int dayCode) const;

    // dayCode is the day offset + 10.
    void BuildAlertLine(int dayCode, const QString& message, const QString& colourText);
    // The same for a message already in Windows-1252 bytes and a colour value.
    void BuildAlertLine(int dayCode, QByteArrayView message, quint32 colour);
    // Sorts the buffer and replaces the sink's lines (display mode, non-empty buffer); always puts
    // the caret at the start.
    void DeliverAlertLines(AlertSink& memo);

    QString FormatAlertDate(const QDate& date) const;
    QString NumberWord(int number) const;
    // Empty and `false` when the offset has no period text (below -100 or above +365).
    bool periodText(int offset, QString& out) const;

private:
    enum class Piece : quint8
    {
        None,
        Period,
        Text1,
        Text2,
        Text3,
        Date,
        Message
    };
    // What depends only on the day code: the sentence with its messages left out, Windows-1252,
    // and the places where a message goes.
    struct DayPieces
    {
        bool filled = false;
        std::array<char, 4> orderCode;
        std::array<char, 6> fixedColour; // the colour field when the custom colour flag is off
        std::vector<char> text;
        std::vector<size_t> messageAt;
    };
    // Offsets -100 .. +31: the days a run can show.
    static constexpr int kFirstCachedDayCode = -90;
    static constexpr int kCachedDayCodes = 132;

    template <typename ColourValue> void buildLine(int dayCode, QByteArrayView message, ColourValue colourValue);
    const DayPieces& dayPieces(int dayCode);
    void refreshPhrases()
    {
        if (!m_phrasesKnown || m_phraseGeneration != m_phrases.generation())
            readPhrases();
    }
    void readPhrases();
    void forgetDays();
    void fillDay(int dayCode, DayPieces& pieces) const;

    const PhraseTable& m_phrases;
    const LocaleDates& m_dates;
    Mode m_mode = Mode::Preview;
    AlertSink* m_preview = nullptr;
    bool m_shortDate = true;
    bool m_customColour = false;
    QDateTime m_now;
    SentenceBuffer m_buffer;

    quint64 m_phraseGeneration = 0;
    bool m_phrasesKnown = false;
    std::array<Piece, PhraseTable::kSlots> m_pieces {};
    std::array<QByteArray, 3> m_freeTexts;
    std::array<DayPieces, kCachedDayCodes> m_days;
    DayPieces m_uncachedDay;
    std::vector<char> m_scratch;
    std::vector<char> m_encodedMessage;
};
