#include "engine/WordOrderForm.h"

#include "engine/SentenceBuilder.h"
#include "engine/TranslateForm.h"
#include "platform/Clock.h"
#include "platform/Help.h"
#include "support/ClrBtn.h"
#include "support/ProgramFont.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

namespace {

struct Sample
{
    int offset;
    const char* english;
    const char* dutch;
};

constexpr Sample kSamples[] = {
    {-3, "go to bank", "naar de bank"},
    {-2, "go to Barber", "naar de kapper"},
    {-1, "wash myself (yearly)", "jaarlijkse douchebeurt"},
    {0, "sleep all day", "uitslapen"},
    {1, "day off", "vrije dag"},
    {2, "pay taxes", "belasting betalen"},
    {3, "first day of holyday", "eerste vakantiedag"},
    {4, "go shopping", "winkelen"},
    {5, "theater !", "theater !"},
};

constexpr int kSlotLeft = 12;
constexpr int kSlotTop = 28;
constexpr int kGroupWidth = 560;
constexpr int kGroupHeight = 96;

} // namespace

SampleMemo::SampleMemo(QWidget* parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void SampleMemo::clearAlerts()
{
    m_lines.clear();
    clear();
}

void SampleMemo::appendAlertLine(const QString& text, quint32 colour)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!m_lines.empty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(colourFromRef(colour));
    cursor.insertText(text, format);
    m_lines.push_back({text, colour});
}

void SampleMemo::moveCaretToStart()
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QColor SampleMemo::lineColour(int line) const
{
    return colourFromRef(m_lines.at(static_cast<size_t>(line)).colour);
}

