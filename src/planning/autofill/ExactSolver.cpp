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
#include <numeric>
#include <tuple>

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
    int shift; // index into the instance's shifts: the first of its kind
    int kind;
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
        std::vector<double> incumbent = columnsOf(start);
        bool proved = true;
        double worstGap = 0;
        bool cancelled = false;

        // Goal after goal: each fixes the best value found and hands its
        // answer to the next as a starting point. The first goal may take
        // the most of the time, as filling a shift outweighs all the rest;
        // fairness next, as its search also leans to the cheaper answers.
        const Goal goals[] = {
            {&m_fillObjective, &m_fillObjective, 0.6, m_fillQuantum, 0, m_fillQuantum},
            {&m_fairObjective, &m_fairThenCostObjective, 0.8, m_fairQuantum, m_fairTieRoom, m_fairTieWeight * m_costQuantum},
            {&m_costObjective, &m_costObjective, 1.0, m_costQuantum, 0, m_costQuantum}};
        for (const Goal& goal : goals) {
            if (m_pairs.empty())
                break;
            const std::vector<double>& objective = *goal.objective;
            const double left = secondsLeft - timer.nsecsElapsed() / 1e9;
            m_lp.setObjective(goal.search->data());
            double lowest = -COIN_DBL_MAX; // no search's answer is below it
            if (left > 0.05) {
                CbcModel model(m_lp);
                search(model, control, goal, left * goal.share, incumbent);
                if (model.bestSolution())
                    incumbent.assign(model.bestSolution(), model.bestSolution() + m_lp.getNumCols());
                lowest = model.getBestPossibleObjValue();
                // A search that ran to its end stopped within its gaps of
                // the best, whatever bound it last kept.
                if (model.isProvenOptimal() && !model.isSecondsLimitReached() && model.bestSolution()) {
                    const double best = model.getObjValue();
                    lowest = std::max(lowest, best - std::max(allowableGap(goal), control.relativeGap * std::abs(best)));
                }
            } else {
                // No time to search: the relaxation still says how far off
                // the answer may be.
                m_lp.initialSolve();
                if (m_lp.isProvenOptimal())
                    lowest = m_lp.getObjValue();
            }
            const double reached = value(objective, incumbent);
            // Proved only when no better multiple of the quantum is left; a
            // search stopped at its relative gap says how far it may be off.
            if (lowest < -1e20) {
                proved = false;
                worstGap = std::max(worstGap, 1.0);
            } else {
                const double bound = std::ceil((lowest - goal.tieRoom) / goal.quantum - 1e-6) * goal.quantum;
                if (reached > bound + 1e-6 * goal.quantum) {
                    proved = false;
                    worstGap = std::max(worstGap, (reached - bound) / std::max(std::abs(reached), 1e-9));
                }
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
            // Half a quantum: room for rounding, none for a worse answer.
            m_lp.addRow(row, -COIN_DBL_MAX, reached + goal.quantum / 2);
        }

        QHash<int, int> assigned;
        std::vector<size_t> handedOut(m_kinds.size(), 0);
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            const std::vector<int>& alike = m_kinds[size_t(m_pairs[p].kind)];
            size_t& next = handedOut[size_t(m_pairs[p].kind)];
            if (incumbent[p] > 0.5 && next < alike.size())
                assigned.insert(m_instance.shifts[alike[next++]].id, m_instance.employees[m_pairs[p].employee].serverId);
        }
        return resultOf(m_instance, assigned, cancelled ? Status::Cancelled : proved ? Status::Optimal : Status::Feasible,
                        proved ? 0 : worstGap);
    }

