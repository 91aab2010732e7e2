#pragma once

#include "Overlaps.h"
#include "WorkHours.h"
#include "data/AvailabilityStore.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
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
    // Dated stretches of unavailability besides the weekly pattern, as a
    // fill of open shifts lays the pattern on the days it covers.
    QList<QPair<QDateTime, QDateTime>> unavailableStretches;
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
// The first of them, or nothing when the candidate keeps every rule.
std::optional<Verdict> firstBroken(const Candidate& c, const EmployeeFacts& facts, const Limits& limits);
// A short word for a reason, as the "who can take" list shows it.
QString reasonName(Reason r);
// A verdict told in a few words, as a count of employees reads it: "on time
// off", "short of 10 h rest", "over 40 h".
QString brief(Reason r, const EmployeeFacts& f, const Limits& l);

// The rest between two shifts, when it is shorter than the shop's rule:
// its minutes. Nothing for shifts of one day (a split shift), overlapping
// ones (their own rule) and touching ones (one stretch of work).
std::optional<qint64> shortRest(const QDateTime& firstStart, const QDateTime& firstEnd, const QDateTime& secondStart,
                                const QDateTime& secondEnd, int restMinutes);
// The employee's own weekly limit, or the shop's.
Decimal4 weeklyLimitOf(const EmployeeFacts& f, const Limits& l);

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
