/*
 * Reads one schedule's header and shifts for the manager's views, every schedule's name, and the
 * rows of the schedule report. shiftsOf and scheduleNames read through ScopedQuery. reportShifts
 * runs in a transaction the caller passes in, and starts and ends it itself. shiftsOf keeps shifts
 * whose employee or position is gone and flags them, while reportShifts drops them through inner
 * joins.
 */
#include "ScheduleData.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "ScopedQuery.h"
#include "SqlText.h"

ScheduleData::ScheduleRows ScheduleData::shiftsOf(int scheduleId)
{
    ScheduleRows out;
    // The id is set even when no SCHEDULER row matches; name and days then stay empty and the
    // shifts are still read.
    out.scheduleId = scheduleId;
    {
        ScopedQuery q(QStringLiteral("SELECT SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END FROM SCHEDULER "
                                     "WHERE SCHEDULER_ID = ")
                      + SqlText::integer(scheduleId));
        if (!q->eof()) {
            out.name = q->fieldByName(QStringLiteral("SCHEDULER_NAME")).asString();
            out.start = q->fieldByName(QStringLiteral("SCHEDULER_START")).asDate();
            out.end = q->fieldByName(QStringLiteral("SCHEDULER_END")).asDate();
        }
        // Closed here rather than left to the destructor, so an error of the release is not
        // swallowed.
        q.close();
    }
    // Outer joins: a shift whose employee or position is gone still counts
    // in the hours and cost, as in the statistics.
    ScopedQuery q(QStringLiteral("SELECT SCHEDULE.SCHEDULEID, SCHEDULE.SERVERID, SERVERS.SERVERFIRST, SERVERS.SERVERLAST, "
                                 "SERVERS.SERVERID AS EMPLOYEE_ON_FILE, SERVERS.SERVERNUMBER, "
                                 "SCHEDULE.POSITIONID, POSITIONS.POSITIONNAME, POSITIONS.POSITION_COLOR, "
                                 "POSITIONS.POSITIONID AS POSITION_ON_FILE, "
                                 "SCHEDULE.SCHEDULEDATE, SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEEND, "
                                 "SCHEDULE.RATE, SCHEDULE.TOTALHOURS, SCHEDULE.SCHEDULECLOSE, QS_SHIFT_NOTES.NOTE "
                                 "FROM SCHEDULE LEFT JOIN SERVERS ON SERVERS.SERVERID = SCHEDULE.SERVERID "
                                 "LEFT JOIN QS_SHIFT_NOTES ON QS_SHIFT_NOTES.SCHEDULEID = SCHEDULE.SCHEDULEID "
                                 "LEFT JOIN POSITIONS ON POSITIONS.POSITIONID = SCHEDULE.POSITIONID "
                                 "WHERE SCHEDULE.SCHEDULER_ID = ")
                  + SqlText::integer(scheduleId)
                  + QStringLiteral(" ORDER BY SCHEDULE.SCHEDULEDATE, SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEID"));
    for (; !q->eof(); q->next()) {
        ShiftRow r;
        r.shiftId = q->fieldByName(QStringLiteral("SCHEDULEID")).asInteger();
        r.serverId = int(q->fieldByName(QStringLiteral("SERVERID")).asInteger());
        r.firstName = q->fieldByName(QStringLiteral("SERVERFIRST")).asString();
        r.lastName = q->fieldByName(QStringLiteral("SERVERLAST")).asString();
        // Taken from the joined SERVERS key, because SERVERID is read from SCHEDULE and holds an
        // id whether or not a SERVERS row matches.
        r.employeeOnFile = !q->fieldByName(QStringLiteral("EMPLOYEE_ON_FILE")).isNull();
        if (r.employeeOnFile)
            r.employeeNumber = q->fieldByName(QStringLiteral("SERVERNUMBER")).asString();
        r.positionId = int(q->fieldByName(QStringLiteral("POSITIONID")).asInteger());
        r.position = q->fieldByName(QStringLiteral("POSITIONNAME")).asString();
        r.positionOnFile = !q->fieldByName(QStringLiteral("POSITION_ON_FILE")).isNull();
        const FbValue& color = q->fieldByName(QStringLiteral("POSITION_COLOR"));
        // A null colour leaves ShiftRow's white default in place.
        if (!color.isNull())
            r.positionColor = quint32(color.asInteger());
        r.start = q->fieldByName(QStringLiteral("SCHEDULESTART")).asDateTime();
        r.end = q->fieldByName(QStringLiteral("SCHEDULEEND")).asDateTime();
        const FbValue& date = q->fieldByName(QStringLiteral("SCHEDULEDATE"));
        // A shift with no SCHEDULEDATE falls back to the day of its start, matching how ShiftRow
        // defines its date.
        r.date = date.isNull() ? r.start.date() : date.asDate();
        const FbValue& rate = q->fieldByName(QStringLiteral("RATE"));
        const FbValue& hours = q->fieldByName(QStringLiteral("TOTALHOURS"));
        // A null rate or hours is kept apart from zero: the flag goes false and the value is a
        // zero Decimal4, so a caller can tell missing from 0.
        r.hasRate = !rate.isNull();
        r.hasHours = !hours.isNull();
        r.rate = r.hasRate ? rate.asMoney() : Decimal4();
        r.hours = r.hasHours ? hours.asMoney() : Decimal4();
        const FbValue& close = q->fieldByName(QStringLiteral("SCHEDULECLOSE"));
        // Only the value 1 marks a closing shift; null and any other value read as not closing.
        r.closing = !close.isNull() && close.asInteger() == 1;
        r.note = q->fieldByName(QStringLiteral("NOTE")).asString();
        out.shifts.push_back(std::move(r));
    }
    q.close();
    // Read after the shift query is closed, so this function never has both of its result sets
    // open at once.
    out.dayNotes = NoteStore::dayNotesOf(scheduleId);
    return out;
}

