#include "PlanningQueries.h"

#include "data/SqlText.h"
#include "workspace/TimelineRange.h"
#include "workspace/ScopedQuery.h"

namespace Planning {

ShiftWindow shiftsBetween(QDate first, QDate last, int serverId)
{
    QString sql = QStringLiteral(
        "SELECT S.ScheduleID, S.ServerID, S.ScheduleStart, S.ScheduleEnd, S.ScheduleDate, S.TotalHours, "
        "P.PositionName, R.Scheduler_Name, S.PositionID, P.Position_Color FROM Schedule S LEFT JOIN Positions P ON P.PositionID = S.PositionID "
        "LEFT JOIN Scheduler R ON R.Scheduler_ID = S.Scheduler_ID WHERE S.ScheduleDate BETWEEN ")
        + SqlText::quotedDate(first) + QStringLiteral(" AND ") + SqlText::quotedDate(last);
    if (serverId != 0)
        sql += QStringLiteral(" AND S.ServerID = ") + SqlText::integer(serverId);
    ShiftWindow w;
    ScopedQuery q(sql);
    for (; !q->eof(); q->next()) {
        ShiftSpan s;
        s.id = int(q->field(0).asInteger());
        s.serverId = int(q->field(1).asInteger());
        s.start = q->field(2).asDateTime();
        s.end = q->field(3).asDateTime();
        s.positionName = q->field(6).asString();
        s.scheduleName = q->field(7).asString();
        s.positionId = int(q->field(8).asInteger());
        s.positionColor = Timeline::colorFromStored(q->field(9).asInteger());
        w.hours.append({s.serverId, q->field(4).asDate(), q->field(5).asMoney()});
        w.spans.append(std::move(s));
    }
    q.close();
    return w;
}

QHash<int, Decimal4> scheduleTotals(int schedulerId)
{
    QHash<int, Decimal4> totals;
    ScopedQuery q(QStringLiteral("SELECT ServerID, SUM(TotalHours) FROM Schedule WHERE Scheduler_ID = ")
                  + SqlText::integer(schedulerId) + QStringLiteral(" GROUP BY ServerID"));
    for (; !q->eof(); q->next())
        totals.insert(int(q->field(0).asInteger()), q->field(1).asMoney());
    q.close();
    return totals;
}

DayRange daysAround(QDate day, Qt::DayOfWeek weekStart)
{
    const QDate week = weekStartOf(day, weekStart);
    return {std::min(week, day.addDays(-1)), std::max(week.addDays(6), day.addDays(1))};
}

} // namespace Planning

namespace Planning {

namespace {

QString employeeName(int serverId)
{
    ScopedQuery q(QStringLiteral("SELECT ServerFirst, ServerLast FROM Servers WHERE ServerID = ") + SqlText::integer(serverId));
    const QString name = q->eof() ? QString() : q->field(0).asString() + u' ' + q->field(1).asString();
    q.close();
    return name;
}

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
    const DayRange days = daysAround(day, limits.weekStart);
    const ShiftWindow window = shiftsBetween(days.first, days.last, serverId);
    QStringList questions;
    // A new shift has no id yet: one no row can have.
    ShiftSpan candidate;
    candidate.id = replacing != 0 ? replacing : -1;
    candidate.serverId = serverId;
    candidate.start = start;
    candidate.end = end;
    const auto overlaps = overlapsOf({candidate}, window.spans);
    const QString name = overlaps.isEmpty() && window.spans.isEmpty() ? QString() : employeeName(serverId);
    if (!overlaps.isEmpty())
        questions << alreadyOnQuestion(name, overlaps.cbegin()->first());

    QList<HoursRow> after;
    for (qsizetype i = 0; i < window.spans.size(); ++i)
        if (window.spans[i].id != replacing)
            after.append(window.hours[i]);
    after.append({serverId, day, hours});
    const EmployeeHours was = tally(window.hours, {}, day, limits).value(serverId);
    const EmployeeHours will = tally(after, {}, day, limits).value(serverId);
    if (const auto q = limitQuestion(name.isEmpty() ? employeeName(serverId) : name, was.week, will.week,
                                     dayTotal(window.hours, day), dayTotal(after, day), limits))
        questions << *q;
    return questions;
}

} // namespace Planning
