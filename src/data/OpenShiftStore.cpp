/*
 * Stores open shifts and carries out fills that turn them into Schedule rows and back. Single
 * writes (add, move, checked remove, assign) go through written, which runs one statement fragment
 * via WorkspaceData::writeWithDay inside inOneTransaction and, when a FollowDay is current, passes
 * the day read with it on afterwards. Checked writes repeat the loaded values in their WHERE
 * clause, so a row changed elsewhere matches nothing and the outcome is OpenShiftChanged. accept
 * locks the schedule, reads the facts again in the same transaction and then takes open shifts and
 * hands over moves. giveBack reverses that: moves are handed back first, then each placed row
 * becomes an open shift again.
 */
#include "OpenShiftStore.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "ShiftLockStore.h"
#include "UdmMain.h"
#include "WorkspaceData.h"
#include "WriteTransaction.h"

namespace {

using Outcome = OpenShiftStore::Outcome;
using OpenShift = OpenShiftStore::OpenShift;

// The order here is the order openShiftOf reads fields by index.
const QString openColumns = QStringLiteral("OPENSHIFTID, SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND");

OpenShift openShiftOf(const FbQuery& q)
{
    return {int(q.field(0).asInteger()), int(q.field(1).asInteger()), int(q.field(2).asInteger()), q.field(3).asDate(),
            q.field(4).asDateTime(), q.field(5).asDateTime()};
}

QList<OpenShift> openShifts(FbTransaction& tr, int schedulerId)
{
    QList<OpenShift> out;
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ") + openColumns
             + QStringLiteral(" FROM QS_OPEN_SHIFTS WHERE SCHEDULER_ID = :ID ORDER BY SHIFTSTART, OPENSHIFTID"));
    q.setParam(QStringLiteral("ID"), schedulerId);
    for (q.open(); !q.eof(); q.next())
        out << openShiftOf(q);
    q.close();
    return out;
}

template <typename Row>
QList<Row> rows(FbTransaction& tr, const QString& sql, const QDate& first, const QDate& last, Row (*of)(const FbQuery&))
{
    QList<Row> out;
    FbQuery q(tr);
    q.setSql(sql);
    // FIRST and LAST are bound only when the statement has a parameter at all; the employee, rate
    // and availability statements have none and get no binding.
    if (sql.contains(u':'))
        q.setParam(QStringLiteral("FIRST"), first), q.setParam(QStringLiteral("LAST"), last);
    for (q.open(); !q.eof(); q.next())
        out << of(q);
    q.close();
    return out;
}

// Given to inOneTransaction as the test of which outcome counts as success.
bool saved(Outcome o)
{
    return o == Outcome::Saved;
}

// The open shift as a Schedule row of serverId at rate; the new ScheduleID.
int placeInSchedule(FbTransaction& tr, const OpenShift& s, int serverId, const Decimal4& rate)
{
    // ScheduleClose is written as 0 and TotalHours from hours(s); the RETURNING row is opened and
    // read like a query result.
    FbQuery ins(tr);
    ins.setSql(QStringLiteral(
        "INSERT INTO Schedule (ScheduleStart, ScheduleEnd, ScheduleClose, ScheduleDate, PositionID, "
        "Scheduler_ID, ServerID, Rate, TotalHours) VALUES (:STARTS, :ENDS, 0, :DAY, :POSITION, :SCHEDULER, "
        ":SERVER, :RATE, :HOURS) RETURNING ScheduleID"));
    ins.setParam(QStringLiteral("STARTS"), s.start);
    ins.setParam(QStringLiteral("ENDS"), s.end);
    ins.setParam(QStringLiteral("DAY"), s.date);
    ins.setParam(QStringLiteral("POSITION"), s.positionId);
    ins.setParam(QStringLiteral("SCHEDULER"), s.schedulerId);
    ins.setParam(QStringLiteral("SERVER"), serverId);
    ins.setParam(QStringLiteral("RATE"), rate);
    ins.setParam(QStringLiteral("HOURS"), OpenShiftStore::hours(s));
    ins.open();
    const int id = int(ins.field(0).asInteger());
    ins.close();
    return id;
}

