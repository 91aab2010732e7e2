/*
 * Reads shifts, names and availability from the shop database and shapes them for the rule checks.
 * shiftsBetween converts the data floor's shifts into spans and hours rows, and nameSpans adds
 * names later, only where needed. questionsBeforeSave widens the read to the days rules and
 * overlaps need, builds the employee's facts and turns the verdicts into questions.
 * limitNoticeAfterChange rechecks the limits from what is already written.
 */
#include "PlanningQueries.h"

#include "WhoCanTake.h"
#include "data/AvailabilityStore.h"
#include "data/ScheduleData.h"
#include "data/StaffData.h"

namespace Planning {

ShiftWindow windowOf(const std::vector<WorkspaceData::AroundShift>& shifts)
{
    ShiftWindow w;
    for (const WorkspaceData::AroundShift& a : shifts) {
        ShiftSpan s;
        s.id = a.id;
        s.serverId = a.serverId;
        s.start = a.start;
        s.end = a.end;
        s.positionId = a.positionId;
        s.schedulerId = a.schedulerId;
        s.hours = a.hours;
        // Hours rows carry the data floor's date for the shift, while spans carry only its times.
        w.hours.append({s.serverId, a.date, s.hours});
        w.spans.append(std::move(s));
    }
    return w;
}

ShiftWindow shiftsBetween(QDate first, QDate last, int serverId)
{
    return windowOf(WorkspaceData::shiftsAround(first, last, serverId));
}

void nameSpans(QList<ShiftSpan>& spans)
{
    if (spans.isEmpty())
        return;
    const QHash<int, QString> positions = StaffData::positionNames();
    const QHash<int, QString> schedules = ScheduleData::scheduleNames();
    for (ShiftSpan& s : spans) {
        s.positionName = positions.value(s.positionId);
        s.scheduleName = schedules.value(s.schedulerId);
    }
}

DayRange daysAround(QDate day, Qt::DayOfWeek weekStart)
{
    const QDate week = weekStartOf(day, weekStart);
    // With the week starting Monday, a Wednesday gives that Monday to Sunday; a Monday reaches
    // back to the Sunday before and a Sunday forward to the Monday after, so a neighbouring day's
    // overnight shift is read.
    return {std::min(week, day.addDays(-1)), std::max(week.addDays(6), day.addDays(1))};
}

} // namespace Planning

namespace Planning {

QString employeeName(int serverId)
{
    return StaffData::employeeName(serverId);
}

namespace {

Decimal4 dayTotal(const QList<HoursRow>& rows, QDate day)
{
    Decimal4 sum;
    for (const HoursRow& r : rows)
        if (r.date == day)
            sum += r.hours;
    return sum;
}

} // namespace

QStringList questionsBeforeSave(int serverId, QDate day, const QDateTime& start, const QDateTime& end, Decimal4 hours,
                                int replacing, const Limits& limits)
{
    DayRange days = daysAround(day, limits.weekStart);
    const DaySpan ruled = daysForRules(day, limits);
    // The union of both ranges, so one read serves the overlaps, the week's hours and the days the
    // rules look at.
    days = {std::min(days.first, ruled.first), std::max(days.last, ruled.last)};
    ShiftWindow window = shiftsBetween(days.first, days.last, serverId);
    const Candidate candidate{replacing, serverId, start, end, hours};
    return questionsBeforeSave(candidate,
                               factsOf(serverId, employeeName(serverId), true, window.spans,
                                       AvailabilityStore().recordsBetween(days.first, days.last, {serverId}).value(serverId)),
                               limits, [](QList<ShiftSpan>& spans) { nameSpans(spans); });
}

QStringList questionsBeforeSave(const Candidate& candidate, EmployeeFacts facts, const Limits& limits,
                                const std::function<void(QList<ShiftSpan>&)>& name)
{
    // Names are looked up only when a double booking will be described, sparing the two name reads
    // otherwise; it is this call's copy of facts that gets named.
    if (alreadyOn(candidate, facts, limits)) {
        // Named only when told.
        name(facts.shifts);
    }
    QList<Verdict> verdicts = check(candidate, facts, limits);
    // Whether the employee is active is the list's concern; one limit is asked about.
    const bool overWeek = std::any_of(verdicts.cbegin(), verdicts.cend(),
                                      [](const Verdict& v) { return v.reason == Reason::WeeklyLimit; });
    verdicts.removeIf([overWeek](const Verdict& v) {
        return v.reason == Reason::NotActive || (overWeek && v.reason == Reason::DailyLimit);
    });
    // The double booking first, as it always was asked.
    std::stable_partition(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.reason == Reason::AlreadyOn; });
    QStringList questions;
    for (const Verdict& v : verdicts)
        questions << (v.sentence.endsWith(u'.') ? v.sentence : v.sentence + u'.') + QStringLiteral(" Save anyway?");
    return questions;
}

std::optional<QString> limitNoticeAfterChange(int serverId, QDate day, Decimal4 hoursBefore, Decimal4 hoursAfter,
                                              const Limits& limits)
{
    const QDate first = weekStartOf(day, limits.weekStart);
    const ShiftWindow window = shiftsBetween(first, first.addDays(6), serverId);
    const Decimal4 weekAfter = tally(window.hours, {}, day, limits).value(serverId).week;
    const Decimal4 dayAfter = dayTotal(window.hours, day);
    // The database already holds the new hours, so the before figures are found by subtracting the
    // change: a shift going from 6 to 8 hours in what is now a 39-hour week compares 37 with 39.
    const Decimal4 change = hoursAfter - hoursBefore;
    if (!limitBroken(weekAfter - change, weekAfter, dayAfter - change, dayAfter, limits))
        return std::nullopt;
    return limitNotice(employeeName(serverId), day, weekAfter - change, weekAfter, dayAfter - change, dayAfter, limits);
}

} // namespace Planning
