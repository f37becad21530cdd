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
// The bytes as UTF-8, the same bytes as decode(bytes).toUtf8(), written to `out`, which has room
// for 3 * bytes.size(); returns the end of what was written.
char* writeUtf8(QByteArrayView bytes, char* out);
void appendUtf8(QByteArray& out, QByteArrayView bytes);

} // namespace Win1252
