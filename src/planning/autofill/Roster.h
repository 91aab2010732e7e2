#pragma once

#include "Instance.h"
#include "planning/Rules.h"

#include <QMap>
#include <QSet>
#include <optional>
#include <vector>

// The hard rules of a fill, each one small named check, and the state they
// are checked against: what every employee already works plus what the fill
// has given them so far. The greedy fill, the exact one, the check of a
// proposal and the reasons for a shift left open all ask the same rules.
namespace Autofill {

// Holding the position comes first; the rest are the shop's rules, told
// in the same order as the shift dialog tells them (planning/Rules.h).
enum class Rule {
    Position,
    Inactive,
    TimeOff,
    Unavailable,
    Overlap,
    Rest,
    DaysInRow,
    DailyLimit,
    WeeklyLimit,
};

struct Verdict {
    Rule rule;
    QString sentence; // "on time off", "over 40 h"
};

// Minutes since the epoch of a wall-clock time.
qint64 minuteOf(const QDateTime& t);
int lengthMinutes(const OpenShift& s);
Decimal4 hoursOf(int minutes);
Decimal4 costOf(const Employee& e, const OpenShift& s);
bool isPreferred(const Employee& e, const OpenShift& s);
// A stretch of work: minutes since the epoch, and the day it belongs to.
struct Span {
    qint64 start = 0;
    qint64 end = 0;
    QDate day;
};
Span spanOf(const OpenShift& s);
// Two shifts of one employee clash when they overlap or, on different days,
// leave less rest between them than the shop's rule (a split shift within
// one day is no break of the rest rule, nor are touching shifts).
bool overlaps(const Span& a, const Span& b);
bool clash(const OpenShift& a, const OpenShift& b, int restMinutes);
// How far from fair a week of minutes is against the usual minutes: the
// further off, the more each further hour weighs (convex, so the fill
// spreads hours instead of piling them on one employee).
double unfairness(qint64 minutes, qint64 usualMinutes);
constexpr int fairnessStepMinutes = 240;
constexpr int fairnessSteps = 12;

class Roster {
public:
    explicit Roster(const Instance& instance);

    // The first rule employee (an index into the instance) would break by
    // taking shift, or nothing when it may.
    std::optional<Verdict> broken(int employee, const OpenShift& shift) const;
    void place(int employee, const OpenShift& shift);

    qint64 weekMinutes(int employee, QDate weekStart) const;
    qint64 dayMinutes(int employee, QDate day) const;
    bool worksOn(int employee, QDate day) const;
    QDate weekOf(QDate day) const;

private:
    struct State {
        Planning::EmployeeFacts facts; // what the shop's rules are checked on
        Planning::Limits limits;
        QHash<QDate, qint64> dayMinutes;
        QHash<QDate, qint64> weekMinutes;
        QSet<QDate> days;
    };
    void add(State& st, const QDateTime& start, const QDateTime& end, Decimal4 hours);

    const Instance& m_instance;
    std::vector<State> m_state;
};

// For each open shift not in assigned, why nobody took it, counted per rule
// over the employees who hold its position: "3 Cooks: 2 on time off, 1 over 40 h".
QHash<int, QString> reasonsLeftOpen(const Instance& instance, const QHash<int, int>& assigned);

// Every rule an assignment breaks, as sentences; empty when it keeps them all.
QStringList brokenRules(const Instance& instance, const QHash<int, int>& assigned);

// What a solver hands back for an assignment: the reasons for the shifts
// left open, its cost and the preferences it keeps.
Result resultOf(const Instance& instance, const QHash<int, int>& assigned, Status status, double gap);

} // namespace Autofill
