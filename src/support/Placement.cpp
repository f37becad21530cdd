#include "support/Placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace Placement {

namespace {

QMargins marginsOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom()};
}

// The frame a window gets: its own once shown, else what the window system says for it, else the frame of a
// window that is shown (a window manager tells the frame only after the window appeared).
QMargins frameMargins(QWidget* window)
{
    QMargins margins = marginsOf(window);
    if (!margins.isNull() || window->isVisible())
        return margins;
    window->winId();
    if (const QWindow* handle = window->windowHandle())
        margins = handle->frameMargins();
    if (!margins.isNull())
        return margins;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && other->isWindow()
            && !other->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            margins = marginsOf(other);
            if (!margins.isNull())
                return margins;
        }
    }
    return margins;
}

} // namespace

QRect keptInside(const QRect& frame, const QRect& area)
{
    if (!area.isValid())
        return frame;
    const QSize size(std::min(frame.width(), area.width()), std::min(frame.height(), area.height()));
    const QPoint topLeft(std::clamp(frame.left(), area.left(), area.left() + area.width() - size.width()),
        std::clamp(frame.top(), area.top(), area.top() + area.height() - size.height()));
    return {topLeft, size};
}

QRect availableAreaAt(const QPoint& point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeOnScreen(QWidget* window, const QPoint& frameTopLeft, const QSize& size)
{
    const QMargins m = frameMargins(window);
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    const QRect frame(frameTopLeft, size.expandedTo(window->minimumSize()) + margins);
    const QRect kept = keptInside(frame, availableAreaAt(frame.center()));
    window->resize((kept.size() - margins).expandedTo(window->minimumSize()));
    window->move(kept.topLeft());
}

void keepOnScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect kept = keptInside(frame, availableAreaAt(frame.center()));
    if (kept.topLeft() != frame.topLeft())
        window->move(kept.topLeft());
}

} // namespace Placement
