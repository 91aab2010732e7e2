#include "PlanningQueries.h"

#include "WhoCanTake.h"
#include "data/AvailabilityStore.h"
#include "data/SqlText.h"
#include "data/ScopedQuery.h"

namespace Planning {

ShiftWindow shiftsBetween(QDate first, QDate last, int serverId, int totalsOfSchedule)
{
    // No joins and no texts: on a busy day this runs beside the load.
    QString sql = QStringLiteral(
        "SELECT ScheduleID, ServerID, ScheduleStart, ScheduleEnd, ScheduleDate, TotalHours, PositionID, Scheduler_ID "
        "FROM Schedule WHERE ScheduleDate BETWEEN ")
        + SqlText::quotedDate(first) + QStringLiteral(" AND ") + SqlText::quotedDate(last);
    if (serverId != 0)
        sql += QStringLiteral(" AND ServerID = ") + SqlText::integer(serverId);
    ShiftWindow w;
    ScopedQuery q(sql);
    for (; !q->eof(); q->next()) {
        ShiftSpan s;
        s.id = int(q->field(0).asInteger());
        s.serverId = int(q->field(1).asInteger());
        s.start = q->field(2).asDateTime();
        s.end = q->field(3).asDateTime();
        s.positionId = int(q->field(6).asInteger());
        s.schedulerId = int(q->field(7).asInteger());
        s.hours = q->field(5).asMoney();
        w.hours.append({s.serverId, q->field(4).asDate(), s.hours});
        w.spans.append(std::move(s));
    }
    if (totalsOfSchedule != 0) {
        // In the window's transaction: one snapshot, one transaction less.
        FbQuery totals(q->transaction());
        totals.setSql(QStringLiteral("SELECT ServerID, SUM(TotalHours) FROM Schedule WHERE Scheduler_ID = ")
                      + SqlText::integer(totalsOfSchedule) + QStringLiteral(" GROUP BY ServerID"));
        totals.open();
        for (; !totals.eof(); totals.next())
            w.scheduleTotals.insert(int(totals.field(0).asInteger()), totals.field(1).asMoney());
        totals.close();
    }
    q.close();
    return w;
}

void nameSpans(QList<ShiftSpan>& spans)
{
    if (spans.isEmpty())
        return;
    const auto names = [](const QString& sql) {
        QHash<int, QString> byId;
        ScopedQuery q(sql);
        for (; !q->eof(); q->next())
            byId.insert(int(q->field(0).asInteger()), q->field(1).asString());
        q.close();
        return byId;
    };
    const QHash<int, QString> positions = names(QStringLiteral("SELECT PositionID, PositionName FROM Positions"));
    const QHash<int, QString> schedules = names(QStringLiteral("SELECT Scheduler_ID, Scheduler_Name FROM Scheduler"));
    for (ShiftSpan& s : spans) {
        s.positionName = positions.value(s.positionId);
        s.scheduleName = schedules.value(s.schedulerId);
    }
}

DayRange daysAround(QDate day, Qt::DayOfWeek weekStart)
{
    const QDate week = weekStartOf(day, weekStart);
    return {std::min(week, day.addDays(-1)), std::max(week.addDays(6), day.addDays(1))};
}

} // namespace Planning

namespace Planning {

QString employeeName(int serverId)
{
    ScopedQuery q(QStringLiteral("SELECT ") + SqlText::employeeName() + QStringLiteral(" FROM Servers WHERE ServerID = ")
                  + SqlText::integer(serverId));
    const QString name = q->eof() ? QString() : q->field(0).asString();
    q.close();
    return name;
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
    const Decimal4 change = hoursAfter - hoursBefore;
    if (!limitBroken(weekAfter - change, weekAfter, dayAfter - change, dayAfter, limits))
        return std::nullopt;
    return limitNotice(employeeName(serverId), day, weekAfter - change, weekAfter, dayAfter - change, dayAfter, limits);
}

QHash<int, qint64> positionColors()
{
    QHash<int, qint64> colors;
    ScopedQuery q(QStringLiteral("SELECT PositionID, Position_Color FROM Positions"));
    for (; !q->eof(); q->next())
        if (!q->field(1).isNull())
            colors.insert(int(q->field(0).asInteger()), q->field(1).asInteger());
    q.close();
    return colors;
}

} // namespace Planning
