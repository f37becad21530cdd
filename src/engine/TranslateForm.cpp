#include "engine/TranslateForm.h"

#include "platform/Help.h"
#include "support/ClrBtn.h"
#include "support/ProgramFont.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

struct FieldInfo
{
    PhraseTable::Word word;
    const char* name;
    const char* label;
};

// The labels are the same in both languages.
constexpr FieldInfo kElements[] = {
    {PhraseTable::In, "OverEdit", "in:"},
    {PhraseTable::Days, "DagenEdit", "days:"},
    {PhraseTable::Ago, "GeledenEdit", "ago:"},
    {PhraseTable::NoAlerts, "NoAlertsEdit", "No Alerts:"},
    {PhraseTable::DayBeforeYesterday, "EerGisterenEdit", "the day before yesterday:"},
    {PhraseTable::Yesterday, "GisterenEdit", "yesterday:"},
    {PhraseTable::Today, "VandaagEdit", "today:"},
    {PhraseTable::Tomorrow, "MorgenEdit", "tomorrow:"},
    {PhraseTable::DayAfterTomorrow, "OvermorgenEdit", "the day after tomorrow:"},
    {PhraseTable::Text1, "Text1Edit", "Text 1:"},
    {PhraseTable::Text2, "Text2Edit", "Text 2:"},
    {PhraseTable::Text3, "Text3Edit", "Text 3:"},
};

constexpr FieldInfo kNumbers[] = {
    {PhraseTable::One, "EenEdit", "One:"},
    {PhraseTable::Two, "TweeEdit", "Two:"},
    {PhraseTable::Three, "DrieEdit", "Three:"},
    {PhraseTable::Four, "VierEdit", "Four:"},
    {PhraseTable::Five, "VijfEdit", "Five:"},
    {PhraseTable::Six, "ZesEdit", "Six:"},
    {PhraseTable::Seven, "ZevenEdit", "Seven:"},
    {PhraseTable::Eight, "AchtEdit", "Eight:"},
    {PhraseTable::Nine, "NegenEdit", "Nine:"},
};

constexpr int kMargin = 8;

} // namespace

TTranslateForm::TTranslateForm(
    Language language, PhraseTable& phrases, HelpService& help, QString helpFile, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_language(language)
    , m_phrases(phrases)
    , m_help(help)
    , m_helpFile(std::move(helpFile))
{
    setObjectName(QStringLiteral("TranslateForm"));
    setFont(programFont());
    setModal(true);
    createControls();
    applyWindowColours(this);
    setWindowTitle(caption());
    sizeToGroups();
}

void TTranslateForm::createControls()
{
    const Language l = m_language;
    auto addFields = [this](QGroupBox* group, QGridLayout* grid, const auto& infos, int rowsPerColumn) {
        int index = 0;
        for (const FieldInfo& info : infos) {
            auto* edit = new QLineEdit(group);
            edit->setObjectName(QString::fromLatin1(info.name));
            edit->setMinimumWidth(200);
            // What the phrase table file keeps of a word.
            edit->setMaxLength(2047);
            auto* label = new QLabel(QString::fromLatin1(info.label), group);
            label->setObjectName(QString::fromLatin1(info.name).chopped(4) + QStringLiteral("Label"));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setBuddy(edit);
            const int row = index % rowsPerColumn;
            const int column = 2 * (index / rowsPerColumn);
            grid->addWidget(label, row, column);
            grid->addWidget(edit, row, column + 1);
            m_fields[info.word] = edit;
            ++index;
        }
    };

    m_elementsGroup = new QGroupBox(pick(l, "&Elementen van de waarschuwing", "&Elements of the alert"), this);
    m_elementsGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid1 = new QGridLayout;
    addFields(m_elementsGroup, grid1, kElements, 6);
    m_helpPanel = new QLabel(pick(l, "Vul de juiste vertaling in", "Enter the right translation"), m_elementsGroup);
    m_helpPanel->setObjectName(QStringLiteral("HelpPanel"));
    m_helpPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_helpPanel->setAlignment(Qt::AlignCenter);
    m_helpPanel->setMinimumHeight(24);
    auto* box1 = new QVBoxLayout(m_elementsGroup);
    box1->addLayout(grid1);
    box1->addWidget(m_helpPanel);

    m_numbersGroup = new QGroupBox(pick(l, "&Nummers", "&Numbers"), this);
    m_numbersGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto* grid2 = new QGridLayout(m_numbersGroup);
    addFields(m_numbersGroup, grid2, kNumbers, 3);
    for (QLineEdit* e : m_numbersGroup->findChildren<QLineEdit*>())
        e->setMinimumWidth(90);

    m_okBtn = new TClrBtn(QStringLiteral("&OK"), this);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    m_okBtn->setToolTip(pick(l, "Accepteer vertaling", "Accept translation"));
    m_okBtn->setDefault(true);
    m_cancelBtn = new TClrBtn(pick(l, "&Annuleren", "&Cancel"), this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelBtn->setToolTip(pick(l, "Negeer wijzigingen", "Ignore changes"));
    m_helpBtn = new TClrBtn(pick(l, "&Help", "&Help"), this);
    m_helpBtn->setObjectName(QStringLiteral("HelpBtn"));
    m_helpBtn->setToolTip(pick(l, "Hulp bij vertalen", "Help on translation"));

    QWidget* previous = nullptr;
    for (const FieldInfo& info : kElements) {
        if (previous)
            setTabOrder(previous, m_fields[info.word]);
        previous = m_fields[info.word];
    }
    for (const FieldInfo& info : kNumbers) {
        setTabOrder(previous, m_fields[info.word]);
        previous = m_fields[info.word];
    }
    for (QWidget* b :
        {static_cast<QWidget*>(m_okBtn), static_cast<QWidget*>(m_cancelBtn), static_cast<QWidget*>(m_helpBtn)}) {
        setTabOrder(previous, b);
        previous = b;
    }

    connect(m_okBtn, &QPushButton::clicked, this, &TTranslateForm::OKBtnClick);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpBtn, &QPushButton::clicked, this, &TTranslateForm::HelpBtnClick);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TTranslateForm::HelpBtnClick);
}