TWordOrderForm::TWordOrderForm(Language language, PhraseTable& phrases, SentenceBuilder& builder, const Clock& clock,
    HelpService& help, QString helpFile, TTranslateForm& translateForm, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_language(language)
    , m_phrases(phrases)
    , m_builder(builder)
    , m_clock(clock)
    , m_help(help)
    , m_helpFile(std::move(helpFile))
    , m_translateForm(translateForm)
{
    setObjectName(QStringLiteral("WordOrderForm"));
    setFont(programFont());
    setModal(true);
    createControls();
    applyWindowColours(this);
    setTexts();
    fillComboBox();
    LayoutSlots();
    m_slotsAtOpen = m_phrases.slotTokens();
}

void TWordOrderForm::createControls()
{
    m_wordOrderGroup = new QGroupBox(this);
    m_wordOrderGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_wordOrderGroup->setFixedSize(kGroupWidth, kGroupHeight);

    QPalette pink = palette();
    pink.setColor(QPalette::WindowText, QColor(Qt::magenta));
    for (int i = 0; i < PhraseTable::kSlots; ++i) {
        auto* label = new QLabel(m_wordOrderGroup);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setPalette(pink);
        label->setCursor(Qt::PointingHandCursor);
        // Reachable by Tab; Space or Enter acts as a click.
        label->setFocusPolicy(Qt::StrongFocus);
        label->installEventFilter(this);
        m_labels[static_cast<size_t>(i)] = label;
    }

    m_comboBox = new QComboBox(m_wordOrderGroup);
    m_comboBox->setObjectName(QStringLiteral("ComboBox"));
    m_comboBox->setEditable(false);
    m_comboBox->hide();

    m_memo = new SampleMemo(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setMinimumHeight(220);

    m_translateBtn = new TClrBtn(this);
    m_translateBtn->setObjectName(QStringLiteral("TranslateBtn"));
    m_okBtn = new TClrBtn(QStringLiteral("&OK"), this);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    m_okBtn->setDefault(true);
    m_cancelBtn = new TClrBtn(this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_helpBtn = new TClrBtn(QStringLiteral("&Help"), this);
    m_helpBtn->setObjectName(QStringLiteral("HelpBtn"));

    m_statusPanel = new QLabel(this);
    m_statusPanel->setObjectName(QStringLiteral("StatusPanel"));
    m_statusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_statusPanel->setMinimumHeight(22);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_translateBtn);
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    buttons->addWidget(m_helpBtn);

    auto* main = new QVBoxLayout(this);
    main->addWidget(m_wordOrderGroup);
    main->addWidget(m_memo);
    main->addLayout(buttons);
    main->addWidget(m_statusPanel);
    main->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* previous = nullptr;
    for (QLabel* label : m_labels) {
        if (previous)
            setTabOrder(previous, label);
        previous = label;
    }
    for (QWidget* w :
        {static_cast<QWidget*>(m_comboBox), static_cast<QWidget*>(m_memo), static_cast<QWidget*>(m_translateBtn),
            static_cast<QWidget*>(m_okBtn), static_cast<QWidget*>(m_cancelBtn), static_cast<QWidget*>(m_helpBtn)}) {
        setTabOrder(previous, w);
        previous = w;
    }

    connect(m_comboBox, &QComboBox::activated, this, &TWordOrderForm::ComboBoxChange);
    connect(m_translateBtn, &QPushButton::clicked, this, &TWordOrderForm::TranslateBtnClick);
    connect(m_okBtn, &QPushButton::clicked, this, &TWordOrderForm::OKBtnClick);
    connect(m_cancelBtn, &QPushButton::clicked, this, &TWordOrderForm::CancelBtnClick);
    connect(m_helpBtn, &QPushButton::clicked, this, &TWordOrderForm::HelpBtnClick);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TWordOrderForm::HelpBtnClick);
}

void TWordOrderForm::setTexts()
{
    const Language l = m_language;
    m_wordOrderGroup->setTitle(pick(l, " Volgorde der &woorden in waarschuwing ", " Order of &Words in Alert "));
    m_statusPanel->setText(pick(l, " Om de volgorde te wijzigen: Klik een roze item, selecteer uit lijst",
        " To change word order: Click pink item, select from list"));
    m_translateBtn->setText(pick(l, "&Vertalen", "&Translate"));
    m_translateBtn->setToolTip(pick(l, "Vertaal waarschuwingen", "Vertaal alerts"));
    m_okBtn->setToolTip(pick(l, "Accepteer volgorde", "Accept word order"));
    m_cancelBtn->setText(pick(l, "&Annuleren", "&Cancel"));
    m_cancelBtn->setToolTip(pick(l, "Negeer wijzigingen", "Ignore changes"));
    m_helpBtn->setToolTip(pick(l, "Hulp over woordvolgorde", "Help on word order"));
    setWindowTitle(caption());
}

void TWordOrderForm::setCaptionPrefix(const QString& prefix)
{
    m_captionPrefix = prefix;
    setWindowTitle(caption());
}

QString TWordOrderForm::caption() const
{
    return m_captionPrefix + pick(m_language, " -  Volgorde der woorden", " -  Word Order");
}

void TWordOrderForm::fillComboBox()
{
    m_comboBox->clear();
    for (const QString& token : PhraseTable::tokens(m_language))
        m_comboBox->addItem(token);
}

void TWordOrderForm::LayoutSlots()
{
    int x = kSlotLeft;
    for (int i = 0; i < PhraseTable::kSlots; ++i) {
        QLabel* label = m_labels[static_cast<size_t>(i)];
        label->setText(m_phrases.slot(i));
        label->adjustSize();
        label->move(x, kSlotTop);
        x += label->width();
    }
    m_comboBox->move(kSlotLeft, kSlotTop + m_labels[0]->height() + 12);
}

void TWordOrderForm::ShowSamples()
{
    if (m_showingSamples)
        return;
    m_showingSamples = true;
    const SentenceBuilder::Mode previousMode = m_builder.mode();
    const QDateTime now = m_clock.now();
    m_builder.setNow(now);
    m_builder.setCustomColour(m_sampleCustomColour);
    m_builder.setMode(SentenceBuilder::Mode::Preview);
    m_builder.setPreviewSink(m_memo);

    m_memo->setUpdatesEnabled(false);
    m_memo->clearAlerts();
    m_memo->appendAlertLine(QStringLiteral("Voorbeeld:"), 0);
    m_memo->appendAlertLine(QString(), 0);
    const bool dutch = m_language == Language::Dutch;
    for (const Sample& s : kSamples)
        m_builder.BuildAlertLine(s.offset + 10, QString::fromUtf8(dutch ? s.dutch : s.english), QStringLiteral("0"));
    m_memo->moveCaretToStart();
    m_memo->setUpdatesEnabled(true);

    m_builder.setPreviewSink(nullptr);
    m_builder.setMode(previousMode);
    m_samplesGeneration = m_phrases.generation();
    m_samplesDate = now.date();
    m_showingSamples = false;
}

void TWordOrderForm::LabelClick(int slot)
{
    if (slot < 1 || slot > PhraseTable::kSlots)
        return;
    m_chosenSlot = slot;
    m_comboBox->setCurrentIndex(m_comboBox->findText(m_phrases.slot(slot - 1)));
    m_comboBox->adjustSize();
    const QLabel* label = m_labels[static_cast<size_t>(slot - 1)];
    const int x = std::min(label->x(), m_wordOrderGroup->width() - m_comboBox->width() - kSlotLeft);
    m_comboBox->move(std::max(kSlotLeft, x), m_comboBox->y());
    m_comboBox->show();
    m_comboBox->setFocus(Qt::OtherFocusReason);
    m_comboBox->showPopup();
}

void TWordOrderForm::ComboBoxChange(int index)
{
    if (m_chosenSlot < 1 || index < 0)
        return;
    m_phrases.setSlot(m_chosenSlot - 1, m_comboBox->itemText(index));
    m_comboBox->hide();
    m_labels[static_cast<size_t>(m_chosenSlot - 1)]->setFocus(Qt::OtherFocusReason);
    LayoutSlots();
    ShowSamples();
}

void TWordOrderForm::TranslateBtnClick()
{
    m_translateForm.setCaptionPrefix(m_captionPrefix);
    m_translateForm.fillFields();
    if (m_translateForm.exec() == QDialog::Accepted)
        m_translateForm.takeWords();
    ShowSamples();
}

void TWordOrderForm::OKBtnClick()
{
    m_open = false;
    // A failed write has been reported; the window closes all the same.
    if (m_savePhraseTable)
        m_savePhraseTable();
    accept();
}

void TWordOrderForm::CancelBtnClick()
{
    reject();
}

void TWordOrderForm::reject()
{
    restoreSlots();
    QDialog::reject();
}

void TWordOrderForm::restoreSlots()
{
    if (m_open && m_phrases.slotTokens() != m_slotsAtOpen)
        m_phrases.setSlots(m_slotsAtOpen);
    m_open = false;
    m_comboBox->hide();
    m_chosenSlot = 0;
    LayoutSlots();
}

void TWordOrderForm::HelpBtnClick()
{
    m_help.showTopic(m_helpFile, kHelpTopic);
}

void TWordOrderForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        m_slotsAtOpen = m_phrases.slotTokens();
        m_open = true;
        m_chosenSlot = 0;
        m_comboBox->hide();
        LayoutSlots();
        ShowSamples();
    }
    QDialog::showEvent(event);
}

void TWordOrderForm::paintEvent(QPaintEvent* event)
{
    if (m_samplesGeneration != m_phrases.generation() || m_samplesDate != m_clock.now().date())
        ShowSamples();
    QDialog::paintEvent(event);
}

bool TWordOrderForm::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < PhraseTable::kSlots; ++i) {
        if (watched != m_labels[static_cast<size_t>(i)])
            continue;
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            LabelClick(i + 1);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                LabelClick(i + 1);
                return true;
            }
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}
