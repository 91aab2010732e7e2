/*
 * Reads and writes the scheduler's availability, time-off and weekly-limit rows over FbQuery.
 * Reads that need several kinds of row fold them into one UNION ALL statement. Its first column
 * tags the kind, and its later columns mean different things per kind. takeRecord, or the switch
 * in positionWeek, sorts each row into per-employee StaffRecords and creates an entry only for
 * employees that have a row. load and save run inside the caller's transaction without committing
 * it. recordsBetween, shiftsOf and removeOrphans start and commit their own, while positionWeek
 * and staffWeek use a shared reading transaction.
 */
#include "AvailabilityStore.h"

#include <algorithm>

#include "FbQuery.h"
#include "FbTransaction.h"
#include "SqlText.h"
#include "UdmMain.h"

#include <atomic>

using Planning::Availability;
using Planning::StaffRecords;
using Planning::TimeOff;

namespace {

// This is the counter that statementsRun reads. It is atomic so that increments from more than one
// thread are not lost. each and executeIn count their statements here, and positionWeek and
// removeOrphans increment it themselves.
std::atomic<qint64> statements{0};

// Sets those of params that the statement names.
void bind(FbQuery& q, const QHash<QString, FbValue>& params)
{
    // Only keys the statement declares are set, so one hash can hold more than a statement uses.
    // For example, save's time-off row carries T: the INSERT does not name it and skips it, while
    // the UPDATE binds it.
    const QStringList names = q.paramNames();
    for (auto p = params.cbegin(); p != params.cend(); ++p)
        if (names.contains(p.key()))
            q.setParam(p.key(), p.value());
}

// Runs sql in tr and hands each row to take.
template <typename Take>
void each(FbTransaction& tr, const QString& sql, const QHash<QString, FbValue>& params, Take take)
{
    // The count rises before the statement is prepared, so a statement that then fails is still
    // counted.
    ++statements;
    FbQuery q(tr);
    q.setSql(sql);
    bind(q, params);
    // take runs once per fetched row, in the order the statement returns them; on an empty result
    // it is never called.
    for (q.open(); !q.eof(); q.next())
        take(q);
    q.close();
}

// The row-less counterpart of each, used for DELETE, INSERT and UPDATE statements.
void executeIn(FbTransaction& tr, const QString& sql, const QHash<QString, FbValue>& params)
{
    ++statements;
    FbQuery q(tr);
    q.setSql(sql);
    bind(q, params);
    q.execute();
    q.close();
}

// A NULL column means no limit at all, so a stored 0 stays distinct from an absent limit.
std::optional<Decimal4> limitOf(const FbValue& v)
{
    return v.isNull() ? std::nullopt : std::optional<Decimal4>(v.asMoney());
}

// Builds the text of an IN list from the literals SqlText::integer makes, joined by commas, so
// three ids become three literals with two commas. An empty list gives an empty string, which save
// and recordsBetween avoid by testing isEmpty first.
QString idList(const QList<int>& ids)
{
    QStringList parts;
    for (int id : ids)
        parts << SqlText::integer(id);
    return parts.join(u',');
}

// Any stored value other than Approved or Refused, such as 5 or a negative number, reads as
// Requested.
TimeOff::State stateOf(qint64 stored)
{
    return stored == TimeOff::Approved ? TimeOff::Approved : stored == TimeOff::Refused ? TimeOff::Refused : TimeOff::Requested;
}

// One shape for the three kinds of row, so that they come in one statement:
// KIND, SERVERID, then the kind's own columns.
enum RowKind { ShiftKind = 1, AvailabilityKind = 2, TimeOffKind = 3 };

// servers: a condition on the column named by %1.
QString recordsUnion(const QString& servers, QDate first, QDate last, bool withShifts)
{
    // Dates go in as quoted literals rather than parameters, so the text differs for each range.
    // servers is filled once per table alias: "%1 IN (4,7)" becomes "a.SERVERID IN (4,7)" in the
    // availability part.
    const QString from = SqlText::quotedDate(first);
    const QString to = SqlText::quotedDate(last);
    // Every part yields ten columns of matching types, hence the CASTs on NULLs and on VALID_FROM.
    // Availability puts VALID_FROM in the shift's start column and KIND in its hours column. Time
    // off puts STATE in the position column and REASON in the first text column.
    QString sql;
    // recordsBetween leaves shifts out and staffWeek asks for them. Shift rows put PositionName
    // and Scheduler_Name in the two text columns.
    if (withShifts)
        sql += QStringLiteral("SELECT 1, h.ServerID, h.ScheduleID, h.PositionID, h.Scheduler_ID, h.ScheduleStart, "
                              "h.ScheduleEnd, h.TotalHours, CAST(p.PositionName AS VARCHAR(250)), "
                              "CAST(sc.Scheduler_Name AS VARCHAR(250)) FROM Schedule h "
                              "LEFT JOIN Positions p ON p.PositionID = h.PositionID "
                              "LEFT JOIN Scheduler sc ON sc.Scheduler_ID = h.Scheduler_ID "
                              "WHERE h.ScheduleDate BETWEEN %1 AND %2 AND ")
                   .arg(from, to)
            + servers.arg(QStringLiteral("h.ServerID")) + QStringLiteral(" UNION ALL ");
    // Time off that reaches into the days, or into the night after the last.
    sql += QStringLiteral("SELECT 2, a.SERVERID, a.WEEKDAY, a.START_MINUTE, a.END_MINUTE, CAST(a.VALID_FROM AS TIMESTAMP), "
                          "CAST(NULL AS TIMESTAMP), a.KIND, CAST(NULL AS VARCHAR(250)), CAST(NULL AS VARCHAR(250)) "
                          "FROM QS_AVAILABILITY a "
                          "WHERE (a.VALID_FROM IS NULL OR a.VALID_FROM <= %1) AND ")
               .arg(to)
        + servers.arg(QStringLiteral("a.SERVERID"))
        + QStringLiteral(" UNION ALL SELECT 3, t.SERVERID, t.TIMEOFFID, t.STATE, 0, t.STARTS, t.ENDS, 0, t.REASON, "
                         "CAST(NULL AS VARCHAR(250)) FROM QS_TIME_OFF t WHERE t.STARTS < DATEADD(2 DAY TO CAST(%1 AS TIMESTAMP)) "
                         "AND t.ENDS > DATEADD(-1 DAY TO CAST(%2 AS TIMESTAMP)) AND ")
              .arg(to, from)
        + servers.arg(QStringLiteral("t.SERVERID"));
    // Worked window: with first on day 3 and last on day 9, time off qualifies when it starts
    // before midnight opening day 11 and ends after midnight opening day 2. So a stretch lying
    // only in day 10 or day 2 is still read, and availability is kept unless its VALID_FROM falls
    // after day 9.
    return sql;
}

// Column 0 picks the row's kind, and anything other than 1 or 2 is read as time off. Callers must
// therefore route their own kinds (staffWeek's 0 and 4) away first. Shift rows go to onShift
// because only some callers keep them.
template <typename OnShift>
void takeRecord(FbQuery& q, QHash<int, StaffRecords>& records, OnShift onShift)
{
    const int kind = int(q.field(0).asInteger());
    const int server = int(q.field(1).asInteger());
    if (kind == ShiftKind) {
        onShift(q);
    } else if (kind == AvailabilityKind) {
        Availability a;
        a.serverId = server;
        a.weekday = int(q.field(2).asInteger());
        a.startMinute = int(q.field(3).asInteger());
        a.endMinute = int(q.field(4).asInteger());
        // Column 5 holds VALID_FROM cast to a timestamp to fit the union. A NULL gives an invalid
        // QDate, which appliesOn treats as valid from any day.
        a.validFrom = q.field(5).isNull() ? QDate() : q.field(5).asDate();
        // Any KIND other than Prefers, including unexpected values, reads as Unavailable.
        a.kind = q.field(7).asInteger() == Availability::Prefers ? Availability::Prefers : Availability::Unavailable;
        // Indexing records creates the employee's entry on its first row, so employees without
        // rows get none.
        records[server].availability.append(a);
    } else {
        TimeOff t;
        t.serverId = server;
        // For time off, column 2 carries TIMEOFFID and column 3 STATE; column 4 is a constant 0
        // filler.
        t.id = int(q.field(2).asInteger());
        t.state = stateOf(q.field(3).asInteger());
        t.start = q.field(5).asDateTime();
        t.end = q.field(6).asDateTime();
        t.reason = q.field(8).asString();
        records[server].timeOff.append(t);
    }
}

// Reads a kind-1 row in recordsUnion's ten-column layout, which shiftsOf also uses.
// PositionWeekSql's eleven-column rows are read by positionWeek instead.
AvailabilityStore::ShiftRow shiftRowOf(FbQuery& row)
{
    AvailabilityStore::ShiftRow s;
    s.serverId = int(row.field(1).asInteger());
    s.id = int(row.field(2).asInteger());
    s.positionId = int(row.field(3).asInteger());
    s.schedulerId = int(row.field(4).asInteger());
    s.start = row.field(5).asDateTime();
    s.end = row.field(6).asDateTime();
    s.hours = row.field(7).asMoney();
    s.positionName = row.field(8).asString();
    s.scheduleName = row.field(9).asString();
    return s;
}

} // namespace

