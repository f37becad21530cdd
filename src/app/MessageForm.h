// The timed message window: a notice of one or two lines that hides itself after a while.
#pragma once

#include <QColor>
#include <QWidget>

class QTextEdit;
class QTimer;

class TMessageForm : public QWidget
{
    Q_OBJECT

public:
    // background: the main window's colour at the time of creation.
    explicit TMessageForm(const QColor& background, QWidget* parent = nullptr);

    // Centres the notice over the caller's rectangle and returns at once; it hides itself after duration ms.
    void ShowTimed(int top, int left, int height, int width, const QString& first, const QString& second, int duration);

    QTextEdit* messageMemo() const { return m_memo; }
    QTimer* timer() const { return m_timer; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void TimerTimer();
    int displayLineCount(int clientWidth) const;

    QTextEdit* m_memo = nullptr;
    QTimer* m_timer = nullptr;
};
