// Checks that a wave file is whole before it is handed to the sound service.
#pragma once

#include <QIODevice>
#include <QString>

namespace WaveFile {

// A RIFF WAVE file with a format chunk and a non-empty data chunk that fits in the file. A wave file
// that ends before its data does would stay loading for ever in QSoundEffect (Qt 6.4), and loading
// any other sound afterwards would then hang the program.
bool isComplete(QIODevice& device);
bool isComplete(const QString& path);

} // namespace WaveFile
