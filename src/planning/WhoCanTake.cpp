/*
 * Answers "who can take this shift" for one position. whoCanTake reads the position's week over
 * the dates daysForRules gives, and rankOffers does the rest. It groups the shift rows by
 * employee, builds each holder's EmployeeFacts through factsOf, checks the shift against them and
 * sorts the offers.
 */
#include "WhoCanTake.h"

#include <algorithm>

namespace Planning {

DaySpan daysForRules(QDate day, const Limits& limits)
{
    // The span covers the whole week of day and daysInRow days on each side. For a Wednesday with
    // a Monday week start and daysInRow 6, it runs from the Thursday before to the Tuesday after.
    // The max with 1 keeps one neighbouring day on each side even when daysInRow is 0.
    const QDate week = weekStartOf(day, limits.weekStart);
    const int reach = std::max(1, limits.daysInRow);
    return {std::min(week, day.addDays(-reach)), std::max(week.addDays(6), day.addDays(reach))};
}

EmployeeFacts factsOf(int serverId, const QString& name, bool active, const QList<ShiftSpan>& shifts,
                      const StaffRecords& records)
{
    EmployeeFacts f;
    f.serverId = serverId;
    f.name = name;
    f.active = active;
    f.availability = records.availability;
    f.timeOff = records.timeOff;
    f.weeklyLimit = records.weeklyLimit;
    // Shifts of other employees are dropped, so callers may pass the rows of everyone.
    for (const ShiftSpan& s : shifts)
        if (s.serverId == serverId)
            f.shifts.append(s);
    return f;
}

EmployeeFacts factsOf(int serverId, const QString& name, bool active, const QList<AvailabilityStore::ShiftRow>& shifts,
                      const StaffRecords& records)
{
    QList<ShiftSpan> spans;
    for (const AvailabilityStore::ShiftRow& r : shifts) {
        if (r.serverId != serverId)
            continue;
        ShiftSpan s;
        s.id = r.id;
        s.serverId = r.serverId;
        s.start = r.start;
        s.end = r.end;
        s.positionId = r.positionId;
        s.schedulerId = r.schedulerId;
        s.positionName = r.positionName;
        s.scheduleName = r.scheduleName;
        s.hours = r.hours;
        spans.append(s);
    }
    // Converts the rows to ShiftSpans field by field, so both overloads keep the same filtering.
    return factsOf(serverId, name, active, spans, records);
}

QList<Offer> rankOffers(const OpenShift& shift, const AvailabilityStore::PositionWeek& week, const Limits& limits,
                        OfferOrder order)
{
    QHash<int, QList<AvailabilityStore::ShiftRow>> byServer;
    int holder = 0;
    for (const auto& s : week.shifts) {
        byServer[s.serverId].append(s);
        // With id 0 (a new shift) no row matches, so holder stays 0.
        if (shift.id != 0 && s.id == shift.id)
            holder = s.serverId;
    }
    QList<Offer> offers;
    offers.reserve(week.holders.size());
    for (const AvailabilityStore::Holder& h : week.holders) {
        EmployeeFacts f = factsOf(h.serverId, h.name, h.active, byServer.value(h.serverId), week.records.value(h.serverId));
        // When the holder carries its own weekly limit, it replaces the one from the staff
        // records.
        if (h.weeklyLimit)
            f.weeklyLimit = h.weeklyLimit;
        const Candidate c{shift.id, h.serverId, shift.start, shift.end, shift.hours};
        Offer o;
        o.serverId = h.serverId;
        o.name = h.name;
        o.holdsShift = holder == h.serverId;
        o.reasons = check(c, f, limits);
        o.weekHours = weekHours(c, f, limits.weekStart);
        o.rate = h.rate;
        o.cost = h.rate * shift.hours;
        offers.append(std::move(o));
    }
    std::stable_sort(offers.begin(), offers.end(), [order](const Offer& a, const Offer& b) {
        // Offers with no reasons go before any offer with reasons. Only then does the chosen order
        // apply: week hours or cost ascending, then the locale's name order.
        if (a.reasons.isEmpty() != b.reasons.isEmpty())
            return a.reasons.isEmpty();
        const auto key = [order](const Offer& o) { return order == OfferOrder::FewestHours ? o.weekHours : o.cost; };
        if (key(a) != key(b))
            return key(a) < key(b);
        return a.name.localeAwareCompare(b.name) < 0;
    });
    return offers;
}

QList<Offer> whoCanTake(const OpenShift& shift, const Limits& limits, OfferOrder order)
{
    const DaySpan days = daysForRules(shift.start.date(), limits);
    return rankOffers(shift, AvailabilityStore().positionWeek(shift.positionId, days.first, days.last), limits, order);
}

} // namespace Planning
