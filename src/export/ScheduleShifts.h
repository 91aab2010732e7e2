#pragma once

#include "data/Decimal4.h"
#include "data/LabourStore.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

// One shift of a schedule as the exports and the week overview need it:
// plain values, no database handle, so they can be made and checked
// without a window or a server.
struct ShiftRecord {
    qint64 shiftId = 0;
    int serverId = 0;
    QString firstName;
    QString lastName;
    int positionId = 0;
    QString position;
    quint32 positionColor = 0xFFFFFF; // red in the low byte, as the database keeps it
    QDate date; // the day the shift belongs to: the day of its start
    QDateTime start; // wall clock, Qt::UTC
    QDateTime end;
    Decimal4 rate;
    Decimal4 hours;
    bool closing = false;
    // Of hours, those priced as overtime, and what they cost at the
    // multiplier; zero until the labour figures are added.
    Decimal4 overtimeHours;
    Decimal4 overtimeCost;

    QString employeeName() const;
    Decimal4 cost() const { return rate * hours; }
    Decimal4 regularCost() const { return rate * (hours - overtimeHours); }
    // What the shift costs with its overtime priced.
    Decimal4 labourCost() const { return regularCost() + overtimeCost; }
    QColor color() const;
};

struct ScheduleShifts {
    int scheduleId = 0;
    QString name;
    QDate start;
    QDate end;
    // In order of day, then start.
    std::vector<ShiftRecord> shifts;
    // Projected sales of the days that have a figure.
    LabourStore::DaySales sales;
};

// The text colour for a position's colour: navy on light, white on dark.
QColor contrastTextColor(const QColor& background);

namespace ScheduleShiftsQuery {

// The shifts of a schedule whose employee and position still exist, read
// through dmMain's query operations.
ScheduleShifts load(int schedulerId);

} // namespace ScheduleShiftsQuery
