// Message boxes that tests can answer in advance.
#pragma once

#include <QMessageBox>

class MessageBox
{
public:
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    static Button information(QWidget* parent, const QString& title, const QString& text,
        Buttons buttons = QMessageBox::Ok, Button defaultButton = QMessageBox::NoButton);
    static Button warning(QWidget* parent, const QString& title, const QString& text, Buttons buttons = QMessageBox::Ok,
        Button defaultButton = QMessageBox::NoButton);
    static Button critical(QWidget* parent, const QString& title, const QString& text,
        Buttons buttons = QMessageBox::Ok, Button defaultButton = QMessageBox::NoButton);
    static Button question(QWidget* parent, const QString& title, const QString& text,
        Buttons buttons = QMessageBox::Yes | QMessageBox::No, Button defaultButton = QMessageBox::NoButton);
    // A question whose buttons say what they do: each standard button shows its own text.
    static Button choose(QWidget* parent, const QString& title, const QString& text,
        const QList<QPair<Button, QString>>& buttons, Button defaultButton = QMessageBox::NoButton);
    // The plain box: the program name as its title, no icon, OK only.
    static void message(QWidget* parent, const QString& text);

    // Queued answers are taken one per box, first in first out; a box with an answer waiting is not shown.
    static void setNextAnswer(Button answer);
    static void clearNextAnswers();
    static int pendingAnswers();

    // What the last box said, whether it was shown or answered in advance.
    static QString lastTitle();
    static QString lastText();
    static QMessageBox::Icon lastIcon();

private:
    static Button ask(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
        Buttons buttons, Button defaultButton, const QList<QPair<Button, QString>>& texts = {});
};
