// The sentence of a due event, the sentence buffer and its delivery to the alert box.
#include "engine/SentenceBuilder.h"

#include "model/DateText.h"
#include "platform/ColourRef.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr qsizetype kSentenceStart = 10;
constexpr qsizetype kMaxShown = 255;

const char kHexDigits[] = "0123456789ABCDEF";

void appendEncoded(std::vector<char>& out, QStringView text)
{
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(text.size()));
    char* d = out.data() + start;
    size_t n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            d[n++] = static_cast<char>(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        d[n++] = Win1252::encodeChar(QChar(u));
    }
    out.resize(start + n);
}

// The day code in decimal, cut to four characters or padded on the left with "0".
void writeOrderCode(char* out, int dayCode)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, dayCode).ptr;
    const int len = static_cast<int>(end - digits);
    if (len >= 4) {
        std::copy(digits, digits + 4, out);
        return;
    }
    std::fill(out, out + 4 - len, '0');
    std::copy(digits, end, out + 4 - len);
}

// Six upper-case hexadecimal digits, or without leading zeros right-aligned with `pad`.
void writeHex(char* out, quint32 value, char pad, bool leadingZeros)
{
    for (int i = 5; i >= 0; --i) {
        out[i] = kHexDigits[value & 0xF];
        value >>= 4;
        if (value == 0 && !leadingZeros) {
            std::fill(out, out + i, pad);
            return;
        }
    }
}

// The pieces of a line are short, and a call to memcpy costs more than copying them in place:
// two overlapping words cover every length from one word to two.
char* copyShort(char* d, const char* s, size_t n)
{
    const auto two = [d, s, n](auto word) {
        constexpr size_t w = sizeof word;
        decltype(word) first, last;
        std::memcpy(&first, s, w);
        std::memcpy(&last, s + n - w, w);
        std::memcpy(d, &first, w);
        std::memcpy(d + n - w, &last, w);
    };
    if (n > 32) {
        std::memcpy(d, s, n);
    } else if (n > 16) {
        two(quint64());
        std::memcpy(d + 8, s + 8, 8);
        std::memcpy(d + n - 16, s + n - 16, 8);
    } else if (n >= 8) {
        two(quint64());
    } else if (n >= 4) {
        two(quint32());
    } else {
        for (size_t i = 0; i < n; ++i)
            d[i] = s[i];
    }
    return d + n;
}

quint32 fixedColourOf(int offset)
{
    return offset < 0 ? TimingColour::Past : offset == 0 ? TimingColour::Today : TimingColour::Coming;
}

constexpr std::array<qint8, 256> kHexValue = [] {
    std::array<qint8, 256> t {};
    t.fill(-1);
    for (int c = 0; c < 10; ++c)
        t['0' + c] = static_cast<qint8>(c);
    for (int c = 0; c < 6; ++c)
        t['A' + c] = t['a' + c] = static_cast<qint8>(10 + c);
    return t;
}();

// Characters 5 to 10 of a buffer line, spaces removed, as hexadecimal.
quint32 colourField(QByteArrayView line)
{
    quint32 value = 0;
    const auto digit = [&value](char c) {
        const qint8 d = kHexValue[static_cast<unsigned char>(c)];
        if (d >= 0)
            value = (value << 4) | static_cast<quint32>(d);
    };
    if (line.size() >= kSentenceStart) {
        const char* field = line.data() + 4;
        for (int i = 0; i < 6; ++i)
            digit(field[i]);
    } else {
        for (qsizetype i = 4; i < line.size(); ++i)
            digit(line[i]);
    }
    return value;
}

} // namespace

SentenceBuilder::SentenceBuilder(const PhraseTable& phrases, const LocaleDates& dates)
    : m_phrases(phrases)
    , m_dates(dates)
{ }

void SentenceBuilder::setShortDate(bool shortDate)
{
    m_shortDate = shortDate;
    forgetDays();
}

void SentenceBuilder::setNow(const QDateTime& now)
{
    m_now = now;
    forgetDays();
}

void SentenceBuilder::clearBuffer()
{
    m_buffer.clear();
    // Each run starts afresh, also should the locale's date pattern have changed.
    forgetDays();
}

void SentenceBuilder::forgetDays()
{
    for (DayPieces& d : m_days)
        d.filled = false;
}

