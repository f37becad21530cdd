// Storage and byte-order sorting of the sentence buffer's lines.
#include "engine/SentenceBuffer.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// Lines are followed by this many bytes that can be read, so that keys are read in whole words.
constexpr qsizetype kSlack = 16;

// Eight bytes of a line from `at` on as a big-endian number, zero beyond the line's end: comparing
// two of these agrees with comparing the bytes, except that equal numbers may still hide a
// difference (a line's end and a zero byte).
quint64 keyWord(const char* line, qsizetype size, qsizetype at)
{
    if (at >= size)
        return 0;
    quint64 word;
    std::memcpy(&word, line + at, 8);
    word = qFromBigEndian(word);
    const qsizetype n = size - at;
    return n >= 8 ? word : word & (~quint64(0) << (8 * (8 - n)));
}

// The length of the common start of two lines' first n bytes, a word at a time (the slack after
// the lines makes the last word readable).
qsizetype commonStart(const char* a, const char* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; i += 8) {
        quint64 x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return std::min<qsizetype>(n, i + std::countr_zero(qFromLittleEndian(x ^ y)) / 8);
    }
    return n;
}

quint32 orderCode(QByteArrayView line)
{
    unsigned char bytes[4] = {};
    if (line.size() >= 4)
        std::memcpy(bytes, line.data(), 4);
    else
        std::copy(line.begin(), line.end(), bytes);
    return qFromBigEndian<quint32>(bytes);
}

// The order of a code among the others. Byte order is chronological for the codes of days from ten days ago on;
// the codes of earlier days are negative numbers padded with "0" ("00-1" eleven days ago, "0-90" a hundred),
// which go first, by their value.
qint64 codeRank(quint32 code)
{
    char text[4];
    qToBigEndian(code, text);
    int i = 0;
    while (i < 4 && text[i] == '0')
        ++i;
    if (i < 3 && text[i] == '-') {
        int value = 0;
        for (int j = i + 1; j < 4; ++j) {
            if (text[j] < '0' || text[j] > '9')
                return code;
            value = value * 10 + (text[j] - '0');
        }
        return -(qint64(1) << 32) - value;
    }
    return code;
}

// Plain byte order of the bytes from `from` on, a prefix first.
int compareFrom(QByteArrayView a, QByteArrayView b, qsizetype from)
{
    const qsizetype na = std::max<qsizetype>(a.size() - from, 0);
    const qsizetype nb = std::max<qsizetype>(b.size() - from, 0);
    const qsizetype n = std::min(na, nb);
    if (n > 0) {
        if (const int c = std::memcmp(a.data() + from, b.data() + from, static_cast<size_t>(n)))
            return c;
    }
    return na < nb ? -1 : na > nb ? 1 : 0;
}

} // namespace

// One bucket per order code, found by open addressing; there are about as many as days shown.
// Each bucket keeps its lines in its own blocks, which grow from small to large.
class SentenceBuffer::Buckets
{
public:
    Buckets()
        : m_slots(64, kFree)
    { }

    quint32 bucketOf(quint32 code)
    {
        for (size_t i = slotOf(code);; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i] == kFree) {
                m_slots[i] = static_cast<quint32>(m_buckets.size());
                m_buckets.push_back({code, 0, nullptr, 0, 0});
                if (m_buckets.size() * 2 > m_slots.size())
                    grow();
                return static_cast<quint32>(m_buckets.size() - 1);
            }
            if (m_buckets[m_slots[i]].code == code)
                return m_slots[i];
        }
    }

    char* store(quint32 bucket, qsizetype size)
    {
        Bucket& b = m_buckets[bucket];
        ++b.count;
        if (size > b.left) {
            b.blockSize = std::min<qsizetype>(std::max<qsizetype>(b.blockSize * 2, kSmallestBlock), kLargestBlock);
            const qsizetype blockSize = std::max(size, b.blockSize);
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(static_cast<size_t>(blockSize + kSlack)));
            b.free = m_blocks.back().get();
            b.left = blockSize;
        }
        char* at = b.free;
        b.free += size;
        b.left -= size;
        std::memset(b.free, 0, kSlack);
        return at;
    }

    size_t count() const { return m_buckets.size(); }
    quint32 code(quint32 bucket) const { return m_buckets[bucket].code; }
    size_t lines(quint32 bucket) const { return m_buckets[bucket].count; }

