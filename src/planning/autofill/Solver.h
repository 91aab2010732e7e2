#pragma once

#include "Instance.h"

#include <atomic>
#include <memory>

// A way to fill open shifts: instance in, assignment and the reasons for the
// shifts left open out. Every solver keeps every hard rule (see Roster.h).
namespace Autofill {

struct SolveControl {
    double secondsLimit = 5;
    double relativeGap = 0.001;
    const std::atomic_bool* cancel = nullptr; // set from another thread to stop
};

class Solver {
public:
    virtual ~Solver() = default;
    virtual Result solve(const Instance& instance, const SolveControl& control) = 0;
};

// Shift by shift in the order given, each to the employee who prefers it,
// then the one it brings closest to usual hours, then the cheapest.
QHash<int, int> greedyAssign(const Instance& instance, const QList<OpenShift>& order);

// Shift by shift in order of start: the employee who prefers it, then the one
// it brings closest to usual hours, then the cheapest. Fast, never proved best.
std::unique_ptr<Solver> greedySolver();
// A mixed-integer programme solved exactly by COIN-OR CBC, goal after goal:
// most shifts filled and preferences kept, then the fairest hours, then the
// lowest cost.
std::unique_ptr<Solver> exactSolver();

} // namespace Autofill
