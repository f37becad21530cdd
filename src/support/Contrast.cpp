#include "support/Contrast.h"

#include "platform/ColourRef.h"

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Mixed toward white until it reaches the minimum against the background.
QColor lightenedFor(const QColor& colour, const QColor& background)
{
    QColor c = colour.toRgb();
    for (int step = 0; step <= 20 && ratio(c, background) < kTextMinimum; ++step) {
        const double t = step / 20.0;
        c.setRgbF(float(colour.redF() + (1 - colour.redF()) * t), float(colour.greenF() + (1 - colour.greenF()) * t),
            float(colour.blueF() + (1 - colour.blueF()) * t));
    }
    return c;
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double ratio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(const QColor& background)
{
    return background.toHsl().lightness() < 128;
}

QColor shownLineColour(const QColor& colour, const QColor& background)
{
    if (!isDark(background))
        return colour;
    const quint32 ref = colourRef(quint32(colour.red()), quint32(colour.green()), quint32(colour.blue()));
    QColor shade;
    if (ref == TimingColour::Past)
        shade = QColor(0x80, 0xA8, 0xFF);
    else if (ref == TimingColour::Today)
        shade = QColor(0xFF, 0x80, 0x80);
    else if (ref == TimingColour::Coming)
        shade = QColor(0x5C, 0xD0, 0x5C);
    else
        return colour;
    // A base that is dark but not very dark needs lighter still.
    return lightenedFor(shade, background);
}

QColor backingFor(const QColor& colour)
{
    return ratio(colour, Qt::black) >= ratio(colour, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace Contrast