private:
    static constexpr quint32 kFree = ~0u;
    // Small first: a window of many days has many codes with few lines each.
    static constexpr qsizetype kSmallestBlock = 512;
    static constexpr qsizetype kLargestBlock = qsizetype(1) << 18;
    struct Bucket
    {
        quint32 code;
        size_t count;
        char* free;
        qsizetype left;
        qsizetype blockSize;
    };
    size_t slotOf(quint32 code) const { return (code * 2654435761u >> 7) & (m_slots.size() - 1); }
    void grow()
    {
        m_slots.assign(m_slots.size() * 2, kFree);
        for (quint32 b = 0; b < m_buckets.size(); ++b) {
            size_t i = slotOf(m_buckets[b].code);
            while (m_slots[i] != kFree)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = b;
        }
    }

    std::vector<quint32> m_slots;
    std::vector<Bucket> m_buckets;
    std::vector<std::unique_ptr<char[]>> m_blocks;
};

SentenceBuffer::SentenceBuffer()
    : m_buckets(std::make_unique<Buckets>())
{ }

SentenceBuffer::~SentenceBuffer() = default;

void SentenceBuffer::clear()
{
    m_lines.clear();
    m_buckets = std::make_unique<Buckets>();
}

void SentenceBuffer::append(QByteArrayView line)
{
    char* at = appendLine(line, line.size());
    if (!line.isEmpty())
        std::memcpy(at, line.data(), static_cast<size_t>(line.size()));
}

char* SentenceBuffer::appendLine(QByteArrayView start, qsizetype size)
{
    const quint32 bucket = m_buckets->bucketOf(orderCode(start.first(std::min(start.size(), size))));
    char* at = m_buckets->store(bucket, size);
    m_lines.push_back({at, static_cast<quint32>(size), bucket});
    return at;
}

std::vector<QByteArray> SentenceBuffer::toVector() const
{
    std::vector<QByteArray> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        out.emplace_back(line(i).toByteArray());
    return out;
}

// Lines of different order codes differ in their first four bytes, so the runs go in the order
// of their codes and each run is sorted on its own.
void SentenceBuffer::sort(const std::function<void(size_t first, size_t last)>& sortedRun)
{
    const size_t buckets = m_buckets->count();
    std::vector<quint32> byCode(buckets);
    for (quint32 b = 0; b < buckets; ++b)
        byCode[b] = b;
    std::sort(byCode.begin(), byCode.end(),
        [this](quint32 a, quint32 b) { return codeRank(m_buckets->code(a)) < codeRank(m_buckets->code(b)); });
    // Each line is swapped straight into the region of its bucket.
    std::vector<size_t> next(buckets);
    std::vector<size_t> end(buckets);
    size_t at = 0;
    for (quint32 b : byCode) {
        next[b] = at;
        at += m_buckets->lines(b);
        end[b] = at;
    }
    Line* lines = m_lines.data();
    for (quint32 b : byCode) {
        while (next[b] < end[b]) {
            Line line = lines[next[b]];
            while (line.bucket != b)
                std::swap(line, lines[next[line.bucket]++]);
            lines[next[b]++] = line;
        }
    }

    size_t first = 0;
    for (quint32 b : byCode) {
        const size_t last = first + m_buckets->lines(b);
        if (last - first > 1)
            sortRun(lines + first, lines + last);
        if (sortedRun)
            sortedRun(first, last);
        first = last;
    }
}

// Lines of one day share their start up to the message, so the sort keys are taken from where
// the lines first differ; only lines that agree on the sixteen bytes there are compared in full.
void SentenceBuffer::sortRun(Line* first, Line* last)
{
    qsizetype common = first->size;
    for (const Line* l = first + 1; l != last; ++l)
        common = commonStart(first->data, l->data, std::min<qsizetype>(common, l->size));

    struct Key
    {
        quint64 high;
        quint64 low;
        quint32 line; // in `lines`
    };
    const std::vector<Line> lines(first, last);
    std::vector<Key> keys(lines.size());
    for (quint32 i = 0; i < keys.size(); ++i)
        keys[i] = {keyWord(lines[i].data, lines[i].size, common), keyWord(lines[i].data, lines[i].size, common + 8), i};
    const qsizetype tail = common + 16;
    const auto less = [tail, &lines](const Key& a, const Key& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        // Equal keys: the lines agree up to `tail`, counting bytes beyond a line's end as zeros.
        const Line& x = lines[a.line];
        const Line& y = lines[b.line];
        const int c = compareFrom({x.data, x.size}, {y.data, y.size}, tail);
        return c != 0 ? c < 0 : x.size < y.size;
    };

    // The first byte of the keys deals them into smaller runs first, which sort faster.
    std::vector<Key> dealt(keys.size());
    std::array<size_t, 257> start {};
    for (const Key& k : keys)
        ++start[(k.high >> 56) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::array<size_t, 256> next;
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (const Key& k : keys)
        dealt[next[k.high >> 56]++] = k;
    for (size_t b = 0; b < 256; ++b) {
        if (start[b + 1] - start[b] > 1)
            std::sort(dealt.data() + start[b], dealt.data() + start[b + 1], less);
    }
    for (size_t i = 0; i < dealt.size(); ++i)
        first[i] = lines[dealt[i].line];
}
