#include "support/MessageBox.h"

#include <QAbstractButton>
#include <QList>

namespace {

const QString kProgramName = QStringLiteral("Kalvento");

struct Record
{
    QList<MessageBox::Button> answers;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

Record& record()
{
    static Record r;
    return r;
}

} // namespace

MessageBox::Button MessageBox::information(
    QWidget* parent, const QString& title, const QString& text, Buttons buttons, Button defaultButton)
{
    return ask(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

MessageBox::Button MessageBox::warning(
    QWidget* parent, const QString& title, const QString& text, Buttons buttons, Button defaultButton)
{
    return ask(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

MessageBox::Button MessageBox::critical(
    QWidget* parent, const QString& title, const QString& text, Buttons buttons, Button defaultButton)
{
    return ask(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

MessageBox::Button MessageBox::question(
    QWidget* parent, const QString& title, const QString& text, Buttons buttons, Button defaultButton)
{
    return ask(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

void MessageBox::message(QWidget* parent, const QString& text)
{
    ask(QMessageBox::NoIcon, parent, kProgramName, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBox::setNextAnswer(Button answer)
{
    record().answers.append(answer);
}

void MessageBox::clearNextAnswers()
{
    record().answers.clear();
}

int MessageBox::pendingAnswers()
{
    return int(record().answers.size());
}

QString MessageBox::lastTitle()
{
    return record().title;
}

QString MessageBox::lastText()
{
    return record().text;
}

QMessageBox::Icon MessageBox::lastIcon()
{
    return record().icon;
}

MessageBox::Button MessageBox::choose(QWidget* parent, const QString& title, const QString& text,
    const QList<QPair<Button, QString>>& buttons, Button defaultButton)
{
    Buttons all;
    for (const auto& b : buttons)
        all |= b.first;
    return ask(QMessageBox::Question, parent, title, text, all, defaultButton, buttons);
}

MessageBox::Button MessageBox::ask(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
    Buttons buttons, Button defaultButton, const QList<QPair<Button, QString>>& texts)
{
    Record& r = record();
    r.title = title;
    r.text = text;
    r.icon = icon;
    if (!r.answers.isEmpty())
        return r.answers.takeFirst();

    QMessageBox box(icon, title, QString(), buttons, parent);
    // File and folder names in a text are never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    for (const auto& [button, buttonText] : texts)
        box.button(button)->setText(buttonText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    box.exec();
    return box.standardButton(box.clickedButton());
}
