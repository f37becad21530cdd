#include "edit/ReviewText.h"

#include "platform/Win1252.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

QString withoutSpaces(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

QStringList headLines(const AlertList& list, Language language, const QString& todayText)
{
    return {ReviewText::title(language, todayText), QString(),
        list.cell(0, 0) + QStringLiteral("  ") + list.cell(1, 0) + QLatin1Char(' ') + list.cell(2, 0) + QLatin1Char(' ')
            + pick(language, "Achteraf", "  After") + QLatin1Char(' ') + list.cell(3, 0),
        QString()};
}

QString rowLine(const AlertList& list, int row, const QString& after)
{
    return list.cell(AlertList::FirstDate, row) + QStringLiteral("  ") + withoutSpaces(list.cell(AlertList::When, row))
        + QStringLiteral("      ") + withoutSpaces(list.cell(AlertList::Ahead, row)) + QStringLiteral("      ") + after
        + QStringLiteral("  ") + list.cell(AlertList::Message, row);
}

// UTF-8 written into a growing buffer and handed on in pieces of about kPiece bytes.
class Utf8Writer
{
public:
    Utf8Writer(char16_t (*shown)(char16_t), const std::function<void(QByteArrayView)>& write)
        : m_shown(shown)
        , m_write(write)
    {
        for (int b = 0; b < 256; ++b) {
            const char16_t u = m_shown(Win1252::decodeChar(static_cast<unsigned char>(b)).unicode());
            Encoded& e = m_bytes[static_cast<size_t>(b)];
            if (u < 0x80) {
                e.bytes[0] = static_cast<char>(u);
                e.size = 1;
            } else if (u < 0x800) {
                e.bytes[0] = static_cast<char>(0xC0 | (u >> 6));
                e.bytes[1] = static_cast<char>(0x80 | (u & 0x3F));
                e.size = 2;
            } else {
                e.bytes[0] = static_cast<char>(0xE0 | (u >> 12));
                e.bytes[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                e.bytes[2] = static_cast<char>(0x80 | (u & 0x3F));
                e.size = 3;
            }
        }
        m_buffer.reserve(kPiece + kMostLine);
    }

    QByteArray utf8(QString text) const
    {
        for (QChar& c : text)
            c = QChar(m_shown(c.unicode()));
        return text.toUtf8();
    }
    void append(QByteArrayView utf8) { m_buffer.insert(m_buffer.end(), utf8.begin(), utf8.end()); }
    void append(char c) { m_buffer.push_back(c); }
    // Windows-1252 bytes; `skip` is left out.
    void appendBytes(QByteArrayView win1252, int skip = -1)
    {
        for (const char c : win1252) {
            const auto b = static_cast<unsigned char>(c);
            if (b == skip)
                continue;
            const Encoded& e = m_bytes[b];
            m_buffer.insert(m_buffer.end(), e.bytes.begin(), e.bytes.begin() + e.size);
        }
    }
    void endLine()
    {
        m_buffer.push_back('\n');
        if (m_buffer.size() >= kPiece)
            flush();
    }
    void flush()
    {
        if (!m_buffer.empty())
            m_write(QByteArrayView(m_buffer.data(), static_cast<qsizetype>(m_buffer.size())));
        m_buffer.clear();
    }

private:
    static constexpr size_t kPiece = 1 << 16;
    static constexpr size_t kMostLine = 1024;
    struct Encoded
    {
        std::array<char, 3> bytes {};
        int size = 0;
    };

    char16_t (*m_shown)(char16_t);
    const std::function<void(QByteArrayView)>& m_write;
    std::array<Encoded, 256> m_bytes;
    std::vector<char> m_buffer;
};

} // namespace

namespace ReviewText {

QString title(Language language, const QString& todayText)
{
    return QStringLiteral("Kalvento") + pick(language, " - Overzicht waarschuwingen ", " - Review of alerts ")
        + todayText;
}

QStringList savedTextLines(const AlertList& list, Language language, const QString& todayText, int daysAfter)
{
    QStringList lines = headLines(list, language, todayText);
    lines.reserve(list.gridRowCount() + 4);
    const QString after = QString::number(daysAfter);
    for (int row = 1; row < list.gridRowCount(); ++row)
        lines << rowLine(list, row, after);
    return lines;
}

void writeUtf8Lines(const AlertList& list, Language language, const QString& todayText, int daysAfter,
    char16_t (*shown)(char16_t), const std::function<void(QByteArrayView)>& write)
{
    Utf8Writer out(shown, write);
    for (const QString& line : headLines(list, language, todayText)) {
        out.append(out.utf8(line));
        out.endLine();
    }
    const QString after = QString::number(daysAfter);
    const QByteArray afterPart = out.utf8(QStringLiteral("      ") + after + QStringLiteral("  "));
    const QByteArray datePart = out.utf8(QStringLiteral("  "));
    const QByteArray whenPart = out.utf8(QStringLiteral("      "));
    const AlertRecords& records = list.records();
    // Many rows share a first date: each is made once.
    std::vector<QByteArray> dates(records.firstDateTextCount());
    for (int row = 1; row < list.gridRowCount(); ++row) {
        const AlertRecords::Record* r = list.record(row);
        if (!r) {
            out.append(out.utf8(rowLine(list, row, after)));
            out.endLine();
            continue;
        }
        QByteArray& date = dates[r->firstDate];
        if (date.isNull())
            date = out.utf8(records.firstDateText(*r));
        out.append(date);
        out.append(datePart);
        out.appendBytes(AlertRecords::when(*r), ' ');
        out.append(whenPart);
        char digits[8];
        int n = 0;
        for (unsigned v = r->daysAhead; n == 0 || v != 0; v /= 10)
            digits[n++] = static_cast<char>('0' + v % 10);
        std::reverse(digits, digits + n);
        out.appendBytes(QByteArrayView(digits, n));
        out.append(afterPart);
        out.appendBytes(records.message(*r));
        out.endLine();
    }
    out.flush();
}

} // namespace ReviewText
