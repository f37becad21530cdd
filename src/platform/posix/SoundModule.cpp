// The sound module: Qt Multimedia behind the sound service, loaded by ModuleSoundPlayer.
#include "platform/posix/QtSoundPlayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SoundPlayer* kalvento_make_sound_player()
{
    return new QtSoundPlayer;
}
