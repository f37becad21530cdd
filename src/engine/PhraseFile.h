// Reading and writing the phrase table file (sections "Order" and "Translation").
#pragma once

#include "engine/PhraseTable.h"

#include <QByteArray>

namespace PhraseFile {

// Reads slots and words from the file's bytes (empty for a missing file). When the file has no
// word order, puts the default order and the free texts "(", ")", "-" in place and returns true:
// the caller then stores the settings and writes the file.
bool LoadPhraseTable(const QByteArray& fileBytes, PhraseTable& table);

// The file after writing the 6 slots and 21 words, key by key, over `existing` (empty for a
// fresh file). Lines the program did not write stay as they are.
QByteArray SavePhraseTable(const QByteArray& existing, const PhraseTable& table);

} // namespace PhraseFile
