#include "PositionColor.h"

quint32 ContrastFontColor(quint32 color)
{
    const qint64 red = color & 0xFF;
    const qint64 green = (color >> 8) & 0xFF;
    const qint64 blue = (color >> 16) & 0xFF;
    // In millionths, so that mid-grey lands exactly on 128.
    const qint64 brightness = 212671 * red + 715160 * green + 72169 * blue;
    return brightness > 128 * 1000000LL ? PositionColors::Navy : PositionColors::White;
}
