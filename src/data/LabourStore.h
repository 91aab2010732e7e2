#pragma once

#include "Decimal4.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <map>
#include <optional>
#include <vector>

// A shift as labour cost needs it: who, when, how long, at what rate.
struct PaidShift {
    qint64 id = 0; // ScheduleID
    int serverId = 0;
    int schedulerId = 0;
    QDate date; // the day the shift belongs to: the day of its start
    QDateTime start; // wall clock, Qt::UTC; orders the shifts of a day
    Decimal4 hours;
    Decimal4 rate;
};

// Projected sales per day of a schedule (the scheduler's own table
// QS_DAY_SALES) and the reads that price labour against them, through
// dmMain's query operations.
namespace LabourStore {

using DaySales = std::map<QDate, Decimal4>;
// Days with the sales to keep for them; no amount removes the figure.
using SalesEntries = std::vector<std::pair<QDate, std::optional<Decimal4>>>;

// The sales the manager projected for the days of a schedule.
DaySales salesOf(int schedulerId);
// Sets the projected sales of days of a schedule in one transaction; a day
// given no amount loses its figure.
void enterSales(int schedulerId, const SalesEntries& days);
// The sales of a template's days moved to a copy starting newStart, each
// scaled by percent (100 keeps them); days outside the template's range stay behind.
DaySales copiedSales(const DaySales& sales, QDate templateStart, QDate templateEnd, QDate newStart, Decimal4 percent);
// Writes sales for schedulerId in the data module's open transaction scope
// (the copy of a template).
void writeSales(int schedulerId, const DaySales& sales);
// The statement that drops the sales of one schedule, or of all (0).
QString deleteSalesSql(int schedulerId);

// The shifts of every schedule that belong to the days first..last.
std::vector<PaidShift> shiftsBetween(QDate first, QDate last);
// Weekly hour limits set for single employees.
QHash<int, Decimal4> weeklyLimits();

} // namespace LabourStore