// Dereferences dmMain, so it must exist first; TfrmMain::FormCreate creates it before it calls
// removeOrphans.
AvailabilityStore::AvailabilityStore() : m_db(dmMain->FBDB) {}

qint64 AvailabilityStore::statementsRun()
{
    return statements.load();
}

// Runs three statements in the caller's transaction and commits none of them here. Availability
// comes ordered by weekday, then by start minute.
StaffRecords AvailabilityStore::load(FbTransaction& tr, int serverId)
{
    StaffRecords r;
    const QHash<QString, FbValue> id{{QStringLiteral("ID"), FbValue(serverId)}};
    each(tr,
         QStringLiteral("SELECT WEEKDAY, START_MINUTE, END_MINUTE, KIND, VALID_FROM FROM QS_AVAILABILITY "
                        "WHERE SERVERID = :ID ORDER BY WEEKDAY, START_MINUTE"),
         id, [&](FbQuery& q) {
             Availability a;
             a.serverId = serverId;
             a.weekday = int(q.field(0).asInteger());
             a.startMinute = int(q.field(1).asInteger());
             a.endMinute = int(q.field(2).asInteger());
             a.kind = q.field(3).asInteger() == Availability::Prefers ? Availability::Prefers : Availability::Unavailable;
             a.validFrom = q.field(4).isNull() ? QDate() : q.field(4).asDate();
             r.availability.append(a);
         });
    // The time-off statement is written in recordsUnion's row shape so that takeRecord can read it
    // into this scratch hash. value returns an empty list when the employee has no time off.
    QHash<int, StaffRecords> one;
    each(tr,
         QStringLiteral("SELECT 3, SERVERID, TIMEOFFID, STATE, 0, STARTS, ENDS, 0, REASON, NULL FROM QS_TIME_OFF "
                        "WHERE SERVERID = :ID ORDER BY STARTS"),
         id, [&](FbQuery& q) { takeRecord(q, one, [](FbQuery&) {}); });
    r.timeOff = one.value(serverId).timeOff;
    // weeklyLimit stays empty when there is no rules row or its WEEKLY_HOURS is NULL.
    each(tr, QStringLiteral("SELECT WEEKLY_HOURS FROM QS_EMPLOYEE_RULES WHERE SERVERID = :ID"), id,
         [&](FbQuery& q) { r.weeklyLimit = limitOf(q.field(0)); });
    return r;
}

