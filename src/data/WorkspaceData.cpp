#include "WorkspaceData.h"

#include "ScopedQuery.h"
#include "SqlText.h"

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
    s.closing = q.field(c.closing);
    s.rate = q.field(c.rate);
    s.hours = q.field(c.hours);
    s.note = q.field(c.note).asString();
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
    const ShiftColumns col(*q);
    for (; !q->eof(); q->next())
        out.push_back(dayShiftFromRow(*q, col));
    q.close();
    return out;
}

// The per-schedule figures' position: a shift may have none at all.
QString positionCondition(const FbValue& positionId)
{
    return positionId.isNull() ? QStringLiteral(" AND PositionID IS NULL")
                               : QStringLiteral(" AND PositionID = ") + SqlText::integer(positionId.asInteger());
}

std::vector<AroundShift> aroundShifts(QDate first, QDate last)
{
    std::vector<AroundShift> out;
    ScopedQuery q(QStringLiteral(
        "SELECT ScheduleID, ServerID, ScheduleStart, ScheduleEnd, ScheduleDate, TotalHours, PositionID, Scheduler_ID "
        "FROM Schedule WHERE ScheduleDate BETWEEN ")
        + SqlText::quotedDate(first) + QStringLiteral(" AND ") + SqlText::quotedDate(last));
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

std::vector<ScheduleShift> scheduleShifts(int schedulerId)
{
    std::vector<ScheduleShift> out;
    // Outer joins: a shift whose employee or position is gone still counts
    // in the hours and cost, as in the statistics.
    ScopedQuery q(QStringLiteral("SELECT SCHEDULE.SCHEDULEID, SCHEDULE.SERVERID, SERVERS.SERVERFIRST, SERVERS.SERVERLAST, "
                                 "SERVERS.SERVERID AS EMPLOYEE_ON_FILE, SERVERS.SERVERNUMBER, "
                                 "SCHEDULE.POSITIONID, POSITIONS.POSITIONNAME, POSITIONS.POSITION_COLOR, "
                                 "POSITIONS.POSITIONID AS POSITION_ON_FILE, "
                                 "SCHEDULE.SCHEDULEDATE, SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEEND, "
                                 "SCHEDULE.RATE, SCHEDULE.TOTALHOURS, SCHEDULE.SCHEDULECLOSE, QS_SHIFT_NOTES.NOTE "
                                 "FROM SCHEDULE LEFT JOIN SERVERS ON SERVERS.SERVERID = SCHEDULE.SERVERID "
                                 "LEFT JOIN POSITIONS ON POSITIONS.POSITIONID = SCHEDULE.POSITIONID "
                                 "LEFT JOIN QS_SHIFT_NOTES ON QS_SHIFT_NOTES.SCHEDULEID = SCHEDULE.SCHEDULEID "
                                 "WHERE SCHEDULE.SCHEDULER_ID = ")
                  + SqlText::integer(schedulerId)
                  + QStringLiteral(" ORDER BY SCHEDULE.SCHEDULEDATE, SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEID"));
    for (; !q->eof(); q->next()) {
        ScheduleShift r;
        r.id = q->field(0).asInteger();
        r.serverId = int(q->field(1).asInteger());
        r.firstName = q->field(2).asString();
        r.lastName = q->field(3).asString();
        r.employeeOnFile = !q->field(4).isNull();
        if (r.employeeOnFile)
            r.employeeNumber = q->field(5).asString();
        r.positionId = int(q->field(6).asInteger());
        r.positionName = q->field(7).asString();
        r.positionColor = q->field(8);
        r.positionOnFile = !q->field(9).isNull();
        if (!q->field(10).isNull())
            r.date = q->field(10).asDate();
        r.start = q->field(11).asDateTime();
        r.end = q->field(12).asDateTime();
        r.rate = q->field(13);
        r.hours = q->field(14);
        r.closing = q->field(15);
        r.note = q->field(16).asString();
        out.push_back(std::move(r));
    }
    q.close();
    return out;
}

} // namespace

QDate weekStartOf(QDate day, Qt::DayOfWeek firstDay)
{
    if (!day.isValid())
        return day;
    return day.addDays(-((day.dayOfWeek() - int(firstDay) + 7) % 7));
}

std::vector<ScheduleEntry> schedules()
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

std::optional<ScheduleEntry> schedule(int schedulerId)
{
    ScopedQuery q(QStringLiteral("SELECT Scheduler_Start, Scheduler_End, Scheduler_Name FROM Scheduler WHERE Scheduler_ID = ")
                  + SqlText::integer(schedulerId));
    std::optional<ScheduleEntry> out;
    if (!q->eof())
        out = ScheduleEntry{schedulerId, q->field(2).asString(), q->field(0).asDateTime(), q->field(1).asDateTime()};
    q.close();
    return out;
}

