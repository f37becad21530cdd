// The sound service: the fake, the built fanfare, and the Qt player's silence on files it cannot play.
#include "platform/ModuleSoundPlayer.h"
#include "platform/Sound.h"
#include "platform/WaveFile.h"
#include "platform/posix/QtSoundPlayer.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

const QString kBin = QStringLiteral(KALVENTO_BIN_DIR "/");

QString builtFanfare()
{
    return kBin + QStringLiteral("fanfare.wav");
}

quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray chunk(const QByteArray& id, const QByteArray& body)
{
    return id + le32(quint32(body.size())) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

QByteArray riffWave(const QByteArray& chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// Mono at 22050 Hz: 16-bit PCM, which plays, and 32-bit float, which QSoundEffect does not decode.
QByteArray formatChunk()
{
    return chunk("fmt ",
        QByteArray::fromHex("0100010022560000"
                            "44ac0000"
                            "02001000"));
}

QByteArray floatFormatChunk()
{
    return chunk("fmt ",
        QByteArray::fromHex("0300010022560000"
                            "88580100"
                            "04002000"));
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void fakeRecordsEachPlay();
    void fanfareIsFoundBesideTheProgram();
    void fanfareIsAShortPcmWave();
    void fanfareLoadsAsSoundEffect();
    void waveIsComplete_data();
    void waveIsComplete();
    void playerIsSilentOnWhatItCannotPlay_data();
    void playerIsSilentOnWhatItCannotPlay();
    void playerIsReusedAcrossFiles();
    void moduleIsLoadedOnTheFirstPlayableSound_data();
    void moduleIsLoadedOnTheFirstPlayableSound();
};

void TestSound::fakeRecordsEachPlay()
{
    FakeSoundPlayer fake;
    SoundPlayer& player = fake;
    player.playAsync(QStringLiteral("/a/fanfare.wav"));
    player.playAsync(QString());
    player.playAsync(QStringLiteral("/a/fanfare.wav"));
    QCOMPARE(fake.played(), QStringList({"/a/fanfare.wav", "", "/a/fanfare.wav"}));
    fake.clear();
    QVERIFY(fake.played().isEmpty());
}

void TestSound::fanfareIsFoundBesideTheProgram()
{
    QCOMPARE(fanfareFile(kBin), builtFanfare());
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QCOMPARE(fanfareFile(empty.path()), QString());
}

void TestSound::fanfareIsAShortPcmWave()
{
    const QByteArray wav = TestSupport::readFile(builtFanfare());
    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.mid(0, 4), QByteArray("RIFF"));
    QCOMPARE(u32(wav, 4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u32(wav, 16), 16u);
    QCOMPARE(u16(wav, 20), 1); // PCM
    QCOMPARE(u16(wav, 22), 1); // mono
    const quint32 rate = u32(wav, 24);
    QVERIFY2(rate == 22050 || rate == 44100, QByteArray::number(rate));
    QCOMPARE(u32(wav, 28), rate * 2);
    QCOMPARE(u16(wav, 32), 2);
    QCOMPARE(u16(wav, 34), 16);
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    const quint32 bytes = u32(wav, 40);
    QCOMPARE(bytes, quint32(wav.size() - 44));

    const double seconds = double(bytes / 2) / rate;
    QVERIFY2(seconds >= 1.5 && seconds <= 2.0, QByteArray::number(seconds));

    const int samples = int(bytes / 2);
    int peak = 0;
    for (int i = 0; i < samples; ++i)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i))));
    // Clearly audible, not clipped, and no click where it starts and ends.
    QVERIFY2(peak > 16000 && peak < 32767, QByteArray::number(peak));
    QVERIFY(std::abs(int(qFromLittleEndian<qint16>(wav.constData() + 44))) < 100);
    QVERIFY(std::abs(int(qFromLittleEndian<qint16>(wav.constData() + wav.size() - 2))) < 100);
}

void TestSound::fanfareLoadsAsSoundEffect()
{
    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(builtFanfare()));
    QTRY_VERIFY_WITH_TIMEOUT(effect.status() != QSoundEffect::Loading, 10000);
    QCOMPARE(effect.status(), QSoundEffect::Ready);
}

