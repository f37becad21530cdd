// The sound service: plays a wave file without waiting for it, and finds the program's fanfare.
#pragma once

#include "platform/SystemInfo.h"

#include <QString>

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Returns at once. A missing or unplayable file, or no audio device, plays nothing and reports nothing.
    virtual void playAsync(const QString& waveFile) = 0;
};

// fanfare.wav beside the program, else in ../share/kalvento/; "" when neither holds it.
inline QString fanfareFile(const QString& programFolder)
{
    return SystemInfo::findProgramFile(QStringLiteral("fanfare.wav"), programFolder);
}

inline QString fanfareFile()
{
    return fanfareFile(SystemInfo::programFolder());
}
