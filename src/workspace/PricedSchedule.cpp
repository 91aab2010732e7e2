#include "PricedSchedule.h"

namespace {

ShiftRecord recordOf(const WorkspaceData::ScheduleShift& s)
{
    ShiftRecord r;
    r.shiftId = s.id;
    r.serverId = s.serverId;
    r.firstName = s.firstName;
    r.lastName = s.lastName;
    r.employeeOnFile = s.employeeOnFile;
    r.employeeNumber = s.employeeNumber;
    r.positionId = s.positionId;
    r.position = s.positionName;
    r.positionOnFile = s.positionOnFile;
    if (!s.positionColor.isNull())
        r.positionColor = quint32(s.positionColor.asInteger());
    r.start = s.start;
    r.end = s.end;
    r.date = s.date.isValid() ? s.date : s.start.date();
    r.hasRate = !s.rate.isNull();
    r.hasHours = !s.hours.isNull();
    r.rate = r.hasRate ? s.rate.asMoney() : Decimal4();
    r.hours = r.hasHours ? s.hours.asMoney() : Decimal4();
    r.closing = !s.closing.isNull() && s.closing.asInteger() == 1;
    r.note = s.note;
    return r;
}

} // namespace

PricedSchedule pricedSchedule(const WorkspaceData::ScheduleLabour& loaded, const Planning::Limits& limits,
                              const Planning::LabourSettings& settings)
{
    PricedSchedule out;
    ScheduleShifts& schedule = out.schedule;
    schedule.scheduleId = loaded.schedulerId;
    if (loaded.found) {
        schedule.name = loaded.name;
        schedule.start = loaded.start;
        schedule.end = loaded.end;
    }
    schedule.shifts.reserve(loaded.shifts.size());
    for (const WorkspaceData::ScheduleShift& s : loaded.shifts)
        schedule.shifts.push_back(recordOf(s));
    schedule.sales = loaded.sales;
    schedule.dayNotes = loaded.dayNotes;
    out.labour.shifts = loaded.weekShifts;
    out.labour.pay = Planning::priceShifts(loaded.weekShifts, limits, settings.overtimeMultiplier, loaded.weeklyLimits);
    for (ShiftRecord& s : schedule.shifts) {
        const Planning::ShiftPay p = out.labour.pay.value(s.shiftId);
        s.overtimeHours = p.overtimeHours;
        s.overtimeCost = p.overtimeCost;
    }
    return out;
}