std::vector<PositionEntry> positions()
{
    std::vector<PositionEntry> out;
    ScopedQuery q(QStringLiteral("SELECT PositionID, PositionName, Position_Color FROM Positions ORDER BY PositionName"));
    for (; !q->eof(); q->next())
        out.push_back({int(q->field(0).asInteger()), q->field(1).asString(), q->field(2)});
    q.close();
    return out;
}

std::vector<EmployeeEntry> employees()
{
    std::vector<EmployeeEntry> out;
    ScopedQuery q(QStringLiteral("SELECT ") + SqlText::employeeName()
                  + QStringLiteral(" AS Employee, ServerID, IsActive FROM Servers ORDER BY ServerFirst, ServerLast"));
    for (; !q->eof(); q->next())
        out.push_back({int(q->field(1).asInteger()), q->field(0).asString(), q->field(2).asInteger()});
    q.close();
    return out;
}

Counts counts()
{
    ScopedQuery q(QStringLiteral("SELECT (SELECT COUNT(*) FROM Positions), (SELECT COUNT(*) FROM Servers), "
                                 "(SELECT COUNT(*) FROM Scheduler) FROM RDB$DATABASE"));
    const Counts c{int(q->field(0).asInteger()), int(q->field(1).asInteger()), int(q->field(2).asInteger())};
    q.close();
    return c;
}

Reference openWorkspace()
{
    return {schedules(), positions(), employees()};
}

QString dayShiftSql(int schedulerId, QDate day, int positionId)
{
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
    std::vector<DayShift> rows = dayShiftsOf(ShiftSelect + QStringLiteral("SCHEDULE.ScheduleID = ") + SqlText::integer(scheduleId));
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

FitRange fitRange(int schedulerId, QDate day)
{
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
    ScopedQuery perSchedule{QString()};
    for (; !perDay->eof(); perDay->next()) {
        PositionFigures f;
        f.positionId = perDay->fieldByName(QStringLiteral("POSITIONID"));
        f.positionOnFile = !perDay->fieldByName(QStringLiteral("POSITION_ON_FILE")).isNull();
        f.positionName = perDay->fieldByName(QStringLiteral("POSITIONNAME")).asString();
        f.dayHours = perDay->fieldByName(QStringLiteral("TOTALHOURS")).asMoney();
        f.dayCost = perDay->fieldByName(QStringLiteral("Cost")).asMoney();
        perSchedule->setSql(QStringLiteral("SELECT SUM(TotalHours) AS TotalHours, SUM(Rate * TotalHours) AS TotalCost FROM Schedule "
                                           "WHERE Scheduler_ID = ")
                            + SqlText::integer(schedulerId) + positionCondition(f.positionId));
        perSchedule->open();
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

ScheduleLabour loadWeek(int schedulerId, Qt::DayOfWeek weekStart)
{
    ScheduleLabour out;
    out.schedulerId = schedulerId;
    if (const std::optional<ScheduleEntry> s = schedule(schedulerId)) {
        out.found = true;
        out.name = s->name;
        out.start = s->start.date();
        out.end = s->end.date();
    }
    out.shifts = scheduleShifts(schedulerId);
    out.sales = LabourStore::salesOf(schedulerId);
    out.dayNotes = NoteStore::dayNotesOf(schedulerId);
    // From start to end, widened to any shift outside.
    QDate first = out.start, last = out.end;
    for (const ScheduleShift& s : out.shifts) {
        const QDate d = s.date.isValid() ? s.date : s.start.date();
        if (!first.isValid() || d < first)
            first = d;
        if (!last.isValid() || d > last)
            last = d;
    }
    if (!first.isValid() || !last.isValid())
        return out;
    // Whole weeks: an earlier shift of the week may already have used the limit.
    out.weekShifts = LabourStore::shiftsBetween(weekStartOf(first, weekStart), weekStartOf(last, weekStart).addDays(6));
    out.weeklyLimits = LabourStore::weeklyLimits();
    return out;
}

DayData loadDay(const DayRequest& r)
{
    DayData d;
    d.fit = fitRange(r.schedulerId, r.day);
    d.shifts = dayShifts(r.schedulerId, r.day, r.positionId);
    d.figures = positionFigures(r.schedulerId, r.day);
    if (r.aroundFirst.isValid() && r.aroundLast.isValid()) {
        d.around = aroundShifts(r.aroundFirst, r.aroundLast);
        d.scheduleHours = hoursPerEmployee(r.schedulerId);
        QList<int> servers;
        for (const DayShift& s : d.shifts)
            if (!servers.contains(s.shift.serverId))
                servers << s.shift.serverId;
        if (!servers.isEmpty())
            d.records = AvailabilityStore().recordsBetween(r.aroundFirst, r.aroundLast, servers);
    }
    d.labour = loadWeek(r.schedulerId, r.weekStart);
    return d;
}

} // namespace WorkspaceData
