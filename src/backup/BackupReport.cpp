#include "backup/BackupReport.h"

#include "support/ClrBtn.h"
#include "support/Placement.h"
#include "support/ProgramFont.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The notice's lines as the timed window shows them, without the line breaks that end them.
QStringList reportLines(const QString& first, const QString& second)
{
    QStringList lines;
    for (const QString& part : {first, second}) {
        if (part.isEmpty())
            continue;
        QString text = part;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        lines += text.split(QLatin1Char('\n'));
    }
    return lines;
}

} // namespace

bool BackupReport::isLong(const QString& first, const QString& second)
{
    return reportLines(first, second).size() > kTimedLines;
}

BackupReport::BackupReport(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("BackupReport"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(programFont());
    setWindowTitle(caption);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("ReportMemo"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setPlainText(text);
    auto* ok = new TClrBtn(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    ok->setMinimumWidth(90);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);
    applyWindowColours(this);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString BackupReport::text() const
{
    return m_memo->toPlainText();
}

BackupReport* BackupReport::showReport(
    const QRect& over, const QString& caption, const QString& first, const QString& second, QWidget* parent)
{
    const QStringList lines = reportLines(first, second);
    auto* report = new BackupReport(caption, lines.join(QLatin1Char('\n')), parent);

    // As large as the text wants, as far as the screen has room.
    const QFontMetrics metrics(report->m_memo->font());
    int textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const int chrome = report->layout()->contentsMargins().left() + report->layout()->contentsMargins().right()
        + 2 * report->m_memo->frameWidth() + report->m_memo->verticalScrollBar()->sizeHint().width() + 16;
    const int buttonRow = report->layout()->spacing() + report->findChild<TClrBtn*>()->sizeHint().height();
    const int textHeight = int(lines.size() + 1) * metrics.lineSpacing() + 2 * report->m_memo->frameWidth() + 8;
    const QSize wanted(std::max(420, textWidth + chrome),
        textHeight + buttonRow + report->layout()->contentsMargins().top()
            + report->layout()->contentsMargins().bottom());

    const QRect area = Placement::availableAreaAt(over.isValid() ? over.center() : QPoint());
    // Room for the window's frame, which is known only once it is shown.
    const QSize room = area.isValid() ? area.size() - QSize(16, 48) : wanted;
    const QSize size = wanted.boundedTo(room);
    QRect frame(QPoint(), size);
    frame.moveCenter(over.isValid() ? over.center() : area.center());
    Placement::placeOnScreen(report, frame.topLeft(), size);
    report->show();
    report->raise();
    report->activateWindow();
    return report;
}
