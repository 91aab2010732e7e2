#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <map>

class FbTransaction;

// The manager's notes on shifts and on days of a schedule (the scheduler's
// own tables QS_SHIFT_NOTES and QS_DAY_NOTES). An empty note is no note:
// writing one removes the row.
namespace NoteStore {

// The most characters a note keeps (the NOTE columns).
constexpr int maxLength = 1000;

using DayNotes = std::map<QDate, QString>;

// What the user is told for a note over maxLength; empty when it fits.
QString tooLongMessage(const QString& note);

// The day notes of a schedule, through dmMain's shared reading transaction.
DayNotes dayNotesOf(int schedulerId);
// The notes of the shifts of a schedule by ScheduleID; a note whose shift is
// gone is not read.
QHash<qint64, QString> shiftNotesOf(int schedulerId);

// Sets the note of one day of a schedule in a transaction of its own.
// Raises DatabaseError when the schedule was deleted elsewhere meanwhile or
// the note is too long.
void setDayNote(int schedulerId, QDate day, const QString& note);

// Writes in tr, the transaction of the shift's or schedule's own write.
void writeShiftNote(FbTransaction& tr, qint64 scheduleId, const QString& note);
void writeDayNotes(FbTransaction& tr, int schedulerId, const DayNotes& notes);

// The statements that drop the notes of one schedule, or of all (0).
QString deleteDayNotesSql(int schedulerId);
QString deleteShiftNotesSql(int schedulerId);

} // namespace NoteStore
