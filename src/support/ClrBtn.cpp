#include "support/ClrBtn.h"

#include "platform/ColourRef.h"
#include "support/Contrast.h"

#include <QEvent>
#include <QPainter>
#include <qdrawutil.h>

TClrBtn::TClrBtn(QWidget* parent)
    : TClrBtn(QString(), parent)
{ }

TClrBtn::TClrBtn(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , m_backColor(palette().color(QPalette::Button))
    , m_foreColor(palette().color(QPalette::ButtonText))
    , m_hoverColor(palette().color(QPalette::Button))
{ }

void TClrBtn::setBackColor(const QColor& colour)
{
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    update();
}

void TClrBtn::setForeColor(const QColor& colour)
{
    if (colour == m_foreColor)
        return;
    m_foreColor = colour;
    update();
}

void TClrBtn::setHoverColor(const QColor& colour)
{
    if (colour == m_hoverColor)
        return;
    m_hoverColor = colour;
    update();
}

void TClrBtn::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    if (m_hovering)
        return;
    m_hovering = true;
    m_savedBackColor = m_backColor;
    setBackColor(m_hoverColor);
}

void TClrBtn::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    endHover();
}

void TClrBtn::hideEvent(QHideEvent* event)
{
    QPushButton::hideEvent(event);
    endHover();
}

void TClrBtn::endHover()
{
    if (!m_hovering)
        return;
    m_hovering = false;
    setBackColor(m_savedBackColor);
}

void TClrBtn::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}

void TClrBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const bool pressed = isDown();
    const bool disabled = !isEnabled();
    const bool defaultLook = isDefault();
    QRect r = rect();
    const QRect kept = r;

    if (defaultLook || hasFocus()) {
        painter.setPen(pal.color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (pressed) {
        painter.setPen(pal.color(QPalette::Dark));
        painter.setBrush(pal.button());
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
        r.translate(1, 1);
    } else {
        const QBrush face = pal.button();
        qDrawWinButton(&painter, r, pal, false, &face);
        r.adjust(2, 2, -2, -2);
    }
    painter.fillRect(r, m_backColor);

    painter.setFont(font());
    const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (disabled) {
        // Embossed: a light copy one pixel down and right under the caption in the shadow colour, placed from the
        // button's corner rather than the face's, so it sits a frame's width up and left of the enabled caption.
        const QSize caption = fontMetrics().size(flags, text());
        const QRect at(
            (r.width() - caption.width()) / 2, (r.height() - caption.height()) / 2, caption.width(), caption.height());
        painter.setPen(pal.color(QPalette::Light));
        painter.drawText(at.translated(1, 1), flags, text());
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawText(at, flags, text());
    } else {
        painter.setPen(m_foreColor);
        painter.drawText(r, flags | Qt::AlignCenter, text());
    }

    if (defaultLook && hasFocus()) {
        // A dotted ring of single pixels, as the platform's focus rectangle; the style's own one tints the face.
        QPen dots(m_foreColor, 0, Qt::CustomDashLine);
        dots.setDashPattern({1, 1});
        painter.setPen(dots);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(kept.adjusted(4, 4, -5, -5));
    }
}

QColor colourFromRef(quint32 ref)
{
    const ColourChannels c = colourChannels(ref);
    return QColor(c.red, c.green, c.blue);
}

quint32 colourRefOf(const QColor& colour)
{
    return colourRef(colour.red(), colour.green(), colour.blue());
}

QColor windowColour()
{
    return colourFromRef(0xE3FFFF);
}

QColor hoverColour()
{
    return colourFromRef(0x88FFFF);
}

void applyWindowColours(QWidget* window)
{
    QPalette pal = window->palette();
    // The light dialog colour under a dark theme's light text cannot be read: the theme's colours stay then.
    const bool dark = Contrast::isDark(pal.color(QPalette::Window));
    const QColor back = dark ? pal.color(QPalette::Window) : windowColour();
    const QColor hover = dark ? pal.color(QPalette::Button).lighter(140) : hoverColour();
    pal.setColor(QPalette::Window, back);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    for (TClrBtn* button : window->findChildren<TClrBtn*>()) {
        button->setBackColor(back);
        button->setHoverColor(hover);
    }
}
