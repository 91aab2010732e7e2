#pragma once

#include "AvailabilityStore.h"
#include "Decimal4.h"
#include "FbValue.h"
#include "LabourStore.h"
#include "ScheduleData.h"
#include "NoteStore.h"
#include "OpenShiftStore.h"
#include "ShiftStore.h"

class FbTransaction;

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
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
    QString firstName;
    QString lastName;
    QString number;
    bool operator==(const EmployeeEntry&) const = default;
};

// The schedules by start, the positions by name, the employees by first
// and last name.
struct Reference {
    std::vector<ScheduleEntry> schedules;
    std::vector<PositionEntry> positions;
    std::vector<EmployeeEntry> employees;
};

// Reads the reference data and keeps it: the day's loads name their rows
// from it and read it again when another workstation changed it.
Reference openWorkspace();
// The reference data as last read.
const Reference& cachedReference();
// A schedule's entry as last read; nullopt when it was not read on this
// attachment.
std::optional<ScheduleEntry> cachedSchedule(int schedulerId);
// Prepares the workspace's statements ahead (while the welcome window
// shows), so that the clicks do not wait for it.
void prepareStatements();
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
// One schedule's entry as it is now; nullopt when it is gone.
std::optional<ScheduleEntry> schedule(int schedulerId);

// Counts and fingerprints of the product's employees, positions and
// schedules: when they differ from the last read, another workstation
// changed one of them.
struct Stamp {
    std::array<qint64, 6> values{};
    bool operator==(const Stamp&) const = default;
};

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

// The open schedule's shifts and what prices them: its sales and every
// schedule's shifts of the weeks it touches.
struct ScheduleLabour {
    ScheduleData::ScheduleRows schedule;
    LabourStore::DaySales sales;
    NoteStore::DayNotes dayNotes; // the manager's notes on days of the schedule
    std::vector<PaidShift> weekShifts; // every schedule, whole weeks
    QHash<int, Decimal4> weeklyLimits;
    // Every open shift of the schedule, by start: the day shows its own, the
    // week all of them.
    QList<OpenShiftStore::OpenShift> openShifts;
    QSet<int> locked; // the schedule's shifts locked against a re-plan, by ScheduleID
};

struct DayData {
    // The schedule's row was there (the day's statement reads it too).
    bool scheduleFound = false;
    // The reference data were read again for this load: another
    // workstation changed them.
    bool referenceChanged = false;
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

// The shifts of every schedule on the days from first to last, both
// included, of one employee or (serverId 0) of all.
std::vector<AroundShift> shiftsAround(QDate first, QDate last, int serverId = 0);

// One statement: the day and everything around it, in one round trip
// and its fetch.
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

// The day's statement without a day.
ScheduleLabour loadWeek(int schedulerId, Qt::DayOfWeek weekStart);

// --- Writes that read the day again ---

// While one lives, ShiftStore's checked writes of a shift's times or of
// the whole shift also read the day shown, in the write's own statement and
// transaction (what the write did, then the day as it stands), and hand it
// to take, also when the write was refused.
class FollowDay {
public:
    FollowDay(const DayRequest& r, std::function<void(DayData&&)> take);
    ~FollowDay();
    FollowDay(const FollowDay&) = delete;
    FollowDay& operator=(const FollowDay&) = delete;
    static FollowDay* current();
    const DayRequest& request() const { return m_request; }
    void take(DayData&& d) const { m_take(std::move(d)); }

private:
    DayRequest m_request;
    std::function<void(DayData&&)> m_take;
    FollowDay* m_outer;
};

struct WrittenDay {
    qint64 written = 0; // rows the write changed
    qint64 stillThere = 0; // when none: whether the shift is still there
    qint64 made = 0; // the id of the row the write made, if any
    DayData day;
};
// ShiftStore's moveTimes and update, with the day read after them, in tr.
WrittenDay moveTimesWithDay(FbTransaction& tr, const DayRequest& r, int id, const ShiftStore::Times& was,
                            const ShiftStore::Times& now, const FbValue& hours);
WrittenDay updateWithDay(FbTransaction& tr, const DayRequest& r, const ShiftStore::Shift& loaded,
                         const ShiftStore::Shift& now, int server);

// A write of one PSQL block with the day read after it, in tr: write runs
// over inputs (", NAME TYPE = ?" each, given values by place) and sets WN
// to the rows it changed and WID to the id of the row it made. Without a
// request the write runs alone.
WrittenDay writeWithDay(FbTransaction& tr, const std::optional<DayRequest>& r, const QString& inputs,
                        const QString& write, const std::vector<FbValue>& values);

// The same reads as separate statements, each as the workspace's parts
// state it (the day's shift query, the statistics' two statements, ...):
// what the merged statements are held to.
namespace Separate {
Reference openWorkspace();
DayData loadDay(const DayRequest& r);
ScheduleLabour loadWeek(int schedulerId, Qt::DayOfWeek weekStart);
} // namespace Separate

// The first day of the week that holds day.
QDate weekStartOf(QDate day, Qt::DayOfWeek firstDay);

} // namespace WorkspaceData