// Deletes the open shift when it is still as loaded; false otherwise.
bool takeAway(FbTransaction& tr, const OpenShift& loaded)
{
    // Every loaded value but the date is compared, so a change to any of them elsewhere leaves the
    // count at 0.
    FbQuery del(tr);
    del.setSql(QStringLiteral("DELETE FROM QS_OPEN_SHIFTS WHERE OPENSHIFTID = :ID AND SCHEDULER_ID = :SCHEDULER"
                              " AND POSITIONID = :POSITION AND SHIFTSTART = :STARTS AND SHIFTEND = :ENDS"));
    del.setParam(QStringLiteral("ID"), loaded.id);
    del.setParam(QStringLiteral("SCHEDULER"), loaded.schedulerId);
    del.setParam(QStringLiteral("POSITION"), loaded.positionId);
    del.setParam(QStringLiteral("STARTS"), loaded.start);
    del.setParam(QStringLiteral("ENDS"), loaded.end);
    return del.executeCounted() == 1;
}

// An open shift's write names it as this workstation loaded it.
const QString LoadedInputs = QStringLiteral(
    ", W_ID INTEGER = ?, W_SCHED INTEGER = ?, W_POS INTEGER = ?, W_START TIMESTAMP = ?, W_END TIMESTAMP = ?");
// WN takes the row count of the write just before it; the IF in assign's statement depends on it,
// and callers compare w.written with 1.
const QString StillAsLoaded = QStringLiteral(
    " WHERE OPENSHIFTID = :W_ID AND SCHEDULER_ID = :W_SCHED AND POSITIONID = :W_POS AND SHIFTSTART = :W_START"
    " AND SHIFTEND = :W_END; WN = ROW_COUNT; ");

// The order must match the ? inputs of LoadedInputs, since values are bound by position.
std::vector<FbValue> loadedValues(const OpenShift& s)
{
    return {s.id, s.schedulerId, s.positionId, s.start, s.end};
}

// One statement in one transaction. While the workspace follows a day, the
// statement also reads it after the write (refused or not) and hands it on,
// so that the click's reload costs no trip of its own.
template <typename Done>
Outcome written(FbConnection& db, const QString& inputs, const QString& write, const std::vector<FbValue>& values,
                Done done)
{
    // Read once before the transaction, so the same follower both asks for the day and receives
    // it.
    const WorkspaceData::FollowDay* follow = WorkspaceData::FollowDay::current();
    std::optional<WorkspaceData::DayData> day;
    const Outcome o = inOneTransaction(db, [&](FbTransaction& tr) {
        WorkspaceData::WrittenDay w = WorkspaceData::writeWithDay(
            tr, follow ? std::optional(follow->request()) : std::nullopt, inputs, write, values);
        if (follow)
            day = std::move(w.day);
        return done(w);
    }, saved);
    // The day is handed on only after the transaction has ended, and also when the write was
    // refused, as long as one was read.
    if (follow && day)
        follow->take(std::move(*day));
    return o;
}

// Gives the shift of m from one employee to another while it is still as
// the move knows it.
bool handOver(FbTransaction& tr, const OpenShiftStore::Move& m, int fromServer, const Decimal4& fromRate, int toServer,
              const Decimal4& toRate)
{
    // COALESCE lets a row with a null rate match a fromRate of 0, as Worked reads its rate with
    // the same COALESCE.
    FbQuery q(tr);
    q.setSql(QStringLiteral("UPDATE Schedule SET ServerID = :TOSERVER, Rate = :TORATE WHERE ScheduleID = :ID"
                            " AND ServerID = :FROMSERVER AND COALESCE(Rate, 0) = :FROMRATE AND PositionID = :POSITION"
                            " AND ScheduleStart = :STARTS AND ScheduleEnd = :ENDS"));
    q.setParam(QStringLiteral("TOSERVER"), toServer);
    q.setParam(QStringLiteral("TORATE"), toRate);
    q.setParam(QStringLiteral("ID"), m.scheduleId);
    q.setParam(QStringLiteral("FROMSERVER"), fromServer);
    q.setParam(QStringLiteral("FROMRATE"), fromRate);
    q.setParam(QStringLiteral("POSITION"), m.positionId);
    q.setParam(QStringLiteral("STARTS"), m.start);
    q.setParam(QStringLiteral("ENDS"), m.end);
    return q.executeCounted() == 1;
}

} // namespace

OpenShiftStore::OpenShiftStore() : m_db(dmMain->FBDB) {}

Decimal4 OpenShiftStore::hours(const OpenShift& s)
{
    const qint64 minutes = s.start.secsTo(s.end) / 60;
    // Whole minutes (secsTo/60 truncates seconds) go to ten-thousandths of an hour, rounded half
    // up: 90 minutes gives 1800060/120 = 15000, that is 1.5; 7 minutes gives 140060/120 = 1167,
    // that is 0.1167.
    return Decimal4::fromRaw((minutes * 10000 * 2 + 60) / 120);
}

