#pragma once

#include "Labour.h"
#include "planning/ScheduleShifts.h"

// Labour figures of a loaded schedule from the shop database: its projected
// sales, and its shifts priced with every schedule's shifts of the same weeks.
namespace Planning {

struct LabourWindow {
    std::vector<PaidShift> shifts; // every schedule, the weeks the schedule touches
    QHash<qint64, ShiftPay> pay; // by ScheduleID
};

// Fills in schedule.sales and each shift's overtime.
LabourWindow addLabour(ScheduleShifts& schedule, const Limits& limits, const LabourSettings& settings);

} // namespace Planning
