#include "edit/EditForm.h"

#include "edit/AlertSort.h"
#include "edit/PrintForm.h"
#include "edit/PropForm.h"
#include "ical/IcsExport.h"
#include "ical/IcsImport.h"
#include "ical/IcsMerge.h"
#include "ical/IcsModule.h"
#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/Help.h"
#include "platform/UserError.h"
#include "product/Product.h"
#include "session/AlertSession.h"
#include "settings/Settings.h"
#include "support/ClrBtn.h"
#include "support/Contrast.h"
#include "support/FileDialog.h"
#include "support/MessageBox.h"
#include "support/ProgramFont.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Windows colour references: blue FF0000, yellow 00FFFF.
const QColor kHeaderBack = colourFromRef(0x00FFFF);
const QColor kHighlightBack = colourFromRef(0xFF0000);

bool onlySpaces(const QString& text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

void drawCellText(QPainter* painter, const QRect& cell, const QString& text)
{
    painter->save();
    painter->setClipRect(cell);
    painter->drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

// The header row: yellow, its text 2 pixels in from the top left corner.
class EditGridHeader final : public QHeaderView
{
public:
    explicit EditGridHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    { }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        if (!rect.isValid())
            return;
        // On a dark theme the grid takes the theme's colours.
        const bool dark = Contrast::isDark(palette().color(QPalette::Base));
        painter->fillRect(rect, dark ? palette().color(QPalette::Button) : kHeaderBack);
        painter->setPen(dark ? palette().color(QPalette::Mid) : QColor(Qt::gray));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(dark ? palette().color(QPalette::ButtonText) : QColor(Qt::black));
        painter->setFont(font());
        drawCellText(painter, rect, model()->headerData(section, Qt::Horizontal).toString());
    }
};

class EditGridDelegate final : public QStyledItemDelegate
{
public:
    EditGridDelegate(AlertList& list, const quint16& highlighted, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_list(list)
        , m_highlighted(highlighted)
    { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int column = index.column();
        const int row = index.row() + 1;
        const bool highlighted = row == m_highlighted;
        const bool dark = Contrast::isDark(option.palette.color(QPalette::Base));
        QColor back = dark ? option.palette.color(QPalette::Base) : QColor(Qt::white);
        QColor text = dark ? option.palette.color(QPalette::Text) : QColor(Qt::black);
        if (column == AlertList::Swatch) {
            if (onlySpaces(m_list.cell(AlertList::ColourText, row)))
                m_list.setCell(AlertList::ColourText, row, QStringLiteral("0"));
            back = Qt::black;
            if (m_list.customColour())
                back = colourFromRef(tryColourTextValue(m_list.cell(AlertList::ColourText, row)).value_or(0));
            if (highlighted)
                text = Qt::white;
        } else if (highlighted) {
            back = dark ? option.palette.color(QPalette::Highlight) : kHighlightBack;
            text = dark ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::white);
        }
        painter->fillRect(option.rect, back);
        painter->setPen(text);
        painter->setFont(option.font);
        drawCellText(painter, option.rect, m_list.cell(column, row));
    }

    // A message cut off by its column can still be read whole.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || index.column() != AlertList::Message)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString message = m_list.cell(AlertList::Message, index.row() + 1);
        if (message.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return false;
        }
        QToolTip::showText(event->globalPos(), message, view->viewport(), option.rect);
        return true;
    }

private:
    AlertList& m_list;
    const quint16& m_highlighted;
};