QList<OpenShift> OpenShiftStore::ofSchedule(int schedulerId)
{
    // A transaction of its own, committed once the rows are read.
    FbTransaction tr(m_db);
    const QList<OpenShift> out = openShifts(tr, schedulerId);
    tr.commit();
    return out;
}

bool OpenShiftStore::add(OpenShift& s)
{
    // Locked as in the shift writes: a schedule deleted meanwhile leaves no open shift behind.
    const Outcome o = written(
        m_db, QStringLiteral(", W_SCHED INTEGER = ?, W_POS INTEGER = ?, W_DAY DATE = ?, W_START TIMESTAMP = ?, "
                             "W_END TIMESTAMP = ?"),
        QStringLiteral("SELECT 1 FROM SCHEDULER WHERE SCHEDULER_ID = :W_SCHED WITH LOCK INTO :WN; "
                       "IF (WN = 1) THEN INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, "
                       "SHIFTEND) VALUES (:W_SCHED, :W_POS, :W_DAY, :W_START, :W_END) RETURNING OPENSHIFTID INTO :WID; "),
        {s.schedulerId, s.positionId, s.date, s.start, s.end}, [&s](const WorkspaceData::WrittenDay& w) {
            if (w.written != 1)
                return Outcome::ChangedElsewhere;
            // s.id is filled from w.made, which the insert's RETURNING OPENSHIFTID supplies.
            s.id = int(w.made);
            return Outcome::Saved;
        });
    return o == Outcome::Saved;
}

bool OpenShiftStore::remove(int id)
{
    // Unchecked: deletes by id whatever the row now holds; a count of 1 means it was there.
    FbTransaction tr(m_db);
    FbQuery q(tr);
    q.setSql(QStringLiteral("DELETE FROM QS_OPEN_SHIFTS WHERE OPENSHIFTID = :ID"));
    q.setParam(QStringLiteral("ID"), id);
    const bool removed = q.executeCounted() == 1;
    tr.commit();
    return removed;
}

OpenShiftStore::Outcome OpenShiftStore::move(const OpenShift& loaded, const OpenShift& now)
{
    // The four new values come first, then the five loaded ones, in the order of the declarations
    // built below.
    std::vector<FbValue> values{now.positionId, now.date, now.start, now.end};
    for (const FbValue& v : loadedValues(loaded))
        values.push_back(v);
    return written(m_db,
                   QStringLiteral(", W_NPOS INTEGER = ?, W_NDAY DATE = ?, W_NSTART TIMESTAMP = ?, W_NEND TIMESTAMP = ?")
                       + LoadedInputs,
                   QStringLiteral("UPDATE QS_OPEN_SHIFTS SET POSITIONID = :W_NPOS, SHIFTDATE = :W_NDAY, "
                                  "SHIFTSTART = :W_NSTART, SHIFTEND = :W_NEND")
                       + StillAsLoaded,
                   values, [](const WorkspaceData::WrittenDay& w) {
                       return w.written == 1 ? Outcome::Saved : Outcome::OpenShiftChanged;
                   });
}

OpenShiftStore::Outcome OpenShiftStore::remove(const OpenShift& loaded)
{
    return written(m_db, LoadedInputs, QStringLiteral("DELETE FROM QS_OPEN_SHIFTS") + StillAsLoaded, loadedValues(loaded),
                   [](const WorkspaceData::WrittenDay& w) {
                       return w.written == 1 ? Outcome::Saved : Outcome::OpenShiftChanged;
                   });
}

OpenShiftStore::Outcome OpenShiftStore::assign(const OpenShift& loaded, int serverId, Placed* placed)
{
    std::vector<FbValue> values = loadedValues(loaded);
    // Day, server and hours follow the loaded values, matching the three extra declarations.
    values.insert(values.end(), {loaded.date, serverId, hours(loaded)});
    // Taken away and placed in Schedule at their rate for the position (0
    // without one), in one statement.
    return written(
        m_db, LoadedInputs + QStringLiteral(", W_DAY DATE = ?, W_SERVER INTEGER = ?, W_HOURS NUMERIC(18,4) = ?"),
        QStringLiteral("DELETE FROM QS_OPEN_SHIFTS") + StillAsLoaded
            + QStringLiteral(
                "IF (WN = 1) THEN BEGIN WR = 0; "
                "SELECT FIRST 1 COALESCE(RATE, 0) FROM CURRENTPOSITIONS WHERE SERVERID = :W_SERVER AND POSITIONID = :W_POS "
                "INTO :WR; "
                "INSERT INTO Schedule (ScheduleStart, ScheduleEnd, ScheduleClose, ScheduleDate, PositionID, Scheduler_ID, "
                "ServerID, Rate, TotalHours) VALUES (:W_START, :W_END, 0, :W_DAY, :W_POS, :W_SCHED, :W_SERVER, :WR, "
                ":W_HOURS) RETURNING ScheduleID INTO :WID; END "),
        values, [&](const WorkspaceData::WrittenDay& w) {
            if (w.written != 1)
                return Outcome::OpenShiftChanged;
            // placed may be null when the caller does not need to know the new ScheduleID.
            if (placed)
                *placed = Placed{int(w.made), serverId, loaded};
            return Outcome::Saved;
        });
}

