#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// How slots of time look wherever they are painted (the timeline, the
// employee editor's week of availability): the same slot colours and lines,
// and the same shades, so that the grey of an hour someone cannot work means
// one thing everywhere.
namespace SlotPaint {

inline constexpr QRgb ActiveSlotColor = 0xFDFCD0;
inline constexpr QRgb InactiveSlotColor = 0xFFF5B8;
inline constexpr QRgb SlotLineColor = 0xEEDFA6;
inline constexpr QRgb HourLineColor = 0xD8C27A;

enum class Shade { Unavailable, TimeOff, Prefers };
// Drawn over the slot colour, under any bar.
void paintShade(QPainter& p, const QRectF& r, Shade shade);

} // namespace SlotPaint
