// The run state of the main window: flags of one program run and the current file names.
#pragma once

#include <QString>

struct RunState
{
    bool firstPaint = false;
    bool dataLoaded = false;
    bool unsavedChanges = false;
    bool paused = false;
    bool dueToday = false;
    bool noAlerts = false;
    bool autoStart = false;
    QString dataFileName;
    QString phraseFileName;
};

namespace Product {
inline const QString kName = QStringLiteral("Kalvento");
QString versionText(bool dutch);
} // namespace Product
