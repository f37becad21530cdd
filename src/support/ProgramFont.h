// The font of the program's windows.
#pragma once

#include <QFont>

// Verdana at the given character height when installed, else the desktop's sans-serif at that height.
QFont programFont(int pixelHeight = 14);
