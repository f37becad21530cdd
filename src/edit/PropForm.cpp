#include "edit/PropForm.h"

#include "edit/CalendarDlg.h"
#include "edit/ColourDialog.h"
#include "model/AlertList.h"
#include "model/DateText.h"
#include "platform/Clock.h"
#include "platform/Help.h"
#include "platform/UserError.h"
#include "session/AlertRow.h"
#include "session/AlertSession.h"
#include "settings/Settings.h"
#include "support/ClrBtn.h"
#include "support/MessageBox.h"
#include "support/ProgramFont.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

template <typename T> T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

struct WhenCaption
{
    const char* name;
    const char* dutch;
    const char* english;
};

constexpr std::array<WhenCaption, TPropForm::kWhenCount> kWhenCaptions {{
    {"RadioO", "Eenmaal", "Once"},
    {"RadioED", "Elke Dag", "Every Day"},
    {"RadioEW", "Elke Week", "Every Week"},
    {"RadioEOW", "Elke Oneven Week", "Every Odd Week"},
    {"RadioEEW", "Elke Even Week", "Every Even Week"},
    {"RadioEFW", "Elke Vierde Week", "Every Fourth Week"},
    {"RadioEM", "Elke Maand", "Every Month"},
    {"RadioEOM", "Elke Oneven Maand", "Every Odd Month"},
    {"RadioEEM", "Elke Even Maand", "Every Even Month"},
    {"RadioEQ", "Elk Kwartaal", "Every Quarter"},
    {"RadioEHY", "Elk Half Jaar", "Every Half Year"},
    {"RadioEY", "Elk Jaar", "Every Year"},
}};
constexpr int kEveryMonth = 6;

// Qt has no application-wide tool-tip duration: this filter shows every tool-tip of the program
// that has no duration of its own for the given time.
class ToolTipDuration final : public QObject
{
public:
    ToolTipDuration(int msec, QObject* parent)
        : QObject(parent)
        , m_msec(msec)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->toolTip().isEmpty() || widget->toolTipDuration() >= 0)
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), m_msec);
        return true;
    }

private:
    int m_msec;
};

} // namespace

const std::array<const char*, TPropForm::kWhenCount> TPropForm::kWhenCodes {
    "O", "ED", "EW", "EOW", "EEW", "EFW", "EM", "EOM", "EEM", "EQ", "EHY", "EY"};

