#include "Roster.h"
#include "Solver.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinPackedMatrix.hpp>
#include <CoinPackedVector.hpp>
#include <OsiClpSolverInterface.hpp>

#include <QElapsedTimer>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Autofill {

namespace {

class StopWhenCancelled : public CbcEventHandler {
public:
    explicit StopWhenCancelled(const std::atomic_bool* cancel)
        : m_cancel(cancel)
    {
    }
    CbcAction event(CbcEvent) override { return m_cancel && m_cancel->load() ? stop : noAction; }
    CbcEventHandler* clone() const override { return new StopWhenCancelled(*this); }

private:
    const std::atomic_bool* m_cancel;
};

struct Pair {
    int employee;
    int shift; // index into the instance's shifts
};

// Hours of one employee in one week, split into steps above and below the
// usual hours; each further step weighs more, so the sum is convex.
struct FairnessColumns {
    int employee;
    QDate week;
    double fixedHours; // already placed, less the usual hours
    int firstColumn;   // fairnessSteps + 1 over, then as many under
};

class Model {
public:
    Model(const Instance& instance)
        : m_instance(instance)
    {
        build();
    }

    // The assignment found within secondsLeft, from start on; status and gap
    // say how sure it is.
    Result solve(const SolveControl& control, double secondsLeft, const QHash<int, int>& start)
    {
        QElapsedTimer timer;
        timer.start();
        QHash<int, int> first = start;
        const QHash<int, int> rounded = roundedRelaxation(control, secondsLeft / 3);
        if (rounded.size() > first.size())
            first = rounded;
        std::vector<double> incumbent = columnsOf(first);
        bool proved = true;
        double worstGap = 0;
        bool cancelled = false;

        // Goal after goal: each fixes the best value found and hands its
        // answer to the next as a starting point. The first goal gets the
        // most of the time, as filling a shift outweighs all the rest.
        struct Goal {
            const std::vector<double>* objective;
            double share; // of the time left when it starts
            double allowable;
        };
        const Goal goals[] = {{&m_fillObjective, 0.6, 0.5}, {&m_fairObjective, 0.6, 1e-4}, {&m_costObjective, 1.0, 1e-4}};
        for (const Goal& goal : goals) {
            const std::vector<double>& objective = *goal.objective;
            const double left = secondsLeft - timer.nsecsElapsed() / 1e9;
            if (left <= 0.05 || m_pairs.empty()) {
                proved = proved && m_pairs.empty();
                break;
            }
            m_lp.setObjective(objective.data());
            CbcModel model(m_lp);
            model.setLogLevel(0);
            model.messageHandler()->setLogLevel(0);
            model.solver()->messageHandler()->setLogLevel(0);
            StopWhenCancelled stopper(control.cancel);
            model.passInEventHandler(&stopper);
            // The last answer keeps every rule and every goal fixed so far:
            // a start the search only has to improve.
            std::vector<std::pair<std::string, double>> mipStart;
            for (size_t c = 0; c < incumbent.size(); ++c) {
                if (m_integer[c])
                    mipStart.emplace_back(columnName(int(c)), incumbent[c]);
            }
            model.setMIPStart(mipStart);
            CbcSolverUsefulData settings;
            settings.noPrinting_ = true;
            settings.useSignalHandler_ = false;
            CbcMain0(model, settings);
            const QByteArray seconds = QByteArray::number(left * goal.share, 'f', 3);
            const QByteArray gap = QByteArray::number(control.relativeGap);
            const QByteArray allowable = QByteArray::number(goal.allowable);
            const char* args[] = {"autofill", "-log", "0", "-timeMode", "elapsed", "-sec", seconds.constData(),
                                  "-ratioGap", gap.constData(), "-allowableGap", allowable.constData(),
                                  // Undoing its preprocessing after a stop on time crashes this CBC.
                                  "-preprocess", "off", "-solve", "-quit"};
            CbcMain1(int(std::size(args)), args, model, [](CbcModel*, int) { return 0; }, settings);
            if (model.bestSolution())
                incumbent.assign(model.bestSolution(), model.bestSolution() + m_lp.getNumCols());
            const double reached = value(objective, incumbent);
            const double bound = model.getBestPossibleObjValue();
            const bool optimal = model.isProvenOptimal() && !model.isSecondsLimitReached();
            if (!optimal) {
                proved = false;
                worstGap = std::max(worstGap, std::abs(reached - bound) / std::max(std::abs(reached), 1e-9));
            }
            if (control.cancel && control.cancel->load()) {
                cancelled = true;
                break;
            }
            // The next goal may not lose what this one reached.
            CoinPackedVector row;
            for (int c = 0; c < m_lp.getNumCols(); ++c) {
                if (objective[size_t(c)] != 0)
                    row.insert(c, objective[size_t(c)]);
            }
            const double slack = goal.objective == &m_fillObjective ? 0.5 : 1e-6 * std::max(1.0, std::abs(reached)) + 1e-6;
            m_lp.addRow(row, -COIN_DBL_MAX, reached + slack);
        }

        QHash<int, int> assigned;
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            if (incumbent[p] > 0.5)
                assigned.insert(m_instance.shifts[m_pairs[p].shift].id, m_instance.employees[m_pairs[p].employee].serverId);
        }
        return resultOf(m_instance, assigned, cancelled ? Status::Cancelled : proved ? Status::Optimal : Status::Feasible,
                        proved ? 0 : worstGap);
    }

private:
    int addColumn(double lower, double upper, bool integer)
    {
        m_colLower.push_back(lower);
        m_colUpper.push_back(upper);
        m_integer.push_back(integer);
        return int(m_colLower.size()) - 1;
    }

