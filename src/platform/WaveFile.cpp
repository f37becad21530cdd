#include "platform/WaveFile.h"

#include <QFile>
#include <QtEndian>

namespace WaveFile {

bool isComplete(QIODevice& device)
{
    const qint64 size = device.size();
    if (device.isSequential() || !device.seek(0))
        return false;
    const QByteArray header = device.read(12);
    if (header.size() != 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return false;

    bool hasFormat = false;
    qint64 at = 12;
    while (at + 8 <= size) {
        if (!device.seek(at))
            return false;
        const QByteArray chunk = device.read(8);
        if (chunk.size() != 8)
            return false;
        const qint64 length = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 body = at + 8;
        if (body + length > size)
            return false;
        const QByteArray id = chunk.left(4);
        if (id == "fmt ")
            hasFormat = length >= 16;
        else if (id == "data")
            return hasFormat && length > 0;
        at = body + length + (length & 1); // chunks are padded to an even length
    }
    return false;
}

bool isComplete(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isComplete(file);
}

} // namespace WaveFile
