/*
 * Gives out shifts one at a time in start order. Each goes to the best-ranked employee who breaks
 * no rule, and is placed on the roster so later shifts are judged against it. Shifts nobody can
 * take are left out of the result and stay open.
 */
#include "Roster.h"
#include "Solver.h"

#include <QElapsedTimer>
#include <algorithm>
#include <tuple>

namespace Autofill {

QHash<int, int> greedyAssign(const Instance& instance, const QList<OpenShift>& order)
{
    Roster roster(instance);
    QHash<int, int> assigned;
    for (const OpenShift& s : order) {
        const QDate week = roster.weekOf(s.start.date());
        int best = -1;
        std::tuple<int, double, Decimal4, int> bestKey;
        for (int e = 0; e < instance.employees.size(); ++e) {
            if (roster.broken(e, s))
                continue;
            const Employee& emp = instance.employees[e];
            const qint64 before = roster.weekMinutes(e, week);
            // Usual hours as minutes: 30 h is raw 300000, giving 1800.
            const qint64 usual = emp.usualHours.raw() * 60 / 10000;
            // The change in unfairness if this shift is added. With 1500 minutes worked against
            // 1800 usual, a 240-minute shift drops it from 6 to 1, so -5 favours this employee.
            const double unfair = unfairness(before + lengthMinutes(s), usual) - unfairness(before, usual);
            // A shift worked now stays with its employee when nothing is gained.
            const std::tuple<int, double, Decimal4, int> key{isPreferred(emp, s) ? 0 : 1, unfair, costOf(emp, s),
                                                             s.current == emp.serverId ? 0 : 1};
            // Tuples compare in order: preferred time first, then fairness, then cost, then
            // keeping the current worker. On a full tie the employee with the lower index keeps
            // the shift.
            if (best < 0 || key < bestKey) {
                best = e;
                bestKey = key;
            }
        }
        if (best >= 0) {
            roster.place(best, s);
            assigned.insert(s.id, instance.employees[best].serverId);
        }
    }
    return assigned;
}

namespace {

class GreedySolver : public Solver {
public:
    Result solve(const Instance& instance, const SolveControl&) override
    {
        QElapsedTimer timer;
        timer.start();
        QList<OpenShift> order = instance.shifts;
        // The sort is stable, so shifts starting at the same time keep the instance's order.
        std::stable_sort(order.begin(), order.end(), [](const OpenShift& a, const OpenShift& b) { return a.start < b.start; });
        Result r = resultOf(instance, greedyAssign(instance, order), Status::Feasible, -1);
        r.seconds = timer.nsecsElapsed() / 1e9;
        return r;
    }
};

} // namespace

std::unique_ptr<Solver> greedySolver()
{
    return std::make_unique<GreedySolver>();
}

} // namespace Autofill
