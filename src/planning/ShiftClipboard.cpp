#include "ShiftClipboard.h"

#include <algorithm>

namespace Planning {

namespace {

// The earliest shift: what a paste places, the others follow it.
const ShiftStore::Shift& earliest(const QList<ShiftStore::Shift>& shifts)
{
    return *std::min_element(shifts.cbegin(), shifts.cend(), [](const ShiftStore::Shift& a, const ShiftStore::Shift& b) {
        return a.times.start != b.times.start ? a.times.start < b.times.start : a.date < b.date;
    });
}

bool oneEmployee(const QList<ShiftStore::Shift>& shifts)
{
    return std::all_of(shifts.cbegin(), shifts.cend(),
                       [&](const ShiftStore::Shift& s) { return s.serverId == shifts.front().serverId; });
}

} // namespace

ShiftClipboard& ShiftClipboard::shared()
{
    static ShiftClipboard clipboard;
    return clipboard;
}

void ShiftClipboard::set(QList<ShiftStore::Shift> shifts, const QString& text)
{
    m_shifts = std::move(shifts);
    m_text = text;
}

QList<ShiftStore::Shift> ShiftClipboard::placed(const QList<ShiftStore::Shift>& copied, const PasteTarget& target)
{
    if (copied.isEmpty())
        return {};
    const ShiftStore::Shift& first = earliest(copied);
    // Whole days keep the wall-clock times whatever the clocks did
    // between; a new start moves every shift by as much as the first.
    const int days = int(first.date.daysTo(target.day));
    qint64 seconds = 0;
    if (target.start && first.times.start.isValid()) {
        const QDateTime from = first.times.start.addDays(days);
        seconds = from.secsTo(QDateTime(target.day, *target.start, Qt::UTC));
    }
    const bool reassign = target.serverId != 0 && oneEmployee(copied);
    QList<ShiftStore::Shift> out;
    out.reserve(copied.size());
    for (ShiftStore::Shift s : copied) {
        s.id = 0;
        s.schedulerId = target.schedulerId;
        if (reassign)
            s.serverId = target.serverId;
        const QDate startDay = s.times.start.isValid() ? s.times.start.date() : s.date;
        s.times.start = s.times.start.addDays(days).addSecs(seconds);
        s.times.end = s.times.end.addDays(days).addSecs(seconds);
        // A shift belongs to the day it starts on, and stays a day before
        // it when it was kept on the day before its start.
        const int lead = int(s.date.daysTo(startDay));
        s.date = s.times.start.isValid() ? s.times.start.date().addDays(-lead) : s.date.addDays(days);
        out << s;
    }
    return out;
}

QList<ShiftStore::Shift> ShiftClipboard::shiftedByDays(const QList<ShiftStore::Shift>& shifts, int days)
{
    QList<ShiftStore::Shift> out;
    out.reserve(shifts.size());
    for (ShiftStore::Shift s : shifts) {
        s.id = 0;
        s.date = s.date.addDays(days);
        s.times.start = s.times.start.addDays(days);
        s.times.end = s.times.end.addDays(days);
        out << s;
    }
    return out;
}

} // namespace Planning
