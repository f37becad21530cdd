// The program's own icons: the toolbar buttons and the application icon, bundled as a Qt resource.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// Registers the icon resource; needed once because the resource lives in a static library.
// The functions below call it themselves.
void initIcons();

// The icon of a toolbar button, by the button's object name ("SpeedRead" ... "SpeedExit");
// a null icon for any other name.
QIcon toolbarIcon(const QString& name);
// The nine toolbar button names, from left to right.
QStringList toolbarIconNames();
// The calendar page with the bell.
QIcon applicationIcon();
