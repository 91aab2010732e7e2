#pragma once

#include "Rules.h"
#include "data/AvailabilityStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

// "Who can take this shift": the employees who hold its position, each with
// the rules the shift would break for them, their hours this week and what
// the shift would cost at their rate.
namespace Planning {

struct OpenShift {
    int id = 0; // the shift being given to someone else; 0 for a new one
    int positionId = 0;
    QDateTime start;
    QDateTime end;
    Decimal4 hours;
};

struct Offer {
    int serverId = 0;
    QString name;
    QList<Verdict> reasons; // empty: nothing against
    Decimal4 weekHours;     // without this shift
    Decimal4 rate;
    Decimal4 cost;          // this shift at their rate
    bool holdsShift = false; // already the shift's employee
};

enum class OfferOrder { FewestHours, LowestCost };

// The days to read for the rules around a shift on day: its week, the days
// in a row on either side and the nights next to it.
struct DaySpan {
    QDate first;
    QDate last;
};
DaySpan daysForRules(QDate day, const Limits& limits);

// Those with no reason first, then by fewest hours this week or by lowest
// cost, then by name.
QList<Offer> rankOffers(const OpenShift& shift, const AvailabilityStore::PositionWeek& week, const Limits& limits,
                        OfferOrder order);
// As rankOffers, reading what it needs from the shop database first.
QList<Offer> whoCanTake(const OpenShift& shift, const Limits& limits, OfferOrder order);

// The facts the rules need about one employee from rows read for a span:
// shifts of anyone, of which the employee's are taken.
EmployeeFacts factsOf(int serverId, const QString& name, bool active, const QList<AvailabilityStore::ShiftRow>& shifts,
                      const StaffRecords& records);
EmployeeFacts factsOf(int serverId, const QString& name, bool active, const QList<ShiftSpan>& shifts,
                      const StaffRecords& records);

} // namespace Planning
