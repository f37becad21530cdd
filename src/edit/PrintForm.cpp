#include "edit/PrintForm.h"

#include "edit/ReviewText.h"
#include "model/AlertList.h"
#include "platform/Clock.h"
#include "platform/LocaleDates.h"
#include "platform/Win1252.h"
#include "product/Product.h"
#include "settings/Settings.h"
#include "support/ClrBtn.h"
#include "support/FileDialog.h"
#include "support/MessageBox.h"
#include "support/Printing.h"
#include "support/ProgramFont.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// Lengths of the text layout are in pixels at 96 dots per inch; printing scales them to the printer.
qreal points(int pt)
{
    return pt * 96.0 / 72.0;
}

template <typename T> T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QAction* namedAction(QObject* parent, const char* name)
{
    auto* a = new QAction(parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

TPrintForm::TPrintForm(Language language, const AlertList& list, Settings& settings, const LocaleDates& dates,
    const Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , m_language(language)
    , m_list(list)
    , m_settings(settings)
    , m_dates(dates)
    , m_clock(clock)
    , m_captionPrefix(Product::kName)
{
    setObjectName(QStringLiteral("PrintForm"));
    setFont(programFont());
    setModal(true);
    createControls();
    applyWindowColours(this);
    setTexts();
    resize(720, 460);
}

void TPrintForm::createControls()
{
    m_richEdit = named<QTextEdit>(this, "RichEdit");
    m_richEdit->setReadOnly(true);
    m_richEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont textFont = programFont();
    textFont.setPointSize(kLinePointSize);
    m_richEdit->document()->setDefaultFont(textFont);

    m_printBtn = named<TClrBtn>(this, "PrintBtn");
    m_copyBtn = named<TClrBtn>(this, "CopyBtn");
    m_saveBtn = named<TClrBtn>(this, "SaveBtn");
    m_cancelBtn = named<TClrBtn>(this, "CancelBtn");
    for (TClrBtn* b : {m_printBtn, m_copyBtn, m_saveBtn, m_cancelBtn}) {
        b->setAutoDefault(false);
        b->setMinimumSize(100, 28);
    }

    m_popupMenu = named<QMenu>(this, "PopupMenu1");
    m_print = namedAction(this, "Print");
    m_copyAction = namedAction(this, "Copy1");
    m_save = namedAction(this, "Save");
    m_cancel = namedAction(this, "Cancel");
    m_popupMenu->addActions({m_print, m_copyAction, m_save, m_cancel});
    m_richEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_richEdit, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_popupMenu->popup(m_richEdit->viewport()->mapToGlobal(pos)); });

    connect(m_printBtn, &QPushButton::clicked, this, &TPrintForm::PrintBtnClick);
    connect(m_copyBtn, &QPushButton::clicked, this, &TPrintForm::CopyBtnClick);
    connect(m_saveBtn, &QPushButton::clicked, this, &TPrintForm::SaveBtnClick);
    connect(m_cancelBtn, &QPushButton::clicked, this, &TPrintForm::CancelBtnClick);
    connect(m_print, &QAction::triggered, this, &TPrintForm::PrintBtnClick);
    connect(m_copyAction, &QAction::triggered, this, &TPrintForm::CopyBtnClick);
    connect(m_save, &QAction::triggered, this, &TPrintForm::SaveBtnClick);
    connect(m_cancel, &QAction::triggered, this, &TPrintForm::CancelBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (TClrBtn* b : {m_printBtn, m_copyBtn, m_saveBtn, m_cancelBtn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_richEdit, 1);
    layout->addLayout(buttons);
    QWidget* previous = m_printBtn;
    for (QWidget* next : std::initializer_list<QWidget*> {m_copyBtn, m_saveBtn, m_cancelBtn, m_richEdit}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void TPrintForm::setTexts()
{
    const Language l = m_language;
    struct Entry
    {
        TClrBtn* button;
        QAction* action;
        const char* dutch;
        const char* english;
        const char* dutchHint;
        const char* englishHint;
    };
    const Entry entries[] = {
        {m_printBtn, m_print, "&Afdrukken", "&Print", "Afdruk van dit overzicht", "Print this review"},
        {m_copyBtn, m_copyAction, "&Kopiëren", "&Copy", "Kopiëren naar Klembord", "Copy to Clip Board"},
        {m_saveBtn, m_save, "&Bewaren", "&Save", "Schrijven naar Bestand", "Save to File"},
        {m_cancelBtn, m_cancel, "A&nnuleren", "C&ancel", "Terug naar Wijzigscherm", "Back to Edit screen"},
    };
    for (const Entry& e : entries) {
        e.button->setText(pick(l, e.dutch, e.english));
        e.button->setToolTip(pick(l, e.dutchHint, e.englishHint));
        // The menu keeps the plain words.
        e.action->setText(pick(l, e.dutch, e.english).remove(QLatin1Char('&')));
        e.action->setToolTip(pick(l, e.dutchHint, e.englishHint));
        e.action->setStatusTip(pick(l, e.dutchHint, e.englishHint));
    }
    setWindowTitle(caption());
}

void TPrintForm::setCaptionPrefix(const QString& prefix)
{
    m_captionPrefix = prefix;
    setWindowTitle(caption());
}

QString TPrintForm::caption() const
{
    return m_captionPrefix + pick(m_language, " - Druk af", " - Print");
}

void TPrintForm::setNextPrintFile(const QString& path)
{
    m_nextPrintFile = path;
}

QString TPrintForm::proposedFileName() const
{
    const QString name = QFileInfo(m_settings.fileName).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return (dot < 0 ? QString() : name.left(dot)) + QStringLiteral(".txt");
}

QString TPrintForm::todayText() const
{
    return m_dates.formatShort(m_clock.now().date());
}

void TPrintForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TPrintForm::FormShow()
{
    QTextDocument* doc = m_richEdit->document();
    doc->clear();
    QTextCursor cursor(doc);

    QTextBlockFormat titleBlock;
    titleBlock.setAlignment(Qt::AlignHCenter);
    QTextCharFormat titleChars;
    titleChars.setFontPointSize(kTitlePointSize);
    titleChars.setFontWeight(QFont::Bold);
    cursor.setBlockFormat(titleBlock);
    cursor.setBlockCharFormat(titleChars);
    cursor.setCharFormat(titleChars);
    cursor.insertText(ReviewText::title(m_language, todayText()));
    cursor.insertBlock(titleBlock, titleChars);
    cursor.insertText(QStringLiteral(" "), titleChars);

    QTextCharFormat lineChars;
    lineChars.setFontPointSize(kLinePointSize);
    lineChars.setFontWeight(QFont::Normal);

    const QString after = QString::number(m_settings.daysAfter);
    const QStringList header {m_list.cell(AlertList::FirstDate, 0), m_list.cell(AlertList::When, 0),
        m_list.cell(AlertList::Ahead, 0), pick(m_language, "Achteraf", " After"), m_list.cell(AlertList::Message, 0)};
    QList<QStringList> lines;
    lines.reserve(m_list.gridRowCount());
    for (int row = 1; row < m_list.gridRowCount(); ++row) {
        lines.append(
            {m_list.cell(AlertList::FirstDate, row), QStringLiteral("    ") + m_list.cell(AlertList::When, row),
                QStringLiteral("   ") + m_list.cell(AlertList::Ahead, row), QStringLiteral("     ") + after,
                m_list.cell(AlertList::Message, row)});
    }

    QTextBlockFormat lineBlock;
    lineBlock.setAlignment(Qt::AlignLeft);
    lineBlock.setTextIndent(points(kFirstLineIndent));
    // Tab stops count from the paragraph's left edge; the layout counts them from where the line starts.
    QList<QTextOption::Tab> tabs;
    for (qreal stop : columnStops(header, lines))
        tabs.append(QTextOption::Tab(stop - points(kFirstLineIndent), QTextOption::LeftTab));
    lineBlock.setTabPositions(tabs);

    cursor.insertBlock(lineBlock, titleChars);
    cursor.insertText(header.join(QLatin1Char('\t')), titleChars);
    cursor.insertBlock(lineBlock, lineChars);
    cursor.insertText(QStringLiteral(" "), lineChars);
    for (const QStringList& line : std::as_const(lines)) {
        cursor.insertBlock(lineBlock, lineChars);
        cursor.insertText(line.join(QLatin1Char('\t')), lineChars);
    }
    m_richEdit->moveCursor(QTextCursor::Start);
}

QList<qreal> TPrintForm::columnStops(const QStringList& header, const QList<QStringList>& lines) const
{
    QFont headFont = m_richEdit->document()->defaultFont();
    headFont.setPointSize(kTitlePointSize);
    headFont.setBold(true);
    QFont lineFont = headFont;
    lineFont.setPointSize(kLinePointSize);
    lineFont.setBold(false);
    const QFontMetricsF head(headFont, m_richEdit->viewport());
    const QFontMetricsF line(lineFont, m_richEdit->viewport());

    // The columns start on the review's tab stops, further right where the column before them is wider, so
    // that the 14-point headings stand over their columns. The first stop lies inside the first column, whose
    // text starts at the indent: a short date there would stand apart, so it is not used.
    QList<qreal> stops;
    qreal start = points(kFirstLineIndent);
    const qreal gap = head.horizontalAdvance(QStringLiteral("  "));
    for (int column = 0; column + 1 < int(std::size(kTabStops)); ++column) {
        qreal widest = head.horizontalAdvance(header.value(column));
        for (const QStringList& cells : lines)
            widest = std::max(widest, line.horizontalAdvance(cells.value(column)));
        start = std::max(points(kTabStops[column + 1]), points(std::ceil((start + widest + gap) * 72.0 / 96.0)));
        stops.append(start);
    }
    return stops;
}

void TPrintForm::PrintBtnClick()
{
    const QString file = std::exchange(m_nextPrintFile, QString());
    switch (printDocument(*m_richEdit->document(), this, caption(), file)) {
    case PrintOutcome::Cancelled:
        return;
    case PrintOutcome::Failed:
        MessageBox::critical(this, caption(), pick(m_language, "Afdrukken is mislukt.", "Printing failed."));
        return;
    case PrintOutcome::Printed:
        break;
    }
    accept();
}

void TPrintForm::CopyBtnClick()
{
    m_richEdit->selectAll();
    m_richEdit->copy();
    QTextCursor cursor = m_richEdit->textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    m_richEdit->setTextCursor(cursor);
}

void TPrintForm::SaveBtnClick()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents folder the dialog would open in the working folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString path = FileDialog::getSaveFileName(this, caption(), folder + QLatin1Char('/') + proposedFileName(),
        pick(m_language, "Tekstbestanden (*.txt)", "Text Files (*.txt)"));
    if (path.isEmpty())
        return;
    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".txt");
    writeTextFile(path);
}

bool TPrintForm::writeTextFile(const QString& path)
{
    QByteArray bytes;
    for (const QString& line : ReviewText::savedTextLines(m_list, m_language, todayText(), m_settings.daysAfter)) {
        bytes += Win1252::encode(line);
        bytes += "\r\n";
    }
    QSaveFile file(path);
    // The flush reports a full disk that commit() alone would miss, leaving a cut file.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit())
        return true;
    const QString reason = file.errorString();
    file.cancelWriting();
    MessageBox::critical(this, caption(),
        pick(m_language, "Kan het bestand %1 niet schrijven:\n%2", "Cannot write the file %1:\n%2")
            .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

void TPrintForm::CancelBtnClick()
{
    reject();
}