TPropForm::TPropForm(
    Language language, AlertSession& session, Settings& settings, TCalendarDlg& calendar, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_language(language)
    , m_session(session)
    , m_list(session.list())
    , m_dateText(session.dateText())
    , m_settings(settings)
    , m_calendar(calendar)
{
    setObjectName(QStringLiteral("PropForm"));
    setFont(programFont());
    setModal(true);
    setProperty(HelpTopic::kProperty, kHelpTopic);
    createControls();
    applyWindowColours(this);
    setTexts();
    m_whenRadios[kEveryMonth]->setChecked(true);
    m_spinEdit->setValue(0);
    setCustomColourChoice(false);
    setSampleColour(0);
    if (qApp)
        qApp->installEventFilter(new ToolTipDuration(kToolTipDuration, this));
}

void TPropForm::createControls()
{
    m_whenGroup = named<QGroupBox>(this, "GroupBox1");
    auto* whenLayout = new QVBoxLayout(m_whenGroup);
    for (int i = 0; i < kWhenCount; ++i) {
        auto* radio = named<QRadioButton>(m_whenGroup, kWhenCaptions[static_cast<size_t>(i)].name);
        m_whenRadios[static_cast<size_t>(i)] = radio;
        whenLayout->addWidget(radio);
    }

    m_aheadGroup = named<QGroupBox>(this, "GroupBox2");
    m_spinEdit = named<QSpinBox>(m_aheadGroup, "SpinEdit");
    m_spinEdit->setRange(0, 31);
    m_defaultBtn = named<QPushButton>(m_aheadGroup, "DefaultBtn");
    m_defaultBtn->setAutoDefault(false);
    m_speedInfo = named<QToolButton>(m_aheadGroup, "SpeedInfo");
    m_speedInfo->setText(QStringLiteral("?"));
    auto* aheadLayout = new QHBoxLayout(m_aheadGroup);
    aheadLayout->addWidget(m_spinEdit);
    aheadLayout->addWidget(m_defaultBtn);
    aheadLayout->addWidget(m_speedInfo);

    m_dateGroup = named<QGroupBox>(this, "GroupBox3");
    m_dateEdit = named<QLineEdit>(m_dateGroup, "DateEdit");
    m_dateEdit->installEventFilter(this);
    m_nowBtn = named<QPushButton>(m_dateGroup, "NowBtn");
    m_nowBtn->setAutoDefault(false);
    auto* dateLayout = new QHBoxLayout(m_dateGroup);
    dateLayout->addWidget(m_dateEdit, 1);
    dateLayout->addWidget(m_nowBtn);

    m_colorBox = named<QGroupBox>(this, "ColorBox");
    m_defaultRadio = named<QRadioButton>(m_colorBox, "DefaultRadio");
    m_customRadio = named<QRadioButton>(m_colorBox, "CustomRadio");
    m_colorBtn = named<QPushButton>(m_colorBox, "ColorBtn");
    m_colorBtn->setAutoDefault(false);
    m_testPanel = named<QLabel>(m_colorBox, "TestPanel");
    m_testPanel->setText(QStringLiteral("Test"));
    m_testPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_testPanel->setAlignment(Qt::AlignCenter);
    m_testPanel->setAutoFillBackground(true);
    m_testPanel->setMinimumWidth(64);
    auto* colourLayout = new QGridLayout(m_colorBox);
    colourLayout->addWidget(m_defaultRadio, 0, 0);
    colourLayout->addWidget(m_customRadio, 1, 0);
    colourLayout->addWidget(m_colorBtn, 0, 1);
    colourLayout->addWidget(m_testPanel, 1, 1);

    m_propMemo = named<QPlainTextEdit>(this, "PropMemo");
    m_propMemo->setTabChangesFocus(true);
    m_propMemo->setFixedHeight(QFontMetrics(m_propMemo->font()).lineSpacing() * 3 + 12);

    m_okBtn = named<QPushButton>(this, "OKBtn");
    m_okBtn->setDefault(true);
    m_cancelBtn = named<QPushButton>(this, "CancelBtn");
    m_cancelBtn->setAutoDefault(false);
    m_helpBtn = named<QPushButton>(this, "HelpBtn");
    m_helpBtn->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(m_aheadGroup);
    right->addWidget(m_dateGroup);
    right->addWidget(m_colorBox);
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    buttons->addWidget(m_helpBtn);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_whenGroup, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(m_propMemo, 1, 0, 1, 2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    QList<QWidget*> order(m_whenRadios.begin(), m_whenRadios.end());
    order << m_spinEdit << m_defaultBtn << m_speedInfo << m_dateEdit << m_nowBtn << m_defaultRadio << m_customRadio
          << m_colorBtn << m_propMemo << m_okBtn << m_cancelBtn << m_helpBtn;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_defaultBtn, &QPushButton::clicked, this, &TPropForm::DefaultBtnClick);
    connect(m_speedInfo, &QToolButton::clicked, this, &TPropForm::SpeedInfoClick);
    connect(m_nowBtn, &QPushButton::clicked, this, &TPropForm::NowBtnClick);
    connect(m_defaultRadio, &QRadioButton::clicked, this, &TPropForm::DefaultRadioClick);
    connect(m_customRadio, &QRadioButton::clicked, this, &TPropForm::DefaultRadioClick);
    connect(m_colorBtn, &QPushButton::clicked, this, &TPropForm::ColorBtnClick);
    connect(m_okBtn, &QPushButton::clicked, this, &TPropForm::OKBtnClick);
    connect(m_cancelBtn, &QPushButton::clicked, this, &TPropForm::CancelBtnClick);
    connect(m_helpBtn, &QPushButton::clicked, this, &TPropForm::HelpBtnClick);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TPropForm::HelpBtnClick);
}

void TPropForm::setTexts()
{
    const Language l = m_language;
    setWindowTitle(caption());
    m_whenGroup->setTitle(pick(l, " &Wanneer waarschuwen ", " &When to Alert "));
    m_propMemo->setAccessibleName(pick(l, "Bericht", "Message"));
    for (int i = 0; i < kWhenCount; ++i) {
        const WhenCaption& c = kWhenCaptions[static_cast<size_t>(i)];
        m_whenRadios[static_cast<size_t>(i)]->setText(pick(l, c.dutch, c.english));
    }
    m_aheadGroup->setTitle(pick(l, " Aantal dagen &vooraf ", " Nr. of days &ahead "));
    m_defaultBtn->setText(pick(l, "&Standaard", "&Default"));
    m_speedInfo->setToolTip(pick(l, "Het Aantal Dagen Vooraf kan hier per regel worden ingesteld.",
        "The Number of Days Before can be entered here."));
    m_dateGroup->setTitle(pick(l, " &Datum 1e Gebeurtenis ", " Date of &first Event "));
    m_dateEdit->setToolTip(QStringLiteral("Doubleclick for Calendar"));
    m_nowBtn->setText(pick(l, "Vand&aag", "&Now"));
    m_colorBox->setTitle(pick(l, " &Kleur ", " Colo&r "));
    m_defaultRadio->setText(pick(l, "Standaardkleur", "Default Color"));
    m_customRadio->setText(pick(l, "Keuzekleur", "Custom Color"));
    m_colorBtn->setText(pick(l, "S&electeer Kleur", "&Select Color"));
    m_okBtn->setText(QStringLiteral("&OK"));
    m_okBtn->setToolTip(pick(l, "Accepteer Wijzigingen in Eigenschappen", "Accept Changes in Properties"));
    m_cancelBtn->setText(pick(l, "A&nnuleren", "&Cancel"));
    m_cancelBtn->setToolTip(pick(l, "Negeer Wijzigingen in Eigenschappen", "Ignore Changes in Properties"));
    m_helpBtn->setText(QStringLiteral("&Help"));
    m_helpBtn->setToolTip(pick(l, "Hulp bij Eigenschappen", "Help on Properties"));
}

