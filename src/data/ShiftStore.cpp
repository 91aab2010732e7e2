/*
 * Writes single shifts to Schedule so that a change made on another workstation is refused rather
 * than overwritten. Each public write runs its body through inTransaction, which commits only on
 * Saved and rethrows a RecordBusy as its DatabaseError. Inserts first lock-read the schedule,
 * employee and position they refer to. Changes and deletes are conditional statements whose WHERE
 * repeats the loaded values; a row count other than one sends them to missedRow, which tells a
 * changed shift from a deleted one. update and moveTimes, while a FollowDay is current, write
 * through WorkspaceData so that the day is read back in the same transaction and handed over
 * afterwards.
 */
#include "ShiftStore.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "NoteStore.h"
#include "ScopedQuery.h"
#include "SqlText.h"
#include "UdmMain.h"
#include "WorkspaceData.h"
#include "WriteTransaction.h"

#include <initializer_list>
#include <utility>

namespace {

using Outcome = ShiftStore::Outcome;
using Params = std::initializer_list<std::pair<const char*, FbValue>>;

// Sets the statement first, then binds each (name, value) pair by name, in list order.
void bind(FbQuery& q, const QString& sql, Params params)
{
    q.setSql(sql);
    for (const auto& [name, value] : params)
        q.setParam(QString::fromLatin1(name), value);
}

// Returns executeCounted's result; callers treat anything but 1 as a missed row.
qint64 execute(FbTransaction& tr, const QString& sql, Params params)
{
    FbQuery q(tr);
    bind(q, sql, params);
    return q.executeCounted();
}

// True when the query yields at least one row; id is always bound as ID.
bool exists(FbTransaction& tr, const QString& sql, int id)
{
    FbQuery q(tr);
    bind(q, sql, {{"ID", id}});
    q.open();
    const bool found = !q.eof();
    q.close();
    return found;
}

// What a shift builds on is locked as well as read: a delete of it on another
// workstation waits until the shift is in, or this write fails, so that no
// shift can end up in a schedule, or with an employee or position, that is
// gone. The staff editors hold their deletions until they close: a lock
// conflict there is told in the record's words.
bool scheduleExists(FbTransaction& tr, int id)
{
    // No conflict handling here: a lock conflict on the schedule leaves as a plain DatabaseError,
    // for inOneTransaction to handle with busyMessage.
    return exists(tr, QStringLiteral("SELECT Scheduler_ID FROM Scheduler WHERE Scheduler_ID = :ID WITH LOCK"), id);
}

// A lock conflict on the employee or position, already told in its words.
struct RecordBusy {
    DatabaseError error;
};

// A lock conflict is rethrown as RecordBusy, carrying an error worded for the employee or position
// that whenGone names. Any other database error goes up unchanged.
bool lockedRecordExists(FbTransaction& tr, const QString& sql, int id, Outcome whenGone)
{
    try {
        return exists(tr, sql, id);
    } catch (const DatabaseError& e) {
        if (e.isLockConflict())
            throw RecordBusy{DatabaseError::explained(ShiftStore::recordBusyMessage(whenGone), e)};
        throw;
    }
}

bool employeeExists(FbTransaction& tr, int id)
{
    return lockedRecordExists(tr, QStringLiteral("SELECT ServerID FROM Servers WHERE ServerID = :ID WITH LOCK"), id,
                              Outcome::EmployeeGone);
}

bool positionExists(FbTransaction& tr, int id)
{
    return lockedRecordExists(tr, QStringLiteral("SELECT PositionID FROM Positions WHERE PositionID = :ID WITH LOCK"),
                              id, Outcome::PositionGone);
}

// Why a conditional write of shift id found no row.
Outcome missedRow(FbTransaction& tr, int id)
{
    // Runs in the same transaction as the failed write: a row still present means it no longer
    // matched the loaded values.
    return exists(tr, QStringLiteral("SELECT ScheduleID FROM Schedule WHERE ScheduleID = :ID"), id)
        ? Outcome::ChangedElsewhere
        : Outcome::DeletedElsewhere;
}

// Runs body in one transaction, committed only when it reports Saved; a
// lock held by another workstation is told in the shift's words.
template <typename F>
Outcome inTransaction(FbConnection& db, F body)
{
    try {
        // RecordBusy is a separate type from DatabaseError and is unwrapped only here, so its
        // record-specific wording reaches the caller in place of busyMessage.
        return inOneTransaction(db, body, [](Outcome o) { return o == Outcome::Saved; }, ShiftStore::busyMessage());
    } catch (const RecordBusy& busy) {
        throw busy.error;
    }
}

// IS NOT DISTINCT FROM counts two nulls as equal, so a shift loaded with a null time still matches
// its row, where = would never match.
const QString unchangedTimes = QStringLiteral(
    " WHERE ScheduleID = :ID AND ScheduleStart IS NOT DISTINCT FROM :WAS_START"
    " AND ScheduleEnd IS NOT DISTINCT FROM :WAS_END");

// What the shift dialog shows besides the times; a null stays null.
const QString unchangedRest = QStringLiteral(
    " AND PositionID IS NOT DISTINCT FROM :WAS_POSITION AND ScheduleClose IS NOT DISTINCT FROM :WAS_CLOSING"
    " AND Rate IS NOT DISTINCT FROM :WAS_RATE");

} // namespace

