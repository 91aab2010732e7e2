#pragma once

#include "Decimal4.h"
#include "FbValue.h"
#include "NoteStore.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class FbTransaction;

// What the manager reads of one schedule, as plain rows.
namespace ScheduleData {

// One shift of a schedule as the database holds it.
struct ShiftRow {
    qint64 shiftId = 0;
    int serverId = 0;
    QString employeeNumber; // empty when the employee is no longer on file
    QString firstName;
    QString lastName;
    bool employeeOnFile = true;
    int positionId = 0;
    QString position;
    bool positionOnFile = true;
    quint32 positionColor = 0xFFFFFF; // red in the low byte, as the database keeps it
    QDate date; // the day the shift belongs to: the day of its start
    QDateTime start; // wall clock, Qt::UTC
    QDateTime end;
    Decimal4 rate;
    Decimal4 hours;
    bool hasRate = true; // false where the database holds no rate
    bool hasHours = true;
    bool closing = false;
    QString note; // the manager's note on the shift
};

// The schedule itself: its id, name and days.
struct Schedule {
    int scheduleId = 0;
    QString name;
    QDate start;
    QDate end;
};

struct ScheduleRows : Schedule {
    // In order of day, then start.
    std::vector<ShiftRow> shifts;
    // The manager's notes on days of the schedule.
    NoteStore::DayNotes dayNotes;
};

// Every shift of a schedule, also those whose employee or position is no
// longer on file (as the timeline shows them), with the schedule's name,
// days and notes.
ScheduleRows shiftsOf(int scheduleId);

// Every schedule's name, by Scheduler_ID.
QHash<int, QString> scheduleNames();

// Rows by column name, as a report prints them.
struct Table {
    QStringList fields;
    std::vector<std::vector<FbValue>> rows;
};

// The schedule report's shifts: those whose employee and position are on
// file, with the schedule's name and days, by start; read in tr, a snapshot
// transaction of the report's own, started here and ended before returning.
Table reportShifts(FbTransaction& tr, qint64 scheduleId);

} // namespace ScheduleData
