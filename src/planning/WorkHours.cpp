/*
 * Works out week starts and each employee's hours against the weekly and daily limits. It also
 * turns a change that crosses a limit into a sentence. tally sums rows of the chosen day's week,
 * and limitBroken decides the breached limit. limitQuestion and limitNotice both build their text
 * through limitSentence, differing only in wording.
 */
#include "WorkHours.h"

#include "data/LocaleFormat.h"

namespace Planning {

QDate weekStartOf(QDate day, Qt::DayOfWeek firstDay)
{
    // The +7 keeps the remainder non-negative. With a Wednesday and a Monday start, (3-1+7)%7 = 2
    // days back. With a Monday and a Sunday start, (1-7+7)%7 = 1 day back.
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
        // Rows outside the chosen day's week are ignored, so callers may pass a wider range.
        if (r.date < first || r.date > last)
            continue;
        result[r.serverId].week += r.hours;
        perDay[r.serverId][r.date] += r.hours;
    }
    // An employee with schedule hours but no rows in the week still gets an entry, with zero week
    // hours.
    for (auto it = scheduleTotals.begin(); it != scheduleTotals.end(); ++it)
        result[it.key()].schedule = it.value();
    for (auto it = result.begin(); it != result.end(); ++it) {
        EmployeeHours& h = it.value();
        for (Decimal4 d : perDay.value(it.key()))
            h.busiestDay = std::max(h.busiestDay, d);
        h.overWeek = h.week > limits.weekly;
        // With no daily limit set, overDay stays false.
        h.overDay = limits.daily && h.busiestDay > *limits.daily;
    }
    return result;
}

std::optional<LimitBreak> limitBroken(Decimal4 weekBefore, Decimal4 weekAfter, Decimal4 dayBefore, Decimal4 dayAfter,
                                      const Limits& limits)
{
    // A change counts only if it raises the hours above the limit. With a limit of 40, going from
    // 42 to 41 returns nothing. The weekly check comes first, so when both limits break only the
    // weekly one is reported.
    if (weekAfter > limits.weekly && weekAfter > weekBefore)
        return LimitBreak{true, weekAfter, limits.weekly};
    if (limits.daily && dayAfter > *limits.daily && dayAfter > dayBefore)
        return LimitBreak{false, dayAfter, *limits.daily};
    return std::nullopt;
}

namespace {

// "Ann Lee would have 42.00 hours this week, over the weekly limit of 40.00 hours."
std::optional<QString> limitSentence(const QString& employee, const QString& verb, const QString& week,
                                     const QString& day, const std::optional<LimitBreak>& broken)
{
    if (!broken)
        return std::nullopt;
    // The week and day phrases are chosen by the break's kind. For example: employee, verb,
    // "42.00", " hours this week, over the weekly limit of 40.00 hours."
    return employee + verb + broken->hours.format2() + (broken->weekly ? week : day)
        + QStringLiteral(", over the ") + (broken->weekly ? QStringLiteral("weekly") : QStringLiteral("daily"))
        + QStringLiteral(" limit of ") + broken->limit.format2() + QStringLiteral(" hours.");
}

} // namespace

std::optional<QString> limitQuestion(const QString& employee, Decimal4 weekBefore, Decimal4 weekAfter,
                                     Decimal4 dayBefore, Decimal4 dayAfter, const Limits& limits)
{
    const auto text = limitSentence(employee, QStringLiteral(" would have "), QStringLiteral(" hours this week"),
                                    QStringLiteral(" hours on that day"),
                                    limitBroken(weekBefore, weekAfter, dayBefore, dayAfter, limits));
    return text ? std::optional<QString>(*text + QStringLiteral(" Save anyway?")) : std::nullopt;
}

std::optional<QString> limitNotice(const QString& employee, QDate day, Decimal4 weekBefore, Decimal4 weekAfter,
                                   Decimal4 dayBefore, Decimal4 dayAfter, const Limits& limits)
{
    // The notice names the first day of day's week, using the configured week start.
    return limitSentence(employee, QStringLiteral(" now has "),
                         QStringLiteral(" hours in the week of ")
                             + LocaleFormat::shortDate(weekStartOf(day, limits.weekStart)),
                         QStringLiteral(" hours on ") + LocaleFormat::shortDate(day),
                         limitBroken(weekBefore, weekAfter, dayBefore, dayAfter, limits));
}

} // namespace Planning