QString TPropForm::caption() const
{
    return m_captionPrefix + pick(m_language, " - Eigenschappen", " - Properties");
}

void TPropForm::setCaptionPrefix(const QString& prefix)
{
    m_captionPrefix = prefix;
    setWindowTitle(caption());
}

void TPropForm::setHelp(HelpService* help, const QString& helpFile)
{
    m_help = help;
    m_helpFile = helpFile;
    m_calendar.setHelp(help, helpFile);
}

void TPropForm::setCurrentRow(int gridRow)
{
    m_row = gridRow;
    m_reopening = false;
}

bool TPropForm::rowValid() const
{
    return m_row >= 1 && m_row < m_list.gridRowCount();
}

void TPropForm::prepareForAdd(const QString& whenCode)
{
    m_newAlert = true;
    m_reopening = false;
    if (!whenCode.isEmpty())
        selectWhenCode(whenCode);
    setDateText(QString());
    setMessage(QString());
    setCustomColourChoice(m_list.customColour());
    setDaysAhead(m_settings.daysAhead);
}

void TPropForm::prepareForEdit(int gridRow)
{
    setCurrentRow(gridRow);
    m_newAlert = false;
    if (!rowValid())
        return;
    setDateText(QStringLiteral("  ") + m_list.cell(AlertList::FirstDate, m_row));
    selectWhenCode(m_list.cell(AlertList::When, m_row));
    const QString ahead = m_list.cell(AlertList::Ahead, m_row);
    setDaysAhead(ahead.isEmpty() ? m_settings.daysAhead : tryDecimalCellValue(ahead).value_or(m_settings.daysAhead));
    setCustomColourChoice(m_list.customColour());
    if (m_list.cell(AlertList::ColourText, m_row).trimmed().isEmpty())
        m_list.setCell(AlertList::ColourText, m_row, QStringLiteral("0"));
    setSampleColour(
        m_list.customColour() ? tryColourTextValue(m_list.cell(AlertList::ColourText, m_row)).value_or(0) : 0);
    setMessage(m_list.cell(AlertList::Message, m_row));
}

void TPropForm::setDateText(const QString& fieldText)
{
    m_dateEdit->setText(fieldText);
}

QString TPropForm::dateText() const
{
    return m_dateEdit->text();
}

bool TPropForm::selectWhenCode(const QString& code)
{
    for (int i = 0; i < kWhenCount; ++i) {
        if (code == QLatin1String(kWhenCodes[static_cast<size_t>(i)])) {
            m_whenRadios[static_cast<size_t>(i)]->setChecked(true);
            return true;
        }
    }
    return false;
}

QString TPropForm::selectedWhenCode() const
{
    for (int i = 0; i < kWhenCount; ++i) {
        if (m_whenRadios[static_cast<size_t>(i)]->isChecked())
            return QString::fromLatin1(kWhenCodes[static_cast<size_t>(i)]);
    }
    return QString();
}

void TPropForm::setDaysAhead(int days)
{
    m_spinEdit->setValue(days);
}

int TPropForm::daysAhead() const
{
    return m_spinEdit->value();
}

void TPropForm::setCustomColourChoice(bool custom)
{
    (custom ? m_customRadio : m_defaultRadio)->setChecked(true);
    updateColourControls();
}

bool TPropForm::customColourChoice() const
{
    return m_customRadio->isChecked();
}

void TPropForm::updateColourControls()
{
    const bool custom = m_customRadio->isChecked();
    m_testPanel->setVisible(custom);
    m_colorBtn->setEnabled(custom);
}

