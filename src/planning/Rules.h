#pragma once

#include "Overlaps.h"
#include "WorkHours.h"
#include "data/AvailabilityStore.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The rules a shift is checked against, each one small named function on
// plain rows that gives its verdict with the sentence that explains it. The
// shift dialog's questions, the notices after a drag, a key move or an undo,
// the week view's marks and "who can take this shift" all ask this list.
namespace Planning {

// "requested", "approved", "refused"
QString stateName(TimeOff::State state);

// What the rules know of one employee: the shifts around the day in
// question (every schedule), availability, time off and own weekly limit.
struct EmployeeFacts {
    int serverId = 0;
    QString name;
    bool active = true;
    QList<ShiftSpan> shifts;
    QList<Availability> availability;
    QList<TimeOff> timeOff;
    std::optional<Decimal4> weeklyLimit; // overrides the preference
};

// The shift in question. id is the shift it replaces, or 0 for a new one.
struct Candidate {
    int id = 0;
    int serverId = 0;
    QDateTime start;
    QDateTime end;
    Decimal4 hours;
    QDate day() const { return start.date(); }
};

enum class Reason { NotActive, TimeOff, Unavailable, AlreadyOn, Rest, DaysInRow, DailyLimit, WeeklyLimit };

struct Verdict {
    Reason reason;
    QString sentence; // "Ann Lee is unavailable Tue 18:00-24:00."
};

using RuleCheck = std::optional<Verdict> (*)(const Candidate&, const EmployeeFacts&, const Limits&);
struct Rule {
    Reason reason;
    const char* name;
    RuleCheck check;
};

// Every rule, in the order their verdicts are told.
const QList<Rule>& rules();
// The verdicts of every rule that the candidate breaks.
QList<Verdict> check(const Candidate& c, const EmployeeFacts& facts, const Limits& limits);
// A short word for a reason, as the "who can take" list shows it.
QString reasonName(Reason r);

std::optional<Verdict> notActive(const Candidate& c, const EmployeeFacts& f, const Limits& l);
std::optional<Verdict> onTimeOff(const Candidate& c, const EmployeeFacts& f, const Limits& l);
std::optional<Verdict> unavailable(const Candidate& c, const EmployeeFacts& f, const Limits& l);
std::optional<Verdict> alreadyOn(const Candidate& c, const EmployeeFacts& f, const Limits& l);
std::optional<Verdict> tooLittleRest(const Candidate& c, const EmployeeFacts& f, const Limits& l);
std::optional<Verdict> tooManyDaysInRow(const Candidate& c, const EmployeeFacts& f, const Limits& l);
std::optional<Verdict> overDailyLimit(const Candidate& c, const EmployeeFacts& f, const Limits& l);
std::optional<Verdict> overWeeklyLimit(const Candidate& c, const EmployeeFacts& f, const Limits& l);

// The stretches of day (minutes from its midnight, up to 1440) in which the
// employee is unavailable or on approved time off: what the timeline shades.
struct MinuteSpan {
    int start = 0;
    int end = 0;
    bool timeOff = false;
};
QList<MinuteSpan> blockedOn(QDate day, const EmployeeFacts& f);

// The employee's hours in the week of day (every schedule), without the
// shift the candidate replaces.
Decimal4 weekHours(const Candidate& c, const EmployeeFacts& f, Qt::DayOfWeek weekStart);

} // namespace Planning