OpenShiftStore::Facts OpenShiftStore::facts(int schedulerId, int margin)
{
    FbTransaction tr(m_db);
    Facts f = factsIn(tr, schedulerId, margin);
    tr.commit();
    return f;
}

OpenShiftStore::Facts OpenShiftStore::factsIn(FbTransaction& tr, int schedulerId, int margin)
{
    Facts f;
    f.schedulerId = schedulerId;
    {
        FbQuery q(tr);
        // With no schedule row, first and last stay invalid here.
        q.setSql(QStringLiteral("SELECT SCHEDULER_START, SCHEDULER_END FROM SCHEDULER WHERE SCHEDULER_ID = :ID"));
        q.setParam(QStringLiteral("ID"), schedulerId);
        q.open();
        if (!q.eof()) {
            f.first = q.field(0).asDate();
            f.last = q.field(1).asDate();
        }
        q.close();
    }
    f.open = openShifts(tr, schedulerId);
    // Widened to every open shift's date, so an open shift outside the schedule's days still gets
    // its neighbours read.
    for (const OpenShift& s : f.open) {
        if (!f.first.isValid() || s.date < f.first)
            f.first = s.date;
        if (!f.last.isValid() || s.date > f.last)
            f.last = s.date;
    }
    // Neither a schedule row nor open shifts: only schedulerId is set and nothing else is read.
    if (!f.first.isValid())
        return f;
    // With margin 3 and days 10 to 16 of a month, the window read runs from the 7th to the 19th.
    const QDate from = f.first.addDays(-margin);
    const QDate to = f.last.addDays(margin);

    // Every server is read, inactive ones too (a null ISACTIVE counts as active); weeklyLimit
    // stays empty without a rules row or with a null WEEKLY_HOURS.
    f.employees = rows<Facts::Employee>(
        tr,
        QStringLiteral("SELECT s.SERVERID, TRIM(COALESCE(s.SERVERFIRST, '') || ' ' || COALESCE(s.SERVERLAST, '')),"
                       " COALESCE(s.ISACTIVE, 1), r.WEEKLY_HOURS FROM SERVERS s"
                       " LEFT JOIN QS_EMPLOYEE_RULES r ON r.SERVERID = s.SERVERID ORDER BY s.SERVERID"),
        from, to, [](const FbQuery& q) {
            Facts::Employee e{int(q.field(0).asInteger()), q.field(1).asString(), q.field(2).asInteger() != 0, {}};
            if (!q.field(3).isNull())
                e.weeklyLimit = q.field(3).asMoney();
            return e;
        });
    f.rates = rows<Facts::Rate>(
        tr, QStringLiteral("SELECT SERVERID, POSITIONID, COALESCE(RATE, 0) FROM CURRENTPOSITIONS"), from, to,
        [](const FbQuery& q) {
            return Facts::Rate{int(q.field(0).asInteger()), int(q.field(1).asInteger()), q.field(2).asMoney()};
        });
    // Shifts of every schedule in the window are read, not only this one's, but only those given
    // to an employee.
    f.worked = rows<Facts::Worked>(
        tr,
        QStringLiteral("SELECT SERVERID, SCHEDULEDATE, SCHEDULESTART, SCHEDULEEND, COALESCE(TOTALHOURS, 0), SCHEDULEID,"
                       " SCHEDULER_ID, COALESCE(POSITIONID, 0), COALESCE(RATE, 0) FROM SCHEDULE"
                       " WHERE SCHEDULEDATE BETWEEN :FIRST AND :LAST AND SERVERID IS NOT NULL ORDER BY SCHEDULEID"),
        from, to, [](const FbQuery& q) {
            return Facts::Worked{int(q.field(0).asInteger()), q.field(1).asDate(), q.field(2).asDateTime(),
                                 q.field(3).asDateTime(), q.field(4).asMoney(), int(q.field(5).asInteger()),
                                 int(q.field(6).asInteger()), int(q.field(7).asInteger()), q.field(8).asMoney()};
        });
    f.locked = ShiftLockStore::lockedIn(tr, schedulerId);
    // STATE 1 rows that overlap the window: ending after its first day starts and starting before
    // the day after its last day.
    f.timeOff = rows<Facts::TimeOff>(
        tr,
        QStringLiteral("SELECT SERVERID, STARTS, ENDS FROM QS_TIME_OFF WHERE STATE = 1"
                       " AND ENDS > CAST(:FIRST AS TIMESTAMP) AND STARTS < DATEADD(1 DAY TO CAST(:LAST AS TIMESTAMP))"),
        from, to, [](const FbQuery& q) {
            return Facts::TimeOff{int(q.field(0).asInteger()), q.field(1).asDateTime(), q.field(2).asDateTime()};
        });
    f.availability = rows<Facts::Weekly>(
        tr,
        QStringLiteral("SELECT SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND, VALID_FROM FROM QS_AVAILABILITY"),
        from, to, [](const FbQuery& q) {
            // KIND 2 marks a preferred span; a null VALID_FROM becomes an invalid QDate.
            return Facts::Weekly{int(q.field(0).asInteger()), int(q.field(1).asInteger()), int(q.field(2).asInteger()),
                                 int(q.field(3).asInteger()), q.field(4).asInteger() == 2,
                                 q.field(5).isNull() ? QDate() : q.field(5).asDate()};
        });
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT POSITIONID, POSITIONNAME FROM POSITIONS"));
    for (q.open(); !q.eof(); q.next())
        f.positionNames.insert(int(q.field(0).asInteger()), q.field(1).asString());
    q.close();
    return f;
}