void TPropForm::setSampleColour(quint32 colourValue)
{
    m_sampleColour = colourValue & 0xFFFFFF;
    QPalette pal = m_testPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, colourFromRef(m_sampleColour));
    m_testPanel->setPalette(pal);
}

void TPropForm::setMessage(const QString& text)
{
    m_propMemo->setPlainText(text);
}

QString TPropForm::message() const
{
    return m_propMemo->toPlainText();
}

void TPropForm::showEvent(QShowEvent* event)
{
    setWindowTitle(caption());
    if (!m_reopening)
        setCustomColourChoice(m_list.customColour());
    QDialog::showEvent(event);
    if (m_reopening) {
        m_reopening = false;
        m_dateEdit->setFocus();
    }
}

bool TPropForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dateEdit) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            DateEditDblClick();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keyboard way to the calendar, as in a date field: F4 or Alt+Down.
            if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
                DateEditDblClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TPropForm::storedDate() const
{
    return AlertRow::storedDateText(m_dateEdit->text(), m_dateText.dates().shortDatePattern());
}

void TPropForm::DateEditDblClick()
{
    const QString text = m_dateEdit->text();
    if (text.isEmpty()) {
        // The calendar's date may be whatever a week-number user set last.
        m_calendar.SetToday();
    } else {
        try {
            double value = 0;
            try {
                value = m_dateText.ParseDateText(storedDate());
            } catch (const UserError&) {
                // The parser's message names the text as the user sees it.
                value = m_dateText.ParseDateText(text);
            }
            m_calendar.SetDateTime(value);
        } catch (const UserError& e) {
            MessageBox::critical(this, QStringLiteral("Kalvento"), e.message());
            return;
        }
    }
    if (m_calendar.Execute(true, m_captionPrefix))
        m_dateEdit->setText(QStringLiteral("  ") + m_calendar.GetDateText());
}

void TPropForm::NowBtnClick()
{
    m_dateEdit->setText(QStringLiteral("  ") + m_dateText.dates().formatShort(m_calendar.clock().now().date()));
}

void TPropForm::DefaultBtnClick()
{
    m_spinEdit->setValue(m_settings.daysAhead);
}

void TPropForm::SpeedInfoClick()
{
    QToolTip::showText(m_speedInfo->mapToGlobal(m_speedInfo->rect().bottomLeft()), m_speedInfo->toolTip(), m_speedInfo,
        QRect(), kToolTipDuration);
}

void TPropForm::DefaultRadioClick()
{
    updateColourControls();
    if (m_customRadio->isChecked() && rowValid())
        setSampleColour(tryColourTextValue(m_list.cell(AlertList::ColourText, m_row)).value_or(0));
}

void TPropForm::ColorBtnClick()
{
    if (!m_customRadio->isChecked()) {
        setSampleColour(0);
        return;
    }
    const QColor picked = ColourDialog::getColour(colourFromRef(m_sampleColour), this, m_colorBtn->text());
    if (picked.isValid())
        setSampleColour(colourRefOf(picked));
}

void TPropForm::refuseDate(const QString& typed)
{
    MessageBox::critical(this, QStringLiteral("Kalvento"),
        AlertRow::invalidDateText(m_language, typed, m_dateText.dates().shortDatePattern()), QMessageBox::Ok,
        QMessageBox::Ok);
    m_reopening = true;
    done(kInvalidDate);
}

void TPropForm::OKBtnClick()
{
    const QString text = m_dateEdit->text();
    if (text.isEmpty()) {
        // A new alert without a date would be kept as an empty row and its message lost.
        if (m_newAlert)
            refuseDate(text);
        else
            accept();
        return;
    }
    const QString stored = storedDate();
    bool readable = true;
    try {
        // A month name the parser finds no letters of gives day 0 (30 Dec 1899) without an error.
        readable = m_dateText.ParseDateText(stored) != 0;
    } catch (const UserError&) {
        readable = false;
    }
    if (!readable) {
        refuseDate(text);
        return;
    }
    if (!rowValid()) {
        // No row to write to: nothing can be kept, so the dialog ends as Cancel.
        reject();
        return;
    }

    AlertRowInput input;
    input.dateText = stored;
    input.whenCode = selectedWhenCode();
    input.daysAhead = m_spinEdit->value();
    input.message = m_propMemo->toPlainText();
    input.customColour = m_customRadio->isChecked();
    input.colour = m_sampleColour;
    const QString written = m_session.writeRow(m_row, input);
    if (written != input.message)
        m_propMemo->setPlainText(written);
    accept();
}

void TPropForm::CancelBtnClick()
{
    reject();
}

void TPropForm::HelpBtnClick()
{
    if (m_help)
        m_help->showTopic(m_helpFile, kHelpTopic);
}
