#include "edit/CalendarDlg.h"

#include "engine/WeekNumber.h"
#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "platform/Help.h"
#include "platform/LocaleDates.h"
#include "support/ClrBtn.h"
#include "support/ProgramFont.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kWeekRows = 6;
constexpr int kCellWidth = 34;
constexpr int kCellHeight = 22;

template <typename T> T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* panel(QWidget* parent, const char* name)
{
    auto* p = named<QLabel>(parent, name);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setAlignment(Qt::AlignCenter);
    p->setMinimumWidth(48);
    p->setProperty(HelpTopic::kProperty, TCalendarDlg::kHelpTopic);
    return p;
}

// Up and down buttons stacked, like a spin without a field; the buttons are <name>Up and <name>Down.
QWidget* upDown(QWidget* parent, const char* name, QToolButton*& up, QToolButton*& down)
{
    auto* box = named<QWidget>(parent, name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString base = QString::fromLatin1(name);
    up = new QToolButton(box);
    up->setObjectName(base + QStringLiteral("Up"));
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(box);
    down->setObjectName(base + QStringLiteral("Down"));
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(18, 12);
        b->setAutoRepeat(true);
        b->setProperty(HelpTopic::kProperty, TCalendarDlg::kHelpTopic);
        layout->addWidget(b);
    }
    box->setProperty(HelpTopic::kProperty, TCalendarDlg::kHelpTopic);
    return box;
}

QDate clampedDate(int year, int month, int day)
{
    return QDate(year, month, std::min(day, DaysInMonth(year, month)));
}

} // namespace

TCalendarDlg::TCalendarDlg(Language language, const LocaleDates& dates, const Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_language(language)
    , m_dates(dates)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("CalendarDlg"));
    setFont(programFont());
    setModal(true);
    setProperty(HelpTopic::kProperty, kHelpTopic);
    createControls();
    applyWindowColours(this);
    setTexts();
    // Before the spins: setting them shows the date panels.
    m_gridDate = m_clock.now().date();
    m_spinUur->setValue(12);
    m_spinMinuut->setValue(0);
    m_spinSeconde->setValue(0);
    fillGrid();
    Calendar1Change();
}