QHash<int, QString> ScheduleData::scheduleNames()
{
    QHash<int, QString> out;
    ScopedQuery q(QStringLiteral("SELECT Scheduler_ID, Scheduler_Name FROM Scheduler"));
    for (; !q->eof(); q->next())
        out.insert(int(q->field(0).asInteger()), q->field(1).asString());
    q.close();
    return out;
}

ScheduleData::Table ScheduleData::reportShifts(FbTransaction& tr, qint64 scheduleId)
{
    FbQuery q(tr);
    // The column names and aliases of this SELECT become the Table's fields, so a report that
    // finds columns by name depends on them.
    q.setSql(QStringLiteral(
        "SELECT SCHEDULER.SCHEDULER_NAME, \n"
        " SERVERS.SERVERID, SCHEDULER.SCHEDULER_ID, \n"
        " SCHEDULER.SCHEDULER_START, SCHEDULER.SCHEDULER_END, \n"
        " SCHEDULE.SCHEDULESTART, SCHEDULE.SCHEDULEEND, SCHEDULE.SCHEDULECLOSE, \n"
        " SCHEDULE.SCHEDULEDATE, SCHEDULE.RATE, SCHEDULE.TOTALHOURS, \n"
        " POSITIONS.POSITIONNAME, SERVERS.SERVERFIRST, SERVERS.SERVERLAST,\n"
        " QS_SHIFT_NOTES.NOTE AS SHIFT_NOTE\n"
        "FROM POSITIONS INNER JOIN (SERVERS INNER JOIN \n"
        "(SCHEDULER INNER JOIN SCHEDULE ON SCHEDULER.SCHEDULER_ID = \n"
        "SCHEDULE.SCHEDULER_ID) ON SERVERS.SERVERID = SCHEDULE.SERVERID) \n"
        "ON POSITIONS.POSITIONID = SCHEDULE.POSITIONID\n"
        "LEFT JOIN QS_SHIFT_NOTES ON QS_SHIFT_NOTES.SCHEDULEID = SCHEDULE.SCHEDULEID\n"
        "\n"
        // Both tables have a Scheduler_ID; Firebird refuses the bare name.
        "WHERE SCHEDULE.Scheduler_ID = :SchedID\n"
        "\n"
        "ORDER BY Scheduler.Scheduler_Start, Schedule.ScheduleStart;"));
    Table out;
    try {
        // Starting inside the try means a failure in start, setParam or open goes through the same
        // cleanup.
        tr.start();
        q.setParam(QStringLiteral("SchedID"), FbValue(scheduleId));
        q.open();
        // Field names are taken after open, in SELECT order, so each row's values line up with
        // fields by index.
        for (int i = 0; i < q.fieldCount(); ++i)
            out.fields << q.fieldName(i);
        for (; !q.eof(); q.next())
            out.rows.push_back(q.row());
        q.close();
        // The query is closed before the commit; a failing commit lands in the catch like any
        // other error.
        tr.commit();
    } catch (...) {
        try {
            q.close();
        } catch (const std::exception&) {
            // the first error is the one to report
        }
        // Rolled back quietly, so the exception rethrown below is the original one, unchanged.
        tr.rollbackQuietly();
        throw;
    }
    return out;
}
