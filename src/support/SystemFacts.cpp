#include "support/SystemFacts.h"

#include "platform/SystemInfo.h"

#include <optional>

namespace {

std::optional<SystemFacts>& instance()
{
    static std::optional<SystemFacts> facts;
    return facts;
}

} // namespace

SystemFacts SystemFacts::compute()
{
    SystemFacts f;
    f.ProgramFolder = SystemInfo::programFolder();
    f.LanguageFlag = LanguageDetect::fromEnvironment();
    f.IsNtFamily = SystemInfo::isNtFamilyLabel(SystemInfo::WindowsEditionLabel(SystemInfo::osVersion()));
    f.DownloadsFolder = SystemInfo::downloadsFolder();
    const SystemInfo::DaylightFacts daylight = SystemInfo::daylightFacts();
    f.DaylightActive = daylight.active;
    f.DaylightShift = daylight.shift;
    return f;
}

const SystemFacts& SystemFacts::current()
{
    std::optional<SystemFacts>& facts = instance();
    if (!facts)
        facts = compute();
    return *facts;
}

void SystemFacts::setCurrent(const SystemFacts& facts)
{
    instance() = facts;
}
