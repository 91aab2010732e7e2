#pragma once

#include "Overlaps.h"
#include "Rules.h"
#include "WorkHours.h"
#include "data/WorkspaceData.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <vector>

// What the overlap marks, the hours and the shift dialog's checks read from
// the shop database.
namespace Planning {

// Shifts as overlaps and hours take them, and each employee's hours in the
// open schedule where known.
struct ShiftWindow {
    QList<ShiftSpan> spans;
    QList<HoursRow> hours;
    QHash<int, Decimal4> scheduleTotals;
};
// The shifts read by the data floor, as a window without schedule totals.
ShiftWindow windowOf(const std::vector<WorkspaceData::AroundShift>& shifts);
// The shifts of every schedule that belong to the days from first to last,
// both included, of one employee or (serverId 0) of all.
ShiftWindow shiftsBetween(QDate first, QDate last, int serverId = 0);

// Fills in the position and schedule names, which shiftsBetween leaves
// empty: they are needed only for the few shifts that are told about.
void nameSpans(QList<ShiftSpan>& spans);

// "Ann Lee": the employee's name as the lists show it; empty when there is
// no such employee.
QString employeeName(int serverId);

// The days to read for both the overlaps of a day's shifts (a shift of the
// day before may run into it, one of the day after may start before it
// ends) and the hours of its week.
struct DayRange {
    QDate first;
    QDate last;
};
DayRange daysAround(QDate day, Qt::DayOfWeek weekStart);

// What to ask before a shift of serverId on day, from start to end with
// hours, is saved in place of the shift replacing (0 for a new one): a
// double booking first, then a limit the save would cross.
QStringList questionsBeforeSave(int serverId, QDate day, const QDateTime& start, const QDateTime& end, Decimal4 hours,
                                int replacing, const Limits& limits);

// The same from what is already read: the employee's facts around the day
// (their shifts, availability and time off); name names the shifts told about.
QStringList questionsBeforeSave(const Candidate& candidate, EmployeeFacts facts, const Limits& limits,
                                const std::function<void(QList<ShiftSpan>&)>& name);

// The notice after a shift of serverId on day, already written, went from
// hoursBefore to hoursAfter: a limit it took the employee over, read from
// what the database now holds.
std::optional<QString> limitNoticeAfterChange(int serverId, QDate day, Decimal4 hoursBefore, Decimal4 hoursAfter,
                                              const Limits& limits);

} // namespace Planning
