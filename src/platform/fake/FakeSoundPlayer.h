// A sound player for tests: plays nothing and remembers what it was asked to play.
#pragma once

#include "platform/Sound.h"

#include <QStringList>

class FakeSoundPlayer final : public SoundPlayer
{
public:
    void playAsync(const QString& waveFile) override { m_played << waveFile; }
    const QStringList& played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    QStringList m_played;
};