void TestSound::waveIsComplete_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");

    const QByteArray samples(400, '\x10');
    const QByteArray fanfare = TestSupport::readFile(builtFanfare());
    QTest::newRow("built fanfare") << fanfare << true;
    QTest::newRow("fanfare cut short") << fanfare.left(fanfare.size() - 1) << false;
    QTest::newRow("header only") << fanfare.left(44) << false;
    QTest::newRow("plain wave") << riffWave(formatChunk() + chunk("data", samples)) << true;
    QTest::newRow("list chunk before data") << riffWave(
        formatChunk() + chunk("LIST", QByteArray::fromHex("494e464f4953465403000000616200")) + chunk("data", samples))
                                            << true;
    QTest::newRow("odd chunk padded") << riffWave(formatChunk() + chunk("note", "abc") + chunk("data", samples))
                                      << true;
    QTest::newRow("odd chunk unpadded") << riffWave(formatChunk() + "note" + le32(3) + "abc" + chunk("data", samples))
                                        << false;
    QTest::newRow("data cut short") << riffWave(formatChunk() + chunk("data", samples)).chopped(1) << false;
    QTest::newRow("no data chunk") << riffWave(formatChunk()) << false;
    QTest::newRow("empty data") << riffWave(formatChunk() + chunk("data", {})) << false;
    QTest::newRow("data before format") << riffWave(chunk("data", samples) + formatChunk()) << false;
    QTest::newRow("short format") << riffWave(chunk("fmt ", QByteArray::fromHex("01000100")) + chunk("data", samples))
                                  << false;
    QTest::newRow("not riff") << QByteArray("just some text, no sound\n") << false;
    QTest::newRow("riff but not wave") << QByteArray("RIFF\x04\0\0\0AVI ", 12) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestSound::waveIsComplete()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);

    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(WaveFile::isComplete(buffer), complete);
}

void TestSound::playerIsSilentOnWhatItCannotPlay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("no name") << QString() << QByteArray();
    QTest::newRow("missing file") << QStringLiteral("missing.wav") << QByteArray();
    QTest::newRow("folder") << QStringLiteral("folder.wav") << QByteArray();
    QTest::newRow("empty file") << QStringLiteral("empty.wav") << QByteArray("");
    QTest::newRow("not a wave") << QStringLiteral("text.wav") << QByteArray("just some text, no sound\n");
    QTest::newRow("cut-off header") << QStringLiteral("cut.wav") << TestSupport::readFile(builtFanfare()).left(30);
    QTest::newRow("cut-off data") << QStringLiteral("half.wav") << TestSupport::readFile(builtFanfare()).left(20000);
    QTest::newRow("no data chunk") << QStringLiteral("nodata.wav") << riffWave(formatChunk());
    QTest::newRow("undecodable format") << QStringLiteral("float.wav")
                                        << riffWave(floatFormatChunk() + chunk("data", QByteArray(800, '\0')));
}

void TestSound::playerIsSilentOnWhatItCannotPlay()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    if (!name.isEmpty()) {
        path = dir.filePath(name);
        if (name == QLatin1String("folder.wav"))
            QVERIFY(QDir().mkpath(path));
        else if (name != QLatin1String("missing.wav"))
            QVERIFY(TestSupport::writeFile(path, content));
    }

    {
        QtSoundPlayer player;
        player.playAsync(path);
        player.playAsync(path);
        QTest::qWait(200);
        player.playAsync(path);
        // Where an audio device exists, a file the effect never finished loading used to hang this call.
        player.playAsync(builtFanfare());
        QTest::qWait(100);
        player.playAsync(path);
        // Destroyed while the last request may still be loading.
    }
    QTest::qWait(50);
}

void TestSound::playerIsReusedAcrossFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("bad.wav"));
    QVERIFY(TestSupport::writeFile(bad, riffWave(floatFormatChunk() + chunk("data", QByteArray(800, '\0')))));

    QtSoundPlayer player;
    const QStringList sequence
        = {builtFanfare(), bad, bad, dir.filePath(QStringLiteral("gone.wav")), builtFanfare(), builtFanfare()};
    for (const QString& file : sequence) {
        player.playAsync(file);
        QTest::qWait(100);
    }
    // A file the effect failed to decode is loaded again once it has been repaired.
    QVERIFY(QFile::remove(bad));
    QVERIFY(QFile::copy(builtFanfare(), bad));
    player.playAsync(bad);
    QTest::qWait(100);
}

void TestSound::moduleIsLoadedOnTheFirstPlayableSound_data()
{
    QTest::addColumn<bool>("moduleThere");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("fanfare") << true << builtFanfare() << true;
    QTest::newRow("nothing to play") << true << kBin + QStringLiteral("missing.wav") << false;
    QTest::newRow("no name") << true << QString() << false;
    QTest::newRow("no module") << false << builtFanfare() << false;
}

void TestSound::moduleIsLoadedOnTheFirstPlayableSound()
{
    QFETCH(bool, moduleThere);
    QFETCH(QString, file);
    QFETCH(bool, loaded);

    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // The build keeps the module in lib/kalvento/ beside bin/, as an installation does.
    ModuleSoundPlayer player(moduleThere ? kBin : empty.path() + QLatin1Char('/'));
    QCOMPARE(player.isLoaded(), false);
    player.playAsync(file);
    QCOMPARE(player.isLoaded(), loaded);
    player.playAsync(file);
    QTest::qWait(50);
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
