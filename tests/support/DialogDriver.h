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

// The same for a window that the next call makes: found by its objectName once it is the active modal window.
inline void whenShown(const QString& objectName, std::function<void(QWidget&)> step)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, objectName, step = std::move(step)] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || window->objectName() != objectName)
            return;
        timer->stop();
        timer->deleteLater();
        step(*window);
    });
    timer->start();
}

} // namespace TestSupport
