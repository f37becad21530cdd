#include "edit/ColourDialog.h"

#include <QColorDialog>
#include <QList>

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
    return QColorDialog::getColor(initial, parent, title);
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
