#include "StaffingStrip.h"

#include "Planner.h"

#include <QPainter>
#include <QScrollBar>

TStaffingStrip::TStaffingStrip(TPlanner* planner, QWidget* parent) : QWidget(parent), m_planner(planner)
{
    setFixedHeight(StripHeight);
    setToolTip(QStringLiteral("Employees on in each time slot, coloured by position"));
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

    int most = 1;
    for (const Planning::SlotStaff& s : m_slots)
        most = qMax(most, s.total);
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
        if (x + slotW < body.left() || x > body.right())
            continue;
        const Planning::SlotStaff& s = m_slots[k];
        p.setPen(QColor(0xE0E0E0));
        p.drawLine(x + slotW - 1, 1, x + slotW - 1, height());
        if (s.total == 0)
            continue;
        // Segments from the bottom up; an employee booked in two positions
        // shows in both, so the column is scaled to its own sum.
        int sum = 0;
        for (const auto& [position, n] : s.perPosition)
            sum += n;
        const double full = double(barH) * s.total / most;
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
        p.setPen(QColor(0x202020));
        p.drawText(QRect(x, 1, slotW, textH), Qt::AlignCenter, QString::number(s.total));
    }
}