ShiftStore::ShiftStore() : m_db(dmMain->FBDB) {}

// fromRow reads these columns by position 0..10, so their order must match it. The note subquery
// yields null when the shift has no note row.
const QString ShiftStore::SelectColumns = QStringLiteral(
    "SELECT ScheduleID, Scheduler_ID, ServerID, PositionID, ScheduleDate, ScheduleStart, ScheduleEnd, ScheduleClose, "
    "Rate, TotalHours, (SELECT NOTE FROM QS_SHIFT_NOTES WHERE QS_SHIFT_NOTES.SCHEDULEID = Schedule.ScheduleID) "
    "FROM Schedule ");

ShiftStore::Shift ShiftStore::fromRow(const FbQuery& q)
{
    Shift s;
    // Indices follow SelectColumns: 0 ScheduleID through 10 the note.
    s.id = int(q.field(0).asInteger());
    s.schedulerId = int(q.field(1).asInteger());
    s.serverId = int(q.field(2).asInteger());
    s.positionId = int(q.field(3).asInteger());
    s.date = q.field(4).asDate();
    s.times = {q.field(5).asDateTime(), q.field(6).asDateTime()};
    // closing, rate and hours stay FbValue, so a null or a text value is written back as it was
    // read.
    s.closing = q.field(7);
    s.rate = q.field(8);
    s.hours = q.field(9);
    s.note = q.field(10).asString();
    return s;
}

std::optional<ShiftStore::Shift> ShiftStore::load(int id)
{
    // Its own transaction, committed once the row is copied out.
    FbTransaction tr(m_db);
    FbQuery q(tr);
    bind(q, SelectColumns + QStringLiteral("WHERE ScheduleID = :ID"), {{"ID", id}});
    q.open();
    std::optional<Shift> out;
    if (!q.eof())
        out = fromRow(q);
    q.close();
    tr.commit();
    return out;
}

ShiftStore::EditRead::EditRead(int id) : m_query(std::make_unique<ScopedQuery>())
{
    // SELECT * read by column name; no note column is selected, so the row has no note. The
    // snapshot stays open through m_query until close() or destruction.
    m_query->openSnapshot(QStringLiteral("SELECT * FROM Schedule WHERE ScheduleID = ") + SqlText::integer(id));
    const FbQuery& q = **m_query;
    // No row leaves m_row nullopt.
    if (q.eof())
        return;
    const auto field = [&q](const char* name) -> const FbValue& { return q.fieldByName(QString::fromLatin1(name)); };
    Shift s;
    s.id = int(field("ScheduleID").asInteger());
    s.schedulerId = int(field("Scheduler_ID").asInteger());
    s.serverId = int(field("ServerID").asInteger());
    s.positionId = int(field("PositionID").asInteger());
    s.date = field("ScheduleDate").asDate();
    s.times = {field("ScheduleStart").asDateTime(), field("ScheduleEnd").asDateTime()};
    s.closing = field("ScheduleClose");
    s.rate = field("Rate");
    s.hours = field("TotalHours");
    m_row = std::move(s);
}

ShiftStore::EditRead::~EditRead() = default;

void ShiftStore::EditRead::close()
{
    m_query->close();
}

ShiftStore::Outcome ShiftStore::insert(Shift& s)
{
    return inTransaction(m_db, [&](FbTransaction& tr) { return insertIn(tr, s); });
}

ShiftStore::Outcome ShiftStore::insertIn(FbTransaction& tr, Shift& s)
{
    // Checked in this order, each with a locking read; the first missing record decides the
    // outcome.
    if (!scheduleExists(tr, s.schedulerId))
        return Outcome::ScheduleGone;
    if (!employeeExists(tr, s.serverId))
        return Outcome::EmployeeGone;
    if (!positionExists(tr, s.positionId))
        return Outcome::PositionGone;
    FbQuery q(tr);
    bind(q,
         QStringLiteral("INSERT INTO Schedule (ScheduleStart, ScheduleEnd, ScheduleClose, ScheduleDate, PositionID, "
                        "Scheduler_ID, ServerID, Rate, TotalHours) VALUES (:STARTS, :ENDS, :CLOSING, :DAY, "
                        ":POSITION, :SCHEDULER, :SERVER, :RATE, :HOURS) RETURNING ScheduleID"),
         {{"STARTS", s.times.start},
          {"ENDS", s.times.end},
          {"CLOSING", s.closing},
          {"DAY", s.date},
          {"POSITION", s.positionId},
          {"SCHEDULER", s.schedulerId},
          {"SERVER", s.serverId},
          {"RATE", s.rate},
          {"HOURS", s.hours}});
    // RETURNING yields the generated ScheduleID as a one-row result, so open() is used rather than
    // a counted execute.
    q.open();
    const int id = int(q.field(0).asInteger());
    q.close();
    s.id = id;
    // Also drops a note an older copy left under this id.
    NoteStore::writeShiftNote(tr, id, s.note);
    return Outcome::Saved;
}