void SentenceBuilder::readPhrases()
{
    for (int i = 0; i < PhraseTable::kSlots; ++i) {
        const QString& t = m_phrases.slot(i);
        Piece p = Piece::None;
        if (t == QLatin1String("#Period ") || t == QLatin1String("#Periode "))
            p = Piece::Period;
        else if (t == QLatin1String("#Text1 ") || t == QLatin1String("#Tekst1 "))
            p = Piece::Text1;
        else if (t == QLatin1String("#Text2 ") || t == QLatin1String("#Tekst2 "))
            p = Piece::Text2;
        else if (t == QLatin1String("#Text3 ") || t == QLatin1String("#Tekst3 "))
            p = Piece::Text3;
        else if (t == QLatin1String("#Date ") || t == QLatin1String("#Datum "))
            p = Piece::Date;
        else if (t == QLatin1String("#Message ") || t == QLatin1String("#Bericht "))
            p = Piece::Message;
        m_pieces[i] = p;
    }
    m_freeTexts[0] = Win1252::encode(m_phrases.word(PhraseTable::Text1));
    m_freeTexts[1] = Win1252::encode(m_phrases.word(PhraseTable::Text2));
    m_freeTexts[2] = Win1252::encode(m_phrases.word(PhraseTable::Text3));
    m_phraseGeneration = m_phrases.generation();
    m_phrasesKnown = true;
    forgetDays();
}

// Each slot's piece followed by one space; a period slot without period text and the other slot
// texts add nothing.
void SentenceBuilder::fillDay(int dayCode, DayPieces& pieces) const
{
    const int offset = dayCode - 10;
    QString period;
    const bool hasPeriod = periodText(offset, period);
    const QByteArray periodBytes = Win1252::encode(period);
    const QByteArray date = Win1252::encode(FormatAlertDate(m_now.date().addDays(offset)));
    writeOrderCode(pieces.orderCode.data(), dayCode);
    writeHex(pieces.fixedColour.data(), fixedColourOf(offset), '0', true);
    pieces.text.clear();
    pieces.messageAt.clear();
    const auto append
        = [&pieces](const QByteArray& piece) { pieces.text.insert(pieces.text.end(), piece.begin(), piece.end()); };
    for (Piece p : m_pieces) {
        switch (p) {
        case Piece::None:
            continue;
        case Piece::Period:
            if (!hasPeriod)
                continue;
            append(periodBytes);
            break;
        case Piece::Text1:
            append(m_freeTexts[0]);
            break;
        case Piece::Text2:
            append(m_freeTexts[1]);
            break;
        case Piece::Text3:
            append(m_freeTexts[2]);
            break;
        case Piece::Date:
            append(date);
            break;
        case Piece::Message:
            pieces.messageAt.push_back(pieces.text.size());
            break;
        }
        pieces.text.push_back(' ');
    }
    pieces.filled = true;
}

const SentenceBuilder::DayPieces& SentenceBuilder::dayPieces(int dayCode)
{
    refreshPhrases();
    const int index = dayCode - kFirstCachedDayCode;
    DayPieces& day = index >= 0 && index < kCachedDayCodes ? m_days[static_cast<size_t>(index)] : m_uncachedDay;
    if (!day.filled || &day == &m_uncachedDay)
        fillDay(dayCode, day);
    return day;
}

void SentenceBuilder::BuildAlertLine(int dayCode, const QString& message, const QString& colourText)
{
    m_encodedMessage.clear();
    appendEncoded(m_encodedMessage, message);
    const QByteArrayView bytes(m_encodedMessage.data(), static_cast<qsizetype>(m_encodedMessage.size()));
    // Throws the conversion error of a colour text that is not hexadecimal.
    buildLine(dayCode, bytes, [&colourText] { return ColourTextValue(colourText); });
}

void SentenceBuilder::BuildAlertLine(int dayCode, QByteArrayView message, quint32 colour)
{
    buildLine(dayCode, message, [colour] { return colour; });
}

