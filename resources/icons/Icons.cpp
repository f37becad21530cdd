#include "Icons.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <array>
#include <initializer_list>
#include <utility>

namespace {

// Always our own drawings, never the desktop theme's, so the toolbar looks the same everywhere.
constexpr std::array<std::pair<const char*, const char*>, 9> kToolbar = {{
    {"SpeedRead", "read"},
    {"SpeedEdit", "edit"},
    {"SpeedTrans", "wordorder"},
    {"SpeedSave", "save"},
    {"SpeedBackup", "backup"},
    {"SpeedOptions", "options"},
    {"SpeedUpdate", "update"},
    {"SpeedInfo", "info"},
    {"SpeedExit", "exit"},
}};

QIcon resourceIcon(const char* file, std::initializer_list<int> sizes)
{
    initIcons();
    QIcon icon;
    for (int size : sizes) {
        // Bare pixels, stored uncompressed: shown as they are, without a decoder.
        const QResource pixels(QStringLiteral(":/icons/%1-%2.argb").arg(QLatin1String(file)).arg(size));
        if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression
            || pixels.size() != qint64(size) * size * 4)
            continue;
        const QImage image(pixels.data(), size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

void initIcons()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

QIcon toolbarIcon(const QString& name)
{
    for (const auto& [button, file] : kToolbar) {
        if (name == QLatin1String(button))
            return resourceIcon(file, {16, 24, 32, 48});
    }
    return {};
}

QStringList toolbarIconNames()
{
    QStringList names;
    for (const auto& entry : kToolbar)
        names << QString::fromLatin1(entry.first);
    return names;
}

QIcon applicationIcon()
{
    return resourceIcon("kalvento", {16, 24, 32, 48, 64, 128, 256});
}
