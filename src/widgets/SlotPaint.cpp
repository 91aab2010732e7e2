/*
 * Paints one of three translucent shades over a slot's rectangle, so the slot colour underneath
 * still shows through. Time off lays a diagonal hatch over a lighter grey.
 */
#include "SlotPaint.h"

#include <QBrush>
#include <QPainter>

namespace SlotPaint {

void paintShade(QPainter& p, const QRectF& r, Shade shade)
{
    switch (shade) {
    case Shade::Unavailable:
        p.fillRect(r, QColor(0x60, 0x60, 0x60, 56));
        break;
    case Shade::TimeOff:
        p.fillRect(r, QColor(0x60, 0x60, 0x60, 40));
        p.fillRect(r, QBrush(QColor(0x60, 0x60, 0x60, 120), Qt::BDiagPattern));
        break;
    case Shade::Prefers:
        p.fillRect(r, QColor(0x30, 0xA0, 0x30, 72));
        break;
    }
}

} // namespace SlotPaint
