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