// The groups are placed by hand: the window's size follows from the first group's margins.
void TTranslateForm::sizeToGroups()
{
    m_elementsGroup->adjustSize();
    m_elementsGroup->move(kMargin, kMargin);
    const QRect g1 = m_elementsGroup->geometry();

    const int buttonWidth
        = std::max({m_okBtn->sizeHint().width(), m_cancelBtn->sizeHint().width(), m_helpBtn->sizeHint().width(), 90});
    const int buttonHeight = m_okBtn->sizeHint().height();

    m_numbersGroup->adjustSize();
    const int group2Width = std::max(m_numbersGroup->width(), g1.width() - buttonWidth - kMargin);
    const int group2Height = std::max(m_numbersGroup->height(), 3 * buttonHeight + 4 * kMargin);
    m_numbersGroup->setGeometry(g1.x(), g1.y() + g1.height() + kMargin, group2Width, group2Height);
    if (group2Width + kMargin + buttonWidth > g1.width())
        m_elementsGroup->resize(group2Width + kMargin + buttonWidth, g1.height());

    const QRect g1now = m_elementsGroup->geometry();
    const QRect g2 = m_numbersGroup->geometry();
    const int buttonX = g1now.x() + g1now.width() - buttonWidth;
    int y = g2.y() + kMargin + 8;
    for (TClrBtn* b : {m_okBtn, m_cancelBtn, m_helpBtn}) {
        b->setGeometry(buttonX, y, buttonWidth, buttonHeight);
        y += buttonHeight + kMargin;
    }

    const int innerWidth = g1now.width() + 2 * g1now.x();
    const int innerHeight = static_cast<int>(std::lround(g2.y() + g2.height() + 1.5 * g1now.y()));
    setFixedSize(innerWidth, innerHeight);
}

void TTranslateForm::setCaptionPrefix(const QString& prefix)
{
    m_captionPrefix = prefix;
    setWindowTitle(caption());
}

QString TTranslateForm::caption() const
{
    return m_captionPrefix + pick(m_language, " -  Vertaal waarschuwing", " -  Translate Alert");
}

void TTranslateForm::fillFields()
{
    for (int w = 0; w < PhraseTable::WordCount; ++w)
        m_fields[w]->setText(m_phrases.word(static_cast<PhraseTable::Word>(w)));
}

void TTranslateForm::takeWords()
{
    for (int w = 0; w < PhraseTable::WordCount; ++w) {
        const auto word = static_cast<PhraseTable::Word>(w);
        if (m_phrases.word(word) != m_fields[w]->text())
            m_phrases.setWord(word, m_fields[w]->text());
    }
}

void TTranslateForm::OKBtnClick()
{
    takeWords();
    // A failed save has told the user; the words stay in memory for the next save.
    if (m_saveAll)
        m_saveAll();
    accept();
}

void TTranslateForm::HelpBtnClick()
{
    m_help.showTopic(m_helpFile, kHelpTopic);
}

void TTranslateForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        m_okBtn->setFocus(Qt::OtherFocusReason);
}
