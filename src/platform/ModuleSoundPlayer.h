// The sound service from a module of its own, loaded on the first sound that can be heard:
// the program starts without loading Qt Multimedia and the audio libraries behind it.
#pragma once

#include "platform/Sound.h"

#include <memory>

class ModuleSoundPlayer final : public SoundPlayer
{
public:
    // The module is looked for beside the program and in ../lib/kalvento/.
    explicit ModuleSoundPlayer(QString programFolder);
    ~ModuleSoundPlayer() override;
    ModuleSoundPlayer(const ModuleSoundPlayer&) = delete;
    ModuleSoundPlayer& operator=(const ModuleSoundPlayer&) = delete;

    void playAsync(const QString& waveFile) override;
    bool isLoaded() const { return m_player != nullptr; }

    static constexpr const char* kModule = "kalvento_sound";
    // The module's one export: SoundPlayer* kalvento_make_sound_player().
    static constexpr const char* kFactory = "kalvento_make_sound_player";

private:
    QString m_programFolder;
    bool m_tried = false;
    std::unique_ptr<SoundPlayer> m_player;
};