// Everything runs in tr without a commit, so the caller decides whether all these changes stand
// together.
void AvailabilityStore::save(FbTransaction& tr, int serverId, const StaffRecords& r)
{
    const QHash<QString, FbValue> id{{QStringLiteral("ID"), FbValue(serverId)}};
    // Availability keeps no ids: every old row is deleted and each of r's rows inserted again,
    // with an invalid validFrom stored as NULL.
    executeIn(tr, QStringLiteral("DELETE FROM QS_AVAILABILITY WHERE SERVERID = :ID"), id);
    for (const Availability& a : r.availability)
        executeIn(tr,
                  QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND, VALID_FROM) "
                                 "VALUES (:ID, :D, :S, :E, :K, :F)"),
                  {{QStringLiteral("ID"), FbValue(serverId)},
                   {QStringLiteral("D"), FbValue(a.weekday)},
                   {QStringLiteral("S"), FbValue(a.startMinute)},
                   {QStringLiteral("E"), FbValue(a.endMinute)},
                   {QStringLiteral("K"), FbValue(int(a.kind))},
                   {QStringLiteral("F"), a.validFrom.isValid() ? FbValue(a.validFrom) : FbValue()}});
    // Time off keeps its ids: the rows not in r are gone, the others updated.
    QList<int> kept;
    for (const TimeOff& t : r.timeOff)
        if (t.id != 0)
            kept << t.id;
    // This delete must come before the inserts, because new rows are not in kept and would
    // otherwise be deleted at once. Example: stored ids 5, 8 and 11, with r holding 5, 11 and one
    // new row, deletes 8, updates 5 and 11 and inserts the new one. With no stored ids in r, every
    // time-off row of the employee goes.
    executeIn(tr,
              QStringLiteral("DELETE FROM QS_TIME_OFF WHERE SERVERID = :ID")
                  + (kept.isEmpty() ? QString() : QStringLiteral(" AND TIMEOFFID NOT IN (") + idList(kept) + u')'),
              id);
    for (const TimeOff& t : r.timeOff) {
        const QHash<QString, FbValue> row{{QStringLiteral("ID"), FbValue(serverId)},
                                          {QStringLiteral("T"), FbValue(t.id)},
                                          {QStringLiteral("S"), FbValue(t.start)},
                                          {QStringLiteral("E"), FbValue(t.end)},
                                          {QStringLiteral("R"), FbValue(t.reason)},
                                          {QStringLiteral("ST"), FbValue(int(t.state))}};
        // Id 0 means not yet stored, and the INSERT leaves TIMEOFFID out. The UPDATE also matches
        // SERVERID, so an id from another employee's row changes nothing.
        if (t.id == 0)
            executeIn(tr,
                      QStringLiteral("INSERT INTO QS_TIME_OFF (SERVERID, STARTS, ENDS, REASON, STATE) "
                                     "VALUES (:ID, :S, :E, :R, :ST)"),
                      row);
        else
            executeIn(tr,
                      QStringLiteral("UPDATE QS_TIME_OFF SET STARTS = :S, ENDS = :E, REASON = :R, STATE = :ST "
                                     "WHERE TIMEOFFID = :T AND SERVERID = :ID"),
                      row);
    }
    // A set limit is written with UPDATE OR INSERT matched on SERVERID, so an existing rules row
    // is updated or one is added. No limit deletes the row.
    if (r.weeklyLimit)
        executeIn(tr,
                  QStringLiteral("UPDATE OR INSERT INTO QS_EMPLOYEE_RULES (SERVERID, WEEKLY_HOURS) VALUES (:ID, :H) "
                                 "MATCHING (SERVERID)"),
                  {{QStringLiteral("ID"), FbValue(serverId)}, {QStringLiteral("H"), FbValue(*r.weeklyLimit)}});
    else
        executeIn(tr, QStringLiteral("DELETE FROM QS_EMPLOYEE_RULES WHERE SERVERID = :ID"), id);
}

