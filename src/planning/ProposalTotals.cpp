/*
 * Turns a fill's assignment into signed per-employee parts and sums them for a span of days or one
 * employee. A shift moved between employees gives a negative part to the one losing it and a
 * positive one to the one gaining it, so the totals net out.
 */
#include "ProposalTotals.h"

#include "autofill/Roster.h"

namespace Planning {

QList<ProposedShift> proposedShifts(const Autofill::Instance& instance, const QHash<int, int>& assigned)
{
    QHash<int, const Autofill::Employee*> byId;
    for (const Autofill::Employee& e : instance.employees)
        byId.insert(e.serverId, &e);
    QList<ProposedShift> proposal;
    for (const Autofill::OpenShift& s : instance.shifts) {
        // Not given anyone: an open shift stays open, a re-planned one stays with its employee.
        const int to = assigned.value(s.id, s.current);
        if (to == s.current)
            continue;
        const Decimal4 hours = Autofill::hoursOf(Autofill::lengthMinutes(s));
        const QDate day = s.start.date();
        // An employee not in the instance contributes no part, so a move can yield one part or
        // none.
        if (const Autofill::Employee* was = byId.value(s.current))
            proposal.append({s.id, was->serverId, was->name, day, Decimal4() - hours, Decimal4() - Autofill::costOf(*was, s)});
        if (const Autofill::Employee* e = byId.value(to))
            proposal.append({s.id, e->serverId, e->name, day, hours, Autofill::costOf(*e, s)});
    }
    return proposal;
}

Added addedBetween(const QList<ProposedShift>& proposal, QDate first, QDate last, int serverId)
{
    Added added;
    for (const ProposedShift& s : proposal)
        if (s.day >= first && s.day <= last && (serverId == 0 || s.serverId == serverId))
            added += s;
    return added;
}

QString nowAndWith(Decimal4 now, Decimal4 added)
{
    if (added.raw() == 0)
        return now.format2();
    return now.format2() + QStringLiteral(" \u2192 ") + (now + added).format2();
}

} // namespace Planning
