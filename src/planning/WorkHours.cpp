#include "WorkHours.h"

namespace Planning {

QDate weekStartOf(QDate day, Qt::DayOfWeek firstDay)
{
    return day.addDays(-((day.dayOfWeek() - int(firstDay) + 7) % 7));
}

QHash<int, EmployeeHours> tally(const QList<HoursRow>& weekRows, const QHash<int, Decimal4>& scheduleTotals,
                                QDate chosenDay, const Limits& limits)
{
    const QDate first = weekStartOf(chosenDay, limits.weekStart);
    const QDate last = first.addDays(6);
    QHash<int, EmployeeHours> result;
    QHash<int, QHash<QDate, Decimal4>> perDay;
    for (const HoursRow& r : weekRows) {
        if (r.date < first || r.date > last)
            continue;
        result[r.serverId].week += r.hours;
        perDay[r.serverId][r.date] += r.hours;
    }
    for (auto it = scheduleTotals.begin(); it != scheduleTotals.end(); ++it)
        result[it.key()].schedule = it.value();
    for (auto it = result.begin(); it != result.end(); ++it) {
        EmployeeHours& h = it.value();
        for (Decimal4 d : perDay.value(it.key()))
            h.busiestDay = std::max(h.busiestDay, d);
        h.overWeek = h.week > limits.weekly;
        h.overDay = limits.daily && h.busiestDay > *limits.daily;
    }
    return result;
}

std::optional<QString> limitQuestion(const QString& employee, Decimal4 weekBefore, Decimal4 weekAfter,
                                     Decimal4 dayBefore, Decimal4 dayAfter, const Limits& limits)
{
    if (weekAfter > limits.weekly && weekAfter > weekBefore)
        return employee + QStringLiteral(" would have ") + weekAfter.format2()
            + QStringLiteral(" hours this week, over the weekly limit of ") + limits.weekly.format2()
            + QStringLiteral(" hours. Save anyway?");
    if (limits.daily && dayAfter > *limits.daily && dayAfter > dayBefore)
        return employee + QStringLiteral(" would have ") + dayAfter.format2()
            + QStringLiteral(" hours on that day, over the daily limit of ") + limits.daily->format2()
            + QStringLiteral(" hours. Save anyway?");
    return std::nullopt;
}

} // namespace Planning
