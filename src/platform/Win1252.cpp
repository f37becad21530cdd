#include "platform/Win1252.h"

#include <array>
#include <cstring>

namespace {

// 0x80..0x9F; the five unassigned bytes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

bool hasC1Bytes(QByteArrayView bytes)
{
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 && u < 0xA0)
            return true;
    }
    return false;
}

} // namespace

namespace Win1252 {

QChar decodeChar(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kHigh[byte - 0x80]);
    return QChar(byte);
}

char encodeChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

QString decode(QByteArrayView bytes)
{
    // Outside 0x80..0x9F the code page agrees with Latin-1, whose decoder is the fast one.
    if (!hasC1Bytes(bytes))
        return QString::fromLatin1(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = decodeChar(static_cast<unsigned char>(bytes[i]));
    return out;
}

QByteArray encode(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character: one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        d[n++] = encodeChar(c);
    }
    out.truncate(n);
    return out;
}

char* writeUtf8(QByteArrayView bytes, char* out)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    auto* d = reinterpret_cast<unsigned char*>(out);
    // ASCII a word at a time, until a byte from 0x80 on turns up; the last word may overlap the
    // one before it.
    constexpr quint64 kHighBits = 0x8080808080808080ull;
    for (; end - p >= 8; p += 8, d += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & kHighBits)
            break;
        std::memcpy(d, &word, 8);
        if (end - p > 8 && end - p < 16) {
            std::memcpy(&word, end - 8, 8);
            if (!(word & kHighBits)) {
                std::memcpy(d + (end - p) - 8, &word, 8);
                return reinterpret_cast<char*>(d + (end - p));
            }
        }
    }
    for (; p != end; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x80) {
            *d++ = b;
            continue;
        }
        const char16_t u = decodeChar(b).unicode();
        if (u < 0x800) {
            *d++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *d++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else {
            *d++ = static_cast<unsigned char>(0xE0 | (u >> 12));
            *d++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *d++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
    }
    return reinterpret_cast<char*>(d);
}

void appendUtf8(QByteArray& out, QByteArrayView bytes)
{
    const qsizetype start = out.size();
    out.resize(start + 3 * bytes.size());
    out.truncate(writeUtf8(bytes, out.data() + start) - out.constData());
}

} // namespace Win1252
