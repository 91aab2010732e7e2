#include "Roster.h"

#include "planning/WorkHours.h"

#include <QMap>
#include <algorithm>

namespace Autofill {

namespace {

qint64 limitMinutes(Decimal4 hours)
{
    return hours.raw() * 60 / 10000;
}

bool inside(const QList<TimeRange>& ranges, qint64 start, qint64 end)
{
    return std::any_of(ranges.begin(), ranges.end(), [&](const TimeRange& r) {
        return minuteOf(r.start) <= start && end <= minuteOf(r.end);
    });
}

bool touches(const QList<TimeRange>& ranges, qint64 start, qint64 end)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const TimeRange& r) { return start < minuteOf(r.end) && minuteOf(r.start) < end; });
}

QString hoursText(qint64 minutes)
{
    return hoursOf(int(minutes)).formatPlain() + QStringLiteral(" h");
}

// "Cook" to "Cooks", "Host" to "Hosts", "Busboy" to "Busboys", "Dishwasher"
// stays a plain English plural too.
QString plural(const QString& name, int n)
{
    if (n == 1 || name.isEmpty())
        return name;
    const QString lower = name.toLower();
    if (lower.endsWith(u's') || lower.endsWith(u'x') || lower.endsWith(QStringLiteral("ch"))
        || lower.endsWith(QStringLiteral("sh")))
        return name + QStringLiteral("es");
    return name + u's';
}

} // namespace

qint64 minuteOf(const QDateTime& t)
{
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
    return b.start < a.end && a.start < b.end;
}

bool clash(const Span& a, const Span& b, int restMinutes)
{
    const int rest = a.day == b.day ? 0 : restMinutes;
    return b.start < a.end + rest && a.start < b.end + rest;
}

double unfairness(qint64 minutes, qint64 usualMinutes)
{
    qint64 off = std::abs(minutes - usualMinutes);
    double sum = 0;
    for (int step = 1; off > 0; ++step) {
        const qint64 part = step <= fairnessSteps ? std::min<qint64>(off, fairnessStepMinutes) : off;
        sum += double(step) * double(part) / 60.0;
        off -= part;
    }
    return sum;
}

