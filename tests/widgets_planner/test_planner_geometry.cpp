/*
 * Checks the pure geometry behind the day planner widget: turning times into minutes from the
 * shown day's midnight and into pixels, placing and clipping an item's bar, hit testing its ends,
 * turning a horizontal drag into snapped start and end changes, finding free stretches in a row,
 * covering dragged slots and writing hour labels. Each case builds a TimeScale for one fixed day
 * with scale() and UTC times with at(), so results depend only on the arithmetic and not on the
 * machine's time zone. Most slots pair a _data table with a test that fetches one row and compares
 * one call's result.
 */
#include "support/TestMain.h"
#include "widgets/PlannerGeometry.h"

#include <QtTest>

using namespace PlannerGeometry;

// Registering these enums and the range type with the meta-type system lets them serve as QTest
// data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(PlannerGeometry::Hit)
Q_DECLARE_METATYPE(PlannerGeometry::Visibility)
Q_DECLARE_METATYPE(PlannerGeometry::MinuteRange)

namespace PlannerGeometry {
// QCOMPARE finds this overload in the type's own namespace, so a failing comparison of two ranges
// prints them as start-end, such as 480-1080.
char* toString(const MinuteRange& r)
{
    return QTest::toString(QStringLiteral("%1-%2").arg(r.start).arg(r.end));
}
} // namespace PlannerGeometry

namespace {

const QDate Day(2024, 3, 10); // clocks go forward in New York that night

QDateTime at(int dayOffset, int hour, int minute)
{
    // dayOffset reaches neighbouring days, so at(1, 2, 0) is 1560 minutes and at(-1, 23, 0) is -60
    // minutes from Day's midnight.
    return QDateTime(Day.addDays(dayOffset), QTime(hour, minute), Qt::UTC);
}

// firstSlot and lastSlot count units from Day's midnight, so scale(30, 16, 35) shows 8 AM to 6 PM:
// slot 16 starts at 480 minutes and slot 35 ends at 36 × 30 = 1080.
TimeScale scale(int unit, int first, int last)
{
    TimeScale s;
    s.day = Day;
    s.unit = unit;
    s.firstSlot = first;
    s.lastSlot = last;
    return s;
}

} // namespace

