#include "app/MessageForm.h"

#include "support/ProgramFont.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>
#include <algorithm>

namespace {

constexpr int kMaxTextWidth = 500;
constexpr int kTextRoom = 50;
constexpr int kExtraLines = 4;
constexpr int kScreenRoom = 200;

// A read-only box that leaves the Enter key to its window.
class NoticeBox final : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
};

} // namespace

TMessageForm::TMessageForm(const QColor& background, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MessageForm"));
    // A notice needs no answer, so it leaves the keyboard with the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::Base, background);
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(programFont(14));

    m_memo = new NoticeBox(this);
    m_memo->setObjectName(QStringLiteral("MessageMemo"));
    m_memo->setReadOnly(true);
    m_memo->setAcceptRichText(false);
    m_memo->setUndoRedoEnabled(false);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setLineWrapMode(QTextEdit::WidgetWidth);
    m_memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_memo->setFont(programFont(14));
    m_memo->setPalette(colours);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    connect(m_timer, &QTimer::timeout, this, &TMessageForm::TimerTimer);
}

void TMessageForm::ShowTimed(
    int top, int left, int height, int width, const QString& first, const QString& second, int duration)
{
    const QString& longer = first.size() > second.size() ? first : second;
    const int textWidth = QFontMetrics(m_memo->font()).horizontalAdvance(longer);
    const int clientWidth = textWidth <= kMaxTextWidth ? textWidth + kTextRoom : kMaxTextWidth;

    QStringList lines {QString()};
    if (!first.isEmpty())
        lines << first;
    if (!second.isEmpty())
        lines << second;
    m_memo->setPlainText(lines.join(QLatin1Char('\n')));

    // Verdana of 14 pixels is 10.5 points at 96 dots per inch, which rounds to 11 as on Windows.
    int pointSize = QFontInfo(m_memo->font()).pointSize();
    if (pointSize <= 0)
        pointSize = QFontInfo(m_memo->font()).pixelSize();
    int clientHeight = (displayLineCount(clientWidth) + kExtraLines) * pointSize;
    // That rule counts a line as high as the font's point size; a notice of many lines would lose its first
    // ones above the caret at the end, so the window is at least as high as its text.
    const int textHeight = qCeil(m_memo->document()->size().height()) + 2 * m_memo->frameWidth();
    clientHeight = std::max(clientHeight, textHeight);
    const QScreen* screen = QGuiApplication::screenAt(QPoint(left + width / 2, top + height / 2));
    if (!screen)
        screen = this->screen();
    if (screen && clientHeight > screen->geometry().height() - kScreenRoom)
        clientHeight = std::max(1, screen->geometry().height() - kScreenRoom);

    QTextCursor caret = m_memo->textCursor();
    caret.movePosition(QTextCursor::End);
    m_memo->setTextCursor(caret);

    m_timer->setInterval(duration);

    // C++ division rounds toward zero.
    setGeometry(left + (width - clientWidth) / 2, top + (height - clientHeight) / 2, clientWidth, clientHeight);
    show();
    raise();
    // Painted at once; clicks and keys wait, so that no handler runs inside the caller.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Lines as the box shows them at that window width: a text wider than the box wraps onto more lines.
int TMessageForm::displayLineCount(int clientWidth) const
{
    m_memo->resize(clientWidth, m_memo->height());
    QTextDocument* document = m_memo->document();
    document->setTextWidth(m_memo->maximumViewportSize().width());
    document->size();
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        count += std::max(1, block.layout()->lineCount());
    return count;
}

void TMessageForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void TMessageForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_memo->setGeometry(rect());
}

void TMessageForm::TimerTimer()
{
    m_timer->stop();
    hide();
}
