#pragma once

#include "data/Decimal4.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace Autofill {
struct Instance;
}

// A fill's proposal against the current plan: what each proposed change adds
// (or, for a re-planned shift taken from its employee, takes away), summed
// for a day or an employee, and told as "now → with the proposal".
namespace Planning {

// One employee's part in a change of a proposal, as the plan would take it
// once accepted: the hours and their cost at the employee's rate for the
// position; negative for the employee a re-planned shift is taken from.
struct ProposedShift {
    int openShiftId = 0; // the fill's id: an open shift's, or a re-planned shift's (negative)
    int serverId = 0;
    QString name;
    QDate day; // of its start, as every shift
    Decimal4 hours;
    Decimal4 cost;
    bool isGiven() const { return hours.raw() > 0; }
};

// The changes assigned makes to instance, in the instance's order, priced as
// the fill prices them: an open shift given to someone is one part; a shift
// moved to another employee two, taken from the one and given to the other.
QList<ProposedShift> proposedShifts(const Autofill::Instance& instance, const QHash<int, int>& assigned);

struct Added {
    int parts = 0; // any change at all
    int given = 0; // shifts given to someone
    Decimal4 hours;
    Decimal4 cost;
    bool isEmpty() const { return parts == 0; }
    Added& operator+=(const ProposedShift& s)
    {
        ++parts;
        given += s.isGiven() ? 1 : 0;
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
