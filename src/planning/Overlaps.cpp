#include "Overlaps.h"

#include <QLocale>
#include <algorithm>

namespace Planning {

bool overlap(const ShiftSpan& a, const ShiftSpan& b)
{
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
        std::sort(hits.begin(), hits.end(), [](const ShiftSpan& a, const ShiftSpan& b) { return a.start < b.start; });
        result.insert(s.id, hits);
    }
    return result;
}

QString describe(const ShiftSpan& s)
{
    // Pinned rather than the locale's short time, which may carry a narrow
    // no-break space before AM/PM.
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    const QString f = QStringLiteral("h:mm AP");
    return c.toString(s.start.time(), f) + u'-' + c.toString(s.end.time(), f) + QStringLiteral(" (") + s.positionName
        + QStringLiteral(") in ") + s.scheduleName;
}

QString alreadyOnQuestion(const QString& employee, const ShiftSpan& other)
{
    return employee + QStringLiteral(" is already on ") + describe(other) + QStringLiteral(". Save anyway?");
}

} // namespace Planning
