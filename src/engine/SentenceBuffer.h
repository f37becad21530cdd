// The sentence buffer: byte lines in the order they were added, sorted in place on request.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

class SentenceBuffer
{
public:
    SentenceBuffer();
    ~SentenceBuffer();
    SentenceBuffer(const SentenceBuffer&) = delete;
    SentenceBuffer& operator=(const SentenceBuffer&) = delete;

    void clear();
    void append(QByteArrayView line);
    // Room for one more line of `size` bytes whose start (at least its first four bytes, the
    // order code) is `start`; the caller writes the whole line there.
    char* appendLine(QByteArrayView start, qsizetype size);

    bool empty() const { return m_lines.empty(); }
    size_t size() const { return static_cast<size_t>(m_lines.size()); }
    QByteArrayView line(size_t index) const
    {
        const Line& l = m_lines[static_cast<qsizetype>(index)];
        return {l.data, l.size};
    }
    std::vector<QByteArray> toVector() const;

    // Runs of one order code (the first four bytes) in the order of their days, each run in ascending plain
    // byte order of whole lines, a line that is a prefix of another first. `sortedRun` hears of each run
    // as soon as it holds its final lines, while they are still in the cache.
    void sort(const std::function<void(size_t first, size_t last)>& sortedRun = {});

private:
    struct Line
    {
        const char* data;
        quint32 size;
        quint32 bucket;
    };
    class Buckets;
    void sortRun(Line* first, Line* last);

    // Lines of one order code are stored together, so that each run is sorted and read in one place.
    std::unique_ptr<Buckets> m_buckets;
    // A QList grows by realloc, which moves large blocks without copying them page by page.
    QList<Line> m_lines;
};
