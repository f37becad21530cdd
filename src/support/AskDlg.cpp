#include "support/AskDlg.h"

#include "support/ClrBtn.h"
#include "support/ProgramFont.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

const QString kProgramName = QStringLiteral("Kalvento");
constexpr int kMargin = 10;
constexpr int kClientWidth = 360;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;

} // namespace

TAskDlg::TAskDlg(Language language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AskDlg"));
    setFont(programFont());
    setModal(true);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("AskLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("AskEdit"));

    m_ok = new TClrBtn(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    m_ok->setDefault(true);
    m_cancel = new TClrBtn(pick(language, "&Annuleren", "&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));
    setTabOrder(m_edit, m_ok);
    setTabOrder(m_ok, m_cancel);

    connect(m_ok, &QPushButton::clicked, this, &TAskDlg::BtnOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &TAskDlg::BtnCancelClick);

    applyWindowColours(this);
    layOut(QString());
}

bool TAskDlg::Ask(
    int top, int left, QString& answer, const QString& prompt, const QString& title, int width, int height)
{
    // Closing by the title bar or Escape counts as Cancel.
    m_result = false;
    setWindowTitle(kProgramName + QStringLiteral(" - ") + title);
    m_label->setText(prompt);
    m_edit->setText(answer);
    layOut(prompt);

    winId(); // the window frame is known once the native window exists
    const QSize outer = frameGeometry().size();
    move(left + (width - outer.width()) / 2, top + (height - outer.height()) / 2);

    exec();
    answer = m_edit->text();
    return m_result;
}

void TAskDlg::layOut(const QString& prompt)
{
    const int labelWidth = kClientWidth - 2 * kMargin;
    // About two lines per label width of text; never less than one line, or a short prompt would be cut off.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(prompt);
    const int labelHeight = std::max(textWidth * 30 / labelWidth, QFontMetrics(font()).height());
    m_label->setGeometry(kMargin, kMargin, labelWidth, labelHeight);

    const int editTop = m_label->y() + m_label->height() + 10;
    m_edit->setGeometry(kMargin, editTop, labelWidth, m_edit->sizeHint().height());

    const int buttonTop = m_edit->y() + m_edit->height() + 10;
    const int buttonWidth = std::max({kButtonWidth, m_ok->sizeHint().width(), m_cancel->sizeHint().width()});
    const int buttonHeight = std::max(kButtonHeight, m_ok->sizeHint().height());
    const int cancelLeft = kClientWidth - kMargin - buttonWidth;
    m_cancel->setGeometry(cancelLeft, buttonTop, buttonWidth, buttonHeight);
    m_ok->setGeometry(cancelLeft - kMargin - buttonWidth, buttonTop, buttonWidth, buttonHeight);

    setFixedSize(kClientWidth, m_cancel->y() + m_cancel->height() + 10);
}

void TAskDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->selectAll();
    raise();
    activateWindow();
}

void TAskDlg::BtnOKClick()
{
    m_result = true;
    accept();
}

void TAskDlg::BtnCancelClick()
{
    m_result = false;
    reject();
}
