// The font of the program's windows.
#pragma once

#include <QFont>

// Verdana at the given character height when installed, else the desktop's sans-serif at that height.
// The height is multiplied by the program's font scale.
QFont programFont(int pixelHeight = 14);
// 1 unless large print is asked for (KALVENTO_FONT_SCALE, from 1 to 3).
qreal programFontScale();
void setProgramFontScale(qreal scale);
