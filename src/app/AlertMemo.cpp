#include "app/AlertMemo.h"

#include "platform/ColourRef.h"
#include "platform/Win1252.h"
#include "support/ClrBtn.h"
#include "support/Contrast.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kSideMargin = 3;
constexpr int kTopMargin = 1;
// Laid-out lines kept; a few screens' worth is all that painting and moving the caret need.
constexpr std::size_t kLayoutCacheSize = 2048;
constexpr int kAutoScrollMs = 50;

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

int rowIndex(const QTextLayout& layout, int column)
{
    const QTextLine row = layout.lineForTextPosition(column);
    return row.isValid() ? row.lineNumber() : layout.lineCount() - 1;
}

// One line of the box; it goes invalid when the box or the line goes.
class AlertLineAccessible final : public QAccessibleInterface
{
public:
    AlertLineAccessible(AlertMemo* memo, int line)
        : m_memo(memo)
        , m_line(line)
    { }

    bool isValid() const override { return m_memo && m_line < m_memo->alertLineCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_memo ? m_memo->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_memo.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_memo->lineText(m_line);
        if (t == QAccessible::Description)
            return m_memo->lineMeaning(m_line);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !isValid() || m_line < m_memo->firstVisibleLine() || m_line > m_memo->lastVisibleLine();
        return s;
    }

    QRect rect() const override
    {
        if (!isValid() || state().invisible)
            return {};
        const QWidget* viewport = m_memo->viewport();
        const int first = m_memo->firstVisibleLine();
        const int last = std::max(first, m_memo->lastVisibleLine());
        const int rowHeight = viewport->height() / std::max(1, last - first + 1);
        const QPoint origin = viewport->mapToGlobal(QPoint(0, (m_line - first) * rowHeight));
        return {origin, QSize(viewport->width(), rowHeight)};
    }

private:
    QPointer<AlertMemo> m_memo;
    int m_line;
};

class AlertMemoAccessible final : public QAccessibleWidget
{
public:
    explicit AlertMemoAccessible(AlertMemo* memo)
        : QAccessibleWidget(memo, QAccessible::List)
    { }

    ~AlertMemoAccessible() override
    {
        for (const auto& [line, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    AlertMemo* memo() const { return static_cast<AlertMemo*>(widget()); }

    int childCount() const override { return memo()->alertLineCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto found = m_children.find(index); found != m_children.end())
            return QAccessible::accessibleInterface(found->second);
        auto* line = new AlertLineAccessible(memo(), index);
        m_children.emplace(index, QAccessible::registerAccessibleInterface(line));
        return line;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [line, id] : m_children) {
            if (QAccessible::accessibleInterface(id) == child)
                return line < childCount() ? line : -1;
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = std::max(0, memo()->firstVisibleLine()); i <= memo()->lastVisibleLine(); ++i) {
            QAccessibleInterface* line = child(i);
            if (line && line->rect().contains(x, y))
                return line;
        }
        return nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

private:
    mutable std::unordered_map<int, QAccessible::Id> m_children;
};

QAccessibleInterface* alertMemoAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("AlertMemo") && object && object->isWidgetType())
        return new AlertMemoAccessible(static_cast<AlertMemo*>(object));
    return nullptr;
}

} // namespace

void installAlertMemoAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(alertMemoAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

AlertMemo::AlertMemo(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setSingleStep(1);
    installAlertMemoAccessibility();
}

AlertMemo::~AlertMemo() = default;

void AlertMemo::clearAlerts()
{
    m_lines.clear();
    m_bytes.clear();
    m_texts.clear();
    m_layouts.clear();
    m_caret = {};
    m_anchor = {};
    m_wantedX = -1;
    m_dragging = false;
    m_autoScroll.stop();
    m_rangePending = false;
    m_paintPending = true;
    verticalScrollBar()->setRange(0, 0);
    m_first = 0;
    viewport()->update();
}

void AlertMemo::appendAlertLine(const QString& text, quint32 colour)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        pushText(text, colour);
    } else {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!isLineBreak(text[i]))
                continue;
            pushText(text.mid(start, i - start), colour);
            if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        pushText(text.mid(start), colour);
    }
    linesAdded();
}

