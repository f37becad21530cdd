#include "edit/ColourDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QList>
#include <QPushButton>
#include <memory>

namespace {

struct Record
{
    QList<QColor> answers;
    QColor initial;
};

Record& record()
{
    static Record r;
    return r;
}

} // namespace

QColor ColourDialog::getColour(const QColor& initial, QWidget* parent, const QString& title)
{
    Record& r = record();
    r.initial = initial;
    if (!r.answers.isEmpty())
        return r.answers.takeFirst();
    const std::unique_ptr<QColorDialog> dialog(create(initial, parent, title));
    return dialog->exec() == QDialog::Accepted ? dialog->selectedColor() : QColor();
}

QColorDialog* ColourDialog::create(const QColor& initial, QWidget* parent, const QString& title)
{
    // A platform dialog could not be limited; in Qt's own the defining part is the colour field, the
    // value bar, the number and name fields, and the buttons that add a colour or take one from the screen.
    auto* dialog = new QColorDialog(initial, parent);
    dialog->setWindowTitle(title);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        const QString kind = QString::fromLatin1(child->metaObject()->className());
        if (kind.endsWith(QLatin1String("QColorPicker")) || kind.endsWith(QLatin1String("QColorLuminancePicker"))
            || kind.endsWith(QLatin1String("QColorShower")))
            child->setEnabled(false);
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->parentWidget() || !qobject_cast<QDialogButtonBox*>(button->parentWidget()))
            button->setEnabled(false);
    }
    return dialog;
}

void ColourDialog::setNextColour(const QColor& colour)
{
    record().answers.append(colour);
}

void ColourDialog::clearNextColours()
{
    record().answers.clear();
}

int ColourDialog::pendingColours()
{
    return int(record().answers.size());
}

QColor ColourDialog::lastInitial()
{
    return record().initial;
}
