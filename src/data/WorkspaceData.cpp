/*
 * Loads what the scheduling workspace shows for a schedule and a day, and writes shift changes in
 * the same round trip. The Separate functions read each part with their own queries. loadDay and
 * the write functions send one EXECUTE BLOCK whose rows are tagged by KIND, and dayFrom unpacks
 * them. Names come from a process-wide Cache; readReference refills it whenever the block's stamp
 * row (counts and hash sums of the reference tables) or the connection differs. A write is placed
 * ahead of the day's reads in that block, so the change and the refreshed day share one statement
 * and the caller's transaction.
 */
#include "WorkspaceData.h"

#include "ShiftLockStore.h"

#include "ScopedQuery.h"
#include "SqlText.h"
#include "FbTransaction.h"

#include <QSet>
#include <algorithm>

namespace WorkspaceData {

namespace {

// The chosen day as a quoted SQL date; with no day chosen the zero date
// (30 December 1899), on which there are no shifts.
QString sqlDay(QDate day)
{
    return SqlText::quotedDate(day.isValid() ? day : QDate(1899, 12, 30));
}

// The columns every shift caption is made from, up to the WHERE clause. Outer
// joins: a shift whose employee or position is gone still shows, so that it
// can be mended or deleted.
const QString ShiftSelect = QStringLiteral("SELECT ") + SqlText::employeeName(QStringLiteral("SERVERS")) + QStringLiteral(
    " AS EMPLOYEENAME, Schedule.TotalHours, Schedule.ScheduleID, SCHEDULE.SCHEDULESTART,  "
    "SCHEDULE.SCHEDULEEND, POSITIONS.PositionName, POSITIONS.POSITION_COLOR, SERVERS.SERVERID AS EMPLOYEE_ON_FILE, "
    "POSITIONS.POSITIONID AS POSITION_ON_FILE, SCHEDULE.SCHEDULER_ID AS SHIFT_SCHEDULER, SCHEDULE.SERVERID AS "
    "SHIFT_SERVER, SCHEDULE.POSITIONID AS SHIFT_POSITION, SCHEDULE.SCHEDULEDATE AS SHIFT_DAY, SCHEDULE.SCHEDULECLOSE "
    "AS SHIFT_CLOSING, SCHEDULE.RATE AS SHIFT_RATE, QS_SHIFT_NOTES.NOTE AS SHIFT_NOTE FROM SCHEDULE LEFT JOIN POSITIONS "
    "ON (POSITIONS.POSITIONID = SCHEDULE.POSITIONID) LEFT JOIN SERVERS ON (SCHEDULE.SERVERID = SERVERS.SERVERID) "
    "LEFT JOIN QS_SHIFT_NOTES ON (QS_SHIFT_NOTES.SCHEDULEID = SCHEDULE.SCHEDULEID) WHERE ");

// Where the columns of ShiftSelect lie, looked up once per result set.
struct ShiftColumns {
    // Each column index is looked up by name once, so the per-row reads in dayShiftFromRow go by
    // place; the names must match the aliases in ShiftSelect.
    explicit ShiftColumns(const FbQuery& q)
        : name(q.fieldIndex(QStringLiteral("EMPLOYEENAME"))),
          hours(q.fieldIndex(QStringLiteral("TotalHours"))), id(q.fieldIndex(QStringLiteral("ScheduleID"))),
          start(q.fieldIndex(QStringLiteral("SCHEDULESTART"))), end(q.fieldIndex(QStringLiteral("SCHEDULEEND"))),
          position(q.fieldIndex(QStringLiteral("PositionName"))), colour(q.fieldIndex(QStringLiteral("POSITION_COLOR"))),
          employeeOnFile(q.fieldIndex(QStringLiteral("EMPLOYEE_ON_FILE"))),
          positionOnFile(q.fieldIndex(QStringLiteral("POSITION_ON_FILE"))),
          scheduler(q.fieldIndex(QStringLiteral("SHIFT_SCHEDULER"))), server(q.fieldIndex(QStringLiteral("SHIFT_SERVER"))),
          positionId(q.fieldIndex(QStringLiteral("SHIFT_POSITION"))), day(q.fieldIndex(QStringLiteral("SHIFT_DAY"))),
          closing(q.fieldIndex(QStringLiteral("SHIFT_CLOSING"))), rate(q.fieldIndex(QStringLiteral("SHIFT_RATE"))),
          note(q.fieldIndex(QStringLiteral("SHIFT_NOTE")))
    {
    }
    int name, hours, id, start, end, position, colour, employeeOnFile, positionOnFile;
    int scheduler, server, positionId, day, closing, rate, note;
};

DayShift dayShiftFromRow(const FbQuery& q, const ShiftColumns& c)
{
    DayShift d;
    ShiftStore::Shift& s = d.shift;
    s.id = int(q.field(c.id).asInteger());
    s.schedulerId = int(q.field(c.scheduler).asInteger());
    s.serverId = int(q.field(c.server).asInteger());
    s.positionId = int(q.field(c.positionId).asInteger());
    s.date = q.field(c.day).asDate();
    s.times = {q.field(c.start).asDateTime(), q.field(c.end).asDateTime()};
    // Closing, rate and hours stay FbValues, so a null reaches the caller instead of becoming
    // zero.
    s.closing = q.field(c.closing);
    s.rate = q.field(c.rate);
    s.hours = q.field(c.hours);
    s.note = q.field(c.note).asString();
    // The joined table's own key is tested, not SCHEDULE's column: a shift whose employee was
    // deleted has SHIFT_SERVER set but EMPLOYEE_ON_FILE null.
    d.employeeOnFile = !q.field(c.employeeOnFile).isNull();
    d.employeeName = d.employeeOnFile ? q.field(c.name).asString() : QString();
    d.positionOnFile = !q.field(c.positionOnFile).isNull();
    d.positionName = q.field(c.position).asString();
    d.color = q.field(c.colour).asInteger();
    return d;
}

std::vector<DayShift> dayShiftsOf(const QString& sql)
{
    std::vector<DayShift> out;
    ScopedQuery q(sql);
    // Column places are taken from the open result before the first row is read.
    const ShiftColumns col(*q);
    for (; !q->eof(); q->next())
        out.push_back(dayShiftFromRow(*q, col));
    q.close();
    return out;
}

// The per-schedule figures' position: a shift may have none at all.
QString positionCondition(const FbValue& positionId)
{
    // A null position needs IS NULL, because "= NULL" matches no row.
    return positionId.isNull() ? QStringLiteral(" AND PositionID IS NULL")
                               : QStringLiteral(" AND PositionID = ") + SqlText::integer(positionId.asInteger());
}

// Employees with no shift in the schedule are absent from the hash rather than mapped to zero.
QHash<int, Decimal4> hoursPerEmployee(int schedulerId)
{
    QHash<int, Decimal4> out;
    ScopedQuery q(QStringLiteral("SELECT ServerID, SUM(TotalHours) FROM Schedule WHERE Scheduler_ID = ")
                  + SqlText::integer(schedulerId) + QStringLiteral(" GROUP BY ServerID"));
    for (; !q->eof(); q->next())
        out.insert(int(q->field(0).asInteger()), q->field(1).asMoney());
    q.close();
    return out;
}

} // namespace

QDate weekStartOf(QDate day, Qt::DayOfWeek firstDay)
{
    if (!day.isValid())
        return day;
    // Steps back 0 to 6 days to the chosen first weekday. A Wednesday (3) with weeks starting
    // Monday (1) goes back (3 - 1 + 7) % 7 = 2 days; a Sunday (7) with Monday first goes back 6.
    return day.addDays(-((day.dayOfWeek() - int(firstDay) + 7) % 7));
}

std::vector<AroundShift> shiftsAround(QDate first, QDate last, int serverId)
{
    // No joins and no texts: on a busy day this runs beside the load.
    QString sql = QStringLiteral(
        "SELECT ScheduleID, ServerID, ScheduleStart, ScheduleEnd, ScheduleDate, TotalHours, PositionID, Scheduler_ID "
        "FROM Schedule WHERE ScheduleDate BETWEEN ")
        + SqlText::quotedDate(first) + QStringLiteral(" AND ") + SqlText::quotedDate(last);
    // A serverId of 0 asks for every employee.
    if (serverId != 0)
        sql += QStringLiteral(" AND ServerID = ") + SqlText::integer(serverId);
    std::vector<AroundShift> out;
    ScopedQuery q(sql);
    for (; !q->eof(); q->next()) {
        AroundShift s;
        s.id = int(q->field(0).asInteger());
        s.serverId = int(q->field(1).asInteger());
        s.start = q->field(2).asDateTime();
        s.end = q->field(3).asDateTime();
        s.date = q->field(4).asDate();
        s.hours = q->field(5).asMoney();
        s.positionId = int(q->field(6).asInteger());
        s.schedulerId = int(q->field(7).asInteger());
        out.push_back(s);
    }
    q.close();
    return out;
}

namespace {

// The Separate path reads each reference table with its own query, where readReference reads all
// of them in one block.
std::vector<ScheduleEntry> separateSchedules()
{
    std::vector<ScheduleEntry> out;
    ScopedQuery q(QStringLiteral("SELECT Scheduler_Name, Scheduler_ID, Scheduler_Start, Scheduler_End FROM Scheduler "
                                 "ORDER BY Scheduler_Start"));
    for (; !q->eof(); q->next())
        out.push_back({int(q->field(1).asInteger()), q->field(0).asString(), q->field(2).asDateTime(),
                       q->field(3).asDateTime()});
    q.close();
    return out;
}

std::vector<PositionEntry> separatePositions()
{
    std::vector<PositionEntry> out;
    ScopedQuery q(QStringLiteral("SELECT PositionID, PositionName, Position_Color FROM Positions ORDER BY PositionName"));
    for (; !q->eof(); q->next())
        out.push_back({int(q->field(0).asInteger()), q->field(1).asString(), q->field(2)});
    q.close();
    return out;
}

std::vector<EmployeeEntry> separateEmployees()
{
    std::vector<EmployeeEntry> out;
    ScopedQuery q(QStringLiteral("SELECT ") + SqlText::employeeName()
                  + QStringLiteral(" AS Employee, ServerID, IsActive, ServerFirst, ServerLast, ServerNumber FROM Servers "
                                   "ORDER BY ServerFirst, ServerLast"));
    for (; !q->eof(); q->next())
        out.push_back({int(q->field(1).asInteger()), q->field(0).asString(), q->field(2).asInteger(),
                       q->field(3).asString(), q->field(4).asString(), q->field(5).asString()});
    q.close();
    return out;
}

} // namespace

std::optional<ScheduleEntry> schedule(int schedulerId)
{
    // Created empty, so that the statement can be set and the ID parameter bound before it is
    // opened.
    ScopedQuery q{QString()};
    q->setSql(QStringLiteral("SELECT Scheduler_Start, Scheduler_End, Scheduler_Name FROM Scheduler WHERE Scheduler_ID = :ID"));
    q->setParam(QStringLiteral("ID"), schedulerId);
    q->open();
    std::optional<ScheduleEntry> out;
    // No row means no such schedule, returned as nullopt.
    if (!q->eof())
        out = ScheduleEntry{schedulerId, q->field(2).asString(), q->field(0).asDateTime(), q->field(1).asDateTime()};
    q.close();
    return out;
}


Counts counts()
{
    // Three subselects over RDB$DATABASE's single row give every count in one round trip.
    ScopedQuery q(QStringLiteral("SELECT (SELECT COUNT(*) FROM Positions), (SELECT COUNT(*) FROM Servers), "
                                 "(SELECT COUNT(*) FROM Scheduler) FROM RDB$DATABASE"));
    const Counts c{int(q->field(0).asInteger()), int(q->field(1).asInteger()), int(q->field(2).asInteger())};
    q.close();
    return c;
}

Reference Separate::openWorkspace()
{
    // Three separate queries, run in the order schedules, positions, employees.
    return {separateSchedules(), separatePositions(), separateEmployees()};
}

QString dayShiftSql(int schedulerId, QDate day, int positionId)
{
    // ShiftSelect ends with WHERE, and each added piece closes the parenthesis the one before it
    // left open. Schedule 5 and position 7 give "(SCHEDULE.SCHEDULER_ID = 5) AND (ScheduleDate =
    // 'mm/dd/yyyy') AND (SCHEDULE.PositionID = 7) ORDER BY ...".
    QString sql = ShiftSelect + QStringLiteral("(SCHEDULE.SCHEDULER_ID = ") + SqlText::integer(schedulerId)
        + QStringLiteral(") AND (ScheduleDate = ") + sqlDay(day);
    // Both tables have a PositionID: the bare name is ambiguous to the server.
    if (positionId != 0)
        sql += QStringLiteral(") AND (SCHEDULE.PositionID = ") + SqlText::integer(positionId);
    return sql + QStringLiteral(") ") + QStringLiteral("ORDER BY Servers.ServerFirst, Servers.ServerLast");
}

std::vector<DayShift> dayShifts(int schedulerId, QDate day, int positionId)
{
    return dayShiftsOf(dayShiftSql(schedulerId, day, positionId));
}

std::optional<DayShift> dayShift(int scheduleId)
{
    // The bar is selected by ScheduleID only, with the same columns as the day's bars; the first
    // row is taken.
    std::vector<DayShift> rows = dayShiftsOf(ShiftSelect + QStringLiteral("SCHEDULE.ScheduleID = ") + SqlText::integer(scheduleId));
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

FitRange fitRange(int schedulerId, QDate day)
{
    // An aggregate without GROUP BY returns exactly one row, so no eof check is needed; on a day
    // without shifts both values are null.
    ScopedQuery fit(QStringLiteral("SELECT Min(ScheduleStart) AS MinTime, MAX(ScheduleEnd) as MaxTime FROM Schedule WHERE Scheduler_ID = ")
                    + SqlText::integer(schedulerId) + QStringLiteral(" AND ScheduleDate = ") + sqlDay(day));
    FitRange out{fit->field(0), fit->field(1)};
    fit.close();
    return out;
}

std::vector<PositionFigures> positionFigures(int schedulerId, QDate day)
{
    std::vector<PositionFigures> out;
    // An outer join: the shifts of a position no longer on file show on the
    // timeline, and count here under the same words, listed last.
    ScopedQuery perDay(QStringLiteral("SELECT SCHEDULE.POSITIONID, POSITIONS.POSITIONNAME, Sum(SCHEDULE.RATE * SCHEDULE.TOTALHOURS) AS Cost, "
                                      "Sum(SCHEDULE.TOTALHOURS) AS TOTALHOURS, POSITIONS.POSITIONID AS POSITION_ON_FILE "
                                      "FROM SCHEDULE LEFT JOIN POSITIONS ON "
                                      "POSITIONS.POSITIONID = SCHEDULE.POSITIONID WHERE Schedule.ScheduleDate = ")
                       + sqlDay(day) + QStringLiteral(" ")
                       + QStringLiteral("GROUP BY SCHEDULE.POSITIONID, POSITIONS.POSITIONNAME, POSITIONS.POSITIONID  ")
                       + QStringLiteral("ORDER BY CASE WHEN POSITIONS.POSITIONID IS NULL THEN 1 ELSE 0 END, POSITIONS.POSITIONNAME;"));
    // One query object serves every position: its text is reset and it is reopened for each row of
    // perDay.
    ScopedQuery perSchedule{QString()};
    for (; !perDay->eof(); perDay->next()) {
        PositionFigures f;
        f.positionId = perDay->fieldByName(QStringLiteral("POSITIONID"));
        f.positionOnFile = !perDay->fieldByName(QStringLiteral("POSITION_ON_FILE")).isNull();
        f.positionName = perDay->fieldByName(QStringLiteral("POSITIONNAME")).asString();
        f.dayHours = perDay->fieldByName(QStringLiteral("TOTALHOURS")).asMoney();
        f.dayCost = perDay->fieldByName(QStringLiteral("Cost")).asMoney();
        // These totals cover the whole schedule for this position, while the day's figures above
        // count the shifts of every schedule on that date.
        perSchedule->setSql(QStringLiteral("SELECT SUM(TotalHours) AS TotalHours, SUM(Rate * TotalHours) AS TotalCost FROM Schedule "
                                           "WHERE Scheduler_ID = ")
                            + SqlText::integer(schedulerId) + positionCondition(f.positionId));
        perSchedule->open();
        // SUM over no rows is null, which leaves hasScheduleTotals false and the schedule figures
        // at their defaults.
        if (!perSchedule->fieldByName(QStringLiteral("TotalHours")).isNull()) {
            f.hasScheduleTotals = true;
            f.scheduleHours = perSchedule->fieldByName(QStringLiteral("TotalHours")).asMoney();
            f.scheduleCost = perSchedule->fieldByName(QStringLiteral("TotalCost")).asMoney();
        }
        perSchedule->close();
        out.push_back(std::move(f));
    }
    perDay.close();
    perSchedule.close();
    return out;
}

ScheduleLabour Separate::loadWeek(int schedulerId, Qt::DayOfWeek weekStart)
{
    ScheduleLabour out;
    // Each part comes from its own store call, each a round trip of its own.
    out.schedule = ScheduleData::shiftsOf(schedulerId);
    out.sales = LabourStore::salesOf(schedulerId);
    out.dayNotes = NoteStore::dayNotesOf(schedulerId);
    out.openShifts = OpenShiftStore().ofSchedule(schedulerId);
    out.locked = ShiftLockStore().lockedOf(schedulerId);
    // From start to end, widened to any shift outside.
    QDate first = out.schedule.start, last = out.schedule.end;
    for (const ScheduleData::ShiftRow& s : out.schedule.shifts) {
        // first and last start at the schedule's own dates, which may be invalid, and grow to
        // cover any shift dated outside them.
        if (!first.isValid() || s.date < first)
            first = s.date;
        if (!last.isValid() || s.date > last)
            last = s.date;
    }
    // With neither a range nor a dated shift there are no weeks, so weekShifts and weeklyLimits
    // stay empty.
    if (!first.isValid() || !last.isValid())
        return out;
    // Whole weeks: an earlier shift of the week may already have used the limit.
    out.weekShifts = LabourStore::shiftsBetween(weekStartOf(first, weekStart), weekStartOf(last, weekStart).addDays(6));
    out.weeklyLimits = LabourStore::weeklyLimits();
    return out;
}

DayData Separate::loadDay(const DayRequest& r)
{
    DayData d;
    // Only whether the schedule exists is kept.
    d.scheduleFound = schedule(r.schedulerId).has_value();
    d.fit = fitRange(r.schedulerId, r.day);
    d.shifts = dayShifts(r.schedulerId, r.day, r.positionId);
    d.figures = positionFigures(r.schedulerId, r.day);
    // The around shifts, the schedule's hours per employee and the availability records are read
    // only when both ends of the around range are given.
    if (r.aroundFirst.isValid() && r.aroundLast.isValid()) {
        d.around = shiftsAround(r.aroundFirst, r.aroundLast);
        d.scheduleHours = hoursPerEmployee(r.schedulerId);
        // The day's employees, each once, in the order of their first bar.
        QList<int> servers;
        for (const DayShift& s : d.shifts)
            if (!servers.contains(s.shift.serverId))
                servers << s.shift.serverId;
        // With no bars, the availability query is skipped.
        if (!servers.isEmpty())
            d.records = AvailabilityStore().recordsBetween(r.aroundFirst, r.aroundLast, servers);
    }
    d.labour = Separate::loadWeek(r.schedulerId, r.weekStart);
    return d;
}


namespace {

// ---------------------------------------------------------------- merged reads

// Every merged statement returns rows of one shape: the kind of row, then
// columns each kind fills as it needs; the rest are null.
const QString TaggedColumns = QStringLiteral(
    "KIND SMALLINT, I1 INTEGER, I2 INTEGER, I3 INTEGER, I4 INTEGER, I5 INTEGER, I6 INTEGER, I7 INTEGER, "
    "D1 DATE, D2 DATE, T1 TIMESTAMP, T2 TIMESTAMP, N1 NUMERIC(18,4), N2 NUMERIC(18,4), "
    "C1 NUMERIC(18,8), C2 NUMERIC(18,8), B1 BIGINT, B2 BIGINT, B3 BIGINT, S1 VARCHAR(250), S2 VARCHAR(250), "
    "S3 VARCHAR(1000)");
// Col lists TaggedColumns in the same order, so a value's place in a row is named here; a column
// added to one needs the same place in the other.
enum Col { KIND, I1, I2, I3, I4, I5, I6, I7, D1, D2, T1, T2, N1, N2, C1, C2, B1, B2, B3, S1, S2, S3 };

// The block's output variables keep their values between SUSPENDs, so each kind first nulls every
// column; otherwise its rows would carry values left by the kind before.
const QString ClearRow = QStringLiteral(
    "I1 = NULL; I2 = NULL; I3 = NULL; I4 = NULL; I5 = NULL; I6 = NULL; I7 = NULL; D1 = NULL; D2 = NULL; "
    "T1 = NULL; T2 = NULL; N1 = NULL; N2 = NULL; C1 = NULL; C2 = NULL; B1 = NULL; B2 = NULL; B3 = NULL; "
    "S1 = NULL; S2 = NULL; S3 = NULL; ");

QString kind(int k)
{
    // KIND is set after the clearing, so every SUSPEND up to the next kind() emits rows of kind k.
    return ClearRow + QStringLiteral("KIND = %1; ").arg(k);
}

// These numbers are what the block writes into KIND and what readReference, takeRows and dayFrom
// switch on, so both sides must agree.
enum Kind {
    WriteOutcome = 0,
    DayShiftRow = 1,
    FitRow = 2,
    FiguresRow = 3,
    ShiftRow = 4,
    AvailabilityRow = 6,
    TimeOffRow = 7,
    WeeklyLimitRow = 8,
    ScheduleRow = 9,
    WeeksRow = 10,
    SalesRow = 11,
    StampRow = 12,
    DayNoteRow = 13,
    OpenShiftRow = 14,
    ScheduleEntryRow = 20,
    PositionEntryRow = 21,
    EmployeeEntryRow = 22,
    LockRow = 23,
};

// A row's fingerprint: a change of any column the workspace shows changes it.
QString rowHash(const QString& text)
{
    // Concatenating the columns and hashing them makes one number per row; the MOD bounds each
    // row's term before the per-table SUM.
    return QStringLiteral("MOD(HASH(%1), 1000000007)").arg(text);
}

QString nullable(const QString& column)
{
    // Without this, one null would make the whole concatenation null. Present values get a leading
    // V, so a null ('N') stays apart from the text N ('VN').
    return QStringLiteral("IIF(%1 IS NULL, 'N', 'V' || %1)").arg(column);
}

// Counts and fingerprints of the product's reference tables, as the
// workspace shows them: a cheap check that another workstation changed them.
QString stampPart()
{
    // Emits one StampRow: I1 and B1 for SERVERS, I2 and B2 for POSITIONS, I3 and B3 for SCHEDULER,
    // the order stampOf reads them in.
    return kind(StampRow)
        + QStringLiteral("SELECT COUNT(*), SUM(%1) FROM SERVERS INTO :I1, :B1; ")
              .arg(rowHash(QStringLiteral("SERVERID || '|' || %1 || '|' || %2 || '|' || SERVERNUMBER || '|' || %3")
                               .arg(nullable(QStringLiteral("SERVERFIRST")), nullable(QStringLiteral("SERVERLAST")),
                                    nullable(QStringLiteral("ISACTIVE")))))
        + QStringLiteral("SELECT COUNT(*), SUM(%1) FROM POSITIONS INTO :I2, :B2; ")
              .arg(rowHash(QStringLiteral("POSITIONID || '|' || %1 || '|' || %2")
                               .arg(nullable(QStringLiteral("POSITIONNAME")), nullable(QStringLiteral("POSITION_COLOR")))))
        + QStringLiteral("SELECT COUNT(*), SUM(%1) FROM SCHEDULER INTO :I3, :B3; SUSPEND; ")
              .arg(rowHash(QStringLiteral("SCHEDULER_ID || '|' || %1 || '|' || %2 || '|' || %3")
                               .arg(nullable(QStringLiteral("SCHEDULER_NAME")), nullable(QStringLiteral("SCHEDULER_START")),
                                    nullable(QStringLiteral("SCHEDULER_END")))));
}

QString referenceSql()
{
    // Schedules, positions and employees, each ordered as the Separate queries order them, then
    // the stamp, all in one statement, so the data and its stamp are read together.
    return QStringLiteral("EXECUTE BLOCK RETURNS (") + TaggedColumns + QStringLiteral(") AS BEGIN ")
        + kind(ScheduleEntryRow)
        + QStringLiteral("FOR SELECT SCHEDULER_ID, SCHEDULER_START, SCHEDULER_END, SCHEDULER_NAME FROM SCHEDULER "
                         "ORDER BY SCHEDULER_START INTO :I1, :D1, :D2, :S1 DO SUSPEND; ")
        + kind(PositionEntryRow)
        + QStringLiteral("FOR SELECT POSITIONID, POSITION_COLOR, POSITIONNAME FROM POSITIONS ORDER BY POSITIONNAME "
                         "INTO :I1, :I2, :S1 DO SUSPEND; ")
        + kind(EmployeeEntryRow)
        + QStringLiteral("FOR SELECT SERVERID, ISACTIVE, SERVERNUMBER, SERVERFIRST, SERVERLAST FROM SERVERS "
                         "ORDER BY SERVERFIRST, SERVERLAST INTO :I1, :I2, :I3, :S1, :S2 DO SUSPEND; ")
        + stampPart() + QStringLiteral("END");
}

// The day's inputs, by place: the schedule, the day, the position (0 for
// all), the days around (null for none) and the first day of the week.
const QString DayInputs = QStringLiteral(
    "P_SCHED INTEGER = ?, P_DAY DATE = ?, P_POS INTEGER = ?, P_AFROM DATE = ?, P_ATO DATE = ?, P_WS INTEGER = ?");

// The servers of the day's bars.
const QString DayServers = QStringLiteral(
    "(SELECT b.SERVERID FROM SCHEDULE b WHERE b.SCHEDULER_ID = :P_SCHED AND b.SCHEDULEDATE = :P_DAY "
    "AND (:P_POS = 0 OR b.POSITIONID = :P_POS))");

QString dayBody()
{
    // The kinds are emitted in the order dayFrom relies on: DayShiftRow before ShiftRow (barAt),
    // WeeksRow before ShiftRow (weekFrom), and ShiftRow before WeeklyLimitRow (dayServers).
    QString s;
    // The bars' order: the day's shift query as the server sorts it (names
    // that tie too), without the note, whose width would make the sort slow;
    // of each row only the id is sent, the bar comes with the ShiftRow rows.
    s += kind(DayShiftRow)
        + QStringLiteral(
              "FOR SELECT SCHEDULE.SCHEDULEID, SCHEDULE.SCHEDULER_ID, SCHEDULE.SERVERID, SCHEDULE.POSITIONID, "
              "SERVERS.SERVERID, POSITIONS.POSITIONID, SCHEDULE.SCHEDULECLOSE, SCHEDULE.SCHEDULEDATE, "
              "SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEEND, SCHEDULE.TOTALHOURS, SCHEDULE.RATE "
              "FROM SCHEDULE LEFT JOIN POSITIONS ON (POSITIONS.POSITIONID = SCHEDULE.POSITIONID) "
              "LEFT JOIN SERVERS ON (SCHEDULE.SERVERID = SERVERS.SERVERID) "
              "WHERE (SCHEDULE.SCHEDULER_ID = :P_SCHED) AND (SCHEDULE.SCHEDULEDATE = :P_DAY) "
              "AND (:P_POS = 0 OR SCHEDULE.POSITIONID = :P_POS) ORDER BY SERVERS.SERVERFIRST, SERVERS.SERVERLAST "
              "INTO :I1, :I2, :I3, :I4, :I5, :I6, :I7, :D1, :T1, :T2, :N1, :N2 DO BEGIN "
              "I2 = NULL; I3 = NULL; I4 = NULL; I5 = NULL; I6 = NULL; I7 = NULL; D1 = NULL; T1 = NULL; T2 = NULL; "
              "N1 = NULL; N2 = NULL; S3 = NULL; SUSPEND; END ");
    // A singleton SELECT with aggregates, so each load gives exactly one FitRow, with nulls on a
    // day without shifts.
    s += kind(FitRow)
        + QStringLiteral("SELECT MIN(SCHEDULESTART), MAX(SCHEDULEEND) FROM SCHEDULE WHERE SCHEDULER_ID = :P_SCHED "
                         "AND SCHEDULEDATE = :P_DAY INTO :T1, :T2; SUSPEND; ");
    // The statistics per position, as the statistics grid's two statements.
    s += kind(FiguresRow)
        + QStringLiteral(
              "FOR SELECT SCHEDULE.POSITIONID, POSITIONS.POSITIONID, SUM(SCHEDULE.RATE * SCHEDULE.TOTALHOURS), "
              "SUM(SCHEDULE.TOTALHOURS) FROM SCHEDULE LEFT JOIN POSITIONS ON POSITIONS.POSITIONID = SCHEDULE.POSITIONID "
              "WHERE SCHEDULE.SCHEDULEDATE = :P_DAY GROUP BY SCHEDULE.POSITIONID, POSITIONS.POSITIONNAME, POSITIONS.POSITIONID "
              "ORDER BY CASE WHEN POSITIONS.POSITIONID IS NULL THEN 1 ELSE 0 END, POSITIONS.POSITIONNAME "
              "INTO :I1, :I2, :C1, :N1 DO BEGIN "
              "SELECT SUM(TOTALHOURS), SUM(RATE * TOTALHOURS) FROM SCHEDULE WHERE SCHEDULER_ID = :P_SCHED "
              "AND POSITIONID IS NOT DISTINCT FROM :I1 INTO :N2, :C2; SUSPEND; END ");
    // The schedule, and the whole weeks its days touch (widened to its shifts).
    s += kind(ScheduleRow)
        + QStringLiteral(
              "SELECT 1, SCHEDULER_START, SCHEDULER_END, SCHEDULER_NAME FROM SCHEDULER WHERE SCHEDULER_ID = :P_SCHED "
              "INTO :I1, :D1, :D2, :S1; SUSPEND; "
              "SELECT MIN(COALESCE(SCHEDULEDATE, CAST(SCHEDULESTART AS DATE))), "
              "MAX(COALESCE(SCHEDULEDATE, CAST(SCHEDULESTART AS DATE))) FROM SCHEDULE WHERE SCHEDULER_ID = :P_SCHED "
              "INTO :WFROM, :WTO; "
              "IF (D1 IS NOT NULL AND (WFROM IS NULL OR D1 < WFROM)) THEN WFROM = D1; "
              "IF (D2 IS NOT NULL AND (WTO IS NULL OR D2 > WTO)) THEN WTO = D2; "
              "IF (WFROM IS NULL OR WTO IS NULL) THEN BEGIN WFROM = NULL; WTO = NULL; END ELSE BEGIN "
              "WFROM = WFROM - MOD(EXTRACT(WEEKDAY FROM WFROM) - MOD(P_WS, 7) + 7, 7); "
              "WTO = WTO - MOD(EXTRACT(WEEKDAY FROM WTO) - MOD(P_WS, 7) + 7, 7) + 6; END ");
    // WFROM and WTO come from the ScheduleRow step. EXTRACT(WEEKDAY) counts Sunday as 0, and
    // MOD(P_WS, 7) maps Qt's Sunday (7) to 0 to match. With P_WS 1 and WFROM a Wednesday (3),
    // MOD(3 - 1 + 7, 7) = 2 days back; WTO moves back the same way and then forward 6. A missing
    // schedule with no shifts leaves both null, and this row carries the nulls.
    s += kind(WeeksRow) + QStringLiteral("D1 = WFROM; D2 = WTO; SUSPEND; ");
    // Every shift the overlaps, hours, rules and labour look at: those of
    // every schedule in the days around and in the weeks, and the schedule's own.
    s += QStringLiteral("LO = WFROM; HI = WTO; "
                        "IF (P_AFROM IS NOT NULL AND (LO IS NULL OR P_AFROM < LO)) THEN LO = P_AFROM; "
                        "IF (P_ATO IS NOT NULL AND (HI IS NULL OR P_ATO > HI)) THEN HI = P_ATO; ")
        + kind(ShiftRow)
        + QStringLiteral("FOR SELECT SCHEDULE.SCHEDULEID, SERVERID, POSITIONID, SCHEDULER_ID, SCHEDULECLOSE, "
                         "SCHEDULEDATE, SCHEDULESTART, SCHEDULEEND, TOTALHOURS, RATE, "
                         "CASE WHEN SCHEDULER_ID = :P_SCHED THEN n.NOTE END FROM SCHEDULE "
                         "LEFT JOIN QS_SHIFT_NOTES n ON n.SCHEDULEID = SCHEDULE.SCHEDULEID "
                         "WHERE SCHEDULEDATE BETWEEN :LO AND :HI OR SCHEDULER_ID = :P_SCHED ORDER BY SCHEDULE.SCHEDULEID "
                         "INTO :I1, :I2, :I3, :I4, :I5, :D1, :T1, :T2, :N1, :N2, :S3 DO SUSPEND; ");
    // Availability and time off of the employees of the bars.
    s += QStringLiteral("IF (P_AFROM IS NOT NULL) THEN BEGIN ") + kind(AvailabilityRow)
        + QStringLiteral("FOR SELECT a.SERVERID, a.WEEKDAY, a.START_MINUTE, a.END_MINUTE, a.KIND, a.VALID_FROM "
                         "FROM QS_AVAILABILITY a WHERE (a.VALID_FROM IS NULL OR a.VALID_FROM <= :P_ATO) AND a.SERVERID IN ")
        + DayServers
        + QStringLiteral(" ORDER BY a.AVAILABILITYID INTO :I1, :I2, :I3, :I4, :I5, :D1 DO SUSPEND; ")
        + kind(TimeOffRow)
        + QStringLiteral("FOR SELECT t.SERVERID, t.TIMEOFFID, t.STATE, t.STARTS, t.ENDS, t.REASON FROM QS_TIME_OFF t "
                         "WHERE t.STARTS < DATEADD(2 DAY TO CAST(:P_ATO AS TIMESTAMP)) "
                         "AND t.ENDS > DATEADD(-1 DAY TO CAST(:P_AFROM AS TIMESTAMP)) AND t.SERVERID IN ")
        + DayServers + QStringLiteral(" ORDER BY t.TIMEOFFID INTO :I1, :I2, :I3, :T1, :T2, :S1 DO SUSPEND; END ");
    // The limit of every employee who has one is sent; dayFrom keeps what the labour figures and
    // the day's records need.
    s += kind(WeeklyLimitRow)
        + QStringLiteral("FOR SELECT SERVERID, WEEKLY_HOURS FROM QS_EMPLOYEE_RULES WHERE WEEKLY_HOURS IS NOT NULL "
                         "INTO :I1, :N1 DO SUSPEND; ");
    // Every sales day of the schedule is sent, not only those inside the weeks.
    s += kind(SalesRow)
        + QStringLiteral("FOR SELECT SALES_DATE, AMOUNT FROM QS_DAY_SALES WHERE SCHEDULER_ID = :P_SCHED INTO :D1, :N1 "
                         "DO SUSPEND; ");
    // The note travels in S3, the widest column.
    s += kind(DayNoteRow)
        + QStringLiteral("FOR SELECT NOTE_DATE, NOTE FROM QS_DAY_NOTES WHERE SCHEDULER_ID = :P_SCHED INTO :D1, :S3 "
                         "DO SUSPEND; ");
    // Open shifts come in start order, with the id breaking ties.
    s += kind(OpenShiftRow)
        + QStringLiteral("FOR SELECT OPENSHIFTID, SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND "
                         "FROM QS_OPEN_SHIFTS WHERE SCHEDULER_ID = :P_SCHED ORDER BY SHIFTSTART, OPENSHIFTID "
                         "INTO :I1, :I2, :I3, :D1, :T1, :T2 DO SUSPEND; ");
    // The schedule's shifts the manager locked against a re-plan.
    s += kind(LockRow)
        + QStringLiteral("FOR SELECT l.SCHEDULEID FROM QS_SHIFT_LOCKS l JOIN SCHEDULE k ON k.SCHEDULEID = l.SCHEDULEID "
                         "WHERE k.SCHEDULER_ID = :P_SCHED INTO :I1 DO SUSPEND; ");
    // The stamp is read in the same statement as the rows whose names it guards, after all of
    // them.
    s += stampPart();
    return s;
}

// What the writes run before the day use: the rows changed, the row made
// and a rate.
const QString WriteLocals = QStringLiteral("DECLARE WN INTEGER; DECLARE WID INTEGER; DECLARE WR NUMERIC(18,4); ");

// WFROM and WTO hold the weeks, LO and HI the span of dates whose shifts are read; the write
// locals are declared here too, so a write placed ahead of the day can use them.
const QString DayLocals = QStringLiteral("DECLARE WFROM DATE; DECLARE WTO DATE; DECLARE LO DATE; DECLARE HI DATE; ")
    + WriteLocals;

// The day's statement, with a write run first in the same statement.
QString daySql(const QString& writeInputs = QString(), const QString& write = QString())
{
    // The six day parameters come first, so the day binds places 0 to 5 and a write's values start
    // at 6; writeInputs must therefore begin with a comma.
    return QStringLiteral("EXECUTE BLOCK (") + DayInputs + writeInputs + QStringLiteral(") RETURNS (") + TaggedColumns
        + QStringLiteral(") AS ") + DayLocals + QStringLiteral("BEGIN ") + write + dayBody() + QStringLiteral("END");
}

// ---------------------------------------------------------------- the reference cache

// FB's TRIM: spaces only.
QString trimSpaces(const QString& s)
{
    // Only ' ' is removed, unlike QString::trimmed, so the names match what the server's TRIM
    // would give.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

// As SqlText::personName: "First Last", either alone, or the number.
QString personName(const FbValue& first, const FbValue& last, const FbValue& number)
{
    // The inner trims mirror TRIM(COALESCE(x, '')) on each part, and the outer one the TRIM of the
    // joined text: first " A" and last "" give "A " and then "A".
    const QString name = trimSpaces(trimSpaces(first.asString()) + u' ' + trimSpaces(last.asString()));
    return name.isEmpty() ? number.asString() : name;
}

// Reference data plus indexes by id into its vectors. The stamp records the tables' state at the
// read, and generation and address record the connection it was read through.
struct Cache {
    Reference reference;
    Stamp stamp;
    quint64 generation = 0;
    QString address;
    bool valid = false;
    // The maps hold places, not pointers, so they stay right as long as reference is not changed
    // after they are built; readReference rebuilds both.
    QHash<int, qsizetype> employeeAt;
    QHash<int, qsizetype> positionAt;

    const EmployeeEntry* employee(int id) const
    {
        const auto it = employeeAt.constFind(id);
        return it == employeeAt.cend() ? nullptr : &reference.employees[size_t(*it)];
    }
    const PositionEntry* position(int id) const
    {
        const auto it = positionAt.constFind(id);
        return it == positionAt.cend() ? nullptr : &reference.positions[size_t(*it)];
    }
};

Cache& cache()
{
    // One cache for the process, made on first use.
    static Cache c;
    return c;
}

Stamp stampOf(const std::vector<FbValue>& f)
{
    Stamp s;
    // The count and hash sum of each table in turn, in the order stampPart writes them.
    s.values = {f[I1].asInteger(), f[B1].asInteger(), f[I2].asInteger(),
                f[B2].asInteger(), f[I3].asInteger(), f[B3].asInteger()};
    return s;
}

// Reads the reference data into the cache.
const Reference& readReference()
{
    Cache& c = cache();
    // Marked invalid first, so a read that throws leaves a cache that cacheHolds refuses.
    c.valid = false;
    Reference r;
    Stamp stamp;
    ScopedQuery q(referenceSql());
    for (; !q->eof(); q->next()) {
        // Rows of any other kind are ignored.
        switch (q->field(KIND).asInteger()) {
        case ScheduleEntryRow:
            r.schedules.push_back({int(q->field(I1).asInteger()), q->field(S1).asString(), q->field(D1).asDateTime(),
                                   q->field(D2).asDateTime()});
            break;
        case PositionEntryRow:
            r.positions.push_back({int(q->field(I1).asInteger()), q->field(S1).asString(), q->field(I2)});
            break;
        case EmployeeEntryRow: {
            EmployeeEntry e;
            e.id = int(q->field(I1).asInteger());
            // The number is kept as text, the form in which the name falls back to it.
            e.isActive = q->field(I2).asInteger();
            e.number = q->field(I3).asString();
            e.firstName = q->field(S1).asString();
            e.lastName = q->field(S2).asString();
            // The name is made the way SqlText::personName makes it in SQL, so cached names match
            // the ones built by the server.
            e.name = personName(q->field(S1), q->field(S2), q->field(I3));
            r.employees.push_back(std::move(e));
            break;
        }
        case StampRow:
            stamp = stampOf(q->row());
            break;
        }
    }
    q.close();
    c.reference = std::move(r);
    c.stamp = stamp;
    c.employeeAt.clear();
    c.positionAt.clear();
    // A repeated id keeps the place of its last row.
    for (size_t i = 0; i < c.reference.employees.size(); ++i)
        c.employeeAt.insert(c.reference.employees[i].id, qsizetype(i));
    for (size_t i = 0; i < c.reference.positions.size(); ++i)
        c.positionAt.insert(c.reference.positions[i].id, qsizetype(i));
    // Tying the cache to the connection's generation and address lets a reconnect, or another
    // database, refuse it even with an equal stamp.
    c.generation = dmMain->FBDB.generation();
    c.address = dmMain->FBDB.address();
    c.valid = true;
    return c.reference;
}

bool cacheHolds(const Stamp& now)
{
    const Cache& c = cache();
    // All four must hold: a valid read, an equal stamp, and the same connection generation and
    // address.
    return c.valid && c.stamp == now && c.generation == dmMain->FBDB.generation() && c.address == dmMain->FBDB.address();
}

// ---------------------------------------------------------------- the day's rows

struct RawDay {
    std::vector<std::vector<FbValue>> rows;
    Stamp stamp;
    std::optional<std::array<qint64, 3>> outcome; // rows written, rows still there, the row made
};

RawDay takeRows(FbQuery& q)
{
    RawDay raw;
    // The result set is drained into memory, so the query can be closed before the rows are
    // unpacked.
    raw.rows = q.takeRows();
    // The stamp and the write's outcome are no rows of the day.
    std::erase_if(raw.rows, [&raw](const std::vector<FbValue>& f) {
        const qint64 k = f[KIND].asInteger();
        if (k == StampRow)
            raw.stamp = stampOf(f);
        else if (k == WriteOutcome)
            raw.outcome = std::array<qint64, 3>{f[I1].asInteger(), f[I2].asInteger(), f[I3].asInteger()};
        return k == StampRow || k == WriteOutcome;
    });
    return raw;
}

bool within(QDate d, QDate first, QDate last)
{
    // Any invalid date, an unset range included, counts as outside.
    return d.isValid() && first.isValid() && last.isValid() && d >= first && d <= last;
}

// A shift of the schedule with the day the database holds (maybe none).
using DatedRow = std::pair<QDate, ScheduleData::ShiftRow>;

// By day, start and id, nulls first, as the server orders them.
bool scheduleOrder(const DatedRow& a, const DatedRow& b)
{
    // A shift with no date comes before any dated one; two on the same day at the same start go by
    // id, 12 before 15.
    if (a.first.isValid() != b.first.isValid())
        return !a.first.isValid();
    if (a.first != b.first)
        return a.first < b.first;
    if (a.second.start.isValid() != b.second.start.isValid())
        return !a.second.start.isValid();
    if (a.second.start != b.second.start)
        return a.second.start < b.second.start;
    return a.second.shiftId < b.second.shiftId;
}

// A bar, from a ShiftRow row of the day, with the names the cache holds.
DayShift barOf(const std::vector<FbValue>& f, const Cache& c)
{
    // Names and colour come from the cache, not from the row: a null key, or one the cache lacks,
    // marks the employee or the position as not on file.
    DayShift b;
    ShiftStore::Shift& s = b.shift;
    s.id = int(f[I1].asInteger());
    s.serverId = int(f[I2].asInteger());
    s.positionId = int(f[I3].asInteger());
    s.schedulerId = int(f[I4].asInteger());
    s.closing = f[I5];
    s.date = f[D1].asDate();
    s.times = {f[T1].asDateTime(), f[T2].asDateTime()};
    s.hours = f[N1];
    s.rate = f[N2];
    s.note = f[S3].asString();
    const EmployeeEntry* e = f[I2].isNull() ? nullptr : c.employee(s.serverId);
    b.employeeOnFile = e != nullptr;
    if (e)
        b.employeeName = e->name;
    const PositionEntry* p = f[I3].isNull() ? nullptr : c.position(s.positionId);
    b.positionOnFile = p != nullptr;
    if (p) {
        b.positionName = p->name;
        b.color = p->color.asInteger();
    }
    return b;
}


DayData dayFrom(RawDay&& raw, const DayRequest& r)
{
    DayData d;
    // A differing stamp, a new connection or an invalid cache reloads the reference before any row
    // is unpacked; referenceChanged is set only when a valid cache is replaced, not on the first
    // load.
    if (!cacheHolds(raw.stamp)) {
        d.referenceChanged = cache().valid;
        readReference();
        // Read after the day: a change between the two is seen by the next load.
        cache().stamp = raw.stamp;
    }
    const Cache& c = cache();
    QDate weekFrom, weekTo;
    QSet<int> dayServers;
    QHash<int, qsizetype> barAt; // by ScheduleID, its place on the timeline
    std::vector<DayShift> bars;
    std::vector<DatedRow> scheduleShifts;
    for (const std::vector<FbValue>& f : raw.rows) {
        switch (f[KIND].asInteger()) {
        case DayShiftRow:
            // Each DayShiftRow adds an empty bar in the server's order; the bar is filled when
            // that shift's ShiftRow comes later in the rows.
            barAt.insert(int(f[I1].asInteger()), qsizetype(bars.size()));
            bars.emplace_back();
            break;
        case FitRow:
            d.fit = {f[T1], f[T2]};
            break;
        case FiguresRow: {
            PositionFigures p;
            p.positionId = f[I1];
            p.positionOnFile = !f[I2].isNull();
            // The name comes from the cache only, so a position not on file keeps an empty name.
            if (const PositionEntry* e = p.positionOnFile ? c.position(int(f[I2].asInteger())) : nullptr)
                p.positionName = e->name;
            p.dayCost = f[C1].asMoney();
            p.dayHours = f[N1].asMoney();
            // SUM over no rows leaves N2 null, which means no schedule totals.
            p.hasScheduleTotals = !f[N2].isNull();
            p.scheduleHours = f[N2].asMoney();
            p.scheduleCost = f[C2].asMoney();
            d.figures.push_back(std::move(p));
            break;
        }
        case ScheduleRow:
            // I1 is the constant 1, selected only when the schedule exists; with no row the SELECT
            // INTO leaves the nulls the clearing set.
            d.scheduleFound = !f[I1].isNull();
            d.labour.schedule.name = f[S1].asString();
            d.labour.schedule.start = f[D1].isNull() ? QDate() : f[D1].asDate();
            d.labour.schedule.end = f[D2].isNull() ? QDate() : f[D2].asDate();
            break;
        case WeeksRow:
            weekFrom = f[D1].isNull() ? QDate() : f[D1].asDate();
            weekTo = f[D2].isNull() ? QDate() : f[D2].asDate();
            break;
        case ShiftRow: {
            const int id = int(f[I1].asInteger());
            const int server = int(f[I2].asInteger());
            const int position = int(f[I3].asInteger());
            const int scheduler = int(f[I4].asInteger());
            const QDate date = f[D1].isNull() ? QDate() : f[D1].asDate();
            // One ShiftRow may feed four lists: the days around, the weeks' labour, a bar of the
            // day, and the schedule's own shifts.
            if (within(date, r.aroundFirst, r.aroundLast))
                d.around.push_back({id, server, position, scheduler, date, f[T1].asDateTime(), f[T2].asDateTime(),
                                    f[N1].asMoney()});
            if (within(date, weekFrom, weekTo))
                d.labour.weekShifts.push_back({id, server, scheduler, date, f[T1].asDateTime(), f[N1].asMoney(),
                                               f[N2].asMoney()});
            // Only ids listed by DayShiftRow rows become bars, so dayServers ends up holding
            // exactly the employees with a bar.
            if (const auto at = barAt.constFind(id); at != barAt.cend()) {
                bars[size_t(*at)] = barOf(f, c);
                dayServers.insert(server);
            }
            // Only the requested schedule's shifts go on to the hours and the schedule list; a
            // schedulerId of 0 asks for none.
            if (scheduler != r.schedulerId || r.schedulerId == 0)
                break;
            if (r.aroundFirst.isValid()) {
                // SUM leaves out nulls; an employee with none but nulls has 0.
                Decimal4& total = d.scheduleHours[server];
                if (!f[N1].isNull())
                    total += f[N1].asMoney();
            }
            ScheduleData::ShiftRow s;
            s.shiftId = id;
            s.serverId = server;
            // An employee missing from the cache is flagged as not on file and keeps empty names.
            if (const EmployeeEntry* e = c.employee(server)) {
                s.firstName = e->firstName;
                s.lastName = e->lastName;
                s.employeeNumber = e->number;
            } else {
                s.employeeOnFile = false;
            }
            s.positionId = position;
            if (const PositionEntry* p = c.position(position)) {
                s.position = p->name;
                if (!p->color.isNull())
                    s.positionColor = quint32(p->color.asInteger());
            } else {
                s.positionOnFile = false;
            }
            s.start = f[T1].asDateTime();
            s.end = f[T2].asDateTime();
            // A shift without a ScheduleDate takes the date of its start, as the block's COALESCE
            // does for the weeks; the sort below still uses the stored date.
            s.date = date.isValid() ? date : s.start.date();
            s.hasHours = !f[N1].isNull();
            s.hasRate = !f[N2].isNull();
            s.hours = f[N1].asMoney();
            s.rate = f[N2].asMoney();
            // Closing only when the column is exactly 1; null or any other value means not
            // closing.
            s.closing = !f[I5].isNull() && f[I5].asInteger() == 1;
            s.note = f[S3].asString();
            scheduleShifts.push_back({date, std::move(s)});
            break;
        }
        case AvailabilityRow: {
            Planning::Availability a;
            a.serverId = int(f[I1].asInteger());
            a.weekday = int(f[I2].asInteger());
            a.startMinute = int(f[I3].asInteger());
            a.endMinute = int(f[I4].asInteger());
            // Any kind other than Prefers is read as Unavailable.
            a.kind = f[I5].asInteger() == Planning::Availability::Prefers ? Planning::Availability::Prefers
                                                                           : Planning::Availability::Unavailable;
            a.validFrom = f[D1].isNull() ? QDate() : f[D1].asDate();
            d.records[a.serverId].availability.append(a);
            break;
        }
        case TimeOffRow: {
            Planning::TimeOff t;
            t.serverId = int(f[I1].asInteger());
            t.id = int(f[I2].asInteger());
            const qint64 state = f[I3].asInteger();
            // Any state other than Approved or Refused is read as Requested.
            t.state = state == Planning::TimeOff::Approved ? Planning::TimeOff::Approved
                : state == Planning::TimeOff::Refused      ? Planning::TimeOff::Refused
                                                           : Planning::TimeOff::Requested;
            t.start = f[T1].asDateTime();
            t.end = f[T2].asDateTime();
            t.reason = f[S1].asString();
            d.records[t.serverId].timeOff.append(t);
            break;
        }
        case WeeklyLimitRow: {
            const int server = int(f[I1].asInteger());
            // Read for the labour figures only when the schedule has days.
            if (weekFrom.isValid())
                d.labour.weeklyLimits.insert(server, f[N1].asMoney());
            // Only employees with a bar get a limit in the day's records.
            if (r.aroundFirst.isValid() && dayServers.contains(server))
                d.records[server].weeklyLimit = f[N1].asMoney();
            break;
        }
        case SalesRow:
            // A repeated date keeps the amount read last.
            d.labour.sales[f[D1].asDate()] = f[N1].asMoney();
            break;
        case DayNoteRow:
            d.labour.dayNotes[f[D1].asDate()] = f[S3].asString();
            break;
        case OpenShiftRow:
            d.labour.openShifts.append({int(f[I1].asInteger()), int(f[I2].asInteger()), int(f[I3].asInteger()),
                                        f[D1].asDate(), f[T1].asDateTime(), f[T2].asDateTime()});
            break;
        case LockRow:
            d.labour.locked.insert(int(f[I1].asInteger()));
            break;
        }
    }
    // Every bar's shift is among the ShiftRow rows; one that was not is left out.
    std::erase_if(bars, [](const DayShift& b) { return b.shift.id == 0; });
    d.shifts = std::move(bars);
    // The block sends ShiftRow rows by ScheduleID; this puts the schedule's list in day and start
    // order.
    std::stable_sort(scheduleShifts.begin(), scheduleShifts.end(), scheduleOrder);
    d.labour.schedule.scheduleId = r.schedulerId;
    d.labour.schedule.shifts.reserve(scheduleShifts.size());
    for (DatedRow& s : scheduleShifts)
        d.labour.schedule.shifts.push_back(std::move(s.second));
    return d;
}


// The day's inputs by place, null where none is asked for.
void bindDay(FbQuery& q, const DayRequest& r)
{
    // Places 0 to 5 follow DayInputs; a position of 0 means all positions, as the block's ":P_POS
    // = 0" test reads it.
    q.setParam(0, r.schedulerId);
    q.setParam(1, r.day.isValid() ? FbValue(r.day) : FbValue());
    q.setParam(2, r.positionId);
    q.setParam(3, r.aroundFirst.isValid() ? FbValue(r.aroundFirst) : FbValue());
    q.setParam(4, r.aroundLast.isValid() ? FbValue(r.aroundLast) : FbValue());
    // Qt numbers the days Monday 1 to Sunday 7; the block reduces this MOD 7 to match
    // EXTRACT(WEEKDAY).
    q.setParam(5, int(r.weekStart));
}

// The write comes first; what it did is the block's first row.
const QString WrittenRow = QStringLiteral(
    "WN = ROW_COUNT; ") + kind(WriteOutcome) + QStringLiteral(
    "I1 = WN; IF (WN = 0) THEN SELECT COUNT(*) FROM SCHEDULE WHERE SCHEDULEID = :W_ID INTO :I2; SUSPEND; ");

// The W_WAS values are what the client loaded, and the UPDATE applies only while the row still
// holds them.
const QString MoveInputs = QStringLiteral(
    ", W_ID INTEGER = ?, W_WAS_START TIMESTAMP = ?, W_WAS_END TIMESTAMP = ?, W_START TIMESTAMP = ?, "
    "W_END TIMESTAMP = ?, W_HOURS NUMERIC(18,4) = ?");

QString moveSql()
{
    // When another workstation moved the shift first, WN is 0 and I2 tells whether the shift is
    // still there (1) or deleted (0).
    return daySql(MoveInputs,
                  QStringLiteral("UPDATE SCHEDULE SET SCHEDULESTART = :W_START, SCHEDULEEND = :W_END, TOTALHOURS = :W_HOURS "
                                 "WHERE SCHEDULEID = :W_ID AND SCHEDULESTART IS NOT DISTINCT FROM :W_WAS_START "
                                 "AND SCHEDULEEND IS NOT DISTINCT FROM :W_WAS_END; ")
                      + WrittenRow);
}

const QString UpdateInputs = QStringLiteral(
    ", W_ID INTEGER = ?, W_WAS_START TIMESTAMP = ?, W_WAS_END TIMESTAMP = ?, W_START TIMESTAMP = ?, "
    "W_END TIMESTAMP = ?, W_HOURS NUMERIC(18,4) = ?, W_CLOSING INTEGER = ?, W_POSITION INTEGER = ?, "
    "W_RATE NUMERIC(18,4) = ?, W_SERVER INTEGER = ?, W_WAS_SERVER INTEGER = ?, W_WAS_POSITION INTEGER = ?, "
    "W_WAS_CLOSING INTEGER = ?, W_WAS_RATE NUMERIC(18,4) = ?");

QString updateSql()
{
    // Every column the shift dialog can change is compared with IS NOT DISTINCT FROM, so nulls on
    // both sides count as unchanged.
    return daySql(UpdateInputs,
                  QStringLiteral("UPDATE SCHEDULE SET SCHEDULESTART = :W_START, SCHEDULEEND = :W_END, "
                                 "SCHEDULECLOSE = :W_CLOSING, POSITIONID = :W_POSITION, RATE = :W_RATE, "
                                 "TOTALHOURS = :W_HOURS, SERVERID = :W_SERVER "
                                 "WHERE SCHEDULEID = :W_ID AND SCHEDULESTART IS NOT DISTINCT FROM :W_WAS_START "
                                 "AND SCHEDULEEND IS NOT DISTINCT FROM :W_WAS_END "
                                 "AND POSITIONID IS NOT DISTINCT FROM :W_WAS_POSITION "
                                 "AND SCHEDULECLOSE IS NOT DISTINCT FROM :W_WAS_CLOSING "
                                 "AND RATE IS NOT DISTINCT FROM :W_WAS_RATE "
                                 "AND SERVERID IS NOT DISTINCT FROM :W_WAS_SERVER; ")
                      + WrittenRow);
}

// The innermost FollowDay. Constructors push and destructors pop, so followers must end in the
// reverse order of their making.
FollowDay* s_follow = nullptr;

WrittenDay outcomeOf(const RawDay& raw)
{
    WrittenDay w;
    // Without an outcome row, the counts keep their defaults.
    if (raw.outcome) {
        w.written = (*raw.outcome)[0];
        w.stillThere = (*raw.outcome)[1];
        w.made = (*raw.outcome)[2];
    }
    return w;
}

WrittenDay writtenDay(FbQuery& q, const DayRequest& r)
{
    // Both the write and the reads run in the caller's transaction; nothing is committed here.
    q.open();
    RawDay raw = takeRows(q);
    q.close();
    WrittenDay w = outcomeOf(raw);
    w.day = dayFrom(std::move(raw), r);
    return w;
}

// The write's outcome as the day's first row.
const QString MadeRow = kind(WriteOutcome) + QStringLiteral("I1 = WN; I3 = WID; SUSPEND; ");

} // namespace

// ---------------------------------------------------------------- the named operations

Reference openWorkspace()
{
    // Always rereads, replacing the cache.
    return readReference();
}

std::vector<ScheduleEntry> schedules()
{
    // Each of these three rereads every reference table and returns a copy of one part.
    return readReference().schedules;
}

std::vector<PositionEntry> positions()
{
    return readReference().positions;
}

std::vector<EmployeeEntry> employees()
{
    return readReference().employees;
}

const Reference& cachedReference()
{
    // Returns whatever the cache holds, with no check of validity, stamp or connection.
    return cache().reference;
}

std::optional<ScheduleEntry> cachedSchedule(int schedulerId)
{
    const Cache& c = cache();
    // The connection is checked but not the stamp, so another workstation's change shows only
    // after the next load refreshes the cache.
    if (!c.valid || c.generation != dmMain->FBDB.generation() || c.address != dmMain->FBDB.address())
        return std::nullopt;
    for (const ScheduleEntry& s : c.reference.schedules)
        if (s.id == schedulerId)
            return s;
    return std::nullopt;
}

DayData loadDay(const DayRequest& r)
{
    // Made empty, so the parameters can be bound before the query is opened.
    ScopedQuery q{QString()};
    q->setSql(daySql());
    bindDay(*q, r);
    q->open();
    RawDay raw = takeRows(*q);
    q.close();
    return dayFrom(std::move(raw), r);
}

ScheduleLabour loadWeek(int schedulerId, Qt::DayOfWeek weekStart)
{
    DayRequest r;
    r.schedulerId = schedulerId;
    r.weekStart = weekStart;
    // A request with no day and no range around it: the day's parts come back empty, and only the
    // labour is kept.
    return loadDay(r).labour;
}

void prepareStatements()
{
    // The four fixed statements are prepared in advance, so that their first use skips the
    // preparation; the texts of writeWithDay vary with their write and are not among them.
    for (const QString& sql : {referenceSql(), daySql(), moveSql(), updateSql()}) {
        FbQuery q(dmMain->FBDB, FbTransaction::Kind::SharedRead);
        q.setSql(sql);
        q.prepareAhead();
    }
}

FollowDay::FollowDay(const DayRequest& r, std::function<void(DayData&&)> take)
    : m_request(r), m_take(std::move(take)), m_outer(s_follow)
{
    // This follower is pushed onto the chain, and the destructor restores the previous one.
    s_follow = this;
}

FollowDay::~FollowDay()
{
    s_follow = m_outer;
}

FollowDay* FollowDay::current()
{
    return s_follow;
}

WrittenDay moveTimesWithDay(FbTransaction& tr, const DayRequest& r, int id, const ShiftStore::Times& was,
                            const ShiftStore::Times& now, const FbValue& hours)
{
    FbQuery q(tr);
    q.setSql(moveSql());
    bindDay(q, r);
    // The write's values start after the six day places.
    int p = 6;
    for (const FbValue& v : {FbValue(id), FbValue(was.start), FbValue(was.end), FbValue(now.start), FbValue(now.end), hours})
        q.setParam(p++, v);
    return writtenDay(q, r);
}

WrittenDay writeWithDay(FbTransaction& tr, const std::optional<DayRequest>& r, const QString& inputs,
                        const QString& write, const std::vector<FbValue>& values)
{
    FbQuery q(tr);
    // WN and WID start at 0 and null, so a write that sets neither reports nothing written and no
    // row made.
    const QString body = QStringLiteral("WN = 0; WID = NULL; ") + write;
    int p = 0;
    if (r) {
        q.setSql(daySql(inputs, body + MadeRow));
        bindDay(q, *r);
        p = 6;
    } else {
        // Without a day, the text up to and including the first comma of inputs is cut off and
        // only the write locals are declared, so place 0 is the first write value.
        q.setSql(QStringLiteral("EXECUTE BLOCK (") + inputs.mid(inputs.indexOf(u',') + 1)
                 + QStringLiteral(") RETURNS (") + TaggedColumns + QStringLiteral(") AS ") + WriteLocals
                 + QStringLiteral("BEGIN ") + body + MadeRow + QStringLiteral("END"));
    }
    for (const FbValue& v : values)
        q.setParam(p++, v);
    if (r)
        return writtenDay(q, *r);
    q.open();
    const RawDay raw = takeRows(q);
    q.close();
    // Only the outcome is returned, and the day part stays default.
    return outcomeOf(raw);
}

WrittenDay updateWithDay(FbTransaction& tr, const DayRequest& r, const ShiftStore::Shift& loaded,
                         const ShiftStore::Shift& now, int server)
{
    FbQuery q(tr);
    q.setSql(updateSql());
    bindDay(q, r);
    int p = 6;
    // The order must match UpdateInputs: the id, the loaded times, the new times, hours, closing,
    // position, rate and server, then the loaded server, position, closing and rate.
    for (const FbValue& v : {FbValue(loaded.id), FbValue(loaded.times.start), FbValue(loaded.times.end),
                             FbValue(now.times.start), FbValue(now.times.end), now.hours, now.closing,
                             FbValue(now.positionId), now.rate, FbValue(server), FbValue(loaded.serverId),
                             FbValue(loaded.positionId), loaded.closing, loaded.rate})
        q.setParam(p++, v);
    return writtenDay(q, r);
}

} // namespace WorkspaceData
