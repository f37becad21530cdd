// Turns due events into sentences, collects them in the sentence buffer and delivers them sorted.
#pragma once

#include "engine/AlertSink.h"
#include "engine/PhraseTable.h"
#include "platform/LocaleDates.h"

#include <QByteArray>
#include <QDateTime>

#include <array>
#include <vector>

class SentenceBuilder
{
public:
    enum class Mode { Preview, Display };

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
    const std::vector<QByteArray>& buffer() const { return m_buffer; }

    // dayCode is the day offset + 10.
    void BuildAlertLine(int dayCode, const QString& message, const QString& colourText);
    // Sorts the buffer and replaces the sink's lines (display mode, non-empty buffer); always puts
    // the caret at the start.
    void DeliverAlertLines(AlertSink& memo);

    QString FormatAlertDate(const QDate& date) const;
    QString NumberWord(int number) const;
    // Empty and `false` when the offset has no period text (below -100 or above +365).
    bool periodText(int offset, QString& out) const;

private:
    enum class Piece : quint8 { None, Period, Text1, Text2, Text3, Date, Message };
    // What depends only on the day code: the period text and the event date, Windows-1252.
    struct DayPieces
    {
        bool filled = false;
        bool hasPeriod = false;
        QByteArray period;
        QByteArray date;
    };
    static constexpr int kCachedDayCodes = 42; // offsets -10 .. +31
    // Sort keys of a buffer line, taken while the line is built. Lines with equal order code and
    // colour field and the same epoch have the same bytes up to `restFrom`, the message's start.
    struct LineKey
    {
        quint64 head; // bytes 1-8
        quint64 rest; // 8 bytes from restFrom
        quint32 tail; // bytes 9-10
        quint32 epoch;
        quint32 restFrom;
        quint32 index;
    };
    void sortBuffer();

    void refreshPhrases();
    void forgetDays();
    void fillDay(int dayCode, DayPieces& pieces) const;

    const PhraseTable& m_phrases;
    const LocaleDates& m_dates;
    Mode m_mode = Mode::Preview;
    AlertSink* m_preview = nullptr;
    bool m_shortDate = true;
    bool m_customColour = false;
    QDateTime m_now;
    std::vector<QByteArray> m_buffer;

    quint64 m_phraseGeneration = 0;
    bool m_phrasesKnown = false;
    std::array<Piece, PhraseTable::kSlots> m_pieces {};
    std::array<QByteArray, 3> m_freeTexts;
    std::array<DayPieces, kCachedDayCodes> m_days;
    std::vector<char> m_scratch;
    std::vector<LineKey> m_keys; // one per buffer line
    quint32 m_epoch = 0; // changes whenever the day pieces are forgotten
};
