// Windows-1252, lossless for all 256 bytes; characters outside it encode as '?'.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Win1252 {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);
// One character; '?' when it has no byte.
char encodeChar(QChar c);
QChar decodeChar(unsigned char byte);

} // namespace Win1252
