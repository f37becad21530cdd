// The facts about the system computed once at start and read by every subsystem.
#pragma once

#include "platform/Language.h"

#include <QString>

struct SystemFacts
{
    QString ProgramFolder; // ends in "/"
    Language LanguageFlag = Language::English;
    bool IsNtFamily = true;
    QString DownloadsFolder; // ends in "/"
    bool DaylightActive = false;
    double DaylightShift = 0.0; // days

    // From the running system, now.
    static SystemFacts compute();

    // The process-wide instance: computed on first use unless one was set before.
    static const SystemFacts& current();
    // Set once at start (and by tests); never while windows read it.
    static void setCurrent(const SystemFacts& facts);
};
