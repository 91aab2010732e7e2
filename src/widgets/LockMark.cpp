/*
 * Draws a padlock with QPainter in the top right corner of a rectangle: a translucent white
 * rounded tag, then a shackle of an arc and two legs, then a filled body, all sized from the
 * height h.
 */
#include "LockMark.h"

#include <QPainter>
#include <QPainterPath>

namespace LockMark {

void paint(QPainter& p, const QRectF& r, double size)
{
    const double h = std::min(size, r.height() - 2);
    // Too small to read or too narrow: with size 11, a 12-high r gives h 10 and needs r at least
    // 14 wide; a 7-high r gives h 5 and nothing is drawn.
    if (h < 6 || r.width() < h + 4)
        return;
    const double w = h * 0.8;
    // On a white tag, so that it reads on any position's colour.
    const QRectF tag(r.right() - w - 4, r.top() + 1, w + 3, h);
    // save and restore leave the caller's pen, brush and antialiasing as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 220));
    p.drawRoundedRect(tag, 2, 2);
    const QColor ink(0x30, 0x30, 0x30);
    const QRectF body(tag.left() + 1.5, tag.top() + h * 0.45, w, h * 0.5);
    const QRectF shackle(body.left() + w * 0.2, tag.top() + 1, w * 0.6, h * 0.7);
    p.setPen(QPen(ink, std::max(1.0, h / 8)));
    p.setBrush(Qt::NoBrush);
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
    p.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), body.top()));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(body, 1, 1);
    p.restore();
}

} // namespace LockMark