// With no ids the filter is a subquery over Servers, which leaves out rows of deleted employees.
// Given ids go in as a literal list and are not checked against Servers.
QHash<int, StaffRecords> AvailabilityStore::recordsBetween(QDate first, QDate last, const QList<int>& serverIds)
{
    const QString servers = serverIds.isEmpty() ? QStringLiteral("%1 IN (SELECT s2.ServerID FROM Servers s2)")
                                                : QStringLiteral("%1 IN (") + idList(serverIds) + u')';
    QHash<int, StaffRecords> records;
    // Both reads share this one transaction, started and committed here.
    FbTransaction tr(m_db);
    tr.start();
    each(tr, recordsUnion(servers, first, last, false), {}, [&](FbQuery& q) { takeRecord(q, records, [](FbQuery&) {}); });
    // Only non-NULL limits are read, so an employee with a NULL WEEKLY_HOURS and no other rows
    // gets no entry.
    each(tr,
         QStringLiteral("SELECT r.SERVERID, r.WEEKLY_HOURS FROM QS_EMPLOYEE_RULES r WHERE r.WEEKLY_HOURS IS NOT NULL AND ")
             + servers.arg(QStringLiteral("r.SERVERID")),
         {}, [&](FbQuery& q) { records[int(q.field(0).asInteger())].weeklyLimit = q.field(1).asMoney(); });
    tr.commit();
    return records;
}

