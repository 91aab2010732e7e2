/*
 * Holds the scheduling rules as a fixed, ordered table of check functions over a candidate shift
 * and its employee's facts. check runs every rule and collects the verdicts, firstBroken stops at
 * the first, and brief gives a short label per reason. The helpers measure work with the replaced
 * shift left out, so a shift edited in place is not counted against itself, and the limit rules
 * speak only for a change that adds hours.
 */
#include "Rules.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <functional>

namespace Planning {

namespace {

QString dayName(QDate d)
{
    return QLocale().dayName(d.dayOfWeek(), QLocale::ShortFormat);
}

// "Mon 23:30"
QString when(const QDateTime& t)
{
    return dayName(t.date()) + u' ' + t.time().toString(QStringLiteral("HH:mm"));
}

QString clock(int minute)
{
    // Minutes since midnight as zero-padded text: 570 gives "09:30" and 1440 gives "24:00".
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QChar(u'0')).arg(minute % 60, 2, 10, QChar(u'0'));
}

// "6.5", "10"
QString hoursOf(qint64 minutes)
{
    // Two decimals, then trailing zeros trimmed: 390 minutes gives 6.50, then 6.5; 600 gives
    // 10.00, then 10.
    QString s = QString::number(double(minutes) / 60.0, 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// "03/02/2026 06:00" for a stretch of time off
QString stamp(const QDateTime& t)
{
    return t.date().toString(QStringLiteral("MM/dd/yyyy")) + u' ' + t.time().toString(QStringLiteral("HH:mm"));
}

bool replaced(const ShiftSpan& s, const Candidate& c)
{
    // A candidate with id 0 is new and replaces nothing.
    return c.id != 0 && s.id == c.id;
}

// The days with work, the candidate's included.
QList<QDate> workedDays(const Candidate& c, const EmployeeFacts& f)
{
    QList<QDate> days{c.day()};
    for (const ShiftSpan& s : f.shifts)
        if (!replaced(s, c))
            days.append(s.start.date());
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

Decimal4 hoursWhere(const Candidate& c, const EmployeeFacts& f, const std::function<bool(QDate)>& counts)
{
    Decimal4 sum;
    for (const ShiftSpan& s : f.shifts)
        if (!replaced(s, c) && counts(s.start.date()))
            sum += s.hours;
    return sum;
}

// The hours of the shift the candidate replaces, when it counts where
// counts says: a limit is broken only by a change that adds hours.
Decimal4 replacedHours(const Candidate& c, const EmployeeFacts& f, const std::function<bool(QDate)>& counts)
{
    for (const ShiftSpan& s : f.shifts)
        if (replaced(s, c) && counts(s.start.date()))
            return s.hours;
    return Decimal4();
}

} // namespace

QString stateName(TimeOff::State state)
{
    // Requested, and any value outside the enum, give "requested".
    switch (state) {
    case TimeOff::Approved:
        return QStringLiteral("approved");
    case TimeOff::Refused:
        return QStringLiteral("refused");
    case TimeOff::Requested:
        break;
    }
    return QStringLiteral("requested");
}

std::optional<Verdict> notActive(const Candidate&, const EmployeeFacts& f, const Limits&)
{
    if (f.active)
        return std::nullopt;
    return Verdict{Reason::NotActive, f.name + QStringLiteral(" is not active.")};
}

std::optional<Verdict> onTimeOff(const Candidate& c, const EmployeeFacts& f, const Limits&)
{
    for (const TimeOff& t : f.timeOff) {
        // Only approved time off blocks, and the strict test lets a shift start exactly when time
        // off ends; only the first such stretch is told.
        if (t.state != TimeOff::Approved || !(t.start < c.end && c.start < t.end))
            continue;
        QString s = f.name + QStringLiteral(" has approved time off from ") + stamp(t.start) + QStringLiteral(" to ")
            + stamp(t.end);
        if (!t.reason.trimmed().isEmpty())
            s += QStringLiteral(" (") + t.reason.trimmed() + u')';
        return Verdict{Reason::TimeOff, s + u'.'};
    }
    return std::nullopt;
}

std::optional<Verdict> unavailable(const Candidate& c, const EmployeeFacts& f, const Limits&)
{
    const auto verdict = [&](QDate day, qint64 start, qint64 end) {
        return Verdict{Reason::Unavailable, f.name + QStringLiteral(" is unavailable ") + dayName(day) + u' '
                                                + clock(int(start)) + u'-' + clock(int(end)) + u'.'};
    };
    // An overnight shift meets the weekly hours of two days.
    for (QDate day = c.start.date(); day <= c.end.date(); day = day.addDays(1)) {
        const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
        const qint64 from = std::max<qint64>(0, midnight.secsTo(c.start) / 60);
        const qint64 to = std::min<qint64>(24 * 60, midnight.secsTo(c.end) / 60);
        for (const Availability& a : f.availability) {
            if (a.kind != Availability::Unavailable || !a.appliesOn(day) || !(a.startMinute < to && from < a.endMinute))
                continue;
            return verdict(day, a.startMinute, a.endMinute);
        }
        // Stretches are clipped to the same day, and s < e skips one that does not reach into it.
        for (const auto& [start, end] : f.unavailableStretches) {
            const qint64 s = std::max<qint64>(0, midnight.secsTo(start) / 60);
            const qint64 e = std::min<qint64>(24 * 60, midnight.secsTo(end) / 60);
            if (s < e && s < to && from < e)
                return verdict(day, s, e);
        }
    }
    return std::nullopt;
}

std::optional<Verdict> alreadyOn(const Candidate& c, const EmployeeFacts& f, const Limits&)
{
    ShiftSpan me;
    me.id = c.id != 0 ? c.id : -1; // a new shift: an id no row has
    me.serverId = f.serverId;
    me.start = c.start;
    me.end = c.end;
    const ShiftSpan* first = nullptr;
    // The earliest clashing shift is the one named, whatever the order of f.shifts.
    for (const ShiftSpan& s : f.shifts)
        if (overlap(me, s) && (!first || s.start < first->start))
            first = &s;
    if (!first)
        return std::nullopt;
    return Verdict{Reason::AlreadyOn, f.name + QStringLiteral(" is already on ") + describe(*first) + u'.'};
}

// Rest is counted between the shifts of different days; shifts of one day
// with a gap between them are a split shift, not two working days.
std::optional<Verdict> tooLittleRest(const Candidate& c, const EmployeeFacts& f, const Limits& l)
{
    if (l.restMinutes <= 0)
        return std::nullopt;
    const ShiftSpan* worst = nullptr;
    qint64 worstGap = 0;
    for (const ShiftSpan& s : f.shifts) {
        if (replaced(s, c))
            continue;
        const auto gap = shortRest(s.start, s.end, c.start, c.end, l.restMinutes);
        // Of all short gaps, the smallest is reported.
        if (gap && (!worst || *gap < worstGap)) {
            worst = &s;
            worstGap = *gap;
        }
    }
    if (!worst)
        return std::nullopt;
    const QString rule = QStringLiteral(" h rest, the shop's rule is ") + hoursOf(l.restMinutes) + QStringLiteral(" h");
    // The wording depends on whether the short gap follows an earlier shift (it closes, this
    // starts) or precedes a later one.
    if (worst->start < c.start)
        return Verdict{Reason::Rest, f.name + QStringLiteral(" closes ") + when(worst->end)
                                         + QStringLiteral("; this shift starts ") + when(c.start) + QStringLiteral(": ")
                                         + hoursOf(worstGap) + rule};
    return Verdict{Reason::Rest, QStringLiteral("This shift ends ") + when(c.end) + QStringLiteral("; ") + f.name
                                     + QStringLiteral(" starts ") + when(worst->start) + QStringLiteral(": ")
                                     + hoursOf(worstGap) + rule};
}

std::optional<Verdict> tooManyDaysInRow(const Candidate& c, const EmployeeFacts& f, const Limits& l)
{
    if (l.daysInRow <= 0)
        return std::nullopt;
    const QList<QDate> days = workedDays(c, f);
    QDate first = c.day();
    // The run grows outward from the candidate's day over consecutive worked days, both ends
    // included: with Monday to Wednesday and Friday worked, a Thursday candidate makes a run of
    // five.
    while (days.contains(first.addDays(-1)))
        first = first.addDays(-1);
    QDate last = c.day();
    while (days.contains(last.addDays(1)))
        last = last.addDays(1);
    const qint64 run = first.daysTo(last) + 1;
    if (run <= l.daysInRow)
        return std::nullopt;
    return Verdict{Reason::DaysInRow, f.name + QStringLiteral(" would work %1 days in a row (%2 %3 to %4 %5), the shop's rule is at most %6.")
                                                   .arg(run)
                                                   .arg(dayName(first), first.toString(QStringLiteral("MM/dd")),
                                                        dayName(last), last.toString(QStringLiteral("MM/dd")))
                                                   .arg(l.daysInRow)};
}

Decimal4 weekHours(const Candidate& c, const EmployeeFacts& f, Qt::DayOfWeek weekStart)
{
    const QDate week = weekStartOf(c.day(), weekStart);
    // The week that holds the candidate's day, summing the shifts that start in it, without the
    // replaced one.
    return hoursWhere(c, f, [&](QDate d) { return d >= week && d <= week.addDays(6); });
}

std::optional<Verdict> overDailyLimit(const Candidate& c, const EmployeeFacts& f, const Limits& l)
{
    if (!l.daily)
        return std::nullopt;
    const auto sameDay = [&](QDate d) { return d == c.day(); };
    const Decimal4 after = hoursWhere(c, f, sameDay) + c.hours;
    // With a daily limit of 8, 5 hours already that day and a 4-hour candidate give 9, a verdict;
    // if the candidate replaces a 4-hour shift of that day the hours do not grow, and nothing is
    // said.
    if (after <= *l.daily || c.hours <= replacedHours(c, f, sameDay))
        return std::nullopt;
    return Verdict{Reason::DailyLimit, f.name + QStringLiteral(" would have ") + after.format2()
                                           + QStringLiteral(" hours on that day, over the daily limit of ")
                                           + l.daily->format2() + QStringLiteral(" hours.")};
}

std::optional<Verdict> overWeeklyLimit(const Candidate& c, const EmployeeFacts& f, const Limits& l)
{
    const Decimal4 limit = weeklyLimitOf(f, l);
    const Decimal4 after = weekHours(c, f, l.weekStart) + c.hours;
    const QDate week = weekStartOf(c.day(), l.weekStart);
    // The limit is the employee's own when set and the shop's otherwise, and as with the daily
    // limit it is reported only for a change that adds hours in that week.
    if (after <= limit || c.hours <= replacedHours(c, f, [&](QDate d) { return d >= week && d <= week.addDays(6); }))
        return std::nullopt;
    return Verdict{Reason::WeeklyLimit, f.name + QStringLiteral(" would have ") + after.format2()
                                            + QStringLiteral(" hours this week, over the weekly limit of ")
                                            + limit.format2() + QStringLiteral(" hours.")};
}

const QList<Rule>& rules()
{
    // The table's order is the order check reports verdicts in and firstBroken tries rules in;
    // reasonName reads names from it.
    static const QList<Rule> list{
        {Reason::NotActive, "not active", notActive},
        {Reason::TimeOff, "time off", onTimeOff},
        {Reason::Unavailable, "unavailable", unavailable},
        {Reason::AlreadyOn, "already on another shift", alreadyOn},
        {Reason::Rest, "rest", tooLittleRest},
        {Reason::DaysInRow, "days in a row", tooManyDaysInRow},
        {Reason::DailyLimit, "daily limit", overDailyLimit},
        {Reason::WeeklyLimit, "weekly limit", overWeeklyLimit},
    };
    return list;
}

QString reasonName(Reason r)
{
    for (const Rule& rule : rules())
        if (rule.reason == r)
            return QString::fromLatin1(rule.name);
    // A reason missing from the table gives an empty name.
    return QString();
}

std::optional<Verdict> firstBroken(const Candidate& c, const EmployeeFacts& f, const Limits& l)
{
    for (const Rule& rule : rules())
        if (auto v = rule.check(c, f, l))
            return v;
    return std::nullopt;
}

QString brief(Reason r, const EmployeeFacts& f, const Limits& l)
{
    switch (r) {
    case Reason::NotActive:
        return QStringLiteral("inactive");
    case Reason::TimeOff:
        return QStringLiteral("on time off");
    case Reason::Unavailable:
        return QStringLiteral("unavailable");
    case Reason::AlreadyOn:
        return QStringLiteral("on another shift");
    case Reason::Rest:
        return QStringLiteral("short of %1 h rest").arg(hoursOf(l.restMinutes));
    case Reason::DaysInRow:
        return QStringLiteral("over %1 days in a row").arg(l.daysInRow);
    case Reason::DailyLimit:
        // Without a daily limit, this shows the default Decimal4's plain text.
        return QStringLiteral("over %1 h a day").arg(l.daily.value_or(Decimal4()).formatPlain());
    case Reason::WeeklyLimit:
        break;
    }
    return QStringLiteral("over %1 h").arg(weeklyLimitOf(f, l).formatPlain());
}

std::optional<qint64> shortRest(const QDateTime& firstStart, const QDateTime& firstEnd, const QDateTime& secondStart,
                                const QDateTime& secondEnd, int restMinutes)
{
    // Shifts starting on the same day count as one split working day and are never short of rest.
    if (restMinutes <= 0 || firstStart.date() == secondStart.date())
        return std::nullopt;
    // The gap runs from the earlier shift's end to the later one's start: a shift ending Mon 23:00
    // and one starting Tue 07:00 give 480 minutes, short when the rule is 600.
    const qint64 gap = firstStart < secondStart ? firstEnd.secsTo(secondStart) / 60 : secondEnd.secsTo(firstStart) / 60;
    // A gap of zero or less means the shifts touch or overlap, which this rule does not report.
    if (gap <= 0 || gap >= restMinutes)
        return std::nullopt;
    return gap;
}

Decimal4 weeklyLimitOf(const EmployeeFacts& f, const Limits& l)
{
    return f.weeklyLimit.value_or(l.weekly);
}

QList<Verdict> check(const Candidate& c, const EmployeeFacts& f, const Limits& l)
{
    QList<Verdict> out;
    // Every rule runs, so one candidate can yield several verdicts, in table order.
    for (const Rule& rule : rules())
        if (auto v = rule.check(c, f, l))
            out.append(std::move(*v));
    return out;
}

QList<MinuteSpan> blockedOn(QDate day, const EmployeeFacts& f)
{
    QList<MinuteSpan> out;
    for (const Availability& a : f.availability)
        if (a.kind == Availability::Unavailable && a.appliesOn(day))
            out.append({a.startMinute, a.endMinute, false});
    const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
    for (const TimeOff& t : f.timeOff) {
        if (t.state != TimeOff::Approved)
            continue;
        const qint64 from = std::max<qint64>(0, midnight.secsTo(t.start) / 60);
        const qint64 to = std::min<qint64>(24 * 60, midnight.secsTo(t.end) / 60);
        // Time off that does not reach into this day clips to an empty span and is skipped.
        if (from < to)
            out.append({int(from), int(to), true});
    }
    return out;
}

} // namespace Planning
