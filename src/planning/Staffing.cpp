/*
 * Counts, slot by slot across one day, the distinct employees on shift, those per position, and
 * the open shifts still wanting people. Each shift is turned into a range of slot indices, and
 * only those slots are touched; sets of employee ids make someone with two shifts in one slot
 * count once.
 */
#include "Staffing.h"

#include <QMap>
#include <QSet>

namespace Planning {

QList<SlotStaff> staffing(QDate day, int unit, int firstSlot, int slotCount, const QList<StaffedShift>& shifts)
{
    // A negative slotCount gives an empty list; a unit of zero or less gives slotCount empty
    // slots.
    QList<SlotStaff> result(qMax(0, slotCount));
    if (result.isEmpty() || unit <= 0)
        return result;
    const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
    // Each shift marks only the slots it spans, so a busy day stays cheap.
    QList<QMap<int, QSet<int>>> onByPosition(slotCount);
    QList<QSet<int>> on(slotCount);
    QList<int> needed(slotCount, 0);
    const qint64 slotSecs = qint64(unit) * 60;
    const qint64 origin = qint64(firstSlot) * slotSecs;
    for (const StaffedShift& s : shifts) {
        // Seconds from the start of the first slot: a shift starting before it gives a negative a.
        const qint64 a = midnight.secsTo(s.start) - origin;
        const qint64 b = midnight.secsTo(s.end) - origin;
        if (b <= a)
            continue;
        // Floor division for a negative a, then clamped to slot 0: with 900 s slots, a = -100
        // gives -1, then 0.
        const qint64 k0 = qMax<qint64>(0, a >= 0 ? a / slotSecs : -((-a + slotSecs - 1) / slotSecs));
        // b - 1 keeps a shift that ends exactly at a slot's start out of that slot: b = 1800 with
        // 900 s slots ends at slot 1. A shift wholly before or after the slots leaves k1 < k0, so
        // nothing is marked.
        const qint64 k1 = qMin<qint64>(slotCount - 1, (b - 1) >= 0 ? (b - 1) / slotSecs : -1);
        for (qint64 k = k0; k <= k1; ++k) {
            // Open shifts carry no one to deduplicate, so each adds one to needed.
            if (s.open) {
                ++needed[k];
                continue;
            }
            onByPosition[k][s.positionId].insert(s.serverId);
            on[k].insert(s.serverId);
        }
    }
    for (int k = 0; k < slotCount; ++k) {
        result[k].total = int(on[k].size());
        result[k].needed = needed[k];
        // QMap iterates by key, so perPosition comes out in ascending position id.
        for (auto it = onByPosition[k].begin(); it != onByPosition[k].end(); ++it)
            result[k].perPosition.append({it.key(), int(it.value().size())});
    }
    return result;
}

} // namespace Planning
