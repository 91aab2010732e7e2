/*
 * Checks a batch of candidate shifts one after another against the rule set, adding each candidate
 * to its employee's facts so later candidates see it in its new place. checkManyInShop first
 * widens the read to every day any candidate's rules or overlaps may need, builds each employee's
 * facts from every schedule, and hands them to checkMany. summaryLines turns the resulting
 * verdicts into one line per failing row.
 */
#include "ManyShifts.h"

#include "PlanningQueries.h"
#include "WhoCanTake.h"

#include <algorithm>
#include <set>

namespace Planning {

bool ManyVerdict::doubleBooks() const
{
    return std::any_of(verdicts.cbegin(), verdicts.cend(), [](const Verdict& v) { return v.reason == Reason::AlreadyOn; });
}

Candidate candidateOf(const ShiftStore::Shift& s)
{
    // Hours that are null or do not parse fall back to a default Decimal4 rather than failing the
    // whole batch.
    return {s.id, s.serverId, s.times.start, s.times.end,
            s.hours.isNull() ? Decimal4() : Decimal4::parse(s.hours.asString()).value_or(Decimal4())};
}

QList<ManyVerdict> checkMany(const QList<Candidate>& candidates, QHash<int, EmployeeFacts> facts, const Limits& limits)
{
    QList<ManyVerdict> found;
    // New shifts get ids no row has, so that they never count as replaced.
    int newId = -2;
    for (int i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        // facts is a by-value copy, so appending here changes only this call's facts; an employee
        // missing from it is created with just serverId set.
        EmployeeFacts& f = facts[c.serverId];
        f.serverId = c.serverId;
        QList<Verdict> verdicts = check(c, f, limits);
        // Whether the employee is active is the list's concern.
        verdicts.removeIf([](const Verdict& v) { return v.reason == Reason::NotActive; });
        if (!verdicts.isEmpty())
            found.append({i, verdicts});
        // Those after it see it where it now is.
        ShiftSpan span;
        span.id = c.id != 0 ? c.id : newId--;
        span.serverId = c.serverId;
        span.start = c.start;
        span.end = c.end;
        span.hours = c.hours;
        // For a moved shift the old row is dropped but its position and schedule names are kept,
        // so a later clash with it is still described in full.
        if (c.id != 0) {
            const auto was = std::find_if(f.shifts.cbegin(), f.shifts.cend(), [&](const ShiftSpan& s) { return s.id == c.id; });
            if (was != f.shifts.cend()) {
                span.positionName = was->positionName;
                span.scheduleName = was->scheduleName;
            }
            f.shifts.removeIf([&](const ShiftSpan& s) { return s.id == c.id; });
        }
        f.shifts.append(span);
    }
    return found;
}

QStringList summaryLines(const QList<ManyVerdict>& found, const std::function<QString(int)>& rowText)
{
    QStringList lines;
    for (const ManyVerdict& m : found) {
        QStringList sentences;
        for (const Verdict& v : m.verdicts)
            sentences << v.sentence;
        lines << rowText(m.row) + QStringLiteral(": ") + sentences.join(u' ');
    }
    return lines;
}

QList<ManyVerdict> checkManyInShop(const QList<Candidate>& candidates, const Limits& limits)
{
    if (candidates.isEmpty())
        return {};
    QDate first = candidates.front().day();
    QDate last = first;
    std::set<int> servers;
    for (const Candidate& c : candidates) {
        const DaySpan ruled = daysForRules(c.day(), limits);
        const DayRange around = daysAround(c.day(), limits.weekStart);
        first = std::min({first, ruled.first, around.first});
        last = std::max({last, ruled.last, around.last});
        servers.insert(c.serverId);
    }
    ShiftWindow window = shiftsBetween(first, last);
    nameSpans(window.spans);
    const QList<int> ids(servers.cbegin(), servers.cend());
    const QHash<int, StaffRecords> records = AvailabilityStore().recordsBetween(first, last, ids);
    QHash<int, EmployeeFacts> facts;
    for (int id : ids)
        facts.insert(id, factsOf(id, employeeName(id), true, window.spans, records.value(id)));
    return checkMany(candidates, facts, limits);
}

} // namespace Planning
