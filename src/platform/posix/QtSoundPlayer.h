// The sound service over Qt Multimedia.
#pragma once

#include "platform/Sound.h"

#include <memory>

class QSoundEffect;

class QtSoundPlayer final : public SoundPlayer
{
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    QtSoundPlayer(const QtSoundPlayer&) = delete;
    QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

    void playAsync(const QString& waveFile) override;

private:
    // Made on the first sound that can be heard, then reused.
    std::unique_ptr<QSoundEffect> m_effect;
};
