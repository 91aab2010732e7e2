#pragma once

#include <QRectF>

class QPainter;

// The small padlock on a shift that a re-plan may not move, drawn the same
// on the timeline's bars and in the week grid's blocks.
namespace LockMark {

// The padlock fitted into the top right corner of r, at most size high.
void paint(QPainter& p, const QRectF& r, double size);

} // namespace LockMark
