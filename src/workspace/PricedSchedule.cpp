/*
 * Builds the priced schedule from what was loaded: overtime is priced over all the weeks' shifts,
 * then copied onto the open schedule's own shifts by shift id.
 */
#include "PricedSchedule.h"

PricedSchedule pricedSchedule(WorkspaceData::ScheduleLabour loaded, const Planning::Limits& limits,
                              const Planning::LabourSettings& settings)
{
    PricedSchedule out;
    out.schedule = ScheduleShifts(std::move(loaded.schedule));
    out.schedule.sales = std::move(loaded.sales);
    out.schedule.dayNotes = std::move(loaded.dayNotes);
    // Priced before weekShifts is moved two lines down; moving it first would price a moved-from
    // list.
    out.labour.pay = Planning::priceShifts(loaded.weekShifts, limits, settings.overtimeMultiplier, loaded.weeklyLimits);
    out.labour.shifts = std::move(loaded.weekShifts);
    for (ShiftRecord& s : out.schedule.shifts) {
        const Planning::ShiftPay p = out.labour.pay.value(s.shiftId);
        s.overtimeHours = p.overtimeHours;
        s.overtimeCost = p.overtimeCost;
    }
    return out;
}
