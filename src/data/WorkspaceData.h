#pragma once

#include "AvailabilityStore.h"
#include "Decimal4.h"
#include "FbValue.h"
#include "LabourStore.h"
#include "NoteStore.h"
#include "ShiftStore.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// What the schedule workspace reads, named after what the manager does:
// open the workspace, load a day, load the week. Each returns plain values;
// the window turns them into bars, grid rows and marks and never builds a
// statement of its own.
namespace WorkspaceData {

// --- Reference data: read when the workspace opens and when it changes ---

struct ScheduleEntry {
    int id = 0;
    QString name;
    QDateTime start; // wall clock, Qt::UTC
    QDateTime end;
    bool operator==(const ScheduleEntry&) const = default;
};

struct PositionEntry {
    int id = 0;
    QString name;
    FbValue color; // as stored: red in the low byte; may be null
};

struct EmployeeEntry {
    int id = 0;
    QString name; // as the lists show it
    qint64 isActive = 0; // as stored; 1 is active
    bool operator==(const EmployeeEntry&) const = default;
};

// The schedules by start, the positions by name, the employees by first
// and last name.
struct Reference {
    std::vector<ScheduleEntry> schedules;
    std::vector<PositionEntry> positions;
    std::vector<EmployeeEntry> employees;
};

Reference openWorkspace();
// How many positions, employees and schedules the shop has.
struct Counts {
    int positions = 0;
    int employees = 0;
    int schedules = 0;
};
Counts counts();
std::vector<ScheduleEntry> schedules();
std::vector<PositionEntry> positions();
std::vector<EmployeeEntry> employees();
// One schedule's entry; nullopt when it is gone.
std::optional<ScheduleEntry> schedule(int schedulerId);

// --- The day on the timeline ---

struct DayRequest {
    int schedulerId = 0;
    QDate day;
    int positionId = 0; // 0: every position
    // The days whose shifts (every schedule) the overlaps, hours and rules
    // look at; none read when invalid.
    QDate aroundFirst;
    QDate aroundLast;
    // The first day of the week, for the labour figures' whole weeks.
    Qt::DayOfWeek weekStart = Qt::Monday;
    bool operator==(const DayRequest&) const = default;
};

// A bar: the shift with the names and colour it shows.
struct DayShift {
    ShiftStore::Shift shift;
    QString employeeName; // empty when the employee is gone
    bool employeeOnFile = true;
    QString positionName;
    bool positionOnFile = true;
    qint64 color = 0; // as stored; 0 when the position has none
};

// The earliest start and latest end of the day's shifts of the schedule;
// both null on a day without shifts.
struct FitRange {
    FbValue minStart;
    FbValue maxEnd;
};

// One row of the statistics: a position's hours and cost on the day and in
// the whole schedule. Positions no longer on file come last.
struct PositionFigures {
    FbValue positionId; // null for shifts without a position
    QString positionName;
    bool positionOnFile = true;
    Decimal4 dayHours;
    Decimal4 dayCost;
    bool hasScheduleTotals = false;
    Decimal4 scheduleHours;
    Decimal4 scheduleCost;
    bool operator==(const PositionFigures&) const = default;
};

// A shift of any schedule around the day, as overlaps, hours and rules
// need it.
struct AroundShift {
    int id = 0;
    int serverId = 0;
    int positionId = 0;
    int schedulerId = 0;
    QDate date;
    QDateTime start;
    QDateTime end;
    Decimal4 hours;
    bool operator==(const AroundShift&) const = default;
};

// A shift of the open schedule as the labour figures and the week overview
// need it.
struct ScheduleShift {
    qint64 id = 0;
    int serverId = 0;
    QString firstName;
    QString lastName;
    QString employeeNumber;
    bool employeeOnFile = true;
    int positionId = 0;
    QString positionName;
    bool positionOnFile = true;
    FbValue positionColor;
    QDate date; // null date when the database holds none
    QDateTime start;
    QDateTime end;
    FbValue rate;
    FbValue hours;
    FbValue closing;
    QString note; // the manager's note on the shift
};

// The open schedule's shifts and what prices them: its sales and every
// schedule's shifts of the weeks it touches.
struct ScheduleLabour {
    int schedulerId = 0;
    bool found = false;
    QString name;
    QDate start;
    QDate end;
    std::vector<ScheduleShift> shifts; // by day, start, id
    LabourStore::DaySales sales;
    NoteStore::DayNotes dayNotes; // the manager's notes on days of the schedule
    std::vector<PaidShift> weekShifts; // every schedule, whole weeks
    QHash<int, Decimal4> weeklyLimits;
};

struct DayData {
    std::vector<DayShift> shifts; // in the timeline's order
    FitRange fit;
    std::vector<PositionFigures> figures;
    std::vector<AroundShift> around;
    // Each employee's hours in the open schedule, by ServerID.
    QHash<int, Decimal4> scheduleHours;
    // Availability, time off and limits of the employees of the day's shifts.
    QHash<int, Planning::StaffRecords> records;
    ScheduleLabour labour;
};

DayData loadDay(const DayRequest& r);
// The day's shift query: the bars of a schedule's day, of one position or
// (positionId 0) of all, ordered by first and last name.
QString dayShiftSql(int schedulerId, QDate day, int positionId);
// The parts of a day load on their own.
std::vector<DayShift> dayShifts(int schedulerId, QDate day, int positionId);
FitRange fitRange(int schedulerId, QDate day);
std::vector<PositionFigures> positionFigures(int schedulerId, QDate day);
// The shift's bar as it is now; nullopt when it is gone.
std::optional<DayShift> dayShift(int scheduleId);

// --- The week overview ---

ScheduleLabour loadWeek(int schedulerId, Qt::DayOfWeek weekStart);

// The first day of the week that holds day.
QDate weekStartOf(QDate day, Qt::DayOfWeek firstDay);

} // namespace WorkspaceData
