#pragma once

#include "Rules.h"
#include "WeekOverview.h"

#include <QHash>
#include <QList>
#include <QPair>

// What the week grid marks in a cell (an employee's day): time off reaching
// into the day, the hours the employee is unavailable, and for each shift
// the rules it breaks and the shifts it double books. Made from plain rows:
// the shifts around the week of every schedule and the staff's records.
namespace Planning {

struct CellMarks {
    QList<TimeOff> timeOff; // approved or requested; refused ones are no mark
    QList<MinuteSpan> unavailable;
    QHash<qint64, QList<Verdict>> breaks; // by shift id, double bookings left to overlaps
    QHash<qint64, QList<ShiftSpan>> overlaps; // by shift id: what it double books

    bool approvedOff() const;
    bool requestedOff() const;
    bool empty() const { return timeOff.isEmpty() && unavailable.isEmpty() && breaks.isEmpty() && overlaps.isEmpty(); }
    // Every reason, one a line, for the cell's hover.
    QStringList reasons() const;
};

class WeekMarks {
public:
    WeekMarks() = default;
    static WeekMarks build(const WeekOverview& week, const QList<ShiftSpan>& around,
                           const QHash<int, StaffRecords>& records, const Limits& limits);

    // nullptr for a cell without marks.
    const CellMarks* at(int serverId, QDate day) const;
    // What a change that left shiftId as it is now is told: the double
    // booking, then the broken rules, as after a drag on the timeline.
    QString noticeFor(qint64 shiftId) const;

private:
    QHash<QPair<int, QDate>, CellMarks> m_cells;
    QHash<qint64, QPair<int, QDate>> m_cellOfShift;
    QHash<int, QString> m_names;
};

// The position and times an employee usually works, for a new shift:
// the combination worked most often in history, the last used among equals.
struct UsualShift {
    int positionId = 0;
    QTime start;
    QTime end;
    bool operator==(const UsualShift&) const = default;
};
std::optional<UsualShift> usualShift(const QList<ShiftSpan>& history);

} // namespace Planning
