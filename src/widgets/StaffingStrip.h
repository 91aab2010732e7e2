#pragma once

#include "planning/Staffing.h"

#include <QColor>
#include <QHash>
#include <QWidget>

class QPainter;
class TPlanner;

// Under the timeline, one column per slot: how many employees are on, the
// column stacked in the colours of their positions. Follows the timeline's
// columns and its horizontal scrolling.
class TStaffingStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int StripHeight = 42;

    explicit TStaffingStrip(TPlanner* planner, QWidget* parent = nullptr);

    void setStaff(const QList<Planning::SlotStaff>& columns, const QHash<int, QColor>& positionColors);
    const QList<Planning::SlotStaff>& staff() const { return m_slots; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintNeeded(QPainter& p, const QRectF& segment) const;

    TPlanner* m_planner;
    QList<Planning::SlotStaff> m_slots;
    QHash<int, QColor> m_colors;
};