    void addRow(const std::vector<std::pair<int, double>>& terms, double lower, double upper)
    {
        const int row = int(m_rowLower.size());
        for (const auto& [c, v] : terms) {
            m_elementRow.push_back(row);
            m_elementColumn.push_back(c);
            m_element.push_back(v);
        }
        m_rowLower.push_back(lower);
        m_rowUpper.push_back(upper);
    }

    void build()
    {
        const Roster roster(m_instance);
        const ShopRules& rules = m_instance.rules;
        const int n = int(m_instance.shifts.size());
        std::vector<std::vector<int>> ofShift(static_cast<size_t>(n));
        std::vector<std::vector<int>> ofEmployee(size_t(m_instance.employees.size()));
        // Only the pairs the rules allow on their own become columns.
        for (int e = 0; e < m_instance.employees.size(); ++e) {
            for (int s = 0; s < n; ++s) {
                if (roster.broken(e, m_instance.shifts[s]))
                    continue;
                const int c = addColumn(0, 1, true);
                m_pairs.push_back({e, s});
                ofShift[size_t(s)].push_back(c);
                ofEmployee[size_t(e)].push_back(c);
            }
        }
        for (const auto& cols : ofShift) {
            if (cols.size() < 2)
                continue;
            std::vector<std::pair<int, double>> t;
            for (int c : cols)
                t.emplace_back(c, 1.0);
            addRow(t, -COIN_DBL_MAX, 1);
        }

        for (int e = 0; e < m_instance.employees.size(); ++e) {
            const Employee& emp = m_instance.employees[e];
            std::vector<int> cols = ofEmployee[size_t(e)];
            if (cols.empty())
                continue;
            auto shiftOf = [&](int c) -> const OpenShift& { return m_instance.shifts[m_pairs[size_t(c)].shift]; };
            std::sort(cols.begin(), cols.end(), [&](int a, int b) { return shiftOf(a).start < shiftOf(b).start; });
            const qint64 dailyLimit = emp.dailyLimit ? emp.dailyLimit->raw() * 60 / 10000 : -1;

            // Two candidates conflict when no employee may take both: they
            // clash, or together they go over the day's limit.
            const size_t k = cols.size();
            std::vector<char> conflict(k * k, 0);
            for (size_t i = 0; i < k; ++i) {
                const OpenShift& a = shiftOf(cols[i]);
                for (size_t j = i + 1; j < k; ++j) {
                    const OpenShift& b = shiftOf(cols[j]);
                    const QDate day = a.start.date();
                    const bool overDay = dailyLimit >= 0 && b.start.date() == day
                        && roster.dayMinutes(e, day) + lengthMinutes(a) + lengthMinutes(b) > dailyLimit;
                    conflict[i * k + j] = conflict[j * k + i] = overDay || clash(a, b, rules.minRestMinutes);
                }
            }
            // Each conflict lies in a clique of them that is as large as it
            // gets: at most one of a clique is taken, a far tighter row than
            // one per pair.
            std::vector<char> covered(k * k, 0);
            for (size_t i = 0; i < k; ++i) {
                for (size_t j = i + 1; j < k; ++j) {
                    if (!conflict[i * k + j] || covered[i * k + j])
                        continue;
                    std::vector<size_t> clique{i, j};
                    for (size_t m = 0; m < k; ++m) {
                        if (m != i && m != j
                            && std::all_of(clique.begin(), clique.end(), [&](size_t q) { return conflict[m * k + q]; }))
                            clique.push_back(m);
                    }
                    std::vector<std::pair<int, double>> t;
                    for (size_t a : clique) {
                        t.emplace_back(cols[a], 1.0);
                        for (size_t b : clique)
                            covered[a * k + b] = 1;
                    }
                    addRow(t, -COIN_DBL_MAX, 1);
                }
            }

            // Daily and weekly limits, where the candidates could cross them.
            QMap<QDate, std::vector<int>> byDay;
            QMap<QDate, std::vector<int>> byWeek;
            for (int c : cols) {
                byDay[shiftOf(c).start.date()].push_back(c);
                byWeek[roster.weekOf(shiftOf(c).start.date())].push_back(c);
            }
            auto limitRows = [&](const QMap<QDate, std::vector<int>>& groups, qint64 limit, auto placedOf) {
                for (auto it = groups.begin(); it != groups.end(); ++it) {
                    const qint64 room = limit - placedOf(it.key());
                    qint64 sum = 0;
                    std::vector<std::pair<int, double>> t;
                    for (int c : it.value()) {
                        sum += lengthMinutes(shiftOf(c));
                        t.emplace_back(c, lengthMinutes(shiftOf(c)) / 60.0);
                    }
                    if (sum > room)
                        addRow(t, -COIN_DBL_MAX, room / 60.0);
                }
            };
            if (dailyLimit >= 0)
                limitRows(byDay, dailyLimit, [&](QDate d) { return roster.dayMinutes(e, d); });
            limitRows(byWeek, emp.weeklyLimit.raw() * 60 / 10000, [&](QDate w) { return roster.weekMinutes(e, w); });

            // Days in a row: a day worked is one the employee has any shift on.
            if (rules.maxDaysInRow > 0) {
                // When a day's candidates all conflict, at most one is taken
                // and their sum is the day worked; otherwise a column says it.
                QMap<QDate, std::vector<std::pair<int, double>>> dayTerms;
                for (auto it = byDay.begin(); it != byDay.end(); ++it) {
                    const std::vector<int>& day = it.value();
                    const auto at = [&](int c) { return size_t(std::find(cols.begin(), cols.end(), c) - cols.begin()); };
                    bool oneOnly = true;
                    for (size_t a = 0; a < day.size() && oneOnly; ++a) {
                        for (size_t b = a + 1; b < day.size() && oneOnly; ++b)
                            oneOnly = conflict[at(day[a]) * k + at(day[b])];
                    }
                    auto& terms = dayTerms[it.key()];
                    if (oneOnly) {
                        for (int c : day)
                            terms.emplace_back(c, 1.0);
                        continue;
                    }
                    const int y = addColumn(0, 1, false);
                    m_dayColumns.push_back({e, it.key(), y});
                    terms.emplace_back(y, 1.0);
                    for (int c : day)
                        addRow({{c, 1.0}, {y, -1.0}}, -COIN_DBL_MAX, 0);
                }
                const int span = rules.maxDaysInRow + 1;
                const QDate first = byDay.firstKey().addDays(-rules.maxDaysInRow);
                for (QDate from = first; from <= byDay.lastKey(); from = from.addDays(1)) {
                    std::vector<std::pair<int, double>> t;
                    int fixed = 0;
                    int open = 0;
                    for (int d = 0; d < span; ++d) {
                        const QDate day = from.addDays(d);
                        if (roster.worksOn(e, day)) {
                            ++fixed;
                        } else if (dayTerms.contains(day)) {
                            ++open;
                            for (const auto& term : dayTerms.value(day))
                                t.push_back(term);
                        }
                    }
                    if (open > 0 && open + fixed > rules.maxDaysInRow)
                        addRow(t, -COIN_DBL_MAX, rules.maxDaysInRow - fixed);
                }
            }

            // Fairness per week with candidates.
            for (auto it = byWeek.begin(); it != byWeek.end(); ++it) {
                FairnessColumns f{e, it.key(), (roster.weekMinutes(e, it.key()) - emp.usualHours.raw() * 60 / 10000) / 60.0, 0};
                f.firstColumn = int(m_colLower.size());
                const double step = fairnessStepMinutes / 60.0;
                for (int side = 0; side < 2; ++side) {
                    for (int s = 0; s <= fairnessSteps; ++s)
                        addColumn(0, s < fairnessSteps ? step : COIN_DBL_MAX, false);
                }
                // hours - over + under = usual - placed
                std::vector<std::pair<int, double>> t;
                for (int c : it.value())
                    t.emplace_back(c, lengthMinutes(shiftOf(c)) / 60.0);
                for (int s = 0; s <= fairnessSteps; ++s) {
                    t.emplace_back(f.firstColumn + s, -1.0);
                    t.emplace_back(f.firstColumn + fairnessSteps + 1 + s, 1.0);
                }
                addRow(t, -f.fixedHours, -f.fixedHours);
                m_fairness.push_back(f);
            }
        }

        const size_t cols = m_colLower.size();
        m_fillObjective.assign(cols, 0);
        m_fairObjective.assign(cols, 0);
        m_costObjective.assign(cols, 0);
        // Filling one more shift outweighs every preference together.
        const double fillWeight = n + 1;
        // In a re-plan a shift worked now stays worked before any open one
        // is filled; keeping its employee is worth a cent, so that it moves
        // only for a gain and the fewest shifts change hands.
        const double workedWeight = fillWeight * (n + 1);
        constexpr double keepBonus = 0.01;
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            const Employee& emp = m_instance.employees[m_pairs[p].employee];
            const OpenShift& s = m_instance.shifts[m_pairs[p].shift];
            m_fillObjective[p] = -(fillWeight + (isPreferred(emp, s) ? 1 : 0) + (s.current != 0 ? workedWeight : 0));
            m_costObjective[p] = costOf(emp, s).toDouble() - (s.current == emp.serverId ? keepBonus : 0);
        }
        for (const FairnessColumns& f : m_fairness) {
            for (int k = 0; k <= fairnessSteps; ++k) {
                m_fairObjective[size_t(f.firstColumn + k)] = k + 1;
                m_fairObjective[size_t(f.firstColumn + fairnessSteps + 1 + k)] = k + 1;
            }
        }

