// The system colour dialog, answerable in advance by tests.
#pragma once

#include <QColor>
#include <QString>

class QColorDialog;
class QWidget;

class ColourDialog
{
public:
    // The picked colour; an invalid colour when the user cancelled.
    // The dialog is Qt's own, with its part for defining custom colours disabled: the basic and the
    // custom colours can be picked, not made.
    static QColor getColour(const QColor& initial, QWidget* parent, const QString& title);
    // The dialog getColour shows, not yet shown.
    static QColorDialog* create(const QColor& initial, QWidget* parent, const QString& title);

    // Queued answers are taken one per dialog, first in first out; an invalid colour stands for
    // Cancel. A dialog with an answer waiting is not shown.
    static void setNextColour(const QColor& colour);
    static void clearNextColours();
    static int pendingColours();
    // The initial colour the last dialog was given.
    static QColor lastInitial();
};
