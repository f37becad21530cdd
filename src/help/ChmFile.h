// A compiled HTML help file (.chm) read through chmlib: its pages, its title and its numbered topics.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

struct chmFile;

class ChmFile
{
public:
    enum class Error
    {
        None,
        NotFound,
        NotAFile,
        NotReadable,
        NotHelpFile,
        Damaged
    };

    ChmFile() = default;
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // False, with error() set, when the file is missing or is not a readable help file.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    QString fileName() const { return m_fileName; }
    Error error() const { return m_error; }

    // What the file says of itself; empty when it does not say.
    QString title() const { return m_title; }
    // The page shown when no topic applies: the file's default topic, else "/index.html", else its first page.
    QString defaultPage() const { return m_defaultPage; }
    // Topic number to page, as stored in the file's own map.
    QMap<quint32, QString> topicMap() const { return m_topics; }

    // The page of a topic, possibly with a "#fragment": from the topic map, else the page named
    // "topic_<number>.html". Empty when the file has no page for it.
    QString pageForTopic(quint32 topic) const;
    static QString pageNameForTopic(quint32 topic);

    // Paths inside the file start with "/"; a path without one is taken from the root.
    bool contains(const QString& path) const;
    std::optional<QByteArray> read(const QString& path) const;
    // Every .htm and .html page, sorted.
    QStringList pages() const;

    static QString normalisePath(const QString& path);

private:
    void readSystem();
    void readTopicMap();
    bool compressedContentComplete() const;
    QString resolveStoredPage(const QString& stored) const;

    chmFile* m_handle = nullptr;
    QString m_fileName;
    Error m_error = Error::None;
    QString m_title;
    QString m_defaultPage;
    QMap<quint32, QString> m_topics;
};