private:
    struct Goal {
        const std::vector<double>* objective;
        const std::vector<double>* search; // the objective with what breaks its ties
        double share;   // of the time left when it starts
        double quantum; // every whole answer's value is a multiple of it
        double tieRoom; // the most the ties add to the search's value
        double step;    // the least change of the search's value worth a new answer
    };

    static double allowableGap(const Goal& goal) { return goal.quantum * (goal.tieRoom > 0 ? 0.5 : 0.999); }

    // CBC on one goal from the last answer on, for at most seconds.
    void search(CbcModel& model, const SolveControl& control, const Goal& goal, double seconds,
                const std::vector<double>& incumbent)
    {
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
        const QByteArray limit = QByteArray::number(seconds, 'f', 3);
        const QByteArray gap = QByteArray::number(control.relativeGap);
        // A bound within one quantum of the answer proves it; with ties
        // broken, within half of one, as the ties add less than half.
        const QByteArray allowable = QByteArray::number(allowableGap(goal), 'g', 12);
        const QByteArray increment = QByteArray::number(goal.step * 0.999, 'g', 12);
        const char* args[] = {"autofill", "-log", "0", "-timeMode", "elapsed", "-sec", limit.constData(),
                              "-ratioGap", gap.constData(), "-allowableGap", allowable.constData(),
                              "-increment", increment.constData(),
                              // Undoing its preprocessing after a stop on time crashes this CBC.
                              "-preprocess", "off", "-solve", "-quit"};
        CbcMain1(int(std::size(args)), args, model, [](CbcModel*, int) { return 0; }, settings);
    }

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
        // Shifts of one position at the same times are alike to every
        // employee: one column per employee and kind of shift, at most as
        // many taken as there are such shifts. Fewer columns, and no search
        // through answers that only swap two alike shifts.
        // A re-planned shift is alike only to one its employee works too.
        QMap<std::tuple<int, QDateTime, QDateTime, int>, int> kindOf;
        for (int s = 0; s < n; ++s) {
            const OpenShift& shift = m_instance.shifts[s];
            const auto key = std::make_tuple(shift.positionId, shift.start, shift.end, shift.current);
            if (!kindOf.contains(key)) {
                kindOf.insert(key, int(m_kinds.size()));
                m_kinds.emplace_back();
            }
            m_kinds[size_t(kindOf.value(key))].push_back(s);
        }
        std::vector<std::vector<int>> ofKind(m_kinds.size());
        std::vector<std::vector<int>> ofEmployee(size_t(m_instance.employees.size()));
        qint64 fairStep = fairnessStepMinutes;
        // Only the pairs the rules allow on their own become columns.
        for (int e = 0; e < m_instance.employees.size(); ++e) {
            for (size_t kind = 0; kind < m_kinds.size(); ++kind) {
                const int s = m_kinds[kind].front();
                if (roster.broken(e, m_instance.shifts[s]))
                    continue;
                const int c = addColumn(0, 1, true);
                m_pairs.push_back({e, s, int(kind)});
                ofKind[kind].push_back(c);
                ofEmployee[size_t(e)].push_back(c);
            }
        }
        for (size_t kind = 0; kind < m_kinds.size(); ++kind) {
            const auto& cols = ofKind[kind];
            if (cols.size() <= m_kinds[kind].size())
                continue;
            std::vector<std::pair<int, double>> t;
            for (int c : cols)
                t.emplace_back(c, 1.0);
            addRow(t, -COIN_DBL_MAX, double(m_kinds[kind].size()));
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
                fairStep = std::gcd(fairStep, roster.weekMinutes(e, it.key()) - emp.usualHours.raw() * 60 / 10000);
                for (int c : it.value())
                    fairStep = std::gcd(fairStep, qint64(lengthMinutes(shiftOf(c))));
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
        // Fill weights and costs come in ten-thousandths and fairness counts
        // whole minutes: all come in steps, and a bound proves an answer when
        // no step fits between them.
        m_fillQuantum = quantumOf(m_fillObjective);
        m_costQuantum = quantumOf(m_costObjective);
        m_fairQuantum = (fairStep > 0 ? fairStep : 1) / 60.0;
        // No answer costs more than every shift at its dearest taker.
        std::vector<double> dearest(m_kinds.size(), 0);
        for (size_t p = 0; p < m_pairs.size(); ++p)
            dearest[size_t(m_pairs[p].kind)] = std::max(dearest[size_t(m_pairs[p].kind)], m_costObjective[p]);
        double mostCost = 0;
        for (size_t kind = 0; kind < m_kinds.size(); ++kind)
            mostCost += dearest[kind] * double(m_kinds[kind].size());
        m_fairTieWeight = mostCost > 0 ? 0.4 * m_fairQuantum / mostCost : 0;
        m_fairTieRoom = m_fairTieWeight * mostCost;

        for (const FairnessColumns& f : m_fairness) {
            for (int k = 0; k <= fairnessSteps; ++k) {
                m_fairObjective[size_t(f.firstColumn + k)] = k + 1;
                m_fairObjective[size_t(f.firstColumn + fairnessSteps + 1 + k)] = k + 1;
            }
        }

        m_fairThenCostObjective = m_fairObjective;
        for (size_t p = 0; p < m_pairs.size(); ++p)
            m_fairThenCostObjective[p] += m_fairTieWeight * m_costObjective[p];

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

    // The model's columns for an assignment that keeps the rules.
    std::vector<double> columnsOf(const QHash<int, int>& assigned) const
    {
        std::vector<double> x(m_colLower.size(), 0.0);
        QHash<QPair<int, QDate>, double> weekHours;
        QSet<QPair<int, QDate>> days;
        const Roster roster(m_instance);
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            const OpenShift& s = m_instance.shifts[m_pairs[p].shift];
            const int serverId = m_instance.employees[m_pairs[p].employee].serverId;
            const std::vector<int>& alike = m_kinds[size_t(m_pairs[p].kind)];
            if (std::none_of(alike.begin(), alike.end(),
                             [&](int a) { return assigned.value(m_instance.shifts[a].id, -1) == serverId; }))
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

    // The greatest step that divides every weight of an objective on the
    // pairs, to a ten-thousandth; one ten-thousandth when there is none.
    double quantumOf(const std::vector<double>& objective) const
    {
        qint64 step = 0;
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            const double scaled = objective[p] * 10000;
            if (std::abs(scaled - std::round(scaled)) > 1e-6)
                return 1e-4;
            step = std::gcd(step, qint64(std::llround(std::abs(scaled))));
        }
        return step > 0 ? step / 10000.0 : 1e-4;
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
    std::vector<std::vector<int>> m_kinds; // alike shifts, by index into the instance's shifts
    std::vector<DayColumn> m_dayColumns;
    std::vector<FairnessColumns> m_fairness;
    std::vector<double> m_colLower, m_colUpper, m_rowLower, m_rowUpper;
    std::vector<bool> m_integer;
    std::vector<int> m_elementRow, m_elementColumn;
    std::vector<double> m_element;
    std::vector<double> m_fillObjective, m_fairObjective, m_costObjective;
    // Fairness first, then a little for the cost, less than one step of
    // fairness: its search leans to the cheaper of equally fair answers and
    // hands the last goal a good start.
    std::vector<double> m_fairThenCostObjective;
    double m_fairTieWeight = 0, m_fairTieRoom = 0;
    double m_fairQuantum = 1.0 / 60;
    double m_costQuantum = 1e-4;
    double m_fillQuantum = 1;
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
        // The search notices its limit only between its steps: a little
        // time is kept back for the last step to end in.
        const double margin = 0.05 * control.secondsLimit;
        Result r = model.solve(control, control.secondsLimit - margin - timer.nsecsElapsed() / 1e9, start.assigned);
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
