#include "help/ChmFile.h"

#include "platform/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <chm_lib.h>
#include <cstring>

namespace {

// No page of ours comes near this; a larger length is a damaged directory entry.
constexpr LONGUINT64 kMaxObjectSize = 64 * 1024 * 1024;

// Help compilers write the bytes of the project file: UTF-8 for ours, the ANSI code page for older files.
QString decodeText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Win1252::decode(bytes) : text;
}

quint32 readLe32(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 readLe16(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// The text up to the first NUL.
QByteArrayView cString(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.first(end);
}

bool isPageName(const QString& path)
{
    return path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

int collectPage(chmFile*, chmUnitInfo* unit, void* context)
{
    const QString path = QString::fromUtf8(unit->path);
    if (isPageName(path))
        static_cast<QStringList*>(context)->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

ChmFile::~ChmFile()
{
    close();
}

void ChmFile::close()
{
    if (m_handle)
        chm_close(m_handle);
    m_handle = nullptr;
    m_title.clear();
    m_defaultPage.clear();
    m_topics.clear();
}

bool ChmFile::open(const QString& path)
{
    close();
    m_fileName = path;
    m_error = Error::None;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        m_error = Error::NotFound;
    else if (!info.isFile())
        m_error = Error::NotAFile;
    else if (!info.isReadable())
        m_error = Error::NotReadable;
    if (m_error != Error::None)
        return false;

    m_handle = chm_open(QFile::encodeName(info.absoluteFilePath()).constData());
    if (!m_handle) {
        m_error = Error::NotHelpFile;
        return false;
    }
    readSystem();
    readTopicMap();
    if (!m_defaultPage.isEmpty())
        m_defaultPage = normalisePath(m_defaultPage);
    if (m_defaultPage.isEmpty() || !contains(m_defaultPage))
        m_defaultPage = contains(QStringLiteral("/index.html")) ? QStringLiteral("/index.html") : QString();
    if (m_defaultPage.isEmpty()) {
        const QStringList all = pages();
        if (!all.isEmpty())
            m_defaultPage = all.first();
    }
    // A file whose first page cannot be unpacked, or that was cut short, is no use to show.
    if (m_defaultPage.isEmpty() || !read(m_defaultPage) || !compressedContentComplete()) {
        close();
        m_error = Error::Damaged;
        return false;
    }
    return true;
}

// The packed pages lie in one stream; a file cut short lacks its end.
bool ChmFile::compressedContentComplete() const
{
    chmUnitInfo content;
    if (chm_resolve_object(m_handle, "::DataSpace/Storage/MSCompressed/Content", &content) != CHM_RESOLVE_SUCCESS
        || content.length == 0)
        return true;
    unsigned char last = 0;
    return chm_retrieve_object(m_handle, &content, &last, content.length - 1, 1) == 1;
}

QString ChmFile::normalisePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.startsWith(QLatin1Char('/')))
        p.prepend(QLatin1Char('/'));
    return QDir::cleanPath(p);
}

bool ChmFile::contains(const QString& path) const
{
    if (!m_handle || path.isEmpty())
        return false;
    const QString p = normalisePath(path);
    chmUnitInfo unit;
    return !p.endsWith(QLatin1Char('/'))
        && chm_resolve_object(m_handle, p.toUtf8().constData(), &unit) == CHM_RESOLVE_SUCCESS;
}

std::optional<QByteArray> ChmFile::read(const QString& path) const
{
    if (!m_handle || path.isEmpty())
        return std::nullopt;
    chmUnitInfo unit;
    if (chm_resolve_object(m_handle, normalisePath(path).toUtf8().constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (unit.length > kMaxObjectSize)
        return std::nullopt;
    QByteArray bytes(qsizetype(unit.length), Qt::Uninitialized);
    LONGUINT64 done = 0;
    while (done < unit.length) {
        const LONGINT64 got = chm_retrieve_object(m_handle, &unit,
            reinterpret_cast<unsigned char*>(bytes.data()) + done, done, LONGINT64(unit.length - done));
        if (got <= 0)
            return std::nullopt;
        done += LONGUINT64(got);
    }
    return bytes;
}

QStringList ChmFile::pages() const
{
    QStringList all;
    if (m_handle)
        chm_enumerate(m_handle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectPage, &all);
    std::sort(all.begin(), all.end());
    return all;
}

QString ChmFile::pageNameForTopic(quint32 topic)
{
    return QStringLiteral("/topic_%1.html").arg(topic);
}

QString ChmFile::pageForTopic(quint32 topic) const
{
    if (!m_handle)
        return {};
    const auto mapped = m_topics.constFind(topic);
    if (mapped != m_topics.cend())
        return *mapped;
    const QString named = pageNameForTopic(topic);
    return contains(named) ? named : QString();
}

// #SYSTEM: a version, then records of a 16-bit code, a 16-bit length and that many bytes.
void ChmFile::readSystem()
{
    const std::optional<QByteArray> system = read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return;
    const QByteArray& s = *system;
    qsizetype at = 4;
    while (at + 4 <= s.size()) {
        const quint16 code = readLe16(s, at);
        const quint16 length = readLe16(s, at + 2);
        at += 4;
        if (at + length > s.size())
            break;
        const QByteArrayView data(s.constData() + at, length);
        if (code == 2)
            m_defaultPage = decodeText(cString(data));
        else if (code == 3)
            m_title = decodeText(cString(data));
        at += length;
    }
}

// #IVB: a byte count, then pairs of a topic number and the offset of its page's name in #STRINGS.
void ChmFile::readTopicMap()
{
    const std::optional<QByteArray> ivb = read(QStringLiteral("/#IVB"));
    const std::optional<QByteArray> strings = read(QStringLiteral("/#STRINGS"));
    if (!ivb || !strings || ivb->size() < 4)
        return;
    const qsizetype end = std::min<qsizetype>(ivb->size(), 4 + qsizetype(readLe32(*ivb, 0)));
    for (qsizetype at = 4; at + 8 <= end; at += 8) {
        const quint32 topic = readLe32(*ivb, at);
        const quint32 offset = readLe32(*ivb, at + 4);
        if (offset >= quint32(strings->size()))
            continue;
        const QString stored = decodeText(cString(QByteArrayView(*strings).sliced(offset)));
        const QString page = resolveStoredPage(stored);
        if (!page.isEmpty() && !m_topics.contains(topic))
            m_topics.insert(topic, page);
    }
}

// Some compilers store the page as the full path it had on the building machine; the part of that path
// that names a page of this file is the page.
QString ChmFile::resolveStoredPage(const QString& stored) const
{
    QString path = stored;
    QString fragment;
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = path.mid(hash);
        path.truncate(hash);
    }
    path = normalisePath(path);
    for (qsizetype from = 0; from >= 0 && from < path.size(); from = path.indexOf(QLatin1Char('/'), from + 1)) {
        const QString candidate = path.mid(from);
        if (candidate.size() > 1 && contains(candidate))
            return candidate + fragment;
    }
    return {};
}
