/*
 * Builds the week grid's marks, one CellMarks per employee and day that has any. For each row on
 * file it gathers the employee's facts, resolves the row's shifts and finds their double bookings
 * once, then for each day collects time off that is not refused and reaches into the day,
 * unavailable stretches, and each shift's broken rules and overlaps. A shift-to-cell index lets
 * noticeFor find a shift's marks again after a change; usualShift picks the commonest position and
 * hours from history.
 */
#include "WeekMarks.h"

#include "WhoCanTake.h"

#include <map>
#include <tuple>

namespace Planning {

bool CellMarks::approvedOff() const
{
    return std::any_of(timeOff.begin(), timeOff.end(), [](const TimeOff& t) { return t.state == TimeOff::Approved; });
}

bool CellMarks::requestedOff() const
{
    return std::any_of(timeOff.begin(), timeOff.end(), [](const TimeOff& t) { return t.state == TimeOff::Requested; });
}

namespace {

QString clock(int minute)
{
    // Minute 1440 reads "24:00", as the end of a stretch running to midnight.
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QChar(u'0')).arg(minute % 60, 2, 10, QChar(u'0'));
}

QString stamp(const QDateTime& t)
{
    return t.date().toString(QStringLiteral("MM/dd/yyyy")) + u' ' + t.time().toString(QStringLiteral("HH:mm"));
}

QString describeAll(const QList<ShiftSpan>& spans)
{
    QStringList parts;
    for (const ShiftSpan& o : spans)
        parts << describe(o);
    return parts.join(QStringLiteral("; "));
}

} // namespace

QStringList CellMarks::reasons() const
{
    // Reasons are listed time off first, then unavailability, then double bookings, then broken
    // rules.
    QStringList out;
    for (const TimeOff& t : timeOff) {
        QString s = QStringLiteral("Time off (") + stateName(t.state) + QStringLiteral(") from ") + stamp(t.start)
            + QStringLiteral(" to ") + stamp(t.end);
        // A reason that is blank after trimming adds nothing after the dates.
        if (!t.reason.trimmed().isEmpty())
            s += QStringLiteral(": ") + t.reason.trimmed();
        out << s;
    }
    for (const MinuteSpan& u : unavailable)
        out << QStringLiteral("Unavailable ") + clock(u.start) + u'-' + clock(u.end);
    for (auto it = overlaps.begin(); it != overlaps.end(); ++it)
        out << QStringLiteral("Double booked: also on ") + describeAll(*it);
    for (const QList<Verdict>& vs : breaks)
        for (const Verdict& v : vs)
            out << v.sentence;
    return out;
}

WeekMarks WeekMarks::build(const WeekOverview& week, const QList<ShiftSpan>& around,
                           const QHash<int, StaffRecords>& records, const Limits& limits)
{
    WeekMarks m;
    // Points into around, which outlives every use inside build.
    QHash<qint64, const ShiftSpan*> byId;
    for (const ShiftSpan& s : around)
        byId.insert(s.id, &s);
    for (const WeekOverview::Row& row : week.rows()) {
        if (!row.onFile)
            continue;
        m.m_names.insert(row.serverId, row.name);
        const EmployeeFacts facts = factsOf(row.serverId, row.name, true, around, records.value(row.serverId));
        QList<ShiftSpan> mine;
        for (const auto& cell : row.cells)
            for (int i : cell) {
                const ShiftRecord& r = week.shifts()[i];
                // A shift found among around is used as read there; otherwise its span is made
                // from the week's own record.
                const ShiftSpan* known = byId.value(r.shiftId);
                ShiftSpan s = known ? *known : ShiftSpan{int(r.shiftId), r.serverId, r.start, r.end, r.position,
                                                         week.schedule().name, r.positionId, week.schedule().scheduleId,
                                                         r.hours};
                mine.append(s);
            }
        const QHash<int, QList<ShiftSpan>> overlaps = overlapsOf(mine, facts.shifts);
        for (size_t d = 0; d < week.days().size(); ++d) {
            const QDate day = week.days()[d];
            CellMarks c;
            const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
            for (const TimeOff& t : facts.timeOff)
                if (t.state != TimeOff::Refused && t.start < midnight.addDays(1) && midnight < t.end)
                    c.timeOff.append(t);
            // Spans from approved time off are skipped here because the time off itself is already
            // in the cell's timeOff.
            for (const MinuteSpan& b : blockedOn(day, facts))
                if (!b.timeOff)
                    c.unavailable.append(b);
            for (int i : row.cells[d]) {
                const ShiftRecord& r = week.shifts()[i];
                QList<Verdict> broken = check({int(r.shiftId), r.serverId, r.start, r.end, r.hours}, facts, limits);
                // Double bookings are told through overlaps, so the AlreadyOn verdict would repeat
                // them.
                broken.removeIf([](const Verdict& v) { return v.reason == Reason::AlreadyOn; });
                if (!broken.isEmpty())
                    c.breaks.insert(r.shiftId, broken);
                if (overlaps.contains(int(r.shiftId)))
                    c.overlaps.insert(r.shiftId, overlaps.value(int(r.shiftId)));
                m.m_cellOfShift.insert(r.shiftId, {row.serverId, day});
            }
            // Cells with no marks are not stored, which is why at() gives nullptr for them.
            if (!c.empty())
                m.m_cells.insert({row.serverId, day}, c);
        }
    }
    return m;
}

const CellMarks* WeekMarks::at(int serverId, QDate day) const
{
    const auto it = m_cells.constFind({serverId, day});
    return it == m_cells.cend() ? nullptr : &*it;
}

QString WeekMarks::noticeFor(qint64 shiftId) const
{
    const auto where = m_cellOfShift.constFind(shiftId);
    if (where == m_cellOfShift.cend())
        return QString();
    // The cell can be missing when the shift broke nothing and overlapped nothing.
    const CellMarks* c = at(where->first, where->second);
    if (!c)
        return QString();
    QStringList parts;
    if (c->overlaps.contains(shiftId))
        parts << m_names.value(where->first) + QStringLiteral(" is now double booked: also on ")
                + describeAll(c->overlaps.value(shiftId)) + u'.';
    for (const Verdict& v : c->breaks.value(shiftId))
        parts << (v.sentence.endsWith(u'.') ? v.sentence : v.sentence + u'.');
    return parts.join(u' ');
}

std::optional<UsualShift> usualShift(const QList<ShiftSpan>& history)
{
    // (position, start, end) -> how often, and when last
    std::map<std::tuple<int, int, int>, std::pair<int, QDateTime>> seen;
    for (const ShiftSpan& s : history) {
        // Only the times of day enter the key, so the same hours on different dates count
        // together.
        auto& e = seen[{s.positionId, s.start.time().msecsSinceStartOfDay(), s.end.time().msecsSinceStartOfDay()}];
        ++e.first;
        if (!e.second.isValid() || e.second < s.start)
            e.second = s.start;
    }
    const std::pair<const std::tuple<int, int, int>, std::pair<int, QDateTime>>* best = nullptr;
    for (const auto& e : seen)
        if (!best || e.second.first > best->second.first
            || (e.second.first == best->second.first && e.second.second > best->second.second))
            best = &e;
    // An empty history has no usual shift.
    if (!best)
        return std::nullopt;
    return UsualShift{std::get<0>(best->first), QTime::fromMSecsSinceStartOfDay(std::get<1>(best->first)),
                      QTime::fromMSecsSinceStartOfDay(std::get<2>(best->first))};
}

} // namespace Planning
