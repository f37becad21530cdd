// The sentence of a due event, the sentence buffer and its delivery to the alert box.
#include "engine/SentenceBuilder.h"

#include "model/DateText.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr quint32 kPastColour = 0xFF0000; // blue
constexpr quint32 kTodayColour = 0x0000FF; // red
constexpr quint32 kComingColour = 0x008000; // green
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

// Characters 5 to 10 of a buffer line, spaces removed, as hexadecimal.
quint32 colourField(const QByteArray& line)
{
    quint32 value = 0;
    for (qsizetype i = 4; i < kSentenceStart && i < line.size(); ++i) {
        const char c = line[i];
        if (c >= '0' && c <= '9')
            value = (value << 4) | static_cast<quint32>(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = (value << 4) | static_cast<quint32>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            value = (value << 4) | static_cast<quint32>(c - 'a' + 10);
    }
    return value;
}

// Windows-1252 agrees with Latin-1 outside 0x80..0x9F, and Latin-1 decoding is the fast one.
QString decodeLine(QByteArrayView bytes)
{
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 && u < 0xA0)
            return Win1252::decode(bytes);
    }
    return QString::fromLatin1(bytes);
}

// Big-endian bytes from `from` on, zero-padded: comparing two of them as numbers agrees with the
// byte order of the lines, except that equal numbers still need the full comparison.
quint64 bytesKey(const char* data, qsizetype size, qsizetype from)
{
    quint64 key = 0;
    const qsizetype n = std::min<qsizetype>(8, size - from);
    const auto* p = reinterpret_cast<const unsigned char*>(data) + from;
    for (qsizetype i = 0; i < 8; ++i)
        key = (key << 8) | (i < n ? p[i] : 0u);
    return key;
}

// Puts keys of lines that agree before `from`, and whose `rest` holds their eight bytes from
// there, in the byte order of the lines (a prefix first). Ties go one level deeper: each line of a
// tied run is read once per eight bytes, not once per comparison. `restFrom` is scratch here.
template <typename Key>
void sortFrom(Key* first, Key* last, qsizetype from, const std::vector<QByteArray>& lines)
{
    const auto byRest = [](const Key& a, const Key& b) { return a.rest < b.rest; };
    std::sort(first, last, byRest);
    for (Key* a = first; a != last;) {
        Key* b = a + 1;
        while (b != last && b->rest == a->rest)
            ++b;
        if (b - a > 1) {
            const qsizetype next = from + 8;
            for (Key* k = a; k != b; ++k) {
                const QByteArray& line = lines[k->index];
                const bool ended = line.size() <= next;
                k->restFrom = ended ? 0 : 1;
                k->rest = ended ? quint64(line.size()) : bytesKey(line.constData(), line.size(), next);
            }
            // Lines that end here are prefixes of the others and sort first, shorter ones first.
            Key* mid = std::partition(a, b, [](const Key& k) { return k.restFrom == 0; });
            std::sort(a, mid, byRest);
            if (b - mid > 1)
                sortFrom(mid, b, next, lines);
        }
        a = b;
    }
}

} // namespace

SentenceBuilder::SentenceBuilder(const PhraseTable& phrases, const LocaleDates& dates)
    : m_phrases(phrases), m_dates(dates)
{
}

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
    m_keys.clear();
    // Each run starts afresh, also should the locale's date pattern have changed.
    forgetDays();
}

void SentenceBuilder::forgetDays()
{
    ++m_epoch;
    for (DayPieces& d : m_days)
        d.filled = false;
}