        CoinPackedMatrix rows(false, m_elementRow.data(), m_elementColumn.data(), m_element.data(),
                                    CoinBigIndex(m_element.size()));
        rows.setDimensions(int(m_rowLower.size()), int(cols));
        m_lp.messageHandler()->setLogLevel(0);
        m_lp.loadProblem(rows, m_colLower.data(), m_colUpper.data(), m_costObjective.data(), m_rowLower.data(),
                         m_rowUpper.data());
        for (size_t c = 0; c < cols; ++c) {
            if (m_integer[c])
                m_lp.setInteger(int(c));
        }
    }

    // The relaxation's answer made whole: the pairs it takes most fully go
    // first, each while the rules still allow it. Often close to the best,
    // and found in a fraction of the time the search needs for it.
    QHash<int, int> roundedRelaxation(const SolveControl& control, double seconds)
    {
        QElapsedTimer timer;
        timer.start();
        QHash<int, int> assigned;
        if (m_pairs.empty())
            return assigned;
        m_lp.setObjective(m_fillObjective.data());
        m_lp.initialSolve();
        if (!m_lp.isProvenOptimal())
            return assigned;
        // Dive: fix the pairs the relaxation takes (nearly) whole, solve
        // again, until it takes whole pairs only or stops moving.
        std::vector<int> fixed;
        for (int round = 0; round < 60; ++round) {
            if (timer.nsecsElapsed() / 1e9 > seconds || (control.cancel && control.cancel->load()))
                break;
            const double* x = m_lp.getColSolution();
            int best = -1;
            std::vector<int> batch;
            for (size_t p = 0; p < m_pairs.size(); ++p) {
                if (m_lp.getColLower()[p] > 0.5 || x[p] < 1e-6)
                    continue;
                if (x[p] > 0.999)
                    batch.push_back(int(p));
                else if (best < 0 || x[p] > x[best])
                    best = int(p);
            }
            if (best < 0)
                break;
            for (int p : batch) {
                fixed.push_back(p);
                m_lp.setColLower(p, 1);
            }
            // Then the fractional ones the relaxation leans to most.
            std::vector<int> lean;
            for (size_t p = 0; p < m_pairs.size(); ++p)
                if (m_lp.getColLower()[p] < 0.5 && x[p] >= std::min(0.6, x[best]))
                    lean.push_back(int(p));
            for (int p : lean)
                m_lp.setColLower(p, 1);
            m_lp.resolve();
            if (!m_lp.isProvenOptimal()) {
                for (int p : lean)
                    m_lp.setColLower(p, 0);
                m_lp.setColLower(best, 1);
                m_lp.resolve();
                if (!m_lp.isProvenOptimal()) {
                    m_lp.setColLower(best, 0);
                    m_lp.resolve();
                    break;
                }
                fixed.push_back(best);
            } else {
                fixed.insert(fixed.end(), lean.begin(), lean.end());
            }
        }
        std::vector<double> dive(m_lp.getColSolution(), m_lp.getColSolution() + m_lp.getNumCols());
        for (int p : fixed)
            m_lp.setColLower(p, 0);
        const double* x = dive.data();
        std::vector<int> order(m_pairs.size());
        for (size_t p = 0; p < order.size(); ++p)
            order[p] = int(p);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return std::pair(-x[a], m_costObjective[size_t(a)]) < std::pair(-x[b], m_costObjective[size_t(b)]);
        });
        Roster roster(m_instance);
        for (int p : order) {
            const OpenShift& s = m_instance.shifts[m_pairs[size_t(p)].shift];
            const int e = m_pairs[size_t(p)].employee;
            if (x[p] < 1e-6 || assigned.contains(s.id) || roster.broken(e, s))
                continue;
            roster.place(e, s);
            assigned.insert(s.id, m_instance.employees[e].serverId);
        }
        return assigned;
    }

    // The model's columns for an assignment that keeps the rules.
    std::vector<double> columnsOf(const QHash<int, int>& assigned) const
    {
        std::vector<double> x(m_colLower.size(), 0.0);
        QHash<QPair<int, QDate>, double> weekHours;
        QSet<QPair<int, QDate>> days;
        const Roster roster(m_instance);
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            const OpenShift& s = m_instance.shifts[m_pairs[p].shift];
            if (assigned.value(s.id, -1) != m_instance.employees[m_pairs[p].employee].serverId)
                continue;
            x[p] = 1;
            weekHours[{m_pairs[p].employee, roster.weekOf(s.start.date())}] += lengthMinutes(s) / 60.0;
            days.insert({m_pairs[p].employee, s.start.date()});
        }
        for (const DayColumn& d : m_dayColumns)
            x[size_t(d.column)] = days.contains({d.employee, d.day}) ? 1 : 0;
        const double step = fairnessStepMinutes / 60.0;
        for (const FairnessColumns& f : m_fairness) {
            double off = weekHours.value({f.employee, f.week}) + f.fixedHours;
            const int side = off >= 0 ? 0 : 1;
            off = std::abs(off);
            for (int k = 0; k <= fairnessSteps && off > 0; ++k) {
                const double part = k < fairnessSteps ? std::min(off, step) : off;
                x[size_t(f.firstColumn + side * (fairnessSteps + 1) + k)] = part;
                off -= part;
            }
        }
        return x;
    }

    // The solver's own name of a column, as a start is given by names.
    static std::string columnName(int column)
    {
        char name[16];
        std::snprintf(name, sizeof name, "C%07d", column);
        return name;
    }

    static double value(const std::vector<double>& objective, const std::vector<double>& x)
    {
        double v = 0;
        for (size_t i = 0; i < x.size(); ++i)
            v += objective[i] * x[i];
        return v;
    }

    struct DayColumn {
        int employee;
        QDate day;
        int column;
    };

    const Instance& m_instance;
    std::vector<Pair> m_pairs; // column p is the pair p
    std::vector<DayColumn> m_dayColumns;
    std::vector<FairnessColumns> m_fairness;
    std::vector<double> m_colLower, m_colUpper, m_rowLower, m_rowUpper;
    std::vector<bool> m_integer;
    std::vector<int> m_elementRow, m_elementColumn;
    std::vector<double> m_element;
    std::vector<double> m_fillObjective, m_fairObjective, m_costObjective;
    OsiClpSolverInterface m_lp;
};