OpenShiftStore::Outcome OpenShiftStore::accept(int schedulerId, int margin, const QList<Take>& takes,
                                               const std::function<bool(const Facts&)>& stillAllowed,
                                               QList<Placed>* placed)
{
    // The same fill with an empty list of moves.
    QList<Move> none;
    return accept(schedulerId, margin, takes, none, stillAllowed, placed);
}

OpenShiftStore::Outcome OpenShiftStore::accept(int schedulerId, int margin, const QList<Take>& takes, QList<Move>& moves,
                                               const std::function<bool(const Facts&)>& stillAllowed,
                                               QList<Placed>* placed)
{
    // The work is done on copies, so the caller's moves and placed change only when the whole
    // transaction saved.
    QList<Placed> written;
    QList<Move> moved = moves;
    const Outcome o = inOneTransaction(m_db, [&](FbTransaction& tr) {
        // The schedule is locked first: a second workstation filling or
        // deleting it waits for this one or fails, never interleaves.
        FbQuery lock(tr);
        // Taken before the facts are read, so the facts stillAllowed judges cannot change under
        // this transaction before it ends.
        lock.setSql(QStringLiteral("SELECT Scheduler_ID FROM Scheduler WHERE Scheduler_ID = :ID WITH LOCK"));
        lock.setParam(QStringLiteral("ID"), schedulerId);
        lock.open();
        const bool there = !lock.eof();
        lock.close();
        if (!there)
            return Outcome::ChangedElsewhere;
        const Facts now = factsIn(tr, schedulerId, margin);
        if (!stillAllowed(now))
            return Outcome::ChangedElsewhere;
        QHash<int, OpenShift> open;
        for (const OpenShift& s : now.open)
            open.insert(s.id, s);
        QHash<QPair<int, int>, Decimal4> rates;
        for (const Facts::Rate& r : now.rates)
            rates.insert({r.serverId, r.positionId}, r.rate);
        for (const Take& t : takes) {
            // A take whose open shift is no longer in the reread list refuses the whole fill, as
            // does a delete that no longer matches.
            if (!open.contains(t.openShiftId))
                return Outcome::ChangedElsewhere;
            const OpenShift s = open.value(t.openShiftId);
            if (!takeAway(tr, s))
                return Outcome::ChangedElsewhere;
            // QHash::value gives a default-constructed Decimal4 when the employee has no rate for
            // the position.
            written << Placed{placeInSchedule(tr, s, t.serverId, rates.value({t.serverId, s.positionId})), t.serverId, s};
        }
        QHash<int, Facts::Worked> worked;
        for (const Facts::Worked& w : now.worked)
            worked.insert(w.scheduleId, w);
        for (Move& m : moved) {
            // A shift outside the window, unassigned or unknown yields a default Worked whose
            // scheduleId of 0 fails the first comparison.
            const Facts::Worked w = worked.value(m.scheduleId);
            if (w.scheduleId != m.scheduleId || w.schedulerId != schedulerId || w.serverId != m.fromServerId
                || w.positionId != m.positionId || w.start != m.start || w.end != m.end)
                return Outcome::ChangedElsewhere;
            // The rate the row had is kept in the move so giveBack can hand the shift back at that
            // rate.
            m.fromRate = w.rate;
            m.toRate = rates.value({m.toServerId, m.positionId});
            if (!handOver(tr, m, m.fromServerId, m.fromRate, m.toServerId, m.toRate))
                return Outcome::ChangedElsewhere;
        }
        return Outcome::Saved;
    }, saved);
    if (o == Outcome::Saved) {
        if (placed)
            *placed = written;
        moves = moved;
    }
    return o;
}