// What a write that read the day did: written, or why not.
static Outcome missed(const WorkspaceData::WrittenDay& w)
{
    // For example, written 0 with stillThere 1 gives ChangedElsewhere, and written 0 with
    // stillThere 0 gives DeletedElsewhere.
    return w.written == 1 ? Outcome::Saved : w.stillThere > 0 ? Outcome::ChangedElsewhere : Outcome::DeletedElsewhere;
}

ShiftStore::Outcome ShiftStore::update(const Shift& loaded, const Shift& now)
{
    std::optional<WorkspaceData::DayData> day;
    // The day is read back inside the write only where the shift stays on
    // its day and keeps its note; a move to another day (the week grid)
    // writes the day too.
    const WorkspaceData::FollowDay* follow = WorkspaceData::FollowDay::current();
    // A changed note is written beside the row, so the plain update does it.
    if ((now.date.isValid() && now.date != loaded.date) || now.note != loaded.note)
        follow = nullptr;
    const Outcome o = inTransaction(m_db, [&](FbTransaction& tr) {
        if (!follow)
            return updateIn(tr, loaded, now);
        // Same rule as updateIn: a serverId of 0 in now keeps the loaded employee.
        const int server = now.serverId != 0 ? now.serverId : loaded.serverId;
        if (const std::optional<Outcome> refused = targetsGone(tr, loaded, now, server))
            return *refused;
        WorkspaceData::WrittenDay w = WorkspaceData::updateWithDay(tr, follow->request(), loaded, now, server);
        day = std::move(w.day);
        return missed(w);
    });
    // The day is handed over only after inTransaction has returned, and only when one was read.
    if (follow && day)
        follow->take(std::move(*day));
    return o;
}

// The position or employee a changed shift is given to, when gone.
std::optional<ShiftStore::Outcome> ShiftStore::targetsGone(FbTransaction& tr, const Shift& loaded, const Shift& now,
                                                           int server)
{
    // Only a target that changes is checked, position before employee, each with a locking read.
    if (now.positionId != loaded.positionId && !positionExists(tr, now.positionId))
        return Outcome::PositionGone;
    if (server != loaded.serverId && !employeeExists(tr, server))
        return Outcome::EmployeeGone;
    return std::nullopt;
}

ShiftStore::Outcome ShiftStore::updateIn(FbTransaction& tr, const Shift& loaded, const Shift& now)
{
    // A shift given to someone else goes to an employee who still
    // exists; no employee in now keeps the loaded one.
    const int server = now.serverId != 0 ? now.serverId : loaded.serverId;
    if (const std::optional<Outcome> refused = targetsGone(tr, loaded, now, server))
        return *refused;
    // Matches on the loaded times, position, closing flag, rate and employee. A null DAY (now.date
    // invalid) makes COALESCE keep the current ScheduleDate.
    const qint64 n = execute(
        tr,
        QStringLiteral("UPDATE Schedule SET ScheduleStart = :STARTS, ScheduleEnd = :ENDS, ScheduleClose = :CLOSING, "
                       "PositionID = :POSITION, Rate = :RATE, TotalHours = :HOURS, ServerID = :SERVER, "
                       "ScheduleDate = COALESCE(:DAY, ScheduleDate)")
            + unchangedTimes + unchangedRest + QStringLiteral(" AND ServerID IS NOT DISTINCT FROM :WAS_SERVER"),
        {{"STARTS", now.times.start},
         {"ENDS", now.times.end},
         {"CLOSING", now.closing},
         {"POSITION", now.positionId},
         {"RATE", now.rate},
         {"HOURS", now.hours},
         {"SERVER", server},
         {"DAY", now.date.isValid() ? FbValue(now.date) : FbValue()},
         {"ID", loaded.id},
         {"WAS_START", loaded.times.start},
         {"WAS_END", loaded.times.end},
         {"WAS_SERVER", loaded.serverId},
         {"WAS_POSITION", loaded.positionId},
         {"WAS_CLOSING", loaded.closing},
         {"WAS_RATE", loaded.rate}});
    if (n != 1)
        return missedRow(tr, loaded.id);
    // The note is written only when it changed, in the same transaction as the row.
    if (now.note != loaded.note)
        NoteStore::writeShiftNote(tr, loaded.id, now.note);
    return Outcome::Saved;
}