class ExactSolver : public Solver {
public:
    Result solve(const Instance& instance, const SolveControl& control) override
    {
        QElapsedTimer timer;
        timer.start();
        // The better of two greedy answers is a first solution to improve
        // on: in order of start, and the shifts fewest can take first.
        Result start = greedySolver()->solve(instance, control);
        const Roster roster(instance);
        QHash<int, int> takers;
        for (const OpenShift& s : instance.shifts) {
            for (int e = 0; e < instance.employees.size(); ++e)
                takers[s.id] += roster.broken(e, s) ? 0 : 1;
        }
        QList<OpenShift> scarceFirst = instance.shifts;
        std::stable_sort(scarceFirst.begin(), scarceFirst.end(), [&](const OpenShift& a, const OpenShift& b) {
            return std::pair(takers.value(a.id), a.start) < std::pair(takers.value(b.id), b.start);
        });
        const QHash<int, int> scarce = greedyAssign(instance, scarceFirst);
        if (scarce.size() > start.assigned.size())
            start.assigned = scarce;
        Model model(instance);
        // The limit holds for the whole fill, these first steps included.
        Result r = model.solve(control, control.secondsLimit - timer.nsecsElapsed() / 1e9, start.assigned);
        r.seconds = timer.nsecsElapsed() / 1e9;
        return r;
    }
};

} // namespace

std::unique_ptr<Solver> exactSolver()
{
    return std::make_unique<ExactSolver>();
}

} // namespace Autofill
