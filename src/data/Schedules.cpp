/*
 * Writes whole schedules to the shop database: creating an empty one, copying a template to a new
 * start day, and deleting one schedule or every schedule. New Scheduler_IDs come from the
 * GEN_SCHEDULER_ID generator. moveShift places each template row by its day offset, and the SQL
 * text of the copies is built from quotedOrNull, plain and insertOpenShift. copyFromTemplate,
 * remove and resetDatabase each write inside one TdmMain::TransactionScope and commit at the end.
 */
#include "Schedules.h"

#include "FbQuery.h"
#include "FbValue.h"
#include "LabourStore.h"
#include "NoteStore.h"
#include "ShiftLockStore.h"
#include "SqlText.h"
#include "UdmMain.h"

#include <cstdlib>

namespace Schedules {

namespace {

// GEN_ID adds one to the generator and returns the new value; a Firebird generator step is not
// undone by a rollback, so each run uses up an id.
const QString nextSchedulerIdSql = QStringLiteral("SELECT GEN_ID(GEN_SCHEDULER_ID,1) FROM RDB$Database;");

// The new header's statement up to its closing piece, which differs between
// the blank road (");") and the template road (")").
QString schedulerInsert(qint64 id, QDate start, QDate end, const QString& name)
{
    return QStringLiteral("INSERT INTO Scheduler (Scheduler_ID, Scheduler_Start, Scheduler_End, Scheduler_Name) VALUES (")
        + SqlText::integer(id) + QStringLiteral(", ") + SqlText::quotedDate(start) + QStringLiteral(", ")
        + SqlText::quotedDate(end) + QStringLiteral(", ") + SqlText::quoted(name);
}

QString quotedOrNull(const QDateTime& dt)
{
    // An invalid date-time becomes the SQL literal NULL, so a template shift without times is
    // copied without times.
    return dt.isValid() ? SqlText::quotedDateTime(dt) : QStringLiteral("NULL");
}

// Gives the result set back on a way out by an error; the normal way closes
// it itself, so that a failing commit is not swallowed.
class ReleaseOnError {
public:
    // Holds only a reference, so the query must outlive the guard.
    explicit ReleaseOnError(TdmMain::Query& q) : m_q(q) {}
    ~ReleaseOnError()
    {
        try {
            // If CloseQuery throws, reset drops the handle so that no exception leaves a
            // destructor that may run during unwinding.
            dmMain->CloseQuery(m_q);
        } catch (...) {
            m_q.reset();
        }
    }
    ReleaseOnError(const ReleaseOnError&) = delete;
    ReleaseOnError& operator=(const ReleaseOnError&) = delete;

private:
    TdmMain::Query& m_q;
};

// An open shift of the copy; one without times or of no length is left
// out, as nobody could work it.
void insertOpenShift(const QString& schedulerId, const QString& positionId, const MovedShift& m)
{
    // After moveShift an overnight shift already ends the next day, so it passes; equal start and
    // end times give no length and are skipped.
    if (!m.start.isValid() || !m.end.isValid() || m.start >= m.end)
        return;
    dmMain->ExecuteSQL(QStringLiteral("INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART,"
                                      " SHIFTEND) VALUES (")
                       + schedulerId + QStringLiteral(", ") + positionId + QStringLiteral(", ")
                       + SqlText::quotedDate(m.date) + QStringLiteral(", ") + quotedOrNull(m.start) + QStringLiteral(", ")
                       + quotedOrNull(m.end) + QStringLiteral(")"));
}

int wholeDaysBetween(QDate a, QDate b)
{
    // The sign is dropped, so dates six days apart give 6 in either order.
    return std::abs(int(a.daysTo(b)));
}

QDateTime atHourAndMinute(QDate day, const QDateTime& source)
{
    if (!source.isValid())
        return {};
    // Only the source's hour and minute are kept, put on the given day with Qt::UTC as the time
    // spec.
    return QDateTime(day, QTime(source.time().hour(), source.time().minute()), Qt::UTC);
}

} // namespace

QString plain(const FbValue& v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.asString();
}

MovedShift moveShift(QDate templateStart, QDate newStart, QDate shiftDate, const QDateTime& shiftStart,
                     const QDateTime& shiftEnd)
{
    // A shift dated two days after templateStart lands two days after newStart; an invalid
    // shiftDate gives offset 0 and lands on newStart.
    MovedShift m;
    // Signed: a shift dated before the template's first day lands as many
    // days before the copy's.
    m.date = newStart.addDays(shiftDate.isValid() ? templateStart.daysTo(shiftDate) : 0);
    m.start = atHourAndMinute(m.date, shiftStart);
    m.end = atHourAndMinute(m.date, shiftEnd);
    // A shift ending at an earlier time of day than it starts ends the next day.
    if (m.start.isValid() && m.end.isValid() && m.end.time() < m.start.time())
        m.end = m.end.addDays(1);
    // Example: 22:00 to 06:00 moves the end to the next day, giving an 8-hour shift; equal times
    // stay on one day and give no length.
    return m;
}

int createBlank(const QString& name, QDate start, QDate end)
{
    // ReleaseOnError gives the result set back if OpenQuery or the read throws; the insert runs
    // only after the block has closed it.
    TdmMain::Query q;
    qint64 id = 0;
    {
        ReleaseOnError release(q);
        dmMain->OpenQuery(nextSchedulerIdSql, q);
        if (!q->eof())
            id = q->field(0).asInteger();
        dmMain->CloseQuery(q);
    }
    // A generator value below 1 returns 0 and writes nothing, though that generator step is
    // already taken.
    if (id < 1)
        return 0;
    dmMain->ExecuteSQL(schedulerInsert(id, start, end, name) + QStringLiteral(");"));
    return int(id);
}

int copyFromTemplate(int templateId, const QString& name, QDate newStart, bool* templateGone, Decimal4 salesPercent,
                     bool asOpenShifts)
{
    // Cleared first, so every return other than the missing template leaves it false.
    if (templateGone)
        *templateGone = false;
    // The template is read, locked and copied in the copy's one transaction:
    // deleted elsewhere meanwhile, nothing is created and no id is used up.
    TdmMain::TransactionScope scope(*dmMain);
    FbQuery q(scope.transaction());
    q.setSql(QStringLiteral("SELECT * FROM Scheduler WHERE Scheduler_ID = ") + SqlText::integer(templateId)
             + QStringLiteral(" WITH LOCK"));
    // WITH LOCK locks the template row for this transaction, so a concurrent delete of it
    // conflicts until this copy ends.
    q.open();
    if (q.eof()) {
        if (templateGone)
            *templateGone = true;
        return 0;
    }
    const QDate templateStart = q.fieldByName(QStringLiteral("Scheduler_Start")).asDate();
    // A template of one day (span 0) makes a copy of one day.
    const int span = wholeDaysBetween(templateStart, q.fieldByName(QStringLiteral("Scheduler_End")).asDate());
    const QDate newEnd = newStart.addDays(span);
    // The template's end is rebuilt from its start and the span: for a header from day 0 to day 6
    // the span is 6, and the copy runs from newStart to newStart + 6.
    const QDate templateEnd = templateStart.addDays(span);
    q.close();

    q.setSql(nextSchedulerIdSql);
    q.open();
    const qint64 newId = q.eof() ? 0 : q.field(0).asInteger();
    q.close();
    if (newId < 1)
        return 0;

    dmMain->ExecuteSQL(schedulerInsert(newId, newStart, newEnd, name) + QStringLiteral(")"));

    // The template's notes come along: each shift's on its copy, each day's
    // on the day's counterpart.
    QHash<qint64, QString> shiftNotes;
    NoteStore::DayNotes dayNotes;
    // Shift notes are keyed by the template's ScheduleID so the loop below can find each shift's
    // note.
    q.setSql(QStringLiteral("SELECT n.SCHEDULEID, n.NOTE FROM QS_SHIFT_NOTES n JOIN Schedule s ON s.ScheduleID = "
                            "n.SCHEDULEID WHERE s.Scheduler_ID = ")
             + SqlText::integer(templateId));
    for (q.open(); !q.eof(); q.next())
        shiftNotes.insert(q.field(0).asInteger(), q.field(1).asString());
    q.close();
    q.setSql(QStringLiteral("SELECT NOTE_DATE, NOTE FROM QS_DAY_NOTES WHERE SCHEDULER_ID = ")
             + SqlText::integer(templateId));
    for (q.open(); !q.eof(); q.next())
        dayNotes[newStart.addDays(templateStart.daysTo(q.field(0).asDate()))] = q.field(1).asString();
    q.close();
    NoteStore::writeDayNotes(scope.transaction(), int(newId), dayNotes);

    q.setSql(QStringLiteral("SELECT * FROM Schedule WHERE Scheduler_ID = ") + SqlText::integer(templateId));
    q.open();
    const int shiftId = q.fieldIndex(QStringLiteral("ScheduleID"));
    const int serverId = q.fieldIndex(QStringLiteral("ServerID"));
    const int scheduleStart = q.fieldIndex(QStringLiteral("ScheduleStart"));
    const int scheduleEnd = q.fieldIndex(QStringLiteral("ScheduleEnd"));
    const int scheduleClose = q.fieldIndex(QStringLiteral("ScheduleClose"));
    const int scheduleDate = q.fieldIndex(QStringLiteral("ScheduleDate"));
    const int positionId = q.fieldIndex(QStringLiteral("PositionID"));
    const int rate = q.fieldIndex(QStringLiteral("Rate"));
    const int totalHours = q.fieldIndex(QStringLiteral("TotalHours"));
    const QString newIdText = SqlText::integer(newId);
    for (; !q.eof(); q.next()) {
        const MovedShift m = moveShift(templateStart, newStart, q.field(scheduleDate).asDate(),
                                       q.field(scheduleStart).asDateTime(), q.field(scheduleEnd).asDateTime());
        if (asOpenShifts) {
            // With asOpenShifts a shift without a position is dropped, and continue skips its note
            // along with the Schedule insert.
            if (!q.field(positionId).isNull())
                insertOpenShift(newIdText, plain(q.field(positionId)), m);
            continue;
        }
        const QString note = shiftNotes.value(q.field(shiftId).asInteger());
        // ServerID, ScheduleClose, Rate and TotalHours are copied as the template holds them; only
        // the date and times are moved.
        const QString insert =
            QStringLiteral("INSERT INTO Schedule (serverID, ScheduleStart, ScheduleEnd, ScheduleClose, ScheduleDate, "
                           "PositionID, Scheduler_ID, Rate, TotalHours) VALUES (")
            + plain(q.field(serverId)) + QStringLiteral(", ") + quotedOrNull(m.start) + QStringLiteral(", ")
            + quotedOrNull(m.end) + QStringLiteral(", ") + plain(q.field(scheduleClose)) + QStringLiteral(", ")
            + SqlText::quotedDate(m.date) + QStringLiteral(", ") + plain(q.field(positionId))
            + QStringLiteral(", ") + newIdText + QStringLiteral(", ") + plain(q.field(rate))
            + QStringLiteral(", ") + plain(q.field(totalHours)) + QStringLiteral(")");
        if (note.isEmpty()) {
            dmMain->ExecuteSQL(insert);
            continue;
        }
        FbQuery made(scope.transaction());
        // RETURNING gives the new ScheduleID inside the scope's transaction, so the note can be
        // attached to a row that is not yet committed.
        made.setSql(insert + QStringLiteral(" RETURNING ScheduleID"));
        made.open();
        const qint64 madeId = made.field(0).asInteger();
        made.close();
        NoteStore::writeShiftNote(scope.transaction(), madeId, note);
    }
    q.close();

    // The template's own open shifts are still wanted in the copy.
    q.setSql(QStringLiteral("SELECT POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND FROM QS_OPEN_SHIFTS WHERE SCHEDULER_ID = ")
             + SqlText::integer(templateId));
    // Added in both modes, after any open shifts made from the template's shifts; plain writes a
    // null position as NULL.
    for (q.open(); !q.eof(); q.next())
        insertOpenShift(newIdText, plain(q.field(0)),
                        moveShift(templateStart, newStart, q.field(1).asDate(), q.field(2).asDateTime(),
                                  q.field(3).asDateTime()));
    q.close();

    q.setSql(QStringLiteral("SELECT SALES_DATE, AMOUNT FROM QS_DAY_SALES WHERE SCHEDULER_ID = ")
             + SqlText::integer(templateId));
    LabourStore::DaySales sales;
    for (q.open(); !q.eof(); q.next())
        sales[q.field(0).asDate()] = q.field(1).asMoney();
    q.close();
    // The sales are still keyed by the template's dates; copiedSales gets the template's range,
    // newStart and salesPercent to place and scale them.
    LabourStore::writeSales(int(newId), LabourStore::copiedSales(sales, templateStart, templateEnd, newStart, salesPercent));
    // Reached only after every write; each earlier return or exception leaves the commit undone.
    scope.commit();
    return int(newId);
}

void remove(int schedulerId)
{
    const QString id = SqlText::integer(schedulerId);
    // Every delete below shares this scope and becomes visible only at the commit.
    TdmMain::TransactionScope scope(*dmMain);
    // The locks name the shifts by id: dropped while the shifts still say whose they are.
    dmMain->ExecuteSQL(ShiftLockStore::deleteOfScheduleSql(schedulerId));
    dmMain->ExecuteSQL(QStringLiteral("DELETE FROM Scheduler WHERE Scheduler_ID = ") + id);
    dmMain->ExecuteSQL(NoteStore::deleteShiftNotesSql(schedulerId));
    dmMain->ExecuteSQL(NoteStore::deleteDayNotesSql(schedulerId));
    dmMain->ExecuteSQL(QStringLiteral("DELETE FROM Schedule WHERE Scheduler_ID = ") + id);
    // Open shifts are ours: nothing else would ever clear them.
    dmMain->ExecuteSQL(QStringLiteral("DELETE FROM QS_OPEN_SHIFTS WHERE SCHEDULER_ID = ") + id);
    dmMain->ExecuteSQL(LabourStore::deleteSalesSql(schedulerId));
    scope.commit();
}

void resetDatabase()
{
    TdmMain::TransactionScope scope(*dmMain);
    // Servers, Scheduler, Schedule and QS_OPEN_SHIFTS are emptied outright, and the store helpers
    // follow; POSITIONS is not touched.
    dmMain->ExecuteSQL(QStringLiteral("DELETE FROM Servers"));
    dmMain->ExecuteSQL(QStringLiteral("DELETE FROM Scheduler"));
    dmMain->ExecuteSQL(QStringLiteral("DElETE FROM Schedule"));
    dmMain->ExecuteSQL(QStringLiteral("DELETE FROM QS_OPEN_SHIFTS"));
    dmMain->ExecuteSQL(ShiftLockStore::deleteOfScheduleSql(0));
    dmMain->ExecuteSQL(LabourStore::deleteSalesSql(0));
    dmMain->ExecuteSQL(NoteStore::deleteShiftNotesSql(0));
    dmMain->ExecuteSQL(NoteStore::deleteDayNotesSql(0));
    scope.commit();
}

} // namespace Schedules