ShiftStore::Outcome ShiftStore::moveTimes(int id, const Times& loadedTimes, const Times& now, const FbValue& hours)
{
    std::optional<WorkspaceData::DayData> day;
    const WorkspaceData::FollowDay* follow = WorkspaceData::FollowDay::current();
    // moveTimes matches on the times alone, so a change to any other field elsewhere does not
    // refuse it.
    const Outcome o = inTransaction(m_db, [&](FbTransaction& tr) {
        if (follow) {
            WorkspaceData::WrittenDay w = WorkspaceData::moveTimesWithDay(tr, follow->request(), id, loadedTimes, now, hours);
            day = std::move(w.day);
            return missed(w);
        }
        const qint64 n = execute(
            tr, QStringLiteral("UPDATE Schedule SET ScheduleStart = :STARTS, ScheduleEnd = :ENDS, TotalHours = :HOURS")
                    + unchangedTimes,
            {{"STARTS", now.start},
             {"ENDS", now.end},
             {"HOURS", hours},
             {"ID", id},
             {"WAS_START", loadedTimes.start},
             {"WAS_END", loadedTimes.end}});
        return n == 1 ? Outcome::Saved : missedRow(tr, id);
    });
    if (follow && day)
        follow->take(std::move(*day));
    return o;
}

ShiftStore::Outcome ShiftStore::remove(const Shift& loaded)
{
    return inTransaction(m_db, [&](FbTransaction& tr) { return removeIn(tr, loaded); });
}

ShiftStore::Outcome ShiftStore::removeIn(FbTransaction& tr, const Shift& loaded)
{
    // A delete matches every loaded field, including day and schedule, which update does not
    // check.
    const qint64 n = execute(
        tr,
        QStringLiteral("DELETE FROM Schedule") + unchangedTimes + unchangedRest
            + QStringLiteral(" AND ScheduleDate IS NOT DISTINCT FROM :WAS_DAY"
                             " AND Scheduler_ID IS NOT DISTINCT FROM :WAS_SCHEDULER"
                             " AND ServerID IS NOT DISTINCT FROM :WAS_SERVER"),
        {{"ID", loaded.id},
         {"WAS_START", loaded.times.start},
         {"WAS_END", loaded.times.end},
         {"WAS_POSITION", loaded.positionId},
         {"WAS_CLOSING", loaded.closing},
         {"WAS_RATE", loaded.rate},
         {"WAS_DAY", loaded.date},
         {"WAS_SCHEDULER", loaded.schedulerId},
         {"WAS_SERVER", loaded.serverId}});
    if (n != 1)
        return missedRow(tr, loaded.id);
    // The note is written as an empty string in the same transaction as the delete.
    NoteStore::writeShiftNote(tr, loaded.id, QString());
    return Outcome::Saved;
}

ShiftStore::Outcome ShiftStore::transact(const std::function<Outcome(FbTransaction&)>& body)
{
    // Exposes inTransaction to batches such as ShiftBatch.
    return inTransaction(m_db, body);
}

QString ShiftStore::message(Outcome o)
{
    switch (o) {
    case Outcome::Saved:
        // Saved falls through to the empty string at the end.
        break;
    case Outcome::ScheduleGone:
        return QStringLiteral("This schedule has been deleted on another workstation. The shift was not saved.");
    case Outcome::EmployeeGone:
        return QStringLiteral("This employee has been removed on another workstation. The shift was not saved.");
    case Outcome::PositionGone:
        return QStringLiteral("This position has been removed on another workstation. The shift was not saved.");
    case Outcome::ChangedElsewhere:
        return QStringLiteral("Another workstation changed this shift a moment ago. Your change was not saved; "
                              "the schedule now shows the shift as it is.");
    case Outcome::DeletedElsewhere:
        return QStringLiteral("Another workstation deleted this shift a moment ago. Your change was not saved.");
    }
    return {};
}

QString ShiftStore::busyMessage()
{
    return QStringLiteral("Another workstation is changing this shift. Try again in a moment.");
}

QString ShiftStore::recordBusyMessage(Outcome about)
{
    // Any outcome other than PositionGone is worded as an employee.
    const QString record = about == Outcome::PositionGone ? QStringLiteral("position") : QStringLiteral("employee");
    return QStringLiteral("Another workstation is changing or removing this %1 and has not finished yet. "
                          "The shift was not saved; try again once it has closed its editor.")
        .arg(record);
}
