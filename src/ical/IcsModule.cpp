#include "ical/IcsModule.h"

#include "platform/SystemInfo.h"
#include "platform/UserError.h"

#include <QDir>
#include <QLibrary>

namespace IcsModule {

namespace {

const IcsCodec::Functions* g_loaded = nullptr;

QString unavailable(Language language, const QString& path, const QString& reason)
{
    return pick(language, "de iCalendar-module %1 kon niet geladen worden: %2",
        "the iCalendar module %1 could not be loaded: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

const IcsCodec::Functions* functions(Language language, QString* error)
{
    if (g_loaded)
        return g_loaded;
    const QString name = QLatin1String(IcsCodec::kModuleName);
    const QString folder = SystemInfo::programFolder();
    const QString path = SystemInfo::findProgramModule(name, folder);
    QString reason;
    if (path.isEmpty()) {
        if (error)
            *error = unavailable(language,
                QDir::cleanPath(folder + QStringLiteral("../lib/kalvento/lib") + name + QStringLiteral(".so")),
                pick(language, "het bestand ontbreekt", "the file is missing"));
        return nullptr;
    }
    QLibrary module(path);
    using Entry = const IcsCodec::Functions* (*)();
    if (!module.load()) {
        reason = module.errorString();
    } else if (const auto entry = reinterpret_cast<Entry>(module.resolve(IcsCodec::kEntry)); !entry) {
        reason = module.errorString();
    } else if (const IcsCodec::Functions* f = entry(); !f || f->version != IcsCodec::kVersion) {
        reason = pick(language, "de module hoort bij een andere versie van Kalvento",
            "the module belongs to another version of Kalvento");
    } else {
        // Never unloaded: what it returned may still be in use.
        g_loaded = f;
        return f;
    }
    if (error)
        *error = unavailable(language, path, reason);
    return nullptr;
}

const IcsCodec::Functions& required(Language language)
{
    QString error;
    const IcsCodec::Functions* f = functions(language, &error);
    if (!f)
        throw UserError(error);
    return *f;
}

} // namespace IcsModule
