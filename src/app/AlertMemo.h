// The main window's read-only box of coloured alert lines, laid out only where it is seen. The lines are kept as the
// sentence buffer's Windows-1252 bytes and turned into text only where they are painted, measured, read or copied.
#pragma once

#include "engine/AlertSink.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class QMenu;
class QTextLayout;

class AlertMemo : public QAbstractScrollArea, public AlertSink
{
    Q_OBJECT

public:
    explicit AlertMemo(QWidget* parent = nullptr);
    ~AlertMemo() override;

    void clearAlerts() override;
    // A text holding line breaks becomes several lines of the one colour.
    void appendAlertLine(const QString& text, quint32 colour) override;
    void appendAlertLineBytes(QByteArrayView win1252, quint32 colour) override;
    // Caret to the start, nothing selected, scrolled to the top.
    void moveCaretToStart() override;
    int alertLineCount() const override;

    // Windows colour value of the last line, or of the text colour when the box is empty.
    quint32 currentColour() const;

    QString lineText(int line) const;
    QColor lineColour(int line) const;
    int caretLine() const { return m_caret.line; }
    int caretColumn() const { return m_caret.column; }
    int firstVisibleLine() const { return m_first; }
    // The last line of which some part is in view; -1 when the box is empty.
    int lastVisibleLine() const;
    bool hasSelection() const { return m_anchor != m_caret; }
    // Lines joined by "\n".
    QString selectedText() const;
    // Lines were delivered that have not been painted yet.
    bool isPaintPending() const { return m_paintPending; }
    // What a line's colour says, for screen readers: past, today, coming, or a colour of the user's own.
    QString lineMeaning(int line) const;
    void setMeaningTexts(const QString& past, const QString& today, const QString& coming, const QString& own);
    // The colour a line is painted in on the current background.
    QColor shownLineColour(int line) const;

    void copy();
    void selectAll();
    // The pop-up menu of a right click (Copy, Select All); the caller owns it.
    QMenu* createContextMenu();

signals:
    // Right after the first paint that followed a change of the lines.
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // From `at` on in m_bytes, one character per byte; a negative `at` is -1 - an index in m_texts.
    struct Line
    {
        qsizetype at;
        quint32 size;
        quint32 colour;
    };

    struct Pos
    {
        int line = 0;
        int column = 0;
        auto operator<=>(const Pos&) const = default;
    };

    // Shared so that a layout stays alive while it is used, even when the cache drops it.
    struct Laid
    {
        std::shared_ptr<QTextLayout> layout;
        qreal height = 0;
    };

    QString text(int line) const;
    int lineSize(int line) const { return int(m_lines[std::size_t(line)].size); }
    void pushBytes(QByteArrayView bytes, quint32 colour);
    void pushText(QString text, quint32 colour);
    void linesAdded();

    Laid laid(int line) const;
    qreal lineHeight(int line) const { return laid(line).height; }
    int wrapWidth() const;
    qreal rowHeight() const;
    void scheduleRangeUpdate();
    void setRangeForNow();
    void updateScrollRange();
    void ensureRange();
    int maxFirstLine() const;
    int linesInView() const;
    int fullyVisibleLines() const;
    void scrollToLine(int line);

    void moveCaret(Pos to, bool keepAnchor, bool scrollIntoView = true);
    void ensureCaretVisible();
    void pageBy(int direction, bool keepAnchor);
    qreal wantedX();
    Pos endOfDocument() const;
    Pos hitTest(QPointF point) const;
    Pos atX(int line, int row, qreal x) const;
    int rowEndColumn(const QTextLayout& layout, int row) const;
    Pos nextCharacter(Pos pos, bool word) const;
    Pos previousCharacter(Pos pos, bool word) const;
    Pos rowUp(Pos pos, qreal x) const;
    Pos rowDown(Pos pos, qreal x) const;
    Pos rowStart(Pos pos) const;
    Pos rowEnd(Pos pos) const;
    void selectWordAt(Pos pos);
    void restartBlink();
    void dragTo(QPointF point);

    std::vector<Line> m_lines;
    std::vector<char> m_bytes;
    // Lines given as text: what the phrase table or a caller gave, which need not fit in Windows-1252.
    std::vector<QString> m_texts;
    mutable std::unordered_map<int, Laid> m_layouts;
    mutable int m_layoutWidth = -1;
    int m_first = 0;
    Pos m_caret;
    Pos m_anchor;
    // Kept over a run of Up/Down/PageUp/PageDown so that short lines do not pull the caret left.
    qreal m_wantedX = -1;
    bool m_rangePending = false;
    bool m_paintPending = false;
    bool m_caretOn = true;
    bool m_dragging = false;
    QPointF m_dragPoint;
    QBasicTimer m_blink;
    QBasicTimer m_autoScroll;
    QString m_pastText = QStringLiteral("past");
    QString m_todayText = QStringLiteral("today");
    QString m_comingText = QStringLiteral("coming");
    QString m_ownText = QStringLiteral("own colour");
};

// Makes the alert box readable through the accessibility bus: a list with one item per line.
void installAlertMemoAccessibility();
