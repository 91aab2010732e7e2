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

    Result solve(const SolveControl& control, const Result& start)
    {
        QElapsedTimer timer;
        timer.start();
        Result r;
        std::vector<double> incumbent = columnsOf(start.assigned);
        bool proved = true;
        double worstGap = 0;
        bool cancelled = false;

        // Goal after goal: each fixes the best value found and hands its
        // answer to the next as a starting point.
        const std::vector<double>* objectives[] = {&m_fillObjective, &m_fairObjective, &m_costObjective};
        for (const std::vector<double>* objective : objectives) {
            const double left = control.secondsLimit - timer.nsecsElapsed() / 1e9;
            if (left <= 0 || m_pairs.empty()) {
                proved = proved && m_pairs.empty();
                break;
            }
            m_lp.setObjective(objective->data());
            CbcModel model(m_lp);
            model.setLogLevel(0);
            model.messageHandler()->setLogLevel(0);
            model.solver()->messageHandler()->setLogLevel(0);
            StopWhenCancelled stopper(control.cancel);
            model.passInEventHandler(&stopper);
            // The last answer keeps every rule and every goal fixed so far:
            // a start the search only has to improve.
            std::vector<std::pair<std::string, double>> start;
            for (size_t c = 0; c < incumbent.size(); ++c) {
                if (m_integer[c])
                    start.emplace_back(columnName(int(c)), incumbent[c]);
            }
            model.setMIPStart(start);
            CbcSolverUsefulData settings;
            settings.noPrinting_ = true;
            settings.useSignalHandler_ = false;
            CbcMain0(model, settings);
            const QByteArray seconds = QByteArray::number(left, 'f', 3);
            const QByteArray gap = QByteArray::number(control.relativeGap);
            const QByteArray allowable = objective == &m_fillObjective ? "0.5" : "1e-4";
            const char* args[] = {"autofill", "-log", "0", "-timeMode", "elapsed", "-sec", seconds.constData(),
                                  "-ratioGap", gap.constData(), "-allowableGap", allowable.constData(),
                                  // Undoing its preprocessing after a stop on time crashes this CBC.
                                  "-preprocess", "off", "-solve", "-quit"};
            CbcMain1(int(std::size(args)), args, model, [](CbcModel*, int) { return 0; }, settings);
            if (model.bestSolution())
                incumbent.assign(model.bestSolution(), model.bestSolution() + m_lp.getNumCols());
            const double reached = value(*objective, incumbent);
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
                if ((*objective)[size_t(c)] != 0)
                    row.insert(c, (*objective)[size_t(c)]);
            }
            const double slack = objective == &m_fillObjective ? 0.5 : 1e-6 * std::max(1.0, std::abs(reached)) + 1e-6;
            m_lp.addRow(row, -COIN_DBL_MAX, reached + slack);
        }

        for (size_t p = 0; p < m_pairs.size(); ++p) {
            if (incumbent[p] > 0.5)
                r.assigned.insert(m_instance.shifts[m_pairs[p].shift].id, m_instance.employees[m_pairs[p].employee].serverId);
        }
        r.status = cancelled ? Status::Cancelled : proved ? Status::Optimal : Status::Feasible;
        r.gap = proved ? 0 : worstGap;
        r.reasons = reasonsLeftOpen(m_instance, r.assigned);
        total(m_instance, r);
        r.seconds = timer.nsecsElapsed() / 1e9;
        return r;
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

            // The shifts clashing with each one that starts no later form a
            // clique (at most one of them) when they clash among themselves,
            // as they do unless split shifts of one day meet the rest rule;
            // otherwise each pair is kept apart on its own.
            std::vector<int> previous;
            for (size_t i = 0; i < cols.size(); ++i) {
                const Span at = spanOf(shiftOf(cols[i]));
                std::vector<int> before;
                for (size_t j = 0; j < cols.size(); ++j) {
                    const Span other = spanOf(shiftOf(cols[j]));
                    if (j != i && (other.start < at.start || (other.start == at.start && j < i))
                        && clash(other, at, rules.minRestMinutes))
                        before.push_back(cols[j]);
                }
                if (before.empty())
                    continue;
                bool clique = true;
                for (size_t a = 0; a < before.size() && clique; ++a) {
                    for (size_t b = a + 1; b < before.size() && clique; ++b)
                        clique = clash(spanOf(shiftOf(before[a])), spanOf(shiftOf(before[b])), rules.minRestMinutes);
                }
                if (!clique) {
                    for (int c : before)
                        addRow({{c, 1.0}, {cols[i], 1.0}}, -COIN_DBL_MAX, 1);
                    continue;
                }
                before.push_back(cols[i]);
                std::sort(before.begin(), before.end());
                if (std::includes(previous.begin(), previous.end(), before.begin(), before.end()))
                    continue;
                std::vector<std::pair<int, double>> t;
                for (int c : before)
                    t.emplace_back(c, 1.0);
                addRow(t, -COIN_DBL_MAX, 1);
                previous = before;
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
            if (emp.dailyLimit)
                limitRows(byDay, emp.dailyLimit->raw() * 60 / 10000, [&](QDate d) { return roster.dayMinutes(e, d); });
            limitRows(byWeek, emp.weeklyLimit.raw() * 60 / 10000, [&](QDate w) { return roster.weekMinutes(e, w); });

            // Days in a row: a day worked is one the employee has any shift on.
            if (rules.maxDaysInRow > 0) {
                // When a day's candidates all clash, at most one is taken and
                // their sum is the day worked; otherwise a column says it.
                QMap<QDate, std::vector<std::pair<int, double>>> dayTerms;
                for (auto it = byDay.begin(); it != byDay.end(); ++it) {
                    const std::vector<int>& day = it.value();
                    bool oneOnly = true;
                    for (size_t a = 0; a < day.size() && oneOnly; ++a) {
                        for (size_t b = a + 1; b < day.size() && oneOnly; ++b) {
                            oneOnly = overlaps(spanOf(shiftOf(day[a])), spanOf(shiftOf(day[b])));
                        }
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
                    for (int k = 0; k < span; ++k) {
                        const QDate d = from.addDays(k);
                        if (roster.worksOn(e, d)) {
                            ++fixed;
                        } else if (dayTerms.contains(d)) {
                            ++open;
                            for (const auto& term : dayTerms.value(d))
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
                    for (int k = 0; k <= fairnessSteps; ++k)
                        addColumn(0, k < fairnessSteps ? step : COIN_DBL_MAX, false);
                }
                // hours - over + under = usual - placed
                std::vector<std::pair<int, double>> t;
                for (int c : it.value())
                    t.emplace_back(c, lengthMinutes(shiftOf(c)) / 60.0);
                for (int k = 0; k <= fairnessSteps; ++k) {
                    t.emplace_back(f.firstColumn + k, -1.0);
                    t.emplace_back(f.firstColumn + fairnessSteps + 1 + k, 1.0);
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
        for (size_t p = 0; p < m_pairs.size(); ++p) {
            const Employee& emp = m_instance.employees[m_pairs[p].employee];
            const OpenShift& s = m_instance.shifts[m_pairs[p].shift];
            m_fillObjective[p] = -(fillWeight + (isPreferred(emp, s) ? 1 : 0));
            m_costObjective[p] = costOf(emp, s).toDouble();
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
        SolveControl rest = control;
        rest.secondsLimit -= timer.nsecsElapsed() / 1e9;
        Result r = model.solve(rest, start);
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