void TCalendarDlg::createControls()
{
    QToolButton* yearUp = nullptr;
    QToolButton* yearDown = nullptr;
    QToolButton* monthUp = nullptr;
    QToolButton* monthDown = nullptr;

    m_jaarLabel = named<QLabel>(this, "JaarLabel");
    m_jaarPanel = panel(this, "JaarPanel");
    m_jaarSpin = upDown(this, "JaarSpin", yearUp, yearDown);
    m_maandLabel = named<QLabel>(this, "MaandLabel");
    m_maandPanel = panel(this, "MaandPanel");
    m_maandPanel->setMinimumWidth(96);
    m_maandSpin = upDown(this, "MaandSpin", monthUp, monthDown);
    m_weekLabel = named<QLabel>(this, "WeekLabel");
    m_weekPanel = panel(this, "WeekPanel");
    m_kwartaalLabel = named<QLabel>(this, "KwartaalLabel");
    m_kwartaalPanel = panel(this, "KwartaalPanel");
    m_datumPanel = panel(this, "DatumPanel");
    m_datumPanel->setMinimumWidth(96);

    m_calendar = named<QTableWidget>(this, "Calendar1");
    m_calendar->setRowCount(kWeekRows);
    m_calendar->setColumnCount(7);
    m_calendar->verticalHeader()->hide();
    m_calendar->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_calendar->horizontalHeader()->setSectionsClickable(false);
    m_calendar->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_calendar->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    m_calendar->verticalHeader()->setDefaultSectionSize(kCellHeight);
    m_calendar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_calendar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_calendar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_calendar->setSelectionMode(QAbstractItemView::SingleSelection);
    m_calendar->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_calendar->setTabKeyNavigation(false);
    m_calendar->setProperty(HelpTopic::kProperty, kHelpTopic);
    m_calendar->installEventFilter(this);

    m_labelTime = named<QLabel>(this, "LabelTime");
    m_spinUur = named<QSpinBox>(this, "SpinUur");
    m_spinUur->setRange(0, 23);
    m_spinMinuut = named<QSpinBox>(this, "SpinMinuut");
    m_spinMinuut->setRange(0, 59);
    m_spinSeconde = named<QSpinBox>(this, "SpinSeconde");
    m_spinSeconde->setRange(0, 59);
    for (QSpinBox* s : {m_spinUur, m_spinMinuut, m_spinSeconde}) {
        s->setProperty(HelpTopic::kProperty, kHelpTopic);
        s->setAlignment(Qt::AlignRight);
    }
    m_labelTime->setBuddy(m_spinUur);

    m_btnOK = named<TClrBtn>(this, "BtnOK");
    m_btnVandaag = named<TClrBtn>(this, "BtnVandaag");
    m_btnCancel = named<TClrBtn>(this, "BtnCancel");

    auto* top = new QGridLayout;
    top->addWidget(m_jaarLabel, 0, 0);
    top->addWidget(m_jaarPanel, 0, 1);
    top->addWidget(m_jaarSpin, 0, 2);
    top->addWidget(m_maandLabel, 0, 3);
    top->addWidget(m_maandPanel, 0, 4);
    top->addWidget(m_maandSpin, 0, 5);
    top->addWidget(m_weekLabel, 1, 0);
    top->addWidget(m_weekPanel, 1, 1);
    top->addWidget(m_kwartaalLabel, 1, 3);
    top->addWidget(m_kwartaalPanel, 1, 4);
    top->addWidget(m_datumPanel, 2, 0, 1, 6);

    const int gridWidth = 7 * kCellWidth + 2 * m_calendar->frameWidth();
    const int gridHeight
        = kWeekRows * kCellHeight + m_calendar->horizontalHeader()->sizeHint().height() + 2 * m_calendar->frameWidth();
    m_calendar->setFixedSize(gridWidth, gridHeight);

    auto* time = new QHBoxLayout;
    time->addWidget(m_labelTime);
    time->addStretch();
    time->addWidget(m_spinUur);
    time->addWidget(new QLabel(QStringLiteral(":"), this));
    time->addWidget(m_spinMinuut);
    time->addWidget(new QLabel(QStringLiteral(":"), this));
    time->addWidget(m_spinSeconde);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnVandaag);
    buttons->addWidget(m_btnCancel);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(m_calendar, 0, Qt::AlignHCenter);
    main->addLayout(time);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    const QList<QWidget*> order {m_calendar, yearUp, yearDown, monthUp, monthDown, m_spinUur, m_spinMinuut,
        m_spinSeconde, m_btnOK, m_btnVandaag, m_btnCancel};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(yearUp, &QToolButton::clicked, this, &TCalendarDlg::NextYear);
    connect(yearDown, &QToolButton::clicked, this, &TCalendarDlg::PrevYear);
    connect(monthUp, &QToolButton::clicked, this, &TCalendarDlg::NextMonth);
    connect(monthDown, &QToolButton::clicked, this, &TCalendarDlg::PrevMonth);
    connect(m_calendar, &QTableWidget::cellClicked, this, &TCalendarDlg::cellClicked);
    connect(m_calendar, &QTableWidget::currentCellChanged, this,
        [this](int row, int column, int, int) { cellClicked(row, column); });
    connect(m_calendar, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (m_calendar->item(row, column) && (m_calendar->item(row, column)->flags() & Qt::ItemIsEnabled))
            BtnOKClick();
    });
    connect(m_spinUur, &QSpinBox::valueChanged, this, &TCalendarDlg::SpinUurChange);
    connect(m_spinMinuut, &QSpinBox::valueChanged, this, &TCalendarDlg::SpinMinuutChange);
    connect(m_spinSeconde, &QSpinBox::valueChanged, this, &TCalendarDlg::SpinSecondeChange);
    connect(m_btnOK, &QPushButton::clicked, this, &TCalendarDlg::BtnOKClick);
    connect(m_btnVandaag, &QPushButton::clicked, this, &TCalendarDlg::BtnVandaagClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TCalendarDlg::BtnCancelClick);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        if (m_help)
            m_help->showTopic(m_helpFile, kHelpTopic);
    });
}

