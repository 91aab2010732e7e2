/*
 * Finds double bookings by grouping all shifts by employee and testing each shown shift only
 * against its own employee's group, and renders a shift or the already-on question as text.
 */
#include "Overlaps.h"

#include "data/ClockText.h"
#include <algorithm>

namespace Planning {

bool overlap(const ShiftSpan& a, const ShiftSpan& b)
{
    // Strict comparisons at both ends mean shifts that only touch do not overlap; equal ids are
    // one shift, so a shift never overlaps itself.
    return a.serverId == b.serverId && a.id != b.id && a.start < b.end && b.start < a.end;
}

QHash<int, QList<ShiftSpan>> overlapsOf(const QList<ShiftSpan>& shown, const QList<ShiftSpan>& all)
{
    QHash<int, QList<const ShiftSpan*>> byServer;
    for (const ShiftSpan& s : all)
        byServer[s.serverId].append(&s);
    QHash<int, QList<ShiftSpan>> result;
    for (const ShiftSpan& s : shown) {
        QList<ShiftSpan> hits;
        for (const ShiftSpan* other : byServer.value(s.serverId))
            if (overlap(s, *other))
                hits.append(*other);
        if (hits.isEmpty())
            continue;
        // Only shown shifts with at least one hit get an entry, keyed by their id; their hits are
        // ordered by start.
        std::sort(hits.begin(), hits.end(), [](const ShiftSpan& a, const ShiftSpan& b) { return a.start < b.start; });
        result.insert(s.id, hits);
    }
    return result;
}

QString describe(const ShiftSpan& s)
{
    // The timeline's own "9:30 AM", rather than the locale's short time,
    // which may carry a narrow no-break space; and cheap on a busy day.
    const auto clock = [](QTime t) { return ClockText::timeLabel(t.hour() * 60 + t.minute()); };
    return clock(s.start.time()) + u'-' + clock(s.end.time()) + QStringLiteral(" (") + s.positionName
        + QStringLiteral(") in ") + s.scheduleName;
}

QString alreadyOnQuestion(const QString& employee, const ShiftSpan& other)
{
    return employee + QStringLiteral(" is already on ") + describe(other) + QStringLiteral(". Save anyway?");
}

} // namespace Planning
