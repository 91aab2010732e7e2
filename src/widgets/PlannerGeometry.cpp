/*
 * Does the timeline's arithmetic in time and pixels. It turns wall-clock times into minutes or
 * seconds from midnight of the scale's day and maps minutes onto x across the slots shown. itemBar
 * builds a bar clipped to those slots, and hitTest splits the bar into edge zones and a middle.
 * dragDelta snaps a pixel drag to whole units and clamps it with dragLimits and the day-bound
 * limits. freeStretches and freeStretchAt find the gaps between a row's busy ranges, and the label
 * functions pass straight through to ClockText.
 */
#include "PlannerGeometry.h"

#include "data/ClockText.h"

#include <QTime>
#include <algorithm>
#include <cmath>

namespace PlannerGeometry {

namespace {

constexpr qint64 DaySeconds = 86400;

qint64 secondsFromMidnight(QDate day, const QDateTime& t)
{
    // An invalid day falls back to t's own date, so the result is only t's time of day.
    const QDate base = day.isValid() ? day : t.date();
    // Whole days between the base and t's date are added: 01:00 on the next day gives 86400 + 3600
    // = 90000 seconds.
    return base.daysTo(t.date()) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

// Rounds a bound of a drag towards zero onto whole steps, so that a clamped
// move still keeps the item's minutes.
qint64 towardZero(qint64 value, qint64 step)
{
    // Integer division truncates toward zero: with step 900, -1000 becomes -900 and 1000 becomes
    // 900, so a limit is only ever narrowed.
    return value / step * step;
}

} // namespace

double minutesFromMidnight(QDate day, const QDateTime& t)
{
    return double(secondsFromMidnight(day, t)) / 60.0;
}

double minutesToX(const TimeScale& scale, double minutes)
{
    // With unit 60 and firstSlot 8, minute 570 (9:30) maps to (9.5 - 8) * 24 = 36 pixels.
    return (minutes / scale.unit - scale.firstSlot) * SlotWidth;
}

double xToMinutes(const TimeScale& scale, double x)
{
    return (x / SlotWidth + scale.firstSlot) * scale.unit;
}

ItemBar itemBar(const TimeScale& scale, const QDateTime& start, const QDateTime& end, int row, int rowHeight)
{
    ItemBar bar;
    const double s = minutesFromMidnight(scale.day, start);
    const double e = std::max(s, minutesFromMidnight(scale.day, end));
    const double visStart = scale.startMinutes();
    const double visEnd = scale.endMinutes();
    // An item ending exactly at the first visible minute counts as Before, unless it has no
    // length; then it still shows at the left edge.
    if (e < visStart || (e == visStart && s < e)) {
        bar.visibility = Visibility::Before;
        return bar;
    }
    if (s >= visEnd) {
        bar.visibility = Visibility::After;
        return bar;
    }
    bar.clippedLeft = s < visStart;
    bar.clippedRight = e > visEnd;
    double left = minutesToX(scale, std::max(s, visStart));
    double right = minutesToX(scale, std::min(e, visEnd));
    // A bar narrower than MinBarWidth is widened, capped at the slot area's width and shifted
    // left, so a bar at the far right stays inside.
    if (right - left < MinBarWidth) {
        right = std::min(left + MinBarWidth, scale.width());
        left = right - MinBarWidth;
    }
    const double top = double(row) * rowHeight + BarMargin;
    bar.rect = QRectF(QPointF(left, top), QPointF(right, top + rowHeight - 2 * BarMargin));
    return bar;
}

double edgeZone(double barWidth)
{
    // A 12-pixel bar gets 3-pixel zones, a 40-pixel bar gets 5, and a 2-pixel bar gets 1.
    return std::clamp(barWidth / 4.0, 1.0, 5.0);
}

Hit hitTest(const ItemBar& bar, const QPointF& p)
{
    if (!bar.visible() || !bar.rect.contains(p))
        return Hit::None;
    const double zone = edgeZone(bar.rect.width());
    if (p.x() < bar.rect.left() + zone)
        return Hit::ExtendLeft;
    if (p.x() > bar.rect.right() - zone)
        return Hit::ExtendRight;
    return Hit::Move;
}

QList<MinuteRange> freeStretches(const TimeScale& scale, const QList<MinuteRange>& busy)
{
    QList<MinuteRange> sorted = busy;
    std::sort(sorted.begin(), sorted.end(), [](const MinuteRange& a, const MinuteRange& b) { return a.start < b.start; });
    QList<MinuteRange> free;
    double from = scale.startMinutes();
    // The sweep moves from the visible start. Each busy range closes the gap before it, and from
    // only grows, so overlapping bars merge and bars starting before the view are skipped.
    for (const MinuteRange& b : sorted) {
        if (b.start > from)
            free.append({from, std::min(b.start, scale.endMinutes())});
        from = std::max(from, b.end);
    }
    if (from < scale.endMinutes())
        free.append({from, scale.endMinutes()});
    // Drops gaps that clipping left empty, such as a bar starting past the visible end.
    free.removeIf([](const MinuteRange& r) { return r.isEmpty(); });
    return free;
}

MinuteRange freeStretchAt(const TimeScale& scale, const QList<MinuteRange>& busy, std::optional<double> m)
{
    MinuteRange best;
    for (const MinuteRange& r : freeStretches(scale, busy)) {
        // A stretch includes its start and excludes its end. If m falls in no stretch, the default
        // empty range is returned.
        if (m && *m >= r.start && *m < r.end)
            return r;
        if (!m && r.end - r.start > best.end - best.start)
            best = r;
    }
    return best;
}

MinuteRange slotsBetween(const TimeScale& scale, double a, double b)
{
    const double unit = scale.unit;
    const double lo = std::floor(std::min(a, b) / unit) * unit;
    // With unit 30, a = 95 and b = 40: lo = 30 and hi = 120. When a = b = 60, hi = 90, giving one
    // slot.
    const double hi = std::max(lo + unit, std::ceil(std::max(a, b) / unit) * unit);
    return {std::max(lo, scale.startMinutes()), std::min(hi, scale.endMinutes())};
}

qint64 snap(qint64 value, qint64 step)
{
    if (step <= 0)
        return value;
    if (value < 0)
        return -snap(-value, step);
    // With step 900, 450 rounds to (900 + 900) / 1800 * 900 = 900 and 449 rounds to 0; negatives
    // are mirrored.
    return (2 * value + step) / (2 * step) * step;
}

DragLimits dragLimits(const TimeScale& scale, Hit hit, qint64 s, qint64 e)
{
    const qint64 unit = qint64(scale.unit) * 60;
    const qint64 visStart = qint64(scale.firstSlot) * unit;
    const qint64 visEnd = qint64(scale.firstSlot + scale.slotCount()) * unit;
    // The day, or the axis where it reaches past midnight.
    const qint64 dayStart = std::min<qint64>(0, visStart);
    const qint64 dayEnd = std::max<qint64>(24 * 3600, visEnd);
    // Lowest is never positive and highest never negative, so an item already outside these bounds
    // is not pushed further out.
    qint64 lowest = std::min<qint64>(0, dayStart - s);
    qint64 highest = std::max<qint64>(0, dayEnd - e);
    if (hit == Hit::Move) {
        // Some of the bar stays in view, to be seen and taken again.
        const qint64 keep = std::min(unit, e - s);
        // With unit 3600, visStart 28800 and a bar from 36000 to 43200, lowest becomes -10800: the
        // bar can end as early as 32400, one unit inside the view.
        lowest = std::max(lowest, std::min<qint64>(0, visStart + keep - e));
        highest = std::min(highest, std::max<qint64>(0, visEnd - keep - s));
    }
    return {towardZero(lowest, unit), towardZero(highest, unit)};
}

DragDelta dragDelta(const TimeScale& scale, Hit hit, const QDateTime& start, const QDateTime& end, double dx)
{
    DragDelta delta;
    const qint64 unit = qint64(scale.unit) * 60;
    const qint64 s = secondsFromMidnight(scale.day, start);
    const qint64 e = std::max(s, secondsFromMidnight(scale.day, end));
    // With unit 3600, a 30-pixel drag is 4500 seconds and snaps to 3600.
    const qint64 d = snap(qint64(dx / SlotWidth * double(unit)), unit);
    const auto [lowest, highest] = dragLimits(scale, hit, s, e);
    // How far an edge may come towards the other one.
    const qint64 shrink = e - s > unit ? (e - s - unit) / unit * unit : 0;
    // The write-back keeps only the times of day on the day shown: the start
    // stays on that day and the bar stays shorter than a day, so that what is
    // stored is what is shown.
    const qint64 startLowest = towardZero(std::min<qint64>(0, -s), unit);
    const qint64 startHighest = towardZero(std::max<qint64>(0, DaySeconds - 1 - s), unit);
    // The most the bar may still grow and stay shorter than a day.
    const qint64 longest = DaySeconds - 1 - (e - s);
    switch (hit) {
    case Hit::Move:
        // A move applies the same delta to both ends.
        delta.start = delta.end = std::clamp(d, std::max(lowest, startLowest), std::min(highest, startHighest));
        break;
    case Hit::ExtendLeft:
        // The start may grow until the bar is almost a day long. It may shrink only by shrink, so
        // one unit (or a shorter item's whole length) remains.
        delta.start = std::clamp(d, std::max({lowest, startLowest, towardZero(std::min<qint64>(0, -longest), unit)}),
                                 std::min(shrink, startHighest));
        break;
    case Hit::ExtendRight:
        // Mirrors the start: shrinking stops at shrink, and growing stops at the drag limit or the
        // day-length bound.
        delta.end = std::clamp(d, -shrink, std::min(highest, towardZero(std::max<qint64>(0, longest), unit)));
        break;
    case Hit::None:
        break;
    }
    return delta;
}

QString hourNumber(int minutesFromMidnight)
{
    return ClockText::hourNumber(minutesFromMidnight);
}

QString amPm(int minutesFromMidnight)
{
    return ClockText::amPm(minutesFromMidnight);
}

QString hourLabel(int minutesFromMidnight)
{
    return ClockText::hourLabel(minutesFromMidnight);
}

QString timeLabel(int minutesFromMidnight)
{
    return ClockText::timeLabel(minutesFromMidnight);
}

} // namespace PlannerGeometry