namespace {

// "Who can take this shift" in one statement: the holders of :P, then their
// shifts, availability and time off from :F to :L, each row tagged with its
// kind. Parameters only, so that the statement is prepared once and kept.
// KIND, SERVERID, three integers, two times, two amounts, two texts.
const QString PositionWeekSql = QStringLiteral(
    "SELECT 0, cp.ServerID, CAST(COALESCE(s.IsActive, 1) AS INTEGER), 0, 0, CAST(NULL AS TIMESTAMP), "
    "CAST(NULL AS TIMESTAMP), cp.Rate, r.WEEKLY_HOURS, CAST(%1 AS VARCHAR(250)), CAST(NULL AS VARCHAR(250)) "
    "FROM CurrentPositions cp JOIN Servers s ON s.ServerID = cp.ServerID "
    "LEFT JOIN QS_EMPLOYEE_RULES r ON r.SERVERID = cp.ServerID WHERE cp.PositionID = :P "
    "UNION ALL SELECT 1, h.ServerID, h.ScheduleID, h.PositionID, h.Scheduler_ID, h.ScheduleStart, h.ScheduleEnd, "
    "h.TotalHours, NULL, p.PositionName, sc.Scheduler_Name FROM Schedule h "
    "JOIN CurrentPositions cp ON cp.ServerID = h.ServerID AND cp.PositionID = :P "
    "LEFT JOIN Positions p ON p.PositionID = h.PositionID "
    "LEFT JOIN Scheduler sc ON sc.Scheduler_ID = h.Scheduler_ID "
    "WHERE h.ScheduleDate BETWEEN :F AND :L "
    "UNION ALL SELECT 2, a.SERVERID, a.WEEKDAY, a.START_MINUTE, a.END_MINUTE, CAST(a.VALID_FROM AS TIMESTAMP), NULL, "
    "a.KIND, NULL, NULL, NULL FROM QS_AVAILABILITY a "
    "JOIN CurrentPositions cp ON cp.ServerID = a.SERVERID AND cp.PositionID = :P "
    "WHERE a.VALID_FROM IS NULL OR a.VALID_FROM <= :L "
    // Time off that reaches into the days, or into the night after the last.
    "UNION ALL SELECT 3, t.SERVERID, t.TIMEOFFID, t.STATE, 0, t.STARTS, t.ENDS, NULL, NULL, t.REASON, NULL "
    "FROM QS_TIME_OFF t JOIN CurrentPositions cp ON cp.ServerID = t.SERVERID AND cp.PositionID = :P "
    "WHERE t.STARTS < DATEADD(2 DAY TO CAST(:L AS TIMESTAMP)) AND t.ENDS > DATEADD(-1 DAY TO CAST(:F AS TIMESTAMP))")
    .arg(SqlText::employeeName(QStringLiteral("s")));

// Positional names for PositionWeekSql's eleven columns. Int1 through Text2 mean different things
// per kind, as the cases below read them.
enum WeekColumn { Kind, Server, Int1, Int2, Int3, Time1, Time2, Amount1, Amount2, Text1, Text2 };

} // namespace

