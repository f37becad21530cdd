// A colour as the program keeps it: a Windows colour reference, red in the low byte, then green,
// then blue; the top byte plays no part.
#pragma once

#include <QtGlobal>

struct ColourChannels
{
    quint32 red;
    quint32 green;
    quint32 blue;
};

constexpr ColourChannels colourChannels(quint32 ref)
{
    return {ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF};
}

// Channels of 0 to 255.
constexpr quint32 colourRef(quint32 red, quint32 green, quint32 blue)
{
    return red | green << 8 | blue << 16;
}

// The colours of an event's day where the list does not show alerts in their own colours.
namespace TimingColour {
inline constexpr quint32 Past = colourRef(0, 0, 255); // blue
inline constexpr quint32 Today = colourRef(255, 0, 0); // red
inline constexpr quint32 Coming = colourRef(0, 128, 0); // green
} // namespace TimingColour
