// Readable text colours: contrast between two colours, and the shades that the alert lines are painted in.
#pragma once

#include <QColor>

namespace Contrast {

// Relative luminance as in WCAG 2: 0 for black, 1 for white.
double relativeLuminance(const QColor& colour);
// (lighter + 0.05) / (darker + 0.05): from 1 (the same) to 21 (black on white).
double ratio(const QColor& a, const QColor& b);
bool isDark(const QColor& background);

// Text below this against its background is hard to read.
constexpr double kTextMinimum = 4.5;
// A colour of the user's own below this gets a contrasting backing.
constexpr double kOwnColourMinimum = 3.0;

// How a line in a colour of the alert list is painted on the background: the three timing colours as they are on a
// light background, lighter shades of them on a dark one; any other colour as it is.
QColor shownLineColour(const QColor& colour, const QColor& background);
// Black or white, whichever stands out more against the colour.
QColor backingFor(const QColor& colour);

} // namespace Contrast
