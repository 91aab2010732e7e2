/*
 * Builds a solver Instance from the rows OpenShiftStore reads: open shifts, employees with their
 * limits and rates, past work, time off and weekly availability laid onto concrete days. Past work
 * inside the four weeks before the schedule's first week adds to usual hours. Each worked row
 * either stays a fixed placement or, when re-planning and unlocked, becomes a movable shift
 * carrying its current employee. withStays puts re-planned shifts that an assignment leaves out
 * back with their employees. stillHolds compares a proposal's assigned shifts with a fresh
 * instance, then runs brokenRules on that instance with stays applied.
 */
#include "ShopInstance.h"

#include "Roster.h"

namespace Autofill {

namespace {

QDateTime minuteOfDay(QDate day, int minute)
{
    // Minutes counted from midnight UTC on the given day, so minute 540 gives 09:00 and minute
    // 1440 rolls over to the next day's midnight.
    return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(qint64(minute) * 60);
}

} // namespace

Instance instanceFrom(const OpenShiftStore::Facts& facts, const Planning::Limits& limits, const ShopRules& rules,
                      bool replan)
{
    Instance in;
    in.rules = rules;
    in.rules.weekStart = limits.weekStart;
    in.positionNames = facts.positionNames;
    for (const OpenShiftStore::OpenShift& s : facts.open)
        in.shifts << OpenShift{s.id, s.positionId, s.start, s.end};
    // Without a valid first day there is no schedule window, so the instance carries only the open
    // shifts and position names, with no employees.
    if (!facts.first.isValid())
        return in;

    QHash<int, int> index;
    for (const auto& row : facts.employees) {
        Employee e;
        e.serverId = row.serverId;
        e.name = row.name;
        e.active = row.active;
        e.weeklyLimit = row.weeklyLimit.value_or(limits.weekly);
        e.dailyLimit = limits.daily;
        // Maps each server id to its slot in in.employees; rate, work, time-off and availability
        // rows whose id is not here are dropped.
        index.insert(e.serverId, int(in.employees.size()));
        in.employees << e;
    }
    for (const auto& r : facts.rates) {
        if (index.contains(r.serverId) && facts.positionNames.contains(r.positionId))
            in.employees[index.value(r.serverId)].rates.insert(r.positionId, r.rate);
    }
    const QDate firstWeek = Planning::weekStartOf(facts.first, limits.weekStart);
    // Usual hours come from the 28 days before the schedule's first week: from firstWeek - 28 up
    // to, but not including, firstWeek.
    const QDate usualFrom = firstWeek.addDays(-28);
    for (const auto& w : facts.worked) {
        if (!index.contains(w.serverId))
            continue;
        Employee& e = in.employees[index.value(w.serverId)];
        if (w.date >= usualFrom && w.date < firstWeek)
            e.usualHours += w.hours;
        // Only unlocked shifts from this scheduler, on a known position, with a valid start before
        // the end, can be moved; every other worked row stays fixed.
        const bool movable = replan && w.schedulerId == facts.schedulerId && !facts.locked.contains(w.scheduleId)
            && facts.positionNames.contains(w.positionId) && w.start.isValid() && w.start < w.end;
        if (movable)
            in.shifts << OpenShift{-w.scheduleId, w.positionId, w.start, w.end, w.serverId};
        else
            e.placed << PlacedShift{w.start, w.end, w.hours};
    }
    for (Employee& e : in.employees)
        e.usualHours = Decimal4::fromRaw(e.usualHours.raw() / 4);
    for (const auto& t : facts.timeOff) {
        if (index.contains(t.serverId))
            in.employees[index.value(t.serverId)].timeOff << TimeRange{t.start, t.end};
    }
    // Weekly hours laid on each day a shift may touch.
    for (QDate day = facts.first.addDays(-1); day <= facts.last.addDays(1); day = day.addDays(1)) {
        for (const auto& a : facts.availability) {
            // Rows without validFrom apply to every matching weekday, and dayOfWeek counts Monday
            // as 1.
            if (!index.contains(a.serverId) || a.weekday != day.dayOfWeek()
                || (a.validFrom.isValid() && a.validFrom > day))
                continue;
            Employee& e = in.employees[index.value(a.serverId)];
            (a.preferred ? e.preferred : e.unavailable)
                << TimeRange{minuteOfDay(day, a.startMinute), minuteOfDay(day, a.endMinute)};
        }
    }
    return in;
}

Instance withStays(const Instance& instance, const QHash<int, int>& assigned)
{
    Instance out = instance;
    out.shifts.clear();
    for (const OpenShift& s : instance.shifts) {
        // Truly open shifts (no current employee) and re-planned shifts the assignment covers stay
        // open; the rest go back to their current employee as fixed work.
        if (s.current == 0 || assigned.contains(s.id)) {
            out.shifts << s;
            continue;
        }
        for (Employee& e : out.employees) {
            if (e.serverId == s.current)
                e.placed << PlacedShift{s.start, s.end, hoursOf(lengthMinutes(s))};
        }
    }
    return out;
}

bool stillHolds(const Instance& proposed, const QHash<int, int>& assigned, const Instance& now)
{
    QHash<int, OpenShift> open;
    for (const OpenShift& s : now.shifts)
        open.insert(s.id, s);
    for (const OpenShift& s : proposed.shifts) {
        if (!assigned.contains(s.id))
            continue;
        // Each field is compared, so a shift that has vanished, moved, changed position or changed
        // hands since the proposal makes it fail.
        const OpenShift there = open.value(s.id);
        if (there.id != s.id || there.positionId != s.positionId || there.start != s.start || there.end != s.end
            || there.current != s.current)
            return false;
    }
    // Even when every assigned shift is unchanged, the rules are checked again against today's
    // data, with unassigned re-planned shifts kept by their employees.
    return brokenRules(withStays(now, assigned), assigned).isEmpty();
}

} // namespace Autofill