void TCalendarDlg::setTexts()
{
    const Language l = m_language;
    m_jaarLabel->setText(pick(l, "Jaar", "Year"));
    m_maandLabel->setText(pick(l, "Maand", "Month"));
    m_weekLabel->setText(QStringLiteral("Week"));
    m_kwartaalLabel->setText(pick(l, "Kwartaal", "Quarter"));
    m_labelTime->setText(pick(l, "Tijd", "Time"));
    m_btnOK->setText(QStringLiteral("&OK"));
    m_btnVandaag->setText(pick(l, "&Vandaag", "&Today"));
    m_btnCancel->setText(pick(l, "&Annuleren", "&Cancel"));

    QStringList days;
    const auto& names = m_dates.names().shortDays; // Monday first
    days << names[6];
    for (int i = 0; i < 6; ++i)
        days << names[static_cast<size_t>(i)];
    m_calendar->setHorizontalHeaderLabels(days);
    setWindowTitle(caption());
}

QString TCalendarDlg::caption() const
{
    return m_captionPrefix + pick(m_language, " - Kalender", " - Calendar");
}

void TCalendarDlg::setHelp(HelpService* help, const QString& helpFile)
{
    m_help = help;
    m_helpFile = helpFile;
}

double TCalendarDlg::chosenDateValue() const
{
    return DateValue::fromDate(m_chosen);
}

void TCalendarDlg::fillGrid()
{
    m_fillingGrid = true;
    const QDate first(m_gridDate.year(), m_gridDate.month(), 1);
    const int offset = first.dayOfWeek() % 7; // Sunday first
    const int days = first.daysInMonth();
    for (int index = 0; index < kWeekRows * 7; ++index) {
        const int day = index - offset + 1;
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        if (day >= 1 && day <= days) {
            item->setText(QString::number(day));
            item->setData(Qt::UserRole, day);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            item->setFlags(Qt::NoItemFlags);
        }
        m_calendar->setItem(index / 7, index % 7, item);
    }
    const int index = offset + m_gridDate.day() - 1;
    m_calendar->setCurrentCell(index / 7, index % 7);
    m_fillingGrid = false;
}

void TCalendarDlg::setGridDate(QDate date)
{
    if (!date.isValid())
        return;
    const bool sameMonth = date.year() == m_gridDate.year() && date.month() == m_gridDate.month();
    m_gridDate = date;
    if (sameMonth) {
        m_fillingGrid = true;
        const int index = QDate(date.year(), date.month(), 1).dayOfWeek() % 7 + date.day() - 1;
        m_calendar->setCurrentCell(index / 7, index % 7);
        m_fillingGrid = false;
    } else {
        fillGrid();
    }
    Calendar1Change();
}

void TCalendarDlg::cellClicked(int row, int column)
{
    if (m_fillingGrid || row < 0 || column < 0)
        return;
    const QTableWidgetItem* item = m_calendar->item(row, column);
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const int day = item->data(Qt::UserRole).toInt();
    if (day != m_gridDate.day())
        setGridDate(QDate(m_gridDate.year(), m_gridDate.month(), day));
}

void TCalendarDlg::showDatePanels()
{
    const QDate d = m_gridDate;
    m_jaarPanel->setText(QString::number(d.year()));
    m_kwartaalPanel->setText(QString::number((d.month() + 2) / 3));
    m_maandPanel->setText(m_dates.names().longMonths[static_cast<size_t>(d.month() - 1)]);
    m_chosen = d;
    m_weekPanel->setText(QString::number(GetWeekNumber()));
    m_datumPanel->setText(m_dates.formatShort(m_chosen));
}

void TCalendarDlg::timeFromParts()
{
    m_msec = 0;
    m_timeOfDay = (m_hour * 3600 + m_minute * 60 + m_second) / 86400.0;
}

void TCalendarDlg::Calendar1Change()
{
    showDatePanels();
    m_hour = m_spinUur->value();
    m_minute = m_spinMinuut->value();
    m_second = m_spinSeconde->value();
    timeFromParts();
}

void TCalendarDlg::SpinUurChange(int value)
{
    showDatePanels();
    m_hour = std::clamp(value, 0, 23);
    timeFromParts();
}

void TCalendarDlg::SpinMinuutChange(int value)
{
    showDatePanels();
    m_minute = std::clamp(value, 0, 59);
    timeFromParts();
}

void TCalendarDlg::SpinSecondeChange(int value)
{
    showDatePanels();
    m_second = std::clamp(value, 0, 59);
    timeFromParts();
}