template <typename ColourValue>
void SentenceBuilder::buildLine(int dayCode, QByteArrayView message, ColourValue colourValue)
{
    const DayPieces& day = dayPieces(dayCode);
    if (day.text.empty())
        return;

    // Asked first: a colour text that cannot be read leaves no line behind.
    const quint32 colour = m_customColour ? colourValue() & 0xFFFFFF : fixedColourOf(dayCode - 10);

    // Written straight into the buffer; a sample goes through a scratch line.
    const size_t size = static_cast<size_t>(kSentenceStart) + day.text.size()
        + day.messageAt.size() * static_cast<size_t>(message.size());
    const bool display = m_mode == Mode::Display;
    if (!display && !m_preview)
        return;
    if (!display && m_scratch.size() < size)
        m_scratch.resize(size);
    const QByteArrayView code(day.orderCode.data(), 4);
    char* const line = display ? m_buffer.appendLine(code, static_cast<qsizetype>(size)) : m_scratch.data();
    char* d = line + kSentenceStart;
    size_t from = 0;
    for (size_t at : day.messageAt) {
        d = copyShort(d, day.text.data() + from, at - from);
        d = copyShort(d, message.data(), static_cast<size_t>(message.size()));
        from = at;
    }
    copyShort(d, day.text.data() + from, day.text.size() - from);

    char& firstChar = line[kSentenceStart];
    if (firstChar >= 'a' && firstChar <= 'z')
        firstChar = static_cast<char>(firstChar - 'a' + 'A');

    std::memcpy(line, day.orderCode.data(), 4);
    // A colour is 24 bits; more digits would spill out of the six-character field.
    if (m_customColour)
        writeHex(line + 4, colour, ' ', false);
    else
        std::memcpy(line + 4, day.fixedColour.data(), 6);
    if (!display)
        m_preview->appendAlertLineBytes(
            QByteArrayView(line + kSentenceStart, static_cast<qsizetype>(size) - kSentenceStart), colour);
}

void SentenceBuilder::DeliverAlertLines(AlertSink& memo)
{
    if (m_mode == Mode::Display && !m_buffer.empty()) {
        memo.clearAlerts();
        m_buffer.sort([this, &memo](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i) {
                const QByteArrayView line = m_buffer.line(i);
                const QByteArrayView sentence = line.sliced(kSentenceStart);
                memo.appendAlertLineBytes(sentence.first(std::min(sentence.size(), kMaxShown)), colourField(line));
            }
        });
    }
    memo.moveCaretToStart();
}

QStringList SentenceBuilder::sentencesOf(int dayCode) const
{
    char code[4];
    writeOrderCode(code, dayCode);
    QStringList out;
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        const QByteArrayView line = m_buffer.line(i);
        if (line.size() >= kSentenceStart && line.first(4) == QByteArrayView(code, 4)) {
            const QByteArrayView sentence = line.sliced(kSentenceStart);
            out << Win1252::decode(sentence.first(std::min(sentence.size(), kMaxShown)));
        }
    }
    return out;
}

QString SentenceBuilder::FormatAlertDate(const QDate& date) const
{
    return m_shortDate ? m_dates.formatShort(date) : m_dates.formatLong(date);
}

QString SentenceBuilder::NumberWord(int number) const
{
    if (number == 0)
        return m_phrases.word(PhraseTable::Today);
    if (number >= 1 && number <= 9)
        return m_phrases.word(static_cast<PhraseTable::Word>(PhraseTable::One + number - 1));
    return QString::number(number);
}

bool SentenceBuilder::periodText(int offset, QString& out) const
{
    const QChar space = QLatin1Char(' ');
    out.clear();
    if (offset < -100 || offset > 365)
        return false;
    if (offset <= -11)
        out = QString::number(-offset) + space + m_phrases.word(PhraseTable::Days) + space
            + m_phrases.word(PhraseTable::Ago);
    else if (offset <= -3)
        out = NumberWord(-offset) + space + m_phrases.word(PhraseTable::Days) + space
            + m_phrases.word(PhraseTable::Ago);
    else if (offset == -2)
        out = m_phrases.word(PhraseTable::DayBeforeYesterday);
    else if (offset == -1)
        out = m_phrases.word(PhraseTable::Yesterday);
    else if (offset == 0)
        out = m_phrases.word(PhraseTable::Today);
    else if (offset == 1)
        out = m_phrases.word(PhraseTable::Tomorrow);
    else if (offset == 2)
        out = m_phrases.word(PhraseTable::DayAfterTomorrow);
    else if (offset <= 10)
        out = m_phrases.word(PhraseTable::In) + space + NumberWord(offset) + space + m_phrases.word(PhraseTable::Days);
    else
        out = m_phrases.word(PhraseTable::In) + space + QString::number(offset) + space
            + m_phrases.word(PhraseTable::Days);
    return true;
}
