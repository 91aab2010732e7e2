/*
 * Writes and reads rows of QS_SHIFT_LOCKS, each keyed by a shift's ScheduleID. setLocked checks
 * that the shift exists and changes its lock in one server-side EXECUTE BLOCK. The block returns a
 * single FOUND value that decides between Saved and ShiftGone. lockedOf reads in a transaction of
 * its own, while lockedIn reads inside the caller's. deleteOfScheduleSql only builds statement
 * text for the caller to run before it deletes shifts.
 */
#include "ShiftLockStore.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "SqlText.h"
#include "UdmMain.h"
#include "WriteTransaction.h"

ShiftLockStore::ShiftLockStore() : m_db(dmMain->FBDB) {}

ShiftLockStore::Outcome ShiftLockStore::setLocked(int scheduleId, bool locked)
{
    // One statement: a toggle on the timeline costs one round trip and the commit.
    return inOneTransaction(m_db, [&](FbTransaction& tr) {
        // The block counts the shift's rows, then upserts the lock (locking) or deletes it
        // (unlocking) only when the shift was found. UPDATE OR INSERT … MATCHING keeps re-locking
        // from adding a second row. SUSPEND returns FOUND as the one result row.
        FbQuery q(tr);
        q.setSql(QStringLiteral(
            "EXECUTE BLOCK (ID INTEGER = ?, LOCKED SMALLINT = ?) RETURNS (FOUND INTEGER) AS BEGIN "
            "SELECT COUNT(*) FROM SCHEDULE WHERE SCHEDULEID = :ID INTO :FOUND; "
            "IF (FOUND > 0 AND LOCKED = 1) THEN "
            "UPDATE OR INSERT INTO QS_SHIFT_LOCKS (SCHEDULEID) VALUES (:ID) MATCHING (SCHEDULEID); "
            "IF (FOUND > 0 AND LOCKED = 0) THEN DELETE FROM QS_SHIFT_LOCKS WHERE SCHEDULEID = :ID; "
            "SUSPEND; END"));
        q.setParam(0, scheduleId);
        q.setParam(1, locked ? 1 : 0);
        q.open();
        // FOUND 0 means no shift with that id, so nothing was written. The predicate passed to
        // inOneTransaction commits only on Saved.
        const bool found = q.field(0).asInteger() > 0;
        q.close();
        return found ? Outcome::Saved : Outcome::ShiftGone;
    }, [](Outcome o) { return o == Outcome::Saved; });
}

QSet<int> ShiftLockStore::lockedOf(int schedulerId)
{
    FbTransaction tr(m_db);
    const QSet<int> out = lockedIn(tr, schedulerId);
    tr.commit();
    return out;
}

QSet<int> ShiftLockStore::lockedIn(FbTransaction& tr, int schedulerId)
{
    QSet<int> out;
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT l.SCHEDULEID FROM QS_SHIFT_LOCKS l JOIN SCHEDULE s ON s.SCHEDULEID = l.SCHEDULEID"
                            " WHERE s.SCHEDULER_ID = :ID"));
    q.setParam(QStringLiteral("ID"), schedulerId);
    // The join with SCHEDULE limits the result to locks whose shift belongs to schedulerId.
    for (q.open(); !q.eof(); q.next())
        out.insert(int(q.field(0).asInteger()));
    q.close();
    return out;
}

QString ShiftLockStore::deleteOfScheduleSql(int schedulerId)
{
    const QString all = QStringLiteral("DELETE FROM QS_SHIFT_LOCKS");
    // 0 clears the whole table. Otherwise the id is written into the text with SqlText::integer,
    // since the returned statement carries no parameters.
    return schedulerId == 0 ? all
                            : all + QStringLiteral(" WHERE SCHEDULEID IN (SELECT ScheduleID FROM Schedule WHERE Scheduler_ID = ")
            + SqlText::integer(schedulerId) + u')';
}

QString ShiftLockStore::message(Outcome o)
{
    // Saved has no message.
    if (o == Outcome::Saved)
        return {};
    return QStringLiteral("This shift has been deleted on another workstation.");
}