void SentenceBuilder::refreshPhrases()
{
    if (m_phrasesKnown && m_phraseGeneration == m_phrases.generation())
        return;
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

void SentenceBuilder::fillDay(int dayCode, DayPieces& pieces) const
{
    const int offset = dayCode - 10;
    QString period;
    pieces.hasPeriod = periodText(offset, period);
    pieces.period = Win1252::encode(period);
    pieces.date = Win1252::encode(FormatAlertDate(m_now.date().addDays(offset)));
    pieces.filled = true;
}

void SentenceBuilder::BuildAlertLine(int dayCode, const QString& message, const QString& colourText)
{
    refreshPhrases();
    DayPieces uncached;
    DayPieces* day = &uncached;
    if (dayCode >= 0 && dayCode < kCachedDayCodes)
        day = &m_days[static_cast<size_t>(dayCode)];
    if (!day->filled)
        fillDay(dayCode, *day);

    // Built in a reused scratch line; the buffer gets one allocation per line.
    std::vector<char>& line = m_scratch;
    line.resize(kSentenceStart);
    size_t messageStart = 0;
    const auto append = [&line](const QByteArray& piece) { line.insert(line.end(), piece.begin(), piece.end()); };
    for (Piece p : m_pieces) {
        switch (p) {
        case Piece::None: continue;
        case Piece::Period:
            if (!day->hasPeriod)
                continue;
            append(day->period);
            break;
        case Piece::Text1: append(m_freeTexts[0]); break;
        case Piece::Text2: append(m_freeTexts[1]); break;
        case Piece::Text3: append(m_freeTexts[2]); break;
        case Piece::Date: append(day->date); break;
        case Piece::Message:
            if (messageStart == 0)
                messageStart = line.size();
            appendEncoded(line, message);
            break;
        }
        line.push_back(' ');
    }
    if (line.size() == static_cast<size_t>(kSentenceStart))
        return;
    char& firstChar = line[kSentenceStart];
    if (firstChar >= 'a' && firstChar <= 'z')
        firstChar = static_cast<char>(firstChar - 'a' + 'A');

    const int offset = dayCode - 10;
    quint32 colour;
    char* field = line.data() + 4;
    if (m_customColour) {
        // Throws the conversion error of a colour text that is not hexadecimal.
        colour = ColourTextValue(colourText);
        // A colour is 24 bits; more digits would spill out of the six-character field.
        colour &= 0xFFFFFF;
        writeHex(field, colour, ' ', false);
    } else {
        colour = offset < 0 ? kPastColour : offset == 0 ? kTodayColour : kComingColour;
        writeHex(field, colour, '0', true);
    }

    if (m_mode == Mode::Display) {
        writeOrderCode(line.data(), dayCode);
        const auto size = static_cast<qsizetype>(line.size());
        const auto restFrom = static_cast<qsizetype>(messageStart == 0 ? line.size() : messageStart);
        const auto* u = reinterpret_cast<const unsigned char*>(line.data());
        m_keys.push_back({bytesKey(line.data(), size, 0), bytesKey(line.data(), size, restFrom),
            (quint32(u[8]) << 8) | u[9], m_epoch, static_cast<quint32>(restFrom), static_cast<quint32>(m_buffer.size())});
        m_buffer.emplace_back(line.data(), size);
    } else if (m_preview) {
        m_preview->appendAlertLine(
            decodeLine(QByteArrayView(line.data() + kSentenceStart, line.size() - kSentenceStart)), colour);
    }
}

void SentenceBuilder::DeliverAlertLines(AlertSink& memo)
{
    if (m_mode == Mode::Display && !m_buffer.empty()) {
        sortBuffer();
        memo.clearAlerts();
        for (const QByteArray& line : m_buffer) {
            const QByteArrayView sentence = QByteArrayView(line).sliced(kSentenceStart);
            memo.appendAlertLine(decodeLine(sentence.first(std::min(sentence.size(), kMaxShown))), colourField(line));
        }
    }
    memo.moveCaretToStart();
}

// Plain byte order of whole lines, a prefix first. The lines of one day and colour share their
// start up to the message, so they are ordered by the keys taken from there when they were built,
// and only ties look into the lines themselves.
void SentenceBuilder::sortBuffer()
{
    for (size_t i = 0; i < m_keys.size(); ++i)
        m_keys[i].index = static_cast<quint32>(i);
    std::sort(m_keys.begin(), m_keys.end(), [](const LineKey& a, const LineKey& b) {
        return a.head != b.head ? a.head < b.head : a.tail < b.tail;
    });
    LineKey* keys = m_keys.data();
    const size_t count = m_keys.size();
    for (size_t begin = 0; begin < count;) {
        size_t end = begin + 1;
        bool sameStart = true;
        while (end < count && keys[end].head == keys[begin].head && keys[end].tail == keys[begin].tail) {
            sameStart = sameStart && keys[end].epoch == keys[begin].epoch && keys[end].restFrom == keys[begin].restFrom;
            ++end;
        }
        if (end - begin > 1) {
            qsizetype from = keys[begin].restFrom;
            if (!sameStart) {
                // Built under different phrases or dates: only the first ten bytes are known equal.
                from = kSentenceStart;
                for (size_t i = begin; i < end; ++i) {
                    const QByteArray& line = m_buffer[keys[i].index];
                    keys[i].rest = bytesKey(line.constData(), line.size(), from);
                }
            }
            sortFrom(keys + begin, keys + end, from, m_buffer);
        }
        begin = end;
    }
    std::vector<QByteArray> sorted;
    sorted.reserve(m_buffer.size());
    for (const LineKey& k : m_keys)
        sorted.push_back(std::move(m_buffer[k.index]));
    m_buffer.swap(sorted);
    // The keys now follow the sorted lines; a second delivery sorts them afresh.
    for (size_t i = 0; i < count; ++i) {
        const QByteArray& line = m_buffer[i];
        keys[i].rest = bytesKey(line.constData(), line.size(), kSentenceStart);
        keys[i].restFrom = static_cast<quint32>(kSentenceStart);
    }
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
        out = QString::number(-offset) + space + m_phrases.word(PhraseTable::Days) + space + m_phrases.word(PhraseTable::Ago);
    else if (offset <= -3)
        out = NumberWord(-offset) + space + m_phrases.word(PhraseTable::Days) + space + m_phrases.word(PhraseTable::Ago);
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
        out = m_phrases.word(PhraseTable::In) + space + QString::number(offset) + space + m_phrases.word(PhraseTable::Days);
    return true;
}