class TestPlannerGeometry : public QObject {
    Q_OBJECT
private slots:
    void minutesFromMidnight_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<double>("minutes");
        QTest::newRow("midnight") << at(0, 0, 0) << 0.0;
        QTest::newRow("9:15") << at(0, 9, 15) << 555.0;
        // Because at() works in UTC, no hour is lost to the local clock change, and plain
        // arithmetic gives 180.
        QTest::newRow("after the DST change") << at(0, 3, 0) << 180.0;
        QTest::newRow("next day 2 AM") << at(1, 2, 0) << 1560.0;
        QTest::newRow("day before 11 PM") << at(-1, 23, 0) << -60.0;
        // Seconds give fractions of a minute: 30 seconds adds 0.5.
        QTest::newRow("seconds") << QDateTime(Day, QTime(9, 0, 30), Qt::UTC) << 540.5;
    }
    void minutesFromMidnight()
    {
        QFETCH(QDateTime, time);
        QFETCH(double, minutes);
        QCOMPARE(PlannerGeometry::minutesFromMidnight(Day, time), minutes);
    }

    // The rows make each slot 24 pixels wide at every unit, so x = (minutes − first × unit) × 24 /
    // unit; for unit 30 from slot 16, 6 PM gives (1080 − 480) × 0.8 = 480.
    void timeToPixel_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("first");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("x");
        QTest::newRow("hour, midnight") << 60 << 0 << 0.0 << 0.0;
        QTest::newRow("hour, 9 AM") << 60 << 0 << 540.0 << 216.0;
        QTest::newRow("hour, half past 9") << 60 << 0 << 570.0 << 228.0;
        QTest::newRow("30 min from 8 AM, 8 AM") << 30 << 16 << 480.0 << 0.0;
        QTest::newRow("30 min from 8 AM, 8:30") << 30 << 16 << 510.0 << 24.0;
        QTest::newRow("30 min from 8 AM, 6 PM") << 30 << 16 << 1080.0 << 480.0;
        // Times before the first slot give negative pixels rather than being clamped: 7 AM is 60
        // minutes early, −48 pixels.
        QTest::newRow("30 min from 8 AM, 7 AM") << 30 << 16 << 420.0 << -48.0;
        // Minutes past 1440 carry on along the same scale into the next day: 1470 × 0.8 = 1176.
        QTest::newRow("30 min, 0:30 next day") << 30 << 0 << 1470.0 << 1176.0;
        QTest::newRow("15 min, next midnight") << 15 << 0 << 1440.0 << 2304.0;
        // Quarter-hour slots are 1.6 pixels per minute, so 5 minutes past slot 36 (9 AM) is 8
        // pixels.
        QTest::newRow("15 min from 9 AM, 9:05") << 15 << 36 << 545.0 << 8.0;
    }
    void timeToPixel()
    {
        QFETCH(int, unit);
        QFETCH(int, first);
        QFETCH(double, minutes);
        QFETCH(double, x);
        // lastSlot sits well past every row's x, so it does not limit the conversion; both
        // directions and the round trip are compared.
        const TimeScale s = scale(unit, first, first + 40);
        QCOMPARE(minutesToX(s, minutes), x);
        QCOMPARE(xToMinutes(s, x), minutes);
        QCOMPARE(xToMinutes(s, minutesToX(s, minutes)), minutes);
    }

    void pixelRoundTrip()
    {
        // Sweeps each of three units against slot origins including an odd one (37) and pixels
        // from negative to 2400, checking that pixels to minutes and back returns the same pixel
        // under QCOMPARE's fuzzy double comparison.
        for (int unit : {15, 30, 60})
            for (int first : {0, 16, 37})
                for (int x = -48; x <= 2400; x += 7) {
                    const TimeScale s = scale(unit, first, first + 99);
                    QCOMPARE(minutesToX(s, xToMinutes(s, x)), double(x));
                }
    }

    // Rows give the scale, the item's times and the expected visibility, ends and clipped flags;
    // left and right only matter for Inside rows.
    void itemBar_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<Visibility>("visibility");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<bool>("clippedLeft");
        QTest::addColumn<bool>("clippedRight");
        // 8 AM to 6 PM in half hours: 480 pixels.
        QTest::newRow("inside") << 30 << 16 << 35 << at(0, 9, 0) << at(0, 17, 0) << Visibility::Inside << 48.0 << 432.0 << false << false;
        QTest::newRow("on both ends") << 30 << 16 << 35 << at(0, 8, 0) << at(0, 18, 0) << Visibility::Inside << 0.0 << 480.0 << false << false;
        // An item starting before the first slot is cut to x 0 and flagged; its visible part ends
        // at 10 AM, 120 minutes in, 96 pixels.
        QTest::newRow("starts before") << 30 << 16 << 35 << at(0, 7, 0) << at(0, 10, 0) << Visibility::Inside << 0.0 << 96.0 << true << false;
        QTest::newRow("ends after") << 30 << 16 << 35 << at(0, 17, 0) << at(0, 20, 0) << Visibility::Inside << 432.0 << 480.0 << false << true;
        QTest::newRow("wider than the range") << 30 << 16 << 35 << at(0, 6, 0) << at(0, 22, 0) << Visibility::Inside << 0.0 << 480.0 << true << true;
        QTest::newRow("wholly before") << 30 << 16 << 35 << at(0, 5, 0) << at(0, 7, 0) << Visibility::Before << 0.0 << 0.0 << false << false;
        // An end exactly at 8 AM touches the range without entering it, so the item counts as
        // Before and gets no bar.
        QTest::newRow("ends at the first slot") << 30 << 16 << 35 << at(0, 5, 0) << at(0, 8, 0) << Visibility::Before << 0.0 << 0.0 << false << false;
        // Likewise a start at 6 PM, the range's end, counts as After.
        QTest::newRow("starts at the end") << 30 << 16 << 35 << at(0, 18, 0) << at(0, 20, 0) << Visibility::After << 0.0 << 0.0 << false << false;
        QTest::newRow("another day") << 30 << 16 << 35 << at(1, 9, 0) << at(1, 17, 0) << Visibility::After << 0.0 << 0.0 << false << false;
        // Midnight to 1 AM of the next day in half hours: slots 0 to 49.
        QTest::newRow("overnight, in the slots past midnight") << 30 << 0 << 49 << at(0, 16, 0) << at(1, 0, 30) << Visibility::Inside << 768.0 << 1176.0 << false << false;
        // 2 AM the next day lies past 1500 minutes, so the bar stops at 1200 and is flagged
        // clipped on the right.
        QTest::newRow("overnight, past the range") << 30 << 0 << 49 << at(0, 16, 0) << at(1, 2, 0) << Visibility::Inside << 768.0 << 1200.0 << false << true;
        // Quarter hours from midnight: 555 × 1.6 = 888 and 585 × 1.6 = 936.
        QTest::newRow("quarter hours") << 15 << 0 << 95 << at(0, 9, 15) << at(0, 9, 45) << Visibility::Inside << 888.0 << 936.0 << false << false;
        QTest::newRow("no length") << 30 << 16 << 35 << at(0, 9, 0) << at(0, 9, 0) << Visibility::Inside << 48.0 << 48.0 + MinBarWidth << false << false;
        // 17:59 maps to 479.2 pixels, too near the end for a minimum-width bar, so the bar is
        // shifted left to end at 480 without being flagged clipped.
        QTest::newRow("no length at the end") << 30 << 16 << 35 << at(0, 17, 59) << at(0, 17, 59) << Visibility::Inside << 480.0 - MinBarWidth << 480.0 << false << false;
        // An end before the start is drawn like an item of no length at its start.
        QTest::newRow("end before start") << 30 << 16 << 35 << at(0, 12, 0) << at(0, 10, 0) << Visibility::Inside << 192.0 << 192.0 + MinBarWidth << false << false;
    }
    void itemBar()
    {
        QFETCH(int, unit);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(Visibility, visibility);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(bool, clippedLeft);
        QFETCH(bool, clippedRight);
        // Row 2 of rows 26 pixels high, so the bar's vertical extent is that row inset by
        // BarMargin at top and bottom.
        const ItemBar bar = PlannerGeometry::itemBar(scale(unit, first, last), start, end, 2, 26);
        QCOMPARE(bar.visibility, visibility);
        // Items outside the range must yield an empty rect; their left and right columns are
        // ignored.
        if (visibility != Visibility::Inside) {
            QVERIFY(bar.rect.isEmpty());
            return;
        }
        QCOMPARE(bar.rect.left(), left);
        QCOMPARE(bar.rect.right(), right);
        QCOMPARE(bar.rect.top(), 2 * 26 + BarMargin);
        QCOMPARE(bar.rect.bottom(), 3 * 26 - BarMargin);
        QCOMPARE(bar.clippedLeft, clippedLeft);
        QCOMPARE(bar.clippedRight, clippedRight);
        // The bar's ends map back to the item's times where they are not cut off.
        const TimeScale s = scale(unit, first, last);
        // Bars padded to MinBarWidth no longer match the item's end time and clipped ends sit on
        // the range edge, so only unpadded, unclipped ends are mapped back.
        if (!clippedLeft && right - left > MinBarWidth)
            QCOMPARE(xToMinutes(s, bar.rect.left()), PlannerGeometry::minutesFromMidnight(Day, start));
        if (!clippedRight && right - left > MinBarWidth)
            QCOMPARE(xToMinutes(s, bar.rect.right()), PlannerGeometry::minutesFromMidnight(Day, end));
    }

    // The bar spans y 3 to 23, set in hitTest(); each end has an extend zone of 5 pixels on a
    // 200-pixel bar, 2 on an 8-pixel bar and 1 on a 4-pixel bar, and the rest of the bar moves it.
    void hitTest_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<bool>("clippedLeft");
        QTest::addColumn<bool>("clippedRight");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<Hit>("hit");
        // A wide bar: 5-pixel edge zones.
        QTest::newRow("wide, left edge") << 100.0 << 300.0 << false << false << QPointF(100, 10) << Hit::ExtendLeft;
        QTest::newRow("wide, inside left zone") << 100.0 << 300.0 << false << false << QPointF(104.5, 10) << Hit::ExtendLeft;
        // The left zone is half-open: 104.5 extends but 105 already moves.
        QTest::newRow("wide, past left zone") << 100.0 << 300.0 << false << false << QPointF(105, 10) << Hit::Move;
        QTest::newRow("wide, middle") << 100.0 << 300.0 << false << false << QPointF(200, 10) << Hit::Move;
        QTest::newRow("wide, before right zone") << 100.0 << 300.0 << false << false << QPointF(295, 10) << Hit::Move;
        // On the right the boundary falls the other way: 295 moves, 295.5 extends, and the edge at
        // 300 itself is still in the zone.
        QTest::newRow("wide, inside right zone") << 100.0 << 300.0 << false << false << QPointF(295.5, 10) << Hit::ExtendRight;
        QTest::newRow("wide, right edge") << 100.0 << 300.0 << false << false << QPointF(300, 10) << Hit::ExtendRight;
        // Points just beyond either side, or above or below the rect, hit nothing.
        QTest::newRow("wide, right of the bar") << 100.0 << 300.0 << false << false << QPointF(300.5, 10) << Hit::None;
        QTest::newRow("wide, left of the bar") << 100.0 << 300.0 << false << false << QPointF(99.5, 10) << Hit::None;
        QTest::newRow("wide, above the bar") << 100.0 << 300.0 << false << false << QPointF(200, 2) << Hit::None;
        QTest::newRow("wide, below the bar") << 100.0 << 300.0 << false << false << QPointF(200, 24) << Hit::None;
        // An 8-pixel bar: zones of 2, the middle still moves it.
        QTest::newRow("narrow, left") << 100.0 << 108.0 << false << false << QPointF(101, 10) << Hit::ExtendLeft;
        QTest::newRow("narrow, middle") << 100.0 << 108.0 << false << false << QPointF(104, 10) << Hit::Move;
        QTest::newRow("narrow, right") << 100.0 << 108.0 << false << false << QPointF(107, 10) << Hit::ExtendRight;
        // A 4-pixel bar: zones of 1.
        QTest::newRow("tiny, left") << 100.0 << 104.0 << false << false << QPointF(100.5, 10) << Hit::ExtendLeft;
        QTest::newRow("tiny, middle") << 100.0 << 104.0 << false << false << QPointF(102, 10) << Hit::Move;
        QTest::newRow("tiny, right") << 100.0 << 104.0 << false << false << QPointF(103.5, 10) << Hit::ExtendRight;
        // A cut-off end is no edge.
        QTest::newRow("clipped left, at left") << 0.0 << 200.0 << true << false << QPointF(1, 10) << Hit::ExtendLeft;
        QTest::newRow("clipped left, at right") << 0.0 << 200.0 << true << false << QPointF(199, 10) << Hit::ExtendRight;
        QTest::newRow("clipped right, at right") << 100.0 << 480.0 << false << true << QPointF(479, 10) << Hit::ExtendRight;
        QTest::newRow("clipped right, at left") << 100.0 << 480.0 << false << true << QPointF(101, 10) << Hit::ExtendLeft;
    }
    void hitTest()
    {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(bool, clippedLeft);
        QFETCH(bool, clippedRight);
        QFETCH(QPointF, point);
        QFETCH(Hit, hit);
        // The visibility is left at its default, which these rows expect to allow hits; only the
        // rect and clipped flags are set.
        ItemBar bar;
        bar.rect = QRectF(QPointF(left, 3), QPointF(right, 23));
        bar.clippedLeft = clippedLeft;
        bar.clippedRight = clippedRight;
        QCOMPARE(PlannerGeometry::hitTest(bar, point), hit);
    }

    void hitTestOutside()
    {
        ItemBar bar;
        bar.visibility = Visibility::Before;
        // A bar that is not Inside hits nothing, even at a point on its default rect's corner.
        QCOMPARE(PlannerGeometry::hitTest(bar, QPointF(0, 0)), Hit::None);
    }

    // Values and steps are seconds, 1800 being half an hour; the rows round to the nearest
    // multiple, an exact half going away from zero on both sides.
    void snap_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("snapped");
        QTest::newRow("zero") << qint64(0) << qint64(1800) << qint64(0);
        QTest::newRow("below half") << qint64(899) << qint64(1800) << qint64(0);
        QTest::newRow("half") << qint64(900) << qint64(1800) << qint64(1800);
        QTest::newRow("exact") << qint64(3600) << qint64(1800) << qint64(3600);
        QTest::newRow("negative below half") << qint64(-899) << qint64(1800) << qint64(0);
        QTest::newRow("negative half") << qint64(-900) << qint64(1800) << qint64(-1800);
        // −4000 is 2.22 steps back, so it rounds to −2 steps, −3600.
        QTest::newRow("negative") << qint64(-4000) << qint64(1800) << qint64(-3600);
        QTest::newRow("odd step") << qint64(7) << qint64(5) << qint64(5);
        // 8 is 1.6 steps of 5, nearer 2 steps than 1, so 10.
        QTest::newRow("odd step, half") << qint64(8) << qint64(5) << qint64(10);
    }
    void snap()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, step);
        QFETCH(qint64, snapped);
        QCOMPARE(PlannerGeometry::snap(value, step), snapped);
    }

    // Rows give the change of start and end in minutes, compared as seconds in dragDelta(); dx is
    // in pixels at 24 per slot and is snapped to whole units.
    void dragDelta_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<Hit>("hit");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<double>("dx");
        QTest::addColumn<int>("startMinutes"); // change of start
        QTest::addColumn<int>("endMinutes");
        const QDateTime nine = at(0, 9, 0), five = at(0, 17, 0);
        // A whole day in half hours.
        QTest::newRow("move 2 slots") << 30 << 0 << 47 << Hit::Move << nine << five << 48.0 << 60 << 60;
        QTest::newRow("move back 2 slots") << 30 << 0 << 47 << Hit::Move << nine << five << -48.0 << -60 << -60;
        // 11 pixels is 13.75 minutes, under half a 30-minute unit, so nothing moves; 12 pixels is
        // exactly half and rounds up to one unit.
        QTest::newRow("move under half a slot") << 30 << 0 << 47 << Hit::Move << nine << five << 11.0 << 0 << 0;
        QTest::newRow("move half a slot") << 30 << 0 << 47 << Hit::Move << nine << five << 12.0 << 30 << 30;
        // 30 pixels in quarter-hour slots is 18.75 minutes, snapped to one unit.
        QTest::newRow("move in quarter hours") << 15 << 0 << 95 << Hit::Move << nine << five << 30.0 << 15 << 15;
        // 70 pixels in hour slots is 175 minutes, snapped to 180.
        QTest::newRow("move by hours") << 60 << 0 << 23 << Hit::Move << nine << five << 70.0 << 180 << 180;
        // The change is snapped, not the times: 9:15 moved by one unit lands on 9:45.
        QTest::newRow("move keeps odd minutes") << 30 << 0 << 47 << Hit::Move << at(0, 9, 15) << at(0, 17, 15) << 24.0 << 30 << 30;
        QTest::newRow("stretch right") << 30 << 0 << 47 << Hit::ExtendRight << nine << five << 48.0 << 0 << 60;
        QTest::newRow("shrink right") << 30 << 0 << 47 << Hit::ExtendRight << nine << five << -24.0 << 0 << -30;
        QTest::newRow("stretch left") << 30 << 0 << 47 << Hit::ExtendLeft << nine << five << -24.0 << -30 << 0;
        QTest::newRow("shrink left") << 30 << 0 << 47 << Hit::ExtendLeft << nine << five << 72.0 << 90 << 0;
        // One unit at least stays.
        QTest::newRow("left past the right edge") << 30 << 0 << 47 << Hit::ExtendLeft << nine << five << 2000.0 << 450 << 0;
        QTest::newRow("right past the left edge") << 30 << 0 << 47 << Hit::ExtendRight << nine << five << -2000.0 << 0 << -450;
        // A 45-minute item cannot lose a whole unit from its start without falling under one unit,
        // so the start stays.
        QTest::newRow("short item keeps its length") << 30 << 0 << 47 << Hit::ExtendLeft << nine << at(0, 9, 45) << 24.0 << 0 << 0;
        QTest::newRow("short item may grow") << 30 << 0 << 47 << Hit::ExtendRight << nine << at(0, 9, 45) << 24.0 << 0 << 30;
        // −100 pixels is −125 minutes, but a 75-minute item can lose at most 45 minutes and keep a
        // unit; the change stays a whole unit, −30.
        QTest::newRow("shrink with odd length") << 30 << 0 << 47 << Hit::ExtendRight << nine << at(0, 10, 15) << -100.0 << 0 << -30;
        // Within the day, past the visible range (8 AM to 6 PM); a move keeps one unit in view.
        QTest::newRow("move past the visible end") << 30 << 16 << 35 << Hit::Move << nine << five << 200.0 << 240 << 240;
        // The end stops at the day's midnight, 420 minutes after 5 PM.
        QTest::newRow("move stops at midnight") << 30 << 16 << 35 << Hit::Move << nine << five << 2000.0 << 420 << 420;
        // Moving back stops once the end is one unit after the first visible slot: 17:00 − 510
        // minutes is 8:30.
        QTest::newRow("move keeps a unit in view") << 30 << 16 << 35 << Hit::Move << nine << five << -2000.0 << -510 << -510;
        // From 17:15 the most would be 525 minutes, but only whole units count, so 510, ending at
        // 8:45.
        QTest::newRow("move stops on whole units") << 30 << 16 << 35 << Hit::Move << at(0, 9, 15) << at(0, 17, 15) << -2000.0 << -510 << -510;
        QTest::newRow("cut-off item moves earlier") << 30 << 16 << 35 << Hit::Move << at(0, 7, 0) << at(0, 10, 0) << -48.0 << -60 << -60;
        // −480 pixels is −600 minutes, held to −90 so the item ends at 8:30, one unit into view.
        QTest::newRow("cut-off item stays in view") << 30 << 16 << 35 << Hit::Move << at(0, 7, 0) << at(0, 10, 0) << -480.0 << -90 << -90;
        QTest::newRow("cut-off item moves later") << 30 << 16 << 35 << Hit::Move << at(0, 7, 0) << at(0, 10, 0) << 48.0 << 60 << 60;
        // 96 pixels is 120 minutes, held to 90 so the start at 17:30 stays one unit before the
        // visible end at 6 PM.
        QTest::newRow("cut-off end moves later, a unit in view") << 30 << 16 << 35 << Hit::Move << at(0, 16, 0) << at(0, 20, 0) << 96.0 << 90 << 90;
        // A clipped start can still be stretched in to 8 AM or out to 6 AM with the extend hits.
        QTest::newRow("hidden start stretched in") << 30 << 16 << 35 << Hit::ExtendLeft << at(0, 7, 0) << at(0, 10, 0) << 48.0 << 60 << 0;
        QTest::newRow("hidden start stretched out") << 30 << 16 << 35 << Hit::ExtendLeft << at(0, 7, 0) << at(0, 10, 0) << -48.0 << -60 << 0;
        QTest::newRow("hidden end stretched in") << 30 << 16 << 35 << Hit::ExtendRight << at(0, 16, 0) << at(0, 20, 0) << -48.0 << 0 << -60;
        // 500 pixels is 625 minutes, but the end stops at midnight, 420 minutes after 5 PM; the
        // next row stops the start at the day's midnight, 540 minutes before 9 AM.
        QTest::newRow("stretch stops at midnight") << 30 << 16 << 35 << Hit::ExtendRight << nine << five << 500.0 << 0 << 420;
        QTest::newRow("stretch stops at the day's start") << 30 << 16 << 35 << Hit::ExtendLeft << nine << five << -500.0 << -540 << 0;
        // A start at 11 PM the day before already lies before the day, so no earlier move is
        // allowed.
        QTest::newRow("item before the day moves no earlier") << 30 << 0 << 47 << Hit::Move << at(-1, 23, 0) << at(0, 2, 0) << -48.0 << 0 << 0;
        // Past midnight when the range reaches there (midnight to 1 AM).
        QTest::newRow("move past midnight") << 30 << 0 << 49 << Hit::Move << at(0, 20, 0) << at(0, 23, 30) << 48.0 << 60 << 60;
        QTest::newRow("no hit") << 30 << 0 << 47 << Hit::None << nine << five << 48.0 << 0 << 0;
        // The start stays on the day shown and the bar stays shorter than a day.
        QTest::newRow("stretch right stops short of a day") << 30 << 0 << 49 << Hit::ExtendRight << at(0, 0, 0) << at(0, 23, 30) << 48.0 << 0 << 0;
        QTest::newRow("stretch right up to a day") << 30 << 0 << 49 << Hit::ExtendRight << at(0, 0, 0) << at(0, 23, 0) << 48.0 << 0 << 30;
        // 1:00 to 0:30 the next day is already 23.5 hours, so its start cannot move earlier.
        QTest::newRow("stretch left stops short of a day") << 30 << 0 << 49 << Hit::ExtendLeft << at(0, 1, 0) << at(1, 0, 30) << -100.0 << 0 << 0;
        // 250 minutes snap to 240, but the start may only reach 23:30; one more unit would land on
        // the next midnight.
        QTest::newRow("move keeps the start on the day") << 30 << 0 << 49 << Hit::Move << at(0, 23, 0) << at(0, 23, 30) << 200.0 << 30 << 30;
        QTest::newRow("shrink left keeps the start on the day") << 30 << 0 << 49 << Hit::ExtendLeft << at(0, 22, 0) << at(1, 1, 0) << 2000.0 << 90 << 0;
        // In hour units the start at 0:30 cannot go back a whole hour without leaving the day, so
        // the move is zero.
        QTest::newRow("move keeps the start at midnight") << 60 << 0 << 24 << Hit::Move << at(0, 0, 30) << at(0, 3, 0) << -200.0 << 0 << 0;
    }
    void dragDelta()
    {
        QFETCH(int, unit);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(Hit, hit);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(double, dx);
        QFETCH(int, startMinutes);
        QFETCH(int, endMinutes);
        const DragDelta d = PlannerGeometry::dragDelta(scale(unit, first, last), hit, start, end, dx);
        QCOMPARE(d.start, qint64(startMinutes) * 60);
        QCOMPARE(d.end, qint64(endMinutes) * 60);
    }

    // busy holds minutes from midnight, in any order, possibly overlapping or reaching past the
    // day; results are clipped to the visible 480 to 1080.
    void freeStretchAround_data()
    {
        // 8 AM to 6 PM in half hours; minutes from midnight.
        QTest::addColumn<QList<MinuteRange>>("busy");
        QTest::addColumn<double>("at"); // negative: the longest
        QTest::addColumn<MinuteRange>("free");
        const QList<MinuteRange> nineToFive{{540, 1020}};
        QTest::newRow("empty row") << QList<MinuteRange>{} << 600.0 << MinuteRange{480, 1080};
        QTest::newRow("before the bar") << nineToFive << 500.0 << MinuteRange{480, 540};
        QTest::newRow("after the bar") << nineToFive << 1030.0 << MinuteRange{1020, 1080};
        QTest::newRow("on the bar") << nineToFive << 600.0 << MinuteRange{};
        // A bar's end is free: at exactly 1020 the stretch after the bar is found.
        QTest::newRow("where the bar ends") << nineToFive << 1020.0 << MinuteRange{1020, 1080};
        QTest::newRow("between two bars, either order") << QList<MinuteRange>{{900, 960}, {540, 600}} << 700.0
                                                       << MinuteRange{600, 900};
        // 710 lies inside both 700–800 and 540–720, so there is no free stretch there.
        QTest::newRow("overlapping bars leave no gap") << QList<MinuteRange>{{540, 720}, {600, 660}, {700, 800}} << 710.0
                                                      << MinuteRange{};
        QTest::newRow("a bar from the night before") << QList<MinuteRange>{{-120, 600}} << 700.0 << MinuteRange{600, 1080};
        QTest::newRow("a bar into the next day") << QList<MinuteRange>{{1000, 1500}} << 700.0 << MinuteRange{480, 1000};
        // Without a time the longest gap wins: 480–540 is 60 minutes, 600–700 is 100, 760–1080 is
        // 320.
        QTest::newRow("longest, without a time") << QList<MinuteRange>{{540, 600}, {700, 760}} << -1.0
                                                << MinuteRange{760, 1080};
        QTest::newRow("longest of a full row") << QList<MinuteRange>{{0, 1440}} << -1.0 << MinuteRange{};
    }
    void freeStretchAround()
    {
        QFETCH(QList<MinuteRange>, busy);
        QFETCH(double, at);
        QFETCH(MinuteRange, free);
        const MinuteRange got = freeStretchAt(scale(30, 16, 35), busy, at < 0 ? std::nullopt : std::optional<double>(at));
        // Any empty range passes where none is expected; only non-empty ranges must match exactly.
        QCOMPARE(got.isEmpty(), free.isEmpty());
        if (!free.isEmpty())
            QCOMPARE(got, free);
    }

    // Both points are minutes; the result spans whole 30-minute slots from the one holding the
    // earlier point to the end of the one holding the later, clipped to 480–1080.
    void slotsDraggedOver_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<MinuteRange>("covered");
        QTest::newRow("rightwards") << 545.0 << 655.0 << MinuteRange{540, 660};
        QTest::newRow("leftwards") << 655.0 << 545.0 << MinuteRange{540, 660};
        QTest::newRow("within one slot") << 541.0 << 550.0 << MinuteRange{540, 570};
        // A point on a slot edge does not pull in the slot beyond it, so 600 ends the cover at
        // 600.
        QTest::newRow("on a slot edge") << 540.0 << 600.0 << MinuteRange{540, 600};
        // 1200 is past 6 PM, so the cover stops at 1080.
        QTest::newRow("past the last slot shown") << 1000.0 << 1200.0 << MinuteRange{990, 1080};
        QTest::newRow("before the first slot shown") << 400.0 << 500.0 << MinuteRange{480, 510};
    }
    void slotsDraggedOver()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(MinuteRange, covered);
        QCOMPARE(slotsBetween(scale(30, 16, 35), from, to), covered);
    }

    // Minutes wrap around the day on a 12-hour clock, so 1440 reads as 12 AM again and −30 as
    // 11:30 PM.
    void labels_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("time");
        QTest::newRow("midnight") << 0 << "12 AM" << "12:00 AM";
        QTest::newRow("9 AM") << 540 << "9 AM" << "9:00 AM";
        QTest::newRow("9:30") << 570 << "9 AM" << "9:30 AM";
        QTest::newRow("11:45") << 705 << "11 AM" << "11:45 AM";
        QTest::newRow("noon") << 720 << "12 PM" << "12:00 PM";
        QTest::newRow("1 PM") << 780 << "1 PM" << "1:00 PM";
        QTest::newRow("11 PM") << 1380 << "11 PM" << "11:00 PM";
        QTest::newRow("next midnight") << 1440 << "12 AM" << "12:00 AM";
        QTest::newRow("next day 1:30") << 1530 << "1 AM" << "1:30 AM";
        QTest::newRow("day before") << -30 << "11 PM" << "11:30 PM";
    }
    void labels()
    {
        QFETCH(int, minutes);
        QFETCH(QString, hour);
        QFETCH(QString, time);
        QCOMPARE(hourLabel(minutes), hour);
        QCOMPARE(timeLabel(minutes), time);
    }
};

QUENDAL_TEST_MAIN(TestPlannerGeometry)
#include "test_planner_geometry.moc"