void AlertMemo::appendAlertLineBytes(QByteArrayView win1252, quint32 colour)
{
    const auto size = std::size_t(win1252.size());
    if (size == 0 || (!std::memchr(win1252.data(), '\n', size) && !std::memchr(win1252.data(), '\r', size))) {
        pushBytes(win1252, colour);
        linesAdded();
        return;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i < win1252.size(); ++i) {
        const char c = win1252[i];
        if (c != '\n' && c != '\r')
            continue;
        pushBytes(win1252.sliced(start, i - start), colour);
        if (c == '\r' && i + 1 < win1252.size() && win1252[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    pushBytes(win1252.sliced(start), colour);
    linesAdded();
}

void AlertMemo::pushBytes(QByteArrayView bytes, quint32 colour)
{
    const auto at = qsizetype(m_bytes.size());
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    m_lines.push_back({at, quint32(bytes.size()), colour});
}

void AlertMemo::pushText(QString text, quint32 colour)
{
    const auto size = quint32(text.size());
    m_texts.push_back(std::move(text));
    m_lines.push_back({-qsizetype(m_texts.size()), size, colour});
}

void AlertMemo::linesAdded()
{
    m_paintPending = true;
    scheduleRangeUpdate();
}

QString AlertMemo::text(int line) const
{
    const Line& l = m_lines[std::size_t(line)];
    if (l.at < 0)
        return m_texts[std::size_t(-1 - l.at)];
    return Win1252::decode(QByteArrayView(m_bytes.data() + l.at, qsizetype(l.size)));
}

void AlertMemo::moveCaretToStart()
{
    m_wantedX = -1;
    m_caret = {};
    m_anchor = {};
    scrollToLine(0);
    restartBlink();
}

int AlertMemo::alertLineCount() const
{
    return int(m_lines.size());
}

quint32 AlertMemo::currentColour() const
{
    if (m_lines.empty())
        return colourRefOf(palette().color(QPalette::WindowText));
    return m_lines.back().colour;
}

QString AlertMemo::lineText(int line) const
{
    if (line < 0 || line >= alertLineCount())
        return {};
    return text(line);
}

QColor AlertMemo::lineColour(int line) const
{
    if (line < 0 || line >= alertLineCount())
        return {};
    return colourFromRef(m_lines[std::size_t(line)].colour);
}

QString AlertMemo::lineMeaning(int line) const
{
    if (line < 0 || line >= alertLineCount())
        return {};
    switch (m_lines[std::size_t(line)].colour) {
    case TimingColour::Past:
        return m_pastText;
    case TimingColour::Today:
        return m_todayText;
    case TimingColour::Coming:
        return m_comingText;
    default:
        return m_ownText;
    }
}

void AlertMemo::setMeaningTexts(const QString& past, const QString& today, const QString& coming, const QString& own)
{
    m_pastText = past;
    m_todayText = today;
    m_comingText = coming;
    m_ownText = own;
}

QColor AlertMemo::shownLineColour(int line) const
{
    return Contrast::shownLineColour(lineColour(line), palette().color(QPalette::Window));
}

int AlertMemo::lastVisibleLine() const
{
    if (m_lines.empty())
        return -1;
    const int n = alertLineCount();
    const int height = viewport()->height();
    qreal y = kTopMargin;
    for (int i = m_first; i < n; ++i) {
        y += lineHeight(i);
        if (y >= height)
            return i;
    }
    return n - 1;
}

QString AlertMemo::selectedText() const
{
    if (!hasSelection())
        return {};
    const Pos from = std::min(m_anchor, m_caret);
    const Pos to = std::max(m_anchor, m_caret);
    if (from.line == to.line)
        return text(from.line).mid(from.column, to.column - from.column);
    qsizetype size = 0;
    for (int i = from.line; i <= to.line; ++i)
        size += lineSize(i) + 1;
    QString result;
    result.reserve(size);
    result += QStringView(text(from.line)).mid(from.column);
    for (int i = from.line + 1; i < to.line; ++i) {
        result += QLatin1Char('\n');
        result += text(i);
    }
    result += QLatin1Char('\n');
    result += QStringView(text(to.line)).left(to.column);
    return result;
}

void AlertMemo::copy()
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void AlertMemo::selectAll()
{
    if (m_lines.empty())
        return;
    m_wantedX = -1;
    m_anchor = {};
    m_caret = endOfDocument();
    restartBlink();
}

QMenu* AlertMemo::createContextMenu()
{
    auto* menu = new QMenu(this);
    // Qt's own translations of these texts apply.
    QAction* copyAction = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
    copyAction->setObjectName(QStringLiteral("CopyAction"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    connect(copyAction, &QAction::triggered, this, &AlertMemo::copy);
    menu->addSeparator();
    QAction* selectAllAction = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
    selectAllAction->setObjectName(QStringLiteral("SelectAllAction"));
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(!m_lines.empty());
    connect(selectAllAction, &QAction::triggered, this, &AlertMemo::selectAll);
    return menu;
}

AlertMemo::Laid AlertMemo::laid(int line) const
{
    const int width = wrapWidth();
    if (width != m_layoutWidth) {
        m_layouts.clear();
        m_layoutWidth = width;
    }
    if (const auto found = m_layouts.find(line); found != m_layouts.end())
        return found->second;
    if (m_layouts.size() >= kLayoutCacheSize)
        m_layouts.clear();

    auto layout = std::make_shared<QTextLayout>(text(line), font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout->endLayout();
    Laid entry {std::move(layout), y > 0 ? y : rowHeight()};
    m_layouts.emplace(line, entry);
    return entry;
}

int AlertMemo::wrapWidth() const
{
    return std::max(1, viewport()->width() - 2 * kSideMargin);
}

qreal AlertMemo::rowHeight() const
{
    return std::max<qreal>(1, QFontMetricsF(font()).height());
}

void AlertMemo::scheduleRangeUpdate()
{
    if (m_rangePending)
        return;
    m_rangePending = true;
    // A box on screen gets it right after its next paint (see paintEvent).
    if (!isVisible())
        QMetaObject::invokeMethod(this, &AlertMemo::ensureRange, Qt::QueuedConnection);
    viewport()->update();
}

void AlertMemo::ensureRange()
{
    if (m_rangePending)
        updateScrollRange();
}

// Every line taken as one row: no line needs to be laid out, and the range is at most the exact one.
void AlertMemo::setRangeForNow()
{
    QScrollBar* bar = verticalScrollBar();
    const int rows = linesInView();
    bar->setRange(0, std::max(0, alertLineCount() - rows));
    bar->setPageStep(rows);
    m_first = bar->value();
}

void AlertMemo::updateScrollRange()
{
    m_rangePending = false;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, maxFirstLine());
    bar->setPageStep(linesInView());
    m_first = bar->value();
}

// The first line of the view scrolled to the end: from there on, every line fits.
int AlertMemo::maxFirstLine() const
{
    const int n = alertLineCount();
    const qreal room = viewport()->height() - kTopMargin;
    qreal used = 0;
    for (int i = n - 1; i >= 0; --i) {
        used += lineHeight(i);
        if (used > room)
            return std::min(i + 1, n - 1);
    }
    return 0;
}

// An upper bound of the lines that the view can show.
int AlertMemo::linesInView() const
{
    return std::max(1, int((viewport()->height() - kTopMargin) / rowHeight()));
}

int AlertMemo::fullyVisibleLines() const
{
    const int n = alertLineCount();
    const int height = viewport()->height();
    qreal y = kTopMargin;
    int count = 0;
    for (int i = m_first; i < n; ++i) {
        y += lineHeight(i);
        if (y > height)
            break;
        ++count;
    }
    return std::max(1, count);
}

void AlertMemo::scrollToLine(int line)
{
    if (line > 0)
        ensureRange();
    verticalScrollBar()->setValue(line);
    m_first = verticalScrollBar()->value();
    viewport()->update();
}

void AlertMemo::scrollContentsBy(int, int)
{
    m_first = verticalScrollBar()->value();
    viewport()->update();
}

void AlertMemo::paintEvent(QPaintEvent* event)
{
    // The exact range lays out the lines at the end; the ones in view come first.
    const bool rangeLater = m_rangePending;
    if (rangeLater)
        setRangeForNow();
    {
        QPainter painter(viewport());
        const QColor background = palette().color(QPalette::Window);
        painter.fillRect(event->rect(), background);
        const int n = alertLineCount();
        const int width = viewport()->width();
        const int height = viewport()->height();
        const Pos from = std::min(m_anchor, m_caret);
        const Pos to = std::max(m_anchor, m_caret);
        const bool showCaret = hasFocus() && m_caretOn;
        qreal y = kTopMargin;
        for (int i = m_first; i < n && y < height; ++i) {
            const Laid line = laid(i);
            if (QRectF(0, y, width, line.height).intersects(event->rect())) {
                QList<QTextLayout::FormatRange> selections;
                if (hasSelection() && from.line <= i && i <= to.line) {
                    QTextLayout::FormatRange range;
                    range.start = i == from.line ? from.column : 0;
                    // Past the end: the line break is selected too.
                    const int end = i == to.line ? to.column : lineSize(i) + 1;
                    range.length = end - range.start;
                    range.format.setBackground(palette().brush(QPalette::Highlight));
                    range.format.setForeground(palette().brush(QPalette::HighlightedText));
                    if (i != to.line)
                        range.format.setProperty(QTextFormat::FullWidthSelection, true);
                    if (range.length > 0)
                        selections.append(range);
                }
                const QPointF origin(kSideMargin, y);
                const QColor colour = shownLineColour(i);
                if (Contrast::ratio(colour, background) < Contrast::kOwnColourMinimum)
                    painter.fillRect(QRectF(0, y, width, line.height), Contrast::backingFor(colour));
                painter.setPen(colour);
                line.layout->draw(&painter, origin, selections);
                if (showCaret && i == m_caret.line) {
                    painter.setPen(palette().color(QPalette::WindowText));
                    line.layout->drawCursor(&painter, origin, m_caret.column);
                }
            }
            y += line.height;
        }
        if (showCaret && n == 0) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawLine(QPointF(kSideMargin, kTopMargin), QPointF(kSideMargin, kTopMargin + rowHeight()));
        }
    }
    if (rangeLater)
        QMetaObject::invokeMethod(this, &AlertMemo::ensureRange, Qt::QueuedConnection);
    if (m_paintPending) {
        m_paintPending = false;
        if (QAccessible::isActive()) {
            QAccessibleEvent changed(this, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&changed);
        }
        emit painted();
    }
}

void AlertMemo::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void AlertMemo::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_layouts.clear();
        updateScrollRange();
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
}

void AlertMemo::moveCaret(Pos to, bool keepAnchor, bool scrollIntoView)
{
    m_caret = to;
    if (!keepAnchor)
        m_anchor = to;
    if (scrollIntoView)
        ensureCaretVisible();
    restartBlink();
}

void AlertMemo::ensureCaretVisible()
{
    ensureRange();
    if (m_lines.empty())
        return;
    const int line = m_caret.line;
    if (line < m_first) {
        scrollToLine(line);
        return;
    }
    const int height = viewport()->height();
    const Laid caretLine = laid(line);
    const QTextLine row = caretLine.layout->lineAt(rowIndex(*caretLine.layout, m_caret.column));
    const qreal rowBottom = row.y() + row.height();
    // Every line is at least one row high, so a caret further down than that is out of view.
    if (line - m_first <= linesInView()) {
        qreal y = kTopMargin;
        for (int i = m_first; i < line; ++i)
            y += lineHeight(i);
        if (y + rowBottom <= height)
            return;
    }
    qreal used = kTopMargin + rowBottom;
    int first = line;
    while (first > 0 && used + lineHeight(first - 1) <= height) {
        used += lineHeight(first - 1);
        --first;
    }
    scrollToLine(first);
}

void AlertMemo::pageBy(int direction, bool keepAnchor)
{
    const int n = alertLineCount();
    const int page = fullyVisibleLines();
    const qreal x = wantedX();
    const int target = std::clamp(m_caret.line + direction * page, 0, n - 1);
    Pos to;
    if (target == m_caret.line)
        to = direction > 0 ? endOfDocument() : Pos {};
    else
        to = atX(target, 0, x);
    scrollToLine(m_first + direction * page);
    moveCaret(to, keepAnchor);
}

qreal AlertMemo::wantedX()
{
    if (m_wantedX < 0) {
        const Laid line = laid(m_caret.line);
        m_wantedX = line.layout->lineAt(rowIndex(*line.layout, m_caret.column)).cursorToX(m_caret.column);
    }
    return m_wantedX;
}

AlertMemo::Pos AlertMemo::endOfDocument() const
{
    if (m_lines.empty())
        return {};
    return {alertLineCount() - 1, lineSize(alertLineCount() - 1)};
}

AlertMemo::Pos AlertMemo::hitTest(QPointF point) const
{
    if (m_lines.empty())
        return {};
    const int n = alertLineCount();
    const qreal py = std::clamp<qreal>(point.y(), 0, std::max(0, viewport()->height() - 1));
    qreal y = kTopMargin;
    for (int i = m_first; i < n; ++i) {
        const Laid line = laid(i);
        if (py < y + line.height || i == n - 1) {
            const int rows = line.layout->lineCount();
            int row = rows - 1;
            for (int r = 0; r < rows; ++r) {
                const QTextLine candidate = line.layout->lineAt(r);
                if (py < y + candidate.y() + candidate.height()) {
                    row = r;
                    break;
                }
            }
            return atX(i, row, point.x() - kSideMargin);
        }
        y += line.height;
    }
    return endOfDocument();
}

AlertMemo::Pos AlertMemo::atX(int line, int row, qreal x) const
{
    const Laid laidLine = laid(line);
    const QTextLine textRow = laidLine.layout->lineAt(row);
    const int column = textRow.xToCursor(x);
    return {line, std::min(column, rowEndColumn(*laidLine.layout, row))};
}

// The end of a wrapped row lies before the blank it broke at, so that the caret stays on the row.
int AlertMemo::rowEndColumn(const QTextLayout& layout, int row) const
{
    const QTextLine textRow = layout.lineAt(row);
    int end = textRow.textStart() + textRow.textLength();
    if (row < layout.lineCount() - 1 && end > textRow.textStart() && layout.text().at(end - 1).isSpace())
        --end;
    return end;
}

AlertMemo::Pos AlertMemo::nextCharacter(Pos pos, bool word) const
{
    if (pos.column >= lineSize(pos.line))
        return pos.line + 1 < alertLineCount() ? Pos {pos.line + 1, 0} : pos;
    const Laid line = laid(pos.line);
    return {pos.line,
        line.layout->nextCursorPosition(pos.column, word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters)};
}

AlertMemo::Pos AlertMemo::previousCharacter(Pos pos, bool word) const
{
    if (pos.column <= 0)
        return pos.line > 0 ? Pos {pos.line - 1, lineSize(pos.line - 1)} : pos;
    const Laid line = laid(pos.line);
    return {pos.line,
        line.layout->previousCursorPosition(pos.column, word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters)};
}

AlertMemo::Pos AlertMemo::rowUp(Pos pos, qreal x) const
{
    const Laid line = laid(pos.line);
    const int row = rowIndex(*line.layout, pos.column);
    if (row > 0)
        return atX(pos.line, row - 1, x);
    if (pos.line == 0)
        return pos;
    return atX(pos.line - 1, laid(pos.line - 1).layout->lineCount() - 1, x);
}

AlertMemo::Pos AlertMemo::rowDown(Pos pos, qreal x) const
{
    const Laid line = laid(pos.line);
    const int row = rowIndex(*line.layout, pos.column);
    if (row < line.layout->lineCount() - 1)
        return atX(pos.line, row + 1, x);
    if (pos.line + 1 >= alertLineCount())
        return pos;
    return atX(pos.line + 1, 0, x);
}

AlertMemo::Pos AlertMemo::rowStart(Pos pos) const
{
    const Laid line = laid(pos.line);
    return {pos.line, line.layout->lineAt(rowIndex(*line.layout, pos.column)).textStart()};
}

AlertMemo::Pos AlertMemo::rowEnd(Pos pos) const
{
    const Laid line = laid(pos.line);
    return {pos.line, rowEndColumn(*line.layout, rowIndex(*line.layout, pos.column))};
}

void AlertMemo::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    const bool navigation = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
        || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (!navigation || (modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    if (m_lines.empty())
        return;
    ensureRange();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (!vertical)
        m_wantedX = -1;

    Pos to;
    switch (key) {
    case Qt::Key_Left:
        to = !shift && !ctrl && hasSelection() ? std::min(m_anchor, m_caret) : previousCharacter(m_caret, ctrl);
        break;
    case Qt::Key_Right:
        to = !shift && !ctrl && hasSelection() ? std::max(m_anchor, m_caret) : nextCharacter(m_caret, ctrl);
        break;
    case Qt::Key_Up:
        if (ctrl) {
            scrollToLine(m_first - 1);
            return;
        }
        to = rowUp(m_caret, wantedX());
        break;
    case Qt::Key_Down:
        if (ctrl) {
            scrollToLine(m_first + 1);
            return;
        }
        to = rowDown(m_caret, wantedX());
        break;
    case Qt::Key_Home:
        to = ctrl ? Pos {} : rowStart(m_caret);
        break;
    case Qt::Key_End:
        to = ctrl ? endOfDocument() : rowEnd(m_caret);
        break;
    case Qt::Key_PageUp:
        pageBy(-1, shift);
        return;
    case Qt::Key_PageDown:
        pageBy(1, shift);
        return;
    }
    moveCaret(to, shift);
}

void AlertMemo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    ensureRange();
    m_wantedX = -1;
    m_dragging = true;
    m_dragPoint = event->position();
    moveCaret(hitTest(event->position()), event->modifiers() & Qt::ShiftModifier, false);
}

void AlertMemo::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        dragTo(event->position());
    else
        QAbstractScrollArea::mouseMoveEvent(event);
}

void AlertMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    m_autoScroll.stop();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void AlertMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    m_dragging = false;
    selectWordAt(hitTest(event->position()));
}

void AlertMemo::selectWordAt(Pos pos)
{
    if (m_lines.empty())
        return;
    const QString text = this->text(pos.line);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(pos.column);
    int start = pos.column;
    if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) || pos.column == text.size())
        start = std::max<qsizetype>(0, finder.toPreviousBoundary());
    finder.setPosition(start);
    qsizetype end = finder.toNextBoundary();
    if (end < 0)
        end = text.size();
    m_wantedX = -1;
    m_anchor = {pos.line, start};
    m_caret = {pos.line, int(end)};
    restartBlink();
}

void AlertMemo::dragTo(QPointF point)
{
    m_dragPoint = point;
    moveCaret(hitTest(point), true, false);
    if (point.y() < 0 || point.y() >= viewport()->height())
        m_autoScroll.start(kAutoScrollMs, this);
    else
        m_autoScroll.stop();
}

void AlertMemo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void AlertMemo::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void AlertMemo::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    viewport()->update();
}

void AlertMemo::restartBlink()
{
    m_caretOn = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update();
}

void AlertMemo::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretOn = !m_caretOn;
        viewport()->update();
    } else if (event->timerId() == m_autoScroll.timerId()) {
        scrollToLine(m_dragPoint.y() < 0 ? m_first - 1 : m_first + 1);
        moveCaret(hitTest(m_dragPoint), true, false);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}
