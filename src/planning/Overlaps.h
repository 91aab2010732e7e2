#pragma once

#include "data/Decimal4.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// Double booking: two shifts of one employee that share some time, in any
// schedule and any position. Shifts that only touch (one ends as the other
// starts) share none.
namespace Planning {

struct ShiftSpan {
    int id = 0;
    int serverId = 0;
    QDateTime start; // wall clock, Qt::UTC
    QDateTime end;
    QString positionName;
    QString scheduleName;
    int positionId = 0;
    int schedulerId = 0;
    Decimal4 hours; // as stored with the shift
};

bool overlap(const ShiftSpan& a, const ShiftSpan& b);

// For each shift of shown that overlaps anything in all, what it overlaps,
// earliest first. all may hold the shown shifts themselves.
QHash<int, QList<ShiftSpan>> overlapsOf(const QList<ShiftSpan>& shown, const QList<ShiftSpan>& all);

// "9:00 AM-6:30 PM (Server) in Demo Week"
QString describe(const ShiftSpan& s);
// "Ann Lee is already on 9:00 AM-6:30 PM (Server) in Demo Week. Save anyway?"
QString alreadyOnQuestion(const QString& employee, const ShiftSpan& other);

} // namespace Planning
