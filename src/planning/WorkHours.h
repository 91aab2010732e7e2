#pragma once

#include "data/Decimal4.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Hours per employee against the weekly and daily limits. A shift's hours
// count on the day it belongs to (the day of its start).
namespace Planning {

struct Limits {
    Decimal4 weekly = Decimal4::fromRaw(40 * 10000);
    std::optional<Decimal4> daily; // off unless set
    Qt::DayOfWeek weekStart = Qt::Monday;
    // The shop's rules; 0 turns one off.
    int restMinutes = 10 * 60; // between the shifts of two days
    int daysInRow = 6;         // most days worked one after another
};

// The first day of the week that holds day.
QDate weekStartOf(QDate day, Qt::DayOfWeek firstDay);

struct HoursRow {
    int serverId = 0;
    QDate date;
    Decimal4 hours;
};

struct EmployeeHours {
    Decimal4 schedule; // in the open schedule
    Decimal4 week;     // in the week of the chosen day, every schedule
    Decimal4 busiestDay; // the most on one day of that week
    bool overWeek = false;
    bool overDay = false;
    bool over() const { return overWeek || overDay; }
};

// Rows of the week (from any schedule) and the open schedule's totals per
// employee, made into one entry per employee that has any hours.
QHash<int, EmployeeHours> tally(const QList<HoursRow>& weekRows, const QHash<int, Decimal4>& scheduleTotals,
                                QDate chosenDay, const Limits& limits);

// The limit a change of hours takes an employee over: the weekly one
// first; nothing when the change stays within them or does not add hours.
struct LimitBreak {
    bool weekly;
    Decimal4 hours; // after the change, in the week or on the day
    Decimal4 limit;
};
std::optional<LimitBreak> limitBroken(Decimal4 weekBefore, Decimal4 weekAfter, Decimal4 dayBefore, Decimal4 dayAfter,
                                      const Limits& limits);

// What the shift dialog asks before a save that takes an employee over a
// limit; nothing when the save stays within them or does not add hours.
std::optional<QString> limitQuestion(const QString& employee, Decimal4 weekBefore, Decimal4 weekAfter,
                                     Decimal4 dayBefore, Decimal4 dayAfter, const Limits& limits);
// What the timeline says, without stopping the work, after a change on day
// made by moving or stretching a bar took the employee over a limit.
std::optional<QString> limitNotice(const QString& employee, QDate day, Decimal4 weekBefore, Decimal4 weekAfter,
                                   Decimal4 dayBefore, Decimal4 dayAfter, const Limits& limits);

} // namespace Planning
