// Window tests: acting inside a modal dialog that the next call opens.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace TestSupport {

// Runs the step once the window is up as the active modal window; the step must close it.
inline void whenShown(QWidget& window, std::function<void()> step)
{
    auto* timer = new QTimer(&window);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, &window, [timer, &window, step = std::move(step)] {
        if (!window.isVisible() || QApplication::activeModalWidget() != &window)
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

} // namespace TestSupport
