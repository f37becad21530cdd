// Where windows open: inside the available area of a screen, whatever position was stored or asked for.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Placement {

// The frame moved, and where it is larger than the area shrunk, so that it lies inside the area.
QRect keptInside(const QRect& frame, const QRect& area);
// The available area of the screen that holds the point; the primary screen's when none does.
QRect availableAreaAt(const QPoint& point);
// Gives the window the size and puts its frame at the position, then moves it (and if need be shrinks it) inside
// the available area of the screen that holds the frame's centre.
void placeOnScreen(QWidget* window, const QPoint& frameTopLeft, const QSize& size);
// Keeps the window where it is when it fits; else moves it inside the available area of its screen.
void keepOnScreen(QWidget* window);

} // namespace Placement
