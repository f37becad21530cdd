// The help file reader: any bytes as a compiled help file, opened and read as the help window reads it.
// The reader runs in the help viewer's own process; what is found inside chmlib is why it does.
#include "help/ChmFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString freshPath()
{
    static QTemporaryDir dir;
    static quint64 count = 0;
    return dir.filePath(QStringLiteral("%1.chm").arg(++count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = freshPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    {
        ChmFile chm;
        if (chm.open(path)) {
            qsizetype total = chm.title().size() + chm.defaultPage().size();
            const QMap<quint32, QString> topics = chm.topicMap();
            for (auto it = topics.begin(); it != topics.end(); ++it)
                total += chm.pageForTopic(it.key()).size();
            const QStringList pages = chm.pages();
            for (qsizetype i = 0; i < pages.size() && i < 4; ++i) {
                if (const std::optional<QByteArray> page = chm.read(pages.at(i)))
                    total += page->size();
            }
            if (!chm.defaultPage().isEmpty())
                total += chm.contains(chm.defaultPage()) ? 1 : 0;
            static volatile qsizetype sink;
            sink = total;
        }
    }
    QFile::remove(path);
    return 0;
}