OpenShiftStore::Outcome OpenShiftStore::giveBack(QList<Placed>& placed)
{
    // The same undo with no moves to hand back.
    return giveBack(placed, {});
}

OpenShiftStore::Outcome OpenShiftStore::giveBack(QList<Placed>& placed, const QList<Move>& moves)
{
    // Each a statement of its own; the last also reads the day followed.
    const WorkspaceData::FollowDay* follow = WorkspaceData::FollowDay::current();
    std::optional<WorkspaceData::DayData> day;
    QList<Placed> back = placed;
    const Outcome o = inOneTransaction(m_db, [&](FbTransaction& tr) {
        // Roles swap: each shift must still be with the new employee at the new rate to go back to
        // the old employee at the old one.
        for (const Move& m : moves) {
            if (!handOver(tr, m, m.toServerId, m.toRate, m.fromServerId, m.fromRate))
                return Outcome::ChangedElsewhere;
        }
        for (qsizetype i = 0; i < back.size(); ++i) {
            Placed& p = back[i];
            // Only the last statement asks for the followed day, so it reflects every row written
            // before it.
            const bool last = i + 1 == back.size();
            WorkspaceData::WrittenDay w = WorkspaceData::writeWithDay(
                tr, follow && last ? std::optional(follow->request()) : std::nullopt,
                QStringLiteral(", W_ID INTEGER = ?, W_SERVER INTEGER = ?, W_POS INTEGER = ?, W_START TIMESTAMP = ?, "
                               "W_END TIMESTAMP = ?, W_SCHED INTEGER = ?, W_DAY DATE = ?"),
                QStringLiteral("DELETE FROM Schedule WHERE ScheduleID = :W_ID AND ServerID = :W_SERVER AND PositionID = "
                               ":W_POS AND ScheduleStart = :W_START AND ScheduleEnd = :W_END; WN = ROW_COUNT; "
                               "IF (WN = 1) THEN INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, "
                               "SHIFTSTART, SHIFTEND) VALUES (:W_SCHED, :W_POS, :W_DAY, :W_START, :W_END) "
                               "RETURNING OPENSHIFTID INTO :WID; "),
                {p.scheduleId, p.serverId, p.was.positionId, p.was.start, p.was.end, p.was.schedulerId, p.was.date});
            // The day is kept before the count is checked, so a refused last write still passes on
            // what was read.
            if (follow && last)
                day = std::move(w.day);
            if (w.written != 1)
                return Outcome::ChangedElsewhere;
            // The row comes back under a new OPENSHIFTID, which replaces the one it had before
            // accept.
            p.was.id = int(w.made);
        }
        return Outcome::Saved;
    }, saved);
    if (follow && day)
        follow->take(std::move(*day));
    if (o == Outcome::Saved)
        placed = back;
    return o;
}

QString OpenShiftStore::message(Outcome o)
{
    switch (o) {
    case Outcome::Saved:
        return {};
    case Outcome::ChangedElsewhere:
        // ChangedElsewhere leaves the switch and gets the message after it.
        break;
    case Outcome::OpenShiftChanged:
        return QStringLiteral("This open shift has been changed or deleted on another workstation. "
                              "Nothing was written; the timeline now shows it as it is.");
    }
    return QStringLiteral("Another workstation changed the schedule or its staff since the proposal was made. "
                          "Nothing was written; a new proposal is made.");
}
