/*
 * Draws, under the planner, one column per time slot. Each column is a stack of employees on in
 * that slot, one segment per position, with a hatched segment above for open shifts and the counts
 * written on top. setStaff stores the columns and colours and asks for a repaint. The paint maps
 * slot k onto the planner's columns through its body rectangle, DisplayScale and horizontal scroll
 * value. Each change of the planner's scroll bar repaints the strip, so the columns stay under the
 * timeline's.
 */
#include "StaffingStrip.h"

#include "Planner.h"

#include <QPainter>
#include <QScrollBar>

TStaffingStrip::TStaffingStrip(TPlanner* planner, QWidget* parent) : QWidget(parent), m_planner(planner)
{
    setFixedHeight(StripHeight);
    setToolTip(QStringLiteral("Employees on in each time slot, coloured by position"));
    // qOverload picks the no-argument update slot, because QWidget::update is overloaded.
    connect(planner->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize TStaffingStrip::sizeHint() const
{
    return QSize(m_planner->sizeHint().width(), StripHeight);
}

void TStaffingStrip::setStaff(const QList<Planning::SlotStaff>& columns, const QHash<int, QColor>& positionColors)
{
    m_slots = columns;
    m_colors = positionColors;
    update();
}

void TStaffingStrip::paintNeeded(QPainter& p, const QRectF& segment) const
{
    // Open shifts are wanted, not on: a dashed, hatched segment above the
    // staffed column, never part of its count.
    p.save();
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1, Qt::DashLine));
    p.setBrush(QBrush(QColor(0xC0, 0x30, 0x30), Qt::BDiagPattern));
    p.drawRect(segment);
    p.restore();
}

void TStaffingStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF2F2F2));
    const QRect body = m_planner->bodyRect();
    const QRect caption(0, 0, body.left(), height());
    p.setPen(QColor(0x202020));
    p.drawText(caption.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("On staff"));
    p.setPen(QColor(0xC4C4C4));
    p.drawLine(0, 0, width(), 0);
    p.drawLine(caption.right(), 0, caption.right(), height());

    // The tallest column, open shifts included, sets the scale for all of them. Starting at 1
    // keeps the divisions below from dividing by zero when every slot is empty.
    int most = 1;
    for (const Planning::SlotStaff& s : m_slots)
        most = qMax(most, s.total + s.needed);
    // Clipping to the body keeps columns that are scrolled to the left from painting over the
    // caption.
    p.setClipRect(QRect(body.left(), 1, body.width(), height() - 1));
    const int slotW = TPlanner::DisplayScale;
    const int x0 = body.left() - m_planner->horizontalScrollBar()->value();
    const int textH = 13;
    const int barTop = textH + 2;
    const int barH = height() - barTop - 2;
    QFont small = font();
    small.setPointSize(7);
    p.setFont(small);
    for (int k = 0; k < m_slots.size(); ++k) {
        const int x = x0 + k * slotW;
        // Columns that lie wholly outside the body are skipped. With slotW 20 and the body
        // starting at 100, a column at x 70 ends at 90 and is skipped.
        if (x + slotW < body.left() || x > body.right())
            continue;
        const Planning::SlotStaff& s = m_slots[k];
        p.setPen(QColor(0xE0E0E0));
        p.drawLine(x + slotW - 1, 1, x + slotW - 1, height());
        if (s.total + s.needed == 0)
            continue;
        // Segments from the bottom up; an employee booked in two positions
        // shows in both, so the column is scaled to its own sum.
        int sum = 0;
        for (const auto& [position, n] : s.perPosition)
            sum += n;
        // The staffed part's height follows total, and each position gets its share of it.
        // Example: with most 4 and barH 24, total 3 gives full 18; perPosition of 2 and 2 (sum 4)
        // then gives two segments of 9 each.
        const double full = double(barH) * s.total / most;
        // y starts 2 pixels above the bottom edge and moves up by each segment's height, so
        // segments stack without gaps.
        double y = height() - 2;
        for (const auto& [position, n] : s.perPosition) {
            const double h = full * n / sum;
            const QColor c = m_colors.value(position, QColor(0x808080));
            // Outlined, so that a pale position still shows on the grey.
            p.setPen(c.darker(150));
            p.setBrush(c);
            p.drawRect(QRectF(x + 3, y - h, slotW - 7, h));
            y -= h;
        }
        if (s.needed > 0) {
            // The needed segment uses the same most, so staffed plus needed never grows taller
            // than barH.
            const double h = double(barH) * s.needed / most;
            paintNeeded(p, QRectF(x + 3, y - h, slotW - 7, h));
        }
        // "2", or "2+1" with the open shifts' part in red.
        const QString on = QString::number(s.total);
        const QString wanted = s.needed > 0 ? QStringLiteral("+") + QString::number(s.needed) : QString();
        const QFontMetrics fm(small);
        // The whole label "on+wanted" is centred first. It is then drawn in two pieces, with the
        // red part starting where the count's advance ends.
        const int left = x + (slotW - fm.horizontalAdvance(on + wanted)) / 2;
        p.setPen(QColor(0x202020));
        p.drawText(QRect(left, 1, slotW, textH), Qt::AlignLeft | Qt::AlignVCenter, on);
        if (!wanted.isEmpty()) {
            p.setPen(QColor(0xB0, 0x10, 0x10));
            p.drawText(QRect(left + fm.horizontalAdvance(on), 1, slotW, textH), Qt::AlignLeft | Qt::AlignVCenter, wanted);
        }
    }
}
