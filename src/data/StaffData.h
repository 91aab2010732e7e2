#pragma once

#include "Decimal4.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// What the employee and positions editors read and write beside their
// record sets: the records' own statements, new numbers, an employee's
// positions, the pick lists and what a deletion would leave behind.
namespace StaffData {

// The statements of a record set edited in a window.
struct RecordStatements {
    QStringList select;
    QStringList insert;
    QStringList update;
    QStringList remove;
};
const RecordStatements& employeeRecords();
const RecordStatements& positionRecords();

// The next free employee number (also the new employee's ServerID).
qint64 nextEmployeeNumber();
// The next free PositionID.
qint64 nextPositionId();

// A line of a list to pick from: the text shown and the id it stands for.
struct Choice {
    QString text;
    qint32 id = 0;
};
using Choices = std::vector<Choice>;

// The rows of a two-column statement (text to show, integer id).
Choices choicesOf(const QString& statement);
// The positions an employee holds, by name.
Choices positionsOf(qint64 serverId);
// The positions an employee does not hold yet.
Choices positionsNotHeldBy(qint64 serverId);
// The positions the shift dialog offers an employee, by name.
Choices positionsForShift(qint64 serverId);
// The employee's pay rate in a position; 0 when the employee no longer
// holds it or it has no rate.
Decimal4 payRate(qint64 serverId, qint64 positionId);
// "Ann Lee": the employee's name as the lists show it; empty when there is
// no such employee.
QString employeeName(qint64 serverId);
// Every position's name, by PositionID.
QHash<int, QString> positionNames();
// Every employee, by first and last name.
Choices employeesByName();
// The employees with a shift in schedule schedulerId, by name.
Choices employeesOnSchedule(int schedulerId);

// Gives the employee a position at a pay rate.
void givePosition(qint64 serverId, qint64 positionId, Decimal4 rate);
// Takes a position away from the employee.
void takePosition(qint64 serverId, qint64 positionId);

// The schedules whose shifts name an employee or a position, with the
// number of those shifts in each, ordered by schedule name.
struct ScheduleUse {
    QString scheduleName;
    bool scheduleOnFile = true;
    qint64 shifts = 0;
};
std::vector<ScheduleUse> shiftsOfEmployee(qint64 serverId);
std::vector<ScheduleUse> shiftsOfPosition(qint64 positionId);

} // namespace StaffData