void TCalendarDlg::SetDateTime(double dateValue)
{
    if (!std::isfinite(dateValue))
        return;
    const double day = std::trunc(dateValue);
    const QDate date = QDate::fromJulianDay(static_cast<qint64>(day) + DateValue::kEpochJulianDay);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return;
    setGridDate(date);

    m_timeOfDay = std::fabs(dateValue - day);
    qint64 ms = std::llround(m_timeOfDay * 86400000.0);
    ms = std::clamp<qint64>(ms, 0, 86399999);
    m_hour = static_cast<int>(ms / 3600000);
    m_minute = static_cast<int>(ms / 60000 % 60);
    m_second = static_cast<int>(ms / 1000 % 60);
    m_msec = static_cast<int>(ms % 1000);
    // Setting the spins must not round the caller's time to whole seconds.
    for (auto [spin, value] : {std::pair {m_spinUur, m_hour}, {m_spinMinuut, m_minute}, {m_spinSeconde, m_second}}) {
        const QSignalBlocker block(spin);
        spin->setValue(value);
    }
}

void TCalendarDlg::SetToday()
{
    setGridDate(m_clock.now().date());
}

void TCalendarDlg::NextMonth()
{
    const QDate d = m_gridDate;
    if (d.year() == 9999 && d.month() == 12)
        return;
    const int month = d.month() % 12 + 1;
    setGridDate(clampedDate(month == 1 ? d.year() + 1 : d.year(), month, d.day()));
}

void TCalendarDlg::PrevMonth()
{
    const QDate d = m_gridDate;
    if (d.year() == 1 && d.month() == 1)
        return;
    const int month = d.month() == 1 ? 12 : d.month() - 1;
    setGridDate(clampedDate(month == 12 ? d.year() - 1 : d.year(), month, d.day()));
}

void TCalendarDlg::NextYear()
{
    if (m_gridDate.year() < 9999)
        setGridDate(clampedDate(m_gridDate.year() + 1, m_gridDate.month(), m_gridDate.day()));
}

void TCalendarDlg::PrevYear()
{
    if (m_gridDate.year() > 1)
        setGridDate(clampedDate(m_gridDate.year() - 1, m_gridDate.month(), m_gridDate.day()));
}

QString TCalendarDlg::GetDateText() const
{
    return m_dates.formatShort(m_chosen);
}

int TCalendarDlg::GetWeekNumber() const
{
    return WeekNumber(chosenDateValue());
}

bool TCalendarDlg::Execute(bool focusOk, const QString& captionPrefix)
{
    m_captionPrefix = captionPrefix;
    m_focusOk = focusOk;
    if (isVisible())
        hide();
    m_todayChosen = false;
    setWindowTitle(caption());
    exec();
    return m_confirmed;
}

void TCalendarDlg::BtnOKClick()
{
    m_confirmed = true;
    m_todayChosen = false;
    accept();
}

void TCalendarDlg::BtnVandaagClick()
{
    const QDateTime now = m_clock.now();
    setGridDate(now.date());
    // The spins keep their values; only the held time of day follows the clock.
    m_timeOfDay = now.time().msecsSinceStartOfDay() / 86400000.0;
    m_confirmed = true;
    m_todayChosen = true;
    accept();
}

void TCalendarDlg::BtnCancelClick()
{
    reject();
}

void TCalendarDlg::reject()
{
    // Escape and the window-close command end as Cancel does.
    m_confirmed = false;
    m_todayChosen = false;
    QDialog::reject();
}

void TCalendarDlg::focusStartButton()
{
    (m_focusOk ? m_btnOK : m_btnCancel)->setFocus(Qt::ActiveWindowFocusReason);
}

void TCalendarDlg::showEvent(QShowEvent* event)
{
    setWindowTitle(caption());
    QDialog::showEvent(event);
    focusStartButton();
}

bool TCalendarDlg::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && isVisible())
        focusStartButton();
    return handled;
}

bool TCalendarDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calendar && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        switch (key->key()) {
        case Qt::Key_PageUp:
            ctrl ? PrevYear() : PrevMonth();
            return true;
        case Qt::Key_PageDown:
            ctrl ? NextYear() : NextMonth();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            BtnOKClick();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