Roster::Roster(const Instance& instance)
    : m_instance(instance)
    , m_state(size_t(instance.employees.size()))
{
    for (int i = 0; i < instance.employees.size(); ++i) {
        State& st = m_state[size_t(i)];
        for (const PlacedShift& p : instance.employees[i].placed) {
            st.busy.push_back({minuteOf(p.start), minuteOf(p.end), p.start.date()});
            const QDate day = p.start.date();
            const qint64 m = limitMinutes(p.hours);
            st.dayMinutes[day] += m;
            st.weekMinutes[weekOf(day)] += m;
            st.days.insert(day);
        }
    }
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

std::optional<Verdict> Roster::broken(int employee, const OpenShift& shift) const
{
    const Employee& e = m_instance.employees[employee];
    const State& st = m_state[size_t(employee)];
    const qint64 start = minuteOf(shift.start);
    const qint64 end = minuteOf(shift.end);
    const QDate day = shift.start.date();
    const ShopRules& rules = m_instance.rules;

    if (!e.rates.contains(shift.positionId))
        return Verdict{Rule::Position, QStringLiteral("not a %1").arg(m_instance.positionNames.value(shift.positionId))};
    if (!e.active)
        return Verdict{Rule::Inactive, QStringLiteral("inactive")};
    if (touches(e.timeOff, start, end))
        return Verdict{Rule::TimeOff, QStringLiteral("on time off")};
    if (touches(e.unavailable, start, end))
        return Verdict{Rule::Unavailable, QStringLiteral("unavailable")};
    const Span span = spanOf(shift);
    if (std::any_of(st.busy.begin(), st.busy.end(), [&](const Span& b) { return overlaps(b, span); }))
        return Verdict{Rule::Overlap, QStringLiteral("on another shift")};
    if (rules.minRestMinutes > 0
        && std::any_of(st.busy.begin(), st.busy.end(),
                       [&](const Span& b) { return clash(b, span, rules.minRestMinutes); }))
        return Verdict{Rule::Rest, QStringLiteral("short of %1 rest").arg(hoursText(rules.minRestMinutes))};
    if (rules.maxDaysInRow > 0 && !st.days.contains(day)) {
        int run = 1;
        for (QDate d = day.addDays(-1); st.days.contains(d); d = d.addDays(-1))
            ++run;
        for (QDate d = day.addDays(1); st.days.contains(d); d = d.addDays(1))
            ++run;
        if (run > rules.maxDaysInRow)
            return Verdict{Rule::DaysInRow, QStringLiteral("over %1 days in a row").arg(rules.maxDaysInRow)};
    }
    const qint64 length = end - start;
    if (e.dailyLimit && st.dayMinutes.value(day) + length > limitMinutes(*e.dailyLimit))
        return Verdict{Rule::DailyLimit, QStringLiteral("over %1 a day").arg(hoursText(limitMinutes(*e.dailyLimit)))};
    if (st.weekMinutes.value(weekOf(day)) + length > limitMinutes(e.weeklyLimit))
        return Verdict{Rule::WeeklyLimit, QStringLiteral("over %1").arg(hoursText(limitMinutes(e.weeklyLimit)))};
    return std::nullopt;
}

void Roster::place(int employee, const OpenShift& shift)
{
    State& st = m_state[size_t(employee)];
    st.busy.push_back(spanOf(shift));
    const QDate day = shift.start.date();
    const qint64 length = lengthMinutes(shift);
    st.dayMinutes[day] += length;
    st.weekMinutes[weekOf(day)] += length;
    st.days.insert(day);
}

namespace {

int indexOf(const Instance& instance, int serverId)
{
    for (int i = 0; i < instance.employees.size(); ++i) {
        if (instance.employees[i].serverId == serverId)
            return i;
    }
    return -1;
}

} // namespace

QHash<int, QString> reasonsLeftOpen(const Instance& instance, const QHash<int, int>& assigned)
{
    Roster roster(instance);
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
        if (free > 0)
            parts << QStringLiteral("%1 not reached before the fill stopped").arg(free);
        out.insert(s.id, QStringLiteral("%1 %2: %3").arg(holders).arg(plural(position, holders), parts.join(QStringLiteral(", "))));
    }
    return out;
}

QStringList brokenRules(const Instance& instance, const QHash<int, int>& assigned)
{
    QStringList out;
    Roster roster(instance);
    QList<OpenShift> order = instance.shifts;
    std::sort(order.begin(), order.end(), [](const OpenShift& a, const OpenShift& b) { return a.start < b.start; });
    QSet<int> known;
    for (const OpenShift& s : order) {
        known.insert(s.id);
        if (!assigned.contains(s.id))
            continue;
        const int e = indexOf(instance, assigned.value(s.id));
        if (e < 0) {
            out << QStringLiteral("shift %1: no employee %2").arg(s.id).arg(assigned.value(s.id));
            continue;
        }
        if (const auto v = roster.broken(e, s))
            out << QStringLiteral("shift %1 to %2: %3").arg(s.id).arg(instance.employees[e].serverId).arg(v->sentence);
        roster.place(e, s);
    }
    for (auto it = assigned.begin(); it != assigned.end(); ++it) {
        if (!known.contains(it.key()))
            out << QStringLiteral("no open shift %1").arg(it.key());
    }
    return out;
}

void total(const Instance& instance, Result& result)
{
    result.cost = Decimal4();
    result.preferred = 0;
    for (const OpenShift& s : instance.shifts) {
        const int e = indexOf(instance, result.assigned.value(s.id, -1));
        if (e < 0)
            continue;
        result.cost += costOf(instance.employees[e], s);
        if (isPreferred(instance.employees[e], s))
            ++result.preferred;
    }
}

} // namespace Autofill
