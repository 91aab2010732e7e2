#pragma once

#include "data/Decimal4.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// What the fill of open shifts works on: plain values, no database, no widgets.
// Times are wall-clock QDateTime values with Qt::UTC, as everywhere else.
namespace Autofill {

struct TimeRange {
    QDateTime start;
    QDateTime end;
};

// A shift the employee already works, in any schedule; it takes time, rest
// and hours from what the fill may give.
struct PlacedShift {
    QDateTime start;
    QDateTime end;
    Decimal4 hours;
};

struct Employee {
    int serverId = 0;
    QString name;
    bool active = true;
    QHash<int, Decimal4> rates; // the positions held, with the hourly rate of each
    Decimal4 weeklyLimit = Decimal4::fromRaw(40 * 10000);
    std::optional<Decimal4> dailyLimit;
    Decimal4 usualHours; // a week
    QList<PlacedShift> placed;
    QList<TimeRange> unavailable;
    QList<TimeRange> timeOff; // approved only
    QList<TimeRange> preferred;
};

// A shift the fill gives out. In a re-plan, a shift someone works now and
// the manager has not locked is one too: its id is the ScheduleID negated
// (so it never meets an open shift's id) and current names who works it.
struct OpenShift {
    int id = 0;
    int positionId = 0;
    QDateTime start;
    QDateTime end;
    int current = 0; // the employee on it now; 0 for an open shift
};

struct ShopRules {
    int minRestMinutes = 0;   // between the end of one shift and the start of the next
    int maxDaysInRow = 0;     // 0: no such rule
    Qt::DayOfWeek weekStart = Qt::Monday;
};

struct Instance {
    QList<Employee> employees;
    QList<OpenShift> shifts;
    ShopRules rules;
    QHash<int, QString> positionNames;
};

enum class Status {
    Optimal,   // proved best
    Feasible,  // stopped by the time limit or within the gap asked for: gap says how far from the best it may be
    Cancelled, // stopped by the user: the best found so far
};

struct Result {
    QHash<int, int> assigned;   // open shift id to server id; shifts left open are absent
    QHash<int, QString> reasons; // open shift id to why nobody could take it
    Status status = Status::Optimal;
    double gap = 0;              // relative, 0.01 is 1 %
    Decimal4 cost;
    int preferred = 0;           // assignments inside the employee's preferred times
    double seconds = 0;
};

} // namespace Autofill