// The query gets its own shared reading transaction, started and committed here, and takes its
// values only through the parameters P, F and L.
AvailabilityStore::PositionWeek AvailabilityStore::positionWeek(int positionId, QDate first, QDate last)
{
    PositionWeek w;
    ++statements;
    FbQuery q(m_db, FbTransaction::Kind::SharedRead);
    q.transaction().start();
    q.setSql(PositionWeekSql);
    q.setParam(QStringLiteral("P"), FbValue(positionId));
    q.setParam(QStringLiteral("F"), FbValue(first));
    q.setParam(QStringLiteral("L"), FbValue(last));
    for (q.open(); !q.eof(); q.next()) {
        const int server = int(q.field(Server).asInteger());
        switch (q.field(Kind).asInteger()) {
        // Holders of the position. A NULL IsActive counts as active, inactive holders still come
        // with active false, and the LEFT JOIN on the rules table leaves weeklyLimit empty when no
        // limit row exists.
        case 0: {
            Holder h;
            h.serverId = server;
            h.active = q.field(Int1).asInteger() != 0;
            h.rate = q.field(Amount1).asMoney();
            h.weeklyLimit = limitOf(q.field(Amount2));
            h.name = q.field(Text1).asString();
            w.holders.append(h);
            break;
        }
        // Shifts of the holders in any position. Here Text1 is PositionName and Text2 is
        // Scheduler_Name, and Amount2 is the NULL that holder rows fill with WEEKLY_HOURS.
        case ShiftKind: {
            ShiftRow s;
            s.serverId = server;
            s.id = int(q.field(Int1).asInteger());
            s.positionId = int(q.field(Int2).asInteger());
            s.schedulerId = int(q.field(Int3).asInteger());
            s.start = q.field(Time1).asDateTime();
            s.end = q.field(Time2).asDateTime();
            s.hours = q.field(Amount1).asMoney();
            s.positionName = q.field(Text1).asString();
            s.scheduleName = q.field(Text2).asString();
            w.shifts.append(s);
            break;
        }
        // Time1 carries VALID_FROM and Amount1 carries the KIND column.
        case AvailabilityKind: {
            Availability a;
            a.serverId = server;
            a.weekday = int(q.field(Int1).asInteger());
            a.startMinute = int(q.field(Int2).asInteger());
            a.endMinute = int(q.field(Int3).asInteger());
            a.validFrom = q.field(Time1).isNull() ? QDate() : q.field(Time1).asDate();
            a.kind = q.field(Amount1).asInteger() == Availability::Prefers ? Availability::Prefers : Availability::Unavailable;
            w.records[server].availability.append(a);
            break;
        }
        // Kind 3, time off, is the only other kind the statement yields; its REASON sits in Text1.
        default: {
            TimeOff t;
            t.serverId = server;
            t.id = int(q.field(Int1).asInteger());
            t.state = stateOf(q.field(Int2).asInteger());
            t.start = q.field(Time1).asDateTime();
            t.end = q.field(Time2).asDateTime();
            t.reason = q.field(Text1).asString();
            w.records[server].timeOff.append(t);
            break;
        }
        }
    }
    q.close();
    q.transaction().commit();
    return w;
}

