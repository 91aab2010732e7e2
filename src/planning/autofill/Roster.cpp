/*
 * Implements the hard-rule roster shared by the fills, together with conversions between
 * wall-clock times, minutes and hours and the fairness weight. Each employee's state mirrors the
 * shop's rule facts, so Planning::firstBroken can judge a candidate shift. A Roster starts from
 * the shifts employees already work and grows as place adds more. broken only checks and changes
 * nothing, so callers check first and place after. reasonsLeftOpen, brokenRules and resultOf each
 * replay an assignment into a fresh Roster to explain, verify or total it.
 */
#include "Roster.h"

#include "planning/WorkHours.h"

#include <QMap>
#include <algorithm>

namespace Autofill {

namespace {

qint64 limitMinutes(Decimal4 hours)
{
    // Truncates to whole minutes: 7.5 h is raw 75000, giving 450.
    return hours.raw() * 60 / 10000;
}

bool inside(const QList<TimeRange>& ranges, qint64 start, qint64 end)
{
    return std::any_of(ranges.begin(), ranges.end(), [&](const TimeRange& r) {
        // The shift must lie wholly within one range. Meeting a range's ends counts; partial
        // overlap does not.
        return minuteOf(r.start) <= start && end <= minuteOf(r.end);
    });
}

// "Cook" to "Cooks", "Host" to "Hosts", "Busboy" to "Busboys", "Dishwasher"
// stays a plain English plural too.
QString plural(const QString& name, int n)
{
    if (n == 1 || name.isEmpty())
        return name;
    const QString lower = name.toLower();
    // Names ending in s, x, ch or sh take "es" ("Glass" to "Glasses"); every other name takes "s".
    if (lower.endsWith(u's') || lower.endsWith(u'x') || lower.endsWith(QStringLiteral("ch"))
        || lower.endsWith(QStringLiteral("sh")))
        return name + QStringLiteral("es");
    return name + u's';
}

} // namespace

qint64 minuteOf(const QDateTime& t)
{
    // Seconds are cut to whole minutes, so any part of a minute is lost.
    return t.toSecsSinceEpoch() / 60;
}

int lengthMinutes(const OpenShift& s)
{
    return int(minuteOf(s.end) - minuteOf(s.start));
}

Decimal4 hoursOf(int minutes)
{
    // Ten-thousandths of an hour, rounded half away from zero.
    const qint64 scaled = qint64(minutes) * 10000;
    // Adding 30 before dividing by 60 rounds. 10 minutes is 100000, plus 30, over 60, giving 1667,
    // that is 0.1667 h.
    return Decimal4::fromRaw((scaled + (scaled >= 0 ? 30 : -30)) / 60);
}

Decimal4 costOf(const Employee& e, const OpenShift& s)
{
    return e.rates.value(s.positionId) * hoursOf(lengthMinutes(s));
}

bool isPreferred(const Employee& e, const OpenShift& s)
{
    return inside(e.preferred, minuteOf(s.start), minuteOf(s.end));
}

Span spanOf(const OpenShift& s)
{
    return {minuteOf(s.start), minuteOf(s.end), s.start.date()};
}

bool overlaps(const Span& a, const Span& b)
{
    // Spans are half-open: a shift ending at minute 600 and one starting at 600 do not overlap.
    return b.start < a.end && a.start < b.end;
}

bool clash(const OpenShift& a, const OpenShift& b, int restMinutes)
{
    return overlaps(spanOf(a), spanOf(b)) || Planning::shortRest(a.start, a.end, b.start, b.end, restMinutes);
}

double unfairness(qint64 minutes, qint64 usualMinutes)
{
    // Being under the usual minutes weighs the same as being over.
    qint64 off = std::abs(minutes - usualMinutes);
    double sum = 0;
    for (int step = 1; off > 0; ++step) {
        // The first twelve steps take up to 240 minutes each at weights 1 to 12. Whatever is left
        // past 48 hours off goes in one step at weight 13. For 600 minutes off: 240 at 1 is 4, 240
        // at 2 is 8, 120 at 3 is 6, sum 18.
        const qint64 part = step <= fairnessSteps ? std::min<qint64>(off, fairnessStepMinutes) : off;
        sum += double(step) * double(part) / 60.0;
        off -= part;
    }
    return sum;
}

// Keeps a reference to instance, so the roster must not outlive it.
Roster::Roster(const Instance& instance)
    : m_instance(instance)
    , m_state(size_t(instance.employees.size()))
{
    for (int i = 0; i < instance.employees.size(); ++i) {
        const Employee& e = instance.employees[i];
        State& st = m_state[size_t(i)];
        st.facts.serverId = e.serverId;
        st.facts.name = e.name;
        st.facts.active = e.active;
        st.facts.weeklyLimit = e.weeklyLimit;
        for (const TimeRange& t : e.timeOff) {
            Planning::TimeOff off;
            off.serverId = e.serverId;
            off.start = t.start;
            off.end = t.end;
            // The instance holds approved time off only, so each range is passed on as approved.
            off.state = Planning::TimeOff::Approved;
            st.facts.timeOff << off;
        }
        for (const TimeRange& u : e.unavailable)
            st.facts.unavailableStretches << qMakePair(u.start, u.end);
        st.limits.weekStart = instance.rules.weekStart;
        st.limits.restMinutes = instance.rules.minRestMinutes;
        st.limits.daysInRow = instance.rules.maxDaysInRow;
        st.limits.daily = e.dailyLimit;
        st.limits.weekly = e.weeklyLimit;
        // Shifts already worked go in first, so every rule counts them against what the fill adds.
        for (const PlacedShift& p : e.placed)
            add(st, p.start, p.end, p.hours);
    }
}

void Roster::add(State& st, const QDateTime& start, const QDateTime& end, Decimal4 hours)
{
    Planning::ShiftSpan span;
    // Ids count down from -2 as shifts are added.
    span.id = -2 - int(st.facts.shifts.size()); // never the new shift's -1
    span.serverId = st.facts.serverId;
    span.start = start;
    span.end = end;
    span.hours = hours;
    st.facts.shifts << span;
    // All of a shift's minutes go to the day it starts and to that day's week, even when it runs
    // past midnight.
    const QDate day = start.date();
    const qint64 m = limitMinutes(hours);
    st.dayMinutes[day] += m;
    st.weekMinutes[weekOf(day)] += m;
    st.days.insert(day);
}

QDate Roster::weekOf(QDate day) const
{
    return Planning::weekStartOf(day, m_instance.rules.weekStart);
}

qint64 Roster::weekMinutes(int employee, QDate weekStart) const
{
    return m_state[size_t(employee)].weekMinutes.value(weekStart);
}

qint64 Roster::dayMinutes(int employee, QDate day) const
{
    return m_state[size_t(employee)].dayMinutes.value(day);
}

bool Roster::worksOn(int employee, QDate day) const
{
    return m_state[size_t(employee)].days.contains(day);
}

namespace {

Rule ruleOf(Planning::Reason r)
{
    switch (r) {
    case Planning::Reason::NotActive:
        return Rule::Inactive;
    case Planning::Reason::TimeOff:
        return Rule::TimeOff;
    case Planning::Reason::Unavailable:
        return Rule::Unavailable;
    case Planning::Reason::AlreadyOn:
        return Rule::Overlap;
    case Planning::Reason::Rest:
        return Rule::Rest;
    case Planning::Reason::DaysInRow:
        return Rule::DaysInRow;
    case Planning::Reason::DailyLimit:
        return Rule::DailyLimit;
    case Planning::Reason::WeeklyLimit:
        break;
    }
    // WeeklyLimit, and any reason not listed above, maps to WeeklyLimit.
    return Rule::WeeklyLimit;
}

} // namespace

std::optional<Verdict> Roster::broken(int employee, const OpenShift& shift) const
{
    // Holding the position is checked before the shop's rules, so whenever it fails it is the
    // verdict.
    if (!m_instance.employees[employee].rates.contains(shift.positionId))
        return Verdict{Rule::Position, QStringLiteral("not a %1").arg(m_instance.positionNames.value(shift.positionId))};
    const State& st = m_state[size_t(employee)];
    // The candidate's hours come from its length through hoursOf, the same figure place records.
    const Planning::Candidate c{0, st.facts.serverId, shift.start, shift.end, hoursOf(lengthMinutes(shift))};
    const auto v = Planning::firstBroken(c, st.facts, st.limits);
    if (!v)
        return std::nullopt;
    return Verdict{ruleOf(v->reason), Planning::brief(v->reason, st.facts, st.limits)};
}

void Roster::place(int employee, const OpenShift& shift)
{
    // Records the shift without checking any rule; the callers decide whether it may go.
    add(m_state[size_t(employee)], shift.start, shift.end, hoursOf(lengthMinutes(shift)));
}

namespace {

int indexOf(const Instance& instance, int serverId)
{
    for (int i = 0; i < instance.employees.size(); ++i) {
        if (instance.employees[i].serverId == serverId)
            return i;
    }
    // -1 when no employee has that server id.
    return -1;
}

} // namespace

QHash<int, QString> reasonsLeftOpen(const Instance& instance, const QHash<int, int>& assigned)
{
    Roster roster(instance);
    // Every assigned shift is placed first, so each shift left open is judged against the final
    // roster, not a partial one.
    for (const OpenShift& s : instance.shifts) {
        const int e = indexOf(instance, assigned.value(s.id));
        if (e >= 0)
            roster.place(e, s);
    }
    QHash<int, QString> out;
    for (const OpenShift& s : instance.shifts) {
        if (assigned.contains(s.id))
            continue;
        const QString position = instance.positionNames.value(s.positionId);
        int holders = 0;
        QMap<Rule, QMap<QString, int>> counts; // by rule, in the rules' order
        int free = 0;
        for (int e = 0; e < instance.employees.size(); ++e) {
            if (!instance.employees[e].rates.contains(s.positionId))
                continue;
            ++holders;
            if (const auto v = roster.broken(e, s))
                ++counts[v->rule][v->sentence];
            else
                ++free;
        }
        if (holders == 0) {
            out.insert(s.id, QStringLiteral("nobody holds the position %1").arg(position));
            continue;
        }
        QStringList parts;
        for (const auto& byRule : counts) {
            for (auto it = byRule.begin(); it != byRule.end(); ++it)
                parts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        }
        // A holder who breaks no rule could have taken the shift, so they are counted as not
        // reached.
        if (free > 0)
            parts << QStringLiteral("%1 not reached before the fill stopped").arg(free);
        // One free holder of a Host shift gives "1 Host: 1 not reached before the fill stopped".
        out.insert(s.id, QStringLiteral("%1 %2: %3").arg(holders).arg(plural(position, holders), parts.join(QStringLiteral(", "))));
    }
    return out;
}

QStringList brokenRules(const Instance& instance, const QHash<int, int>& assigned)
{
    QStringList out;
    Roster roster(instance);
    QList<OpenShift> order = instance.shifts;
    // Shifts are replayed in start order. Each is checked against those placed before it, then
    // placed even when it breaks a rule, so later shifts are judged against it.
    std::sort(order.begin(), order.end(), [](const OpenShift& a, const OpenShift& b) { return a.start < b.start; });
    QSet<int> known;
    for (const OpenShift& s : order) {
        known.insert(s.id);
        if (!assigned.contains(s.id))
            continue;
        const int e = indexOf(instance, assigned.value(s.id));
        // An id that matches no employee is reported, and the shift is not placed.
        if (e < 0) {
            out << QStringLiteral("shift %1: no employee %2").arg(s.id).arg(assigned.value(s.id));
            continue;
        }
        if (const auto v = roster.broken(e, s))
            out << QStringLiteral("shift %1 to %2: %3").arg(s.id).arg(instance.employees[e].serverId).arg(v->sentence);
        roster.place(e, s);
    }
    // Assigned ids that match no shift of the instance are reported last.
    for (auto it = assigned.begin(); it != assigned.end(); ++it) {
        if (!known.contains(it.key()))
            out << QStringLiteral("no open shift %1").arg(it.key());
    }
    return out;
}

Result resultOf(const Instance& instance, const QHash<int, int>& assigned, Status status, double gap)
{
    Result result;
    result.assigned = assigned;
    result.reasons = reasonsLeftOpen(instance, assigned);
    result.status = status;
    result.gap = gap;
    for (const OpenShift& s : instance.shifts) {
        // A shift absent from assigned looks up server id -1 and is skipped when no employee has
        // that id.
        const int e = indexOf(instance, assigned.value(s.id, -1));
        if (e < 0)
            continue;
        // Cost and the preferred count cover only shifts given to an employee found in the
        // instance.
        result.cost += costOf(instance.employees[e], s);
        if (isPreferred(instance.employees[e], s))
            ++result.preferred;
    }
    return result;
}

} // namespace Autofill
