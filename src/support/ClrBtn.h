// A push button that paints itself in chosen colours and lights up while the mouse is over it.
#pragma once

#include <QColor>
#include <QPushButton>

class TClrBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE setHoverColor)

public:
    explicit TClrBtn(QWidget* parent = nullptr);
    explicit TClrBtn(const QString& text, QWidget* parent = nullptr);

    QColor BackColor() const { return m_backColor; }
    QColor ForeColor() const { return m_foreColor; }
    QColor HoverColor() const { return m_hoverColor; }
    void setBackColor(const QColor& colour);
    void setForeColor(const QColor& colour);
    void setHoverColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A window that closes under the mouse sends no leave: the face colour goes back here.
    void hideEvent(QHideEvent* event) override;

private:
    void endHover();

    QColor m_backColor;
    QColor m_foreColor;
    QColor m_hoverColor;
    QColor m_savedBackColor;
    bool m_hovering = false;
};

// A colour written as a Windows colour reference (platform/ColourRef.h), and back.
QColor colourFromRef(quint32 ref);
quint32 colourRefOf(const QColor& colour);

// The colours of the program's dialogs: window background, and the face of a button under the mouse.
QColor windowColour();
QColor hoverColour();

// Paints a window in the dialog colour and gives each of its colour buttons the dialog face and hover colours.
void applyWindowColours(QWidget* window);