// Staff come from active employees only. The records and shifts, however, come from recordsUnion
// over every row in Servers, inactive employees included.
AvailabilityStore::StaffWeek AvailabilityStore::staffWeek(QDate first, QDate last)
{
    // One statement in the shared reading transaction: the staff with their
    // rates (kind 0) and limits (kind 4) beside the records' kinds.
    enum { StaffKind = 0, LimitKind = 4 };
    const QString servers = QStringLiteral("%1 IN (SELECT s2.ServerID FROM Servers s2)");
    const QString sql =
        QStringLiteral("SELECT 0, s.ServerID, cp.PositionID, 0, 0, CAST(NULL AS TIMESTAMP), CAST(NULL AS TIMESTAMP), "
                       "cp.Rate, CAST(s.ServerFirst AS VARCHAR(250)), CAST(s.ServerLast AS VARCHAR(250)) FROM Servers s "
                       "LEFT JOIN CurrentPositions cp ON cp.ServerID = s.ServerID "
                       "WHERE s.IsActive IS NULL OR s.IsActive <> 0 "
                       "UNION ALL SELECT 4, r.SERVERID, 0, 0, 0, NULL, NULL, r.WEEKLY_HOURS, NULL, NULL "
                       "FROM QS_EMPLOYEE_RULES r WHERE r.WEEKLY_HOURS IS NOT NULL UNION ALL ")
        + recordsUnion(servers, first, last, true);
    StaffWeek w;
    // at maps an employee to its index in w.staff, so the several kind-0 rows of one employee (one
    // per current position, from the LEFT JOIN) fill one entry. Employee 7 holding positions 2 and
    // 5 yields two rows and one member with two rates. One holding none yields a single row with a
    // NULL position and an empty rate map.
    QHash<int, qsizetype> at;
    FbQuery q(m_db, FbTransaction::Kind::SharedRead);
    q.transaction().start();
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next()) {
        const int kind = int(q.field(0).asInteger());
        const int id = int(q.field(1).asInteger());
        if (kind == StaffKind) {
            if (!at.contains(id)) {
                at.insert(id, w.staff.size());
                // Columns 8 and 9 carry ServerFirst and ServerLast.
                w.staff.append({id, q.field(8).asString(), q.field(9).asString(), {}});
            }
            if (!q.field(2).isNull())
                w.staff[at.value(id)].rates.insert(int(q.field(2).asInteger()), q.field(7).asMoney());
        } else if (kind == LimitKind) {
            // Limit rows create the employee's records entry even when it has no other rows.
            w.records[id].weeklyLimit = q.field(7).asMoney();
        } else {
            // Kinds 1 to 3 are read as in recordsBetween, and shift rows are kept through
            // shiftRowOf.
            takeRecord(q, w.records, [&](FbQuery& row) { w.shifts.append(shiftRowOf(row)); });
        }
    }
    q.close();
    q.transaction().commit();
    // The union has no ORDER BY, so the staff list is sorted by server id here.
    std::sort(w.staff.begin(), w.staff.end(),
              [](const StaffMember& x, const StaffMember& y) { return x.serverId < y.serverId; });
    return w;
}

// Uses parameters instead of literals, in its own transaction; the two name columns are NULL in
// this statement.
QList<AvailabilityStore::ShiftRow> AvailabilityStore::shiftsOf(int serverId, QDate first, QDate last)
{
    QList<ShiftRow> out;
    FbTransaction tr(m_db);
    tr.start();
    each(tr,
         QStringLiteral("SELECT 1, h.ServerID, h.ScheduleID, h.PositionID, h.Scheduler_ID, h.ScheduleStart, "
                        "h.ScheduleEnd, h.TotalHours, CAST(NULL AS VARCHAR(250)), CAST(NULL AS VARCHAR(250)) "
                        "FROM Schedule h WHERE h.ServerID = :S AND h.ScheduleDate BETWEEN :F AND :L"),
         {{QStringLiteral("S"), FbValue(serverId)}, {QStringLiteral("F"), FbValue(first)}, {QStringLiteral("L"), FbValue(last)}},
         [&](FbQuery& q) { out.append(shiftRowOf(q)); });
    tr.commit();
    return out;
}

// The three deletes share one transaction, committed only after all three have run.
qint64 AvailabilityStore::removeOrphans()
{
    FbTransaction tr(m_db);
    tr.start();
    qint64 n = 0;
    for (const char* table : {"QS_AVAILABILITY", "QS_TIME_OFF", "QS_EMPLOYEE_RULES"}) {
        ++statements;
        FbQuery q(tr);
        // The table name comes from the fixed list above. The correlated subquery names the outer
        // table by the same %1 to reach its SERVERID.
        q.setSql(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM Servers s WHERE s.ServerID = %1.SERVERID)")
                     .arg(QLatin1String(table)));
        // Each table's executeCounted result is added, so n totals the deletions across all three
        // tables.
        n += q.executeCounted();
        q.close();
    }
    tr.commit();
    return n;
}
