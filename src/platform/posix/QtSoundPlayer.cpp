#include "platform/posix/QtSoundPlayer.h"

#include "platform/WaveFile.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::playAsync(const QString& waveFile)
{
    if (waveFile.isEmpty())
        return;
    const QFileInfo file(waveFile);
    if (!file.isFile() || !WaveFile::isComplete(file.absoluteFilePath()))
        return;
    // Without a device QSoundEffect warns on every play and never leaves its playing state.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;

    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>(device);
    else if (m_effect->audioDevice() != device)
        m_effect->setAudioDevice(device);

    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    if (m_effect->source() != url) {
        // Changing the source waits for the sound still loading; skip this one rather than wait.
        if (m_effect->status() == QSoundEffect::Loading)
            return;
        m_effect->setSource(url);
    } else if (m_effect->status() == QSoundEffect::Error) {
        // The effect ignores the source it already has: clear it so that a repaired file loads again.
        m_effect->setSource(QUrl());
        m_effect->setSource(url);
    }
    // Plays as soon as it is loaded; a file the effect cannot decode ends in Error, silently.
    m_effect->play();
}
