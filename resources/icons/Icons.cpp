#include "Icons.h"

#include <array>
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

QIcon resourceIcon(const char* file)
{
    initIcons();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file)));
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
            return resourceIcon(file);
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
    return resourceIcon("kalvento");
}
