/*
 * Loads the schedule's projected sales, reads every schedule's shifts over the whole weeks the
 * schedule spans, and prices them all together. It then copies each of this schedule's shifts'
 * overtime hours and cost back into the schedule; the returned window keeps every priced shift.
 */
#include "LabourQueries.h"

namespace Planning {

LabourWindow addLabour(ScheduleShifts& schedule, const Limits& limits, const LabourSettings& settings)
{
    LabourWindow w;
    schedule.sales = LabourStore::salesOf(schedule.scheduleId);
    const auto [first, last] = schedule.days();
    if (!first.isValid() || !last.isValid())
        return w;
    // Whole weeks: an earlier shift of the week may already have used the limit.
    w.shifts = LabourStore::shiftsBetween(weekStartOf(first, limits.weekStart),
                                          weekStartOf(last, limits.weekStart).addDays(6));
    w.pay = priceShifts(w.shifts, limits, settings.overtimeMultiplier, LabourStore::weeklyLimits());
    for (ShiftRecord& s : schedule.shifts) {
        // A shift absent from the pay gets a default-constructed ShiftPay, so its overtime fields
        // are still overwritten.
        const ShiftPay p = w.pay.value(s.shiftId);
        s.overtimeHours = p.overtimeHours;
        s.overtimeCost = p.overtimeCost;
    }
    return w;
}

} // namespace Planning