// Plain drawn glyphs for the four tool buttons.
QIcon toolIcon(int kind)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case 0: // add
        p.fillRect(10, 3, 4, 18, QColor(0, 140, 0));
        p.fillRect(3, 10, 18, 4, QColor(0, 140, 0));
        break;
    case 1: { // edit: a pencil
        p.setPen(QPen(QColor(40, 40, 160), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(6, 18, 18, 6);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(3, 21, 6, 18);
        break;
    }
    case 2: // delete: a red cross
        p.setPen(QPen(QColor(200, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
        break;
    default: // print preview: a sheet with lines
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 14, 20);
        for (int y = 6; y < 20; y += 3)
            p.drawLine(8, y, 16, y);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

TEditForm::TEditForm(Language language, AlertList& list, Settings& settings, AlertSession& session,
    const DateText& dates, TPropForm& propForm, TPrintForm& printForm, HelpService& help, QString helpFile,
    QWidget* parent)
    : QDialog(parent)
    , m_language(language)
    , m_list(list)
    , m_settings(settings)
    , m_session(session)
    , m_dates(dates)
    , m_propForm(propForm)
    , m_printForm(printForm)
    , m_help(help)
    , m_helpFile(std::move(helpFile))
    , m_captionPrefix(Product::kName)
{
    setObjectName(QStringLiteral("EditForm"));
    createControls();
    placeFromSettings();
    m_propForm.setHelp(&m_help, m_helpFile);
}

TEditForm::~TEditForm() = default;

void TEditForm::createControls()
{
    const Language l = m_language;
    setWindowTitle(pick(l, "Kalvento - Wijzig", "Kalvento - Edit"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setFont(programFont(14));
    setProperty(HelpTopic::kProperty, kHelpTopic);

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    auto* bar = new QHBoxLayout(m_toolBar);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(2);
    auto addTool = [&](const char* name, const QString& hint, int kind) {
        auto* button = new QToolButton(m_toolBar);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setIcon(toolIcon(kind));
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(34, 34);
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        button->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(button);
        return button;
    };
    m_speedAdd = addTool("SpeedAdd", pick(l, "Voeg bericht toe", "Add Message"), 0);
    m_speedEdit = addTool("SpeedEdit", pick(l, "Wijzig Eigenschappen", "Edit Properties"), 1);
    m_speedDelete = addTool("SpeedDelete", pick(l, "Verwijder Bericht", "Delete Message"), 2);
    m_speedPrint = addTool("SpeedPrint", pick(l, "Afdrukvoorbeeld", "Print Preview"), 3);
    bar->addStretch(1);
    auto addButton = [&](const char* name, const QString& caption, const QString& hint) {
        auto* button = new QPushButton(caption, m_toolBar);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        button->setAutoDefault(false);
        bar->addWidget(button);
        return button;
    };
    m_okBtn = addButton("OKBtn", QStringLiteral("&OK"), pick(l, "Eindig Wijzigen", "End Edit Session"));
    m_okBtn->setDefault(true);
    m_cancelBtn = addButton("CancelBtn", pick(l, "&Annuleren", "&Cancel"), QString());
    m_helpBtn = addButton("HelpBtn", QStringLiteral("&Help"), pick(l, "Hulp bij Wijzigen", "Show Help on Edit"));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("StringGrid"));
    m_grid->setHorizontalHeader(new EditGridHeader(m_grid));
    m_grid->setModel(&m_list);
    m_grid->setItemDelegate(new EditGridDelegate(m_list, m_highlightedRow, m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setWordWrap(false);
    m_grid->setCornerButtonEnabled(false);
    m_grid->setTabKeyNavigation(false);
    m_grid->setGridStyle(Qt::SolidLine);

    const QFont font = m_grid->font();
    m_rowHeight = QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("\u00C4q")).height() + 2;
    QHeaderView* rows = m_grid->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(0);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_rowHeight);
    QHeaderView* columns = m_grid->horizontalHeader();
    columns->setFont(font);
    columns->setMinimumSectionSize(0);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setFixedHeight(m_rowHeight);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_statusPanel = new QFrame(this);
    m_statusPanel->setObjectName(QStringLiteral("StatusPanel"));
    m_statusPanel->setFrameShape(QFrame::StyledPanel);
    auto* status = new QVBoxLayout(m_statusPanel);
    status->setContentsMargins(4, 4, 4, 4);
    m_statusLabel = new QLabel(statusText(), m_statusPanel);
    m_statusLabel->setObjectName(QStringLiteral("Label1"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setWordWrap(true);
    status->addWidget(m_statusLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_statusPanel);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto addItem = [&](const char* name, const QString& caption, const QKeySequence& shortcut) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        m_popupMenu->addAction(action);
        addAction(action);
        return action;
    };
    m_addnewAlert = addItem("AddnewAlert", pick(l, "&Voeg waarschuwing toe", "&Add new Alert"), Qt::Key_Insert);
    m_editAlert = addItem("EditAlert", pick(l, "&Wijzig waarschuwing", "&Edit Alert"), Qt::Key_F2);
    m_deleteAlert = addItem("DeleteAlert", pick(l, "Verwij&der waarschuwing", "&Delete Alert"), Qt::Key_Delete);
    m_printAlerts = addItem("PrintAlerts", pick(l, "&Druk waarschuwingen af", "&Print Alerts"), {});
    m_exportIcs = addItem("ExportIcs", pick(l, "E&xporteren naar iCalendar...", "E&xport to iCalendar..."), {});
    m_importIcs = addItem("ImportIcs", pick(l, "&Importeren uit iCalendar...", "&Import from iCalendar..."), {});
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    m_quitEdit = addItem("QuitEdit", pick(l, "Ver&laat Wijzigingsvenster", "&Quit Edit"), Qt::Key_F10);

    for (QWidget* source :
        {static_cast<QWidget*>(m_toolBar), static_cast<QWidget*>(m_statusPanel), static_cast<QWidget*>(m_grid)}) {
        source->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(source, &QWidget::customContextMenuRequested, this,
            [this, source](const QPoint& pos) { popUp(source, pos); });
    }

    connect(m_speedAdd, &QToolButton::clicked, this, &TEditForm::SpeedAddClick);
    connect(m_speedEdit, &QToolButton::clicked, this, &TEditForm::SpeedEditClick);
    connect(m_speedDelete, &QToolButton::clicked, this, &TEditForm::SpeedDeleteClick);
    connect(m_speedPrint, &QToolButton::clicked, this, &TEditForm::SpeedPrintClick);
    connect(m_addnewAlert, &QAction::triggered, this, &TEditForm::SpeedAddClick);
    connect(m_editAlert, &QAction::triggered, this, &TEditForm::SpeedEditClick);
    connect(m_deleteAlert, &QAction::triggered, this, &TEditForm::SpeedDeleteClick);
    connect(m_printAlerts, &QAction::triggered, this, &TEditForm::SpeedPrintClick);
    connect(m_quitEdit, &QAction::triggered, this, &TEditForm::QuitEditClick);
    connect(m_exportIcs, &QAction::triggered, this, &TEditForm::ExportIcsClick);
    connect(m_importIcs, &QAction::triggered, this, &TEditForm::ImportIcsClick);
    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpBtn, &QPushButton::clicked, this, &TEditForm::HelpBtnClick);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TEditForm::HelpBtnClick);
    connect(m_grid, &QTableView::doubleClicked, this, &TEditForm::SpeedEditClick);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TEditForm::StringGridClick);
}

QString TEditForm::statusText() const
{
    return m_language == Language::Dutch
        ? QStringLiteral("Dubbelklik op het item of klik de \"Wijzig Eigenschappen\"-knop om een regel te wijzigen")
        : QStringLiteral("Doubleclick Item or Click \"Edit Properties\" Button to edit a line");
}

void TEditForm::placeFromSettings()
{
    QHeaderView* columns = m_grid->horizontalHeader();
    int total = 0;
    for (int c = 0; c < 5; ++c) {
        const int width = std::max(0, m_settings.editColWidths[static_cast<size_t>(c)]);
        columns->resizeSection(c, width);
        total += width;
    }
    columns->resizeSection(AlertList::ColourText, 0);
    move(m_settings.editLeft, m_settings.editTop);
    resize(total + 30, height() > 200 ? height() : 420);
}

void TEditForm::storeToSettings() const
{
    const QHeaderView* columns = m_grid->horizontalHeader();
    for (int c = 0; c < 5; ++c)
        m_settings.editColWidths[static_cast<size_t>(c)] = columns->sectionSize(c);
    m_settings.editTop = y();
    m_settings.editLeft = x();
}

template <typename F> void TEditForm::guarded(F&& handler)
{
    try {
        handler();
    } catch (const UserError& error) {
        MessageBox::critical(this, Product::kName, error.message());
    }
}

int TEditForm::currentRow() const
{
    if (m_list.gridRowCount() < 2)
        return 0;
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void TEditForm::setCurrentRow(int gridRow)
{
    if (gridRow < 1 || gridRow >= m_list.gridRowCount())
        return;
    const QModelIndex index = m_list.index(gridRow - 1, 0);
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
    StringGridClick();
}

void TEditForm::StringGridClick()
{
    m_highlightedRow = static_cast<quint16>(currentRow());
    m_grid->viewport()->update();
}

void TEditForm::SortAlertList()
{
    sortKeeping(false);
}

void TEditForm::sortKeeping(bool followAlert)
{
    int row = currentRow();
    guarded([&] {
        if (::SortAlertList(m_list, m_dates, m_clock->nowValue(), followAlert ? &row : nullptr))
            setCurrentRow(row);
    });
}

void TEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TEditForm::FormShow()
{
    SortAlertList();
    if (m_grid->isVisible()) {
        m_grid->setFocus();
        setCurrentRow(std::max(currentRow(), 1));
        StringGridClick();
    }
}

void TEditForm::SpeedAddClick()
{
    if (m_list.isFull()) {
        MessageBox::warning(this, Product::kName, AlertList::fullListText(m_language));
        return;
    }
    guarded([&] {
        const int oldCount = m_list.gridRowCount();
        const int row = oldCount;
        m_list.setGridRowCount(oldCount + 1);
        QString when;
        if (row > 1) {
            when = m_list.cell(AlertList::When, row - 1);
            m_propForm.selectWhenCode(when);
        }
        m_list.setCell(AlertList::When, row, when);
        m_list.setCell(AlertList::Ahead, row, QString::number(m_settings.daysAhead));
        setCurrentRow(row);

        m_propForm.setCurrentRow(row);
        m_propForm.prepareForAdd(QString());
        m_propForm.setCaptionPrefix(m_captionPrefix);
        // A date the dialog refuses is corrected in the dialog, not lost with the new alert.
        int result;
        do {
            result = m_propForm.exec();
        } while (result != QDialog::Accepted && result != QDialog::Rejected);
        if (result == QDialog::Accepted) {
            m_session.markChanged();
            return;
        }
        m_list.setGridRowCount(oldCount);
        setCurrentRow(oldCount - 1);
        StringGridClick();
    });
}

void TEditForm::SpeedEditClick()
{
    const int row = currentRow();
    if (row < 1)
        return;
    guarded([&] {
        m_propForm.setDateText(QStringLiteral("  ") + m_list.cell(AlertList::FirstDate, row));
        m_propForm.selectWhenCode(m_list.cell(AlertList::When, row));
        const QString ahead = m_list.cell(AlertList::Ahead, row);
        m_propForm.setDaysAhead(ahead.isEmpty() ? m_settings.daysAhead : DecimalCellValue(ahead));
        const bool custom = m_list.customColour();
        m_propForm.setCustomColourChoice(custom);
        if (onlySpaces(m_list.cell(AlertList::ColourText, row)))
            m_list.setCell(AlertList::ColourText, row, QStringLiteral("0"));
        m_propForm.setSampleColour(custom ? ColourTextValue(m_list.cell(AlertList::ColourText, row)) : 0);
        m_propForm.setMessage(m_list.cell(AlertList::Message, row));
        m_propForm.setCurrentRow(row);
        m_propForm.setNewAlert(false);
        m_propForm.setCaptionPrefix(m_captionPrefix);
        int result;
        do {
            result = m_propForm.exec();
        } while (result != QDialog::Accepted && result != QDialog::Rejected);
        if (result == QDialog::Accepted) {
            m_session.markChanged();
            // The selection stays on the changed alert wherever the sort takes it.
            sortKeeping(true);
        }
    });
    m_grid->viewport()->update();
}

void TEditForm::SpeedDeleteClick()
{
    const int row = currentRow();
    const int count = m_list.gridRowCount();
    if (row < 1)
        return;
    m_list.removeRows(row - 1, 1);
    m_session.markChanged();
    setCurrentRow(std::min(row, count - 2));
    StringGridClick();
}

void TEditForm::SpeedPrintClick()
{
    m_printForm.setCaptionPrefix(m_captionPrefix);
    m_printForm.exec();
}

void TEditForm::QuitEditClick()
{
    reject();
}

namespace {

const char* const kIcsFilter = "iCalendar (*.ics)";

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

void TEditForm::ExportIcsClick()
{
    const Language l = m_language;
    if (!icsModuleLoaded())
        return;
    const QString path = FileDialog::getSaveFileName(this,
        pick(l, "Kalvento - Exporteren naar iCalendar", "Kalvento - Export to iCalendar"), documentsFolder(),
        QLatin1String(kIcsFilter));
    if (path.isEmpty())
        return;
    guarded([&] {
        const IcsExport::Result r = IcsExport::calendar(m_list, m_dates, m_settings.daysAhead, m_clock->now(), l);
        const QString failure = IcsExport::writeFile(path, r.text);
        if (!failure.isEmpty()) {
            MessageBox::critical(this, Product::kName, pick(l, "Niet geschreven: ", "Not written: ") + failure);
            return;
        }
        if (!r.leftOut.isEmpty())
            showIcsReport(pick(l, "Niet geëxporteerd:", "Not exported:"), r.leftOut);
    });
}

void TEditForm::ImportIcsClick()
{
    const Language l = m_language;
    if (!icsModuleLoaded())
        return;
    const QString path = FileDialog::getOpenFileName(this,
        pick(l, "Kalvento - Importeren uit iCalendar", "Kalvento - Import from iCalendar"), documentsFolder(),
        QLatin1String(kIcsFilter));
    if (path.isEmpty())
        return;
    const IcsImport::Result parsed = IcsImport::fromFile(path, l);
    if (!parsed.error.isEmpty()) {
        MessageBox::critical(this, Product::kName, path + QStringLiteral(": ") + parsed.error);
        return;
    }
    const IcsMerge::Result merged = IcsMerge::addAlerts(m_session, parsed);
    if (merged.imported > 0)
        setCurrentRow(m_list.gridRowCount() - 1);
    if (merged.notImported.empty())
        return;
    QStringList lines;
    for (const IcsMerge::NotImported& n : merged.notImported) {
        const QString summary = n.summary.isEmpty() ? pick(l, "(geen samenvatting)", "(no summary)") : n.summary;
        lines << summary + QStringLiteral(": ") + n.reason;
    }
    showIcsReport(l == Language::Dutch
            ? QStringLiteral("%1 van %2 afspraken geïmporteerd. Niet geïmporteerd:")
                  .arg(merged.imported)
                  .arg(merged.events)
            : QStringLiteral("Imported %1 of %2 events. Not imported:").arg(merged.imported).arg(merged.events),
        lines);
}

bool TEditForm::icsModuleLoaded()
{
    QString error;
    if (IcsModule::functions(m_language, &error))
        return true;
    error[0] = error[0].toUpper();
    MessageBox::critical(this, Product::kName, error);
    return false;
}

void TEditForm::showIcsReport(const QString& heading, const QStringList& lines)
{
    if (!m_icsReport) {
        m_icsReport = new QDialog(this);
        m_icsReport->setObjectName(QStringLiteral("IcsReport"));
        m_icsReport->setWindowTitle(QStringLiteral("Kalvento - iCalendar"));
        auto* layout = new QVBoxLayout(m_icsReport);
        m_icsReportText = new QPlainTextEdit(m_icsReport);
        m_icsReportText->setObjectName(QStringLiteral("IcsReportText"));
        m_icsReportText->setReadOnly(true);
        m_icsReportText->setLineWrapMode(QPlainTextEdit::NoWrap);
        layout->addWidget(m_icsReportText);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, m_icsReport);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, m_icsReport, &QDialog::accept);
        m_icsReport->resize(560, 320);
    }
    m_icsReportText->setPlainText(heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    m_icsReport->open();
}

void TEditForm::HelpBtnClick()
{
    m_help.showTopic(m_helpFile, kHelpTopic);
}

void TEditForm::popUp(QWidget* source, const QPoint& pos)
{
    const QWidget* origin = source == m_grid ? m_grid->viewport() : source;
    m_popupMenu->popup(origin->mapToGlobal(pos));
}

void TEditForm::done(int result)
{
    storeToSettings();
    QDialog::done(result);
}
