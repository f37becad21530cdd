#include "platform/ModuleSoundPlayer.h"

#include "platform/WaveFile.h"

#include <QFileInfo>
#include <QLibrary>
#include <utility>

ModuleSoundPlayer::ModuleSoundPlayer(QString programFolder)
    : m_programFolder(std::move(programFolder))
{ }

ModuleSoundPlayer::~ModuleSoundPlayer() = default;

void ModuleSoundPlayer::playAsync(const QString& waveFile)
{
    if (waveFile.isEmpty() || !QFileInfo(waveFile).isFile() || !WaveFile::isComplete(waveFile))
        return;
    if (!m_tried) {
        m_tried = true;
        // Never unloaded: the audio libraries keep threads of their own until the program ends.
        QLibrary module(SystemInfo::findProgramModule(QLatin1String(kModule), m_programFolder));
        using Factory = SoundPlayer* (*)();
        if (!module.fileName().isEmpty() && module.load()) {
            if (auto make = reinterpret_cast<Factory>(module.resolve(kFactory)))
                m_player.reset(make());
        }
    }
    // No module: silence, as with no audio device.
    if (m_player)
        m_player->playAsync(waveFile);
}
