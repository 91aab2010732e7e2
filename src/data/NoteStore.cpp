/*
 * Reads and writes the manager's notes on days and on shifts of a schedule. Reads go through
 * ScopedQuery, and writes go through keep, which deletes the row for a blank note or upserts it by
 * its key otherwise. setDayNote runs in a transaction of its own and locks the schedule's row
 * before writing. writeShiftNote and writeDayNotes write in the caller's transaction, and the
 * delete builders only return statement text for others to run.
 */
#include "NoteStore.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "ScopedQuery.h"
#include "SqlText.h"
#include "UdmMain.h"

#include <initializer_list>
#include <utility>

namespace NoteStore {

QString tooLongMessage(const QString& note)
{
    // QString::size counts UTF-16 code units, so a note of exactly 1000 passes, while 1001 yields
    // the message with 1000 and 1001.
    if (note.size() <= maxLength)
        return {};
    return QStringLiteral("A note may have at most %1 characters; this one has %2. Please shorten it.")
        .arg(maxLength)
        .arg(note.size());
}

DayNotes dayNotesOf(int schedulerId)
{
    DayNotes out;
    ScopedQuery q(QStringLiteral("SELECT NOTE_DATE, NOTE FROM QS_DAY_NOTES WHERE SCHEDULER_ID = ")
                  + SqlText::integer(schedulerId));
    for (; !q->eof(); q->next())
        out[q->field(0).asDate()] = q->field(1).asString();
    q.close();
    return out;
}

QHash<qint64, QString> shiftNotesOf(int schedulerId)
{
    QHash<qint64, QString> out;
    // The scheduler id lives on SCHEDULE, not on the note, so the join both selects by schedule
    // and drops notes whose shift row is gone.
    ScopedQuery q(QStringLiteral("SELECT n.SCHEDULEID, n.NOTE FROM QS_SHIFT_NOTES n JOIN SCHEDULE s ON s.SCHEDULEID = "
                                 "n.SCHEDULEID WHERE s.SCHEDULER_ID = ")
                  + SqlText::integer(schedulerId));
    for (; !q->eof(); q->next())
        out.insert(q->field(0).asInteger(), q->field(1).asString());
    q.close();
    return out;
}

namespace {

void checkLength(const QString& note)
{
    // Turns the user message into a DatabaseError, so callers that write get one thrown instead of
    // a string to check.
    if (const QString message = tooLongMessage(note); !message.isEmpty())
        throw DatabaseError(message);
}

// Keeps note under the key, or drops the row for an empty note.
void keep(FbTransaction& tr, const QString& note, const QString& dropSql, const QString& keepSql,
          std::initializer_list<std::pair<const char*, FbValue>> key)
{
    // Checked before any statement is prepared, so an overlong note touches nothing.
    checkLength(note);
    FbQuery q(tr);
    // Whitespace-only counts as empty and removes the row, but a note with content is stored
    // untrimmed.
    const bool drop = note.trimmed().isEmpty();
    q.setSql(drop ? dropSql : keepSql);
    // Only the upsert has :N; the delete statement has no such parameter to bind.
    if (!drop)
        q.setParam(QStringLiteral("N"), FbValue(note));
    // The key names must match the placeholders in both statements, since the same key list is
    // bound to whichever one was chosen.
    for (const auto& [name, value] : key)
        q.setParam(QString::fromLatin1(name), value);
    q.execute();
    q.close();
}

void writeDayNote(FbTransaction& tr, int schedulerId, QDate day, const QString& note)
{
    // MATCHING on scheduler and date keeps at most one note per day of a schedule.
    keep(tr, note, QStringLiteral("DELETE FROM QS_DAY_NOTES WHERE SCHEDULER_ID = :S AND NOTE_DATE = :D"),
         QStringLiteral("UPDATE OR INSERT INTO QS_DAY_NOTES (SCHEDULER_ID, NOTE_DATE, NOTE) VALUES (:S, :D, :N)"
                        " MATCHING (SCHEDULER_ID, NOTE_DATE)"),
         {{"S", FbValue(qint64(schedulerId))}, {"D", FbValue(day)}});
}

} // namespace

void setDayNote(int schedulerId, QDate day, const QString& note)
{
    // Checked before the transaction starts so no lock is taken for a note that cannot be saved.
    checkLength(note);
    FbTransaction tr(dmMain->FBDB);
    try {
        FbQuery q(tr);
        // WITH LOCK holds the schedule row until commit or rollback, so a deletion on another
        // workstation cannot slip in between this check and the write.
        q.setSql(QStringLiteral("SELECT 1 FROM SCHEDULER WHERE SCHEDULER_ID = :S WITH LOCK"));
        q.setParam(QStringLiteral("S"), FbValue(qint64(schedulerId)));
        q.open();
        const bool gone = q.eof();
        q.close();
        // A note for a schedule deleted elsewhere would be kept for nothing.
        if (gone)
            throw DatabaseError(QStringLiteral("The schedule has been deleted on another workstation. "
                                               "The note was not saved."));
        writeDayNote(tr, schedulerId, day, note);
        tr.commit();
    } catch (...) {
        // Any failure, the deleted-schedule error included, undoes the write and reaches the
        // caller unchanged.
        tr.rollbackQuietly();
        throw;
    }
}

void writeShiftNote(FbTransaction& tr, qint64 scheduleId, const QString& note)
{
    keep(tr, note, QStringLiteral("DELETE FROM QS_SHIFT_NOTES WHERE SCHEDULEID = :ID"),
         QStringLiteral("UPDATE OR INSERT INTO QS_SHIFT_NOTES (SCHEDULEID, NOTE) VALUES (:ID, :N) MATCHING (SCHEDULEID)"),
         {{"ID", FbValue(scheduleId)}});
}

void writeDayNotes(FbTransaction& tr, int schedulerId, const DayNotes& notes)
{
    // Map order writes the days in ascending date; an empty note among them removes that day's
    // row.
    for (const auto& [day, note] : notes)
        writeDayNote(tr, schedulerId, day, note);
}

QString deleteDayNotesSql(int schedulerId)
{
    const QString all = QStringLiteral("DELETE FROM QS_DAY_NOTES");
    // With 7 this gives DELETE FROM QS_DAY_NOTES WHERE SCHEDULER_ID = 7; with 0 it gives the
    // unfiltered delete.
    return schedulerId == 0 ? all : all + QStringLiteral(" WHERE SCHEDULER_ID = ") + SqlText::integer(schedulerId);
}

QString deleteShiftNotesSql(int schedulerId)
{
    const QString all = QStringLiteral("DELETE FROM QS_SHIFT_NOTES");
    // Shift notes carry no scheduler column, so one schedule's notes are found through the
    // SCHEDULEIDs of its SCHEDULE rows.
    return schedulerId == 0 ? all
                            : all + QStringLiteral(" WHERE SCHEDULEID IN (SELECT SCHEDULEID FROM SCHEDULE WHERE "
                                                   "SCHEDULER_ID = ")
            + SqlText::integer(schedulerId) + QStringLiteral(")");
}

} // namespace NoteStore
