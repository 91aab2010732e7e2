#pragma once

#include "data/Decimal4.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace Autofill {
struct Instance;
}

// A fill's proposal against the current plan: what each proposed shift adds,
// summed for a day or an employee, and told as "now -> with the proposal".
namespace Planning {

// One open shift of a proposal, as the plan would take it once accepted:
// the employee's hours and their cost at their rate for the position.
struct ProposedShift {
    int openShiftId = 0;
    int serverId = 0;
    QString name;
    QDate day; // of its start, as every shift
    Decimal4 hours;
    Decimal4 cost;
};

// The shifts of instance that assigned gives to someone, in the instance's
// order, priced as the fill prices them.
QList<ProposedShift> proposedShifts(const Autofill::Instance& instance, const QHash<int, int>& assigned);

struct Added {
    int shifts = 0;
    Decimal4 hours;
    Decimal4 cost;
    bool isEmpty() const { return shifts == 0; }
    Added& operator+=(const ProposedShift& s)
    {
        ++shifts;
        hours += s.hours;
        cost += s.cost;
        return *this;
    }
};

// What the proposal adds from first to last (both included): to serverId's
// work, or to everyone's with 0.
Added addedBetween(const QList<ProposedShift>& proposal, QDate first, QDate last, int serverId = 0);

// "32.00 → 40.00", or just "32.00" when nothing is added.
QString nowAndWith(Decimal4 now, Decimal4 added);

} // namespace Planning
