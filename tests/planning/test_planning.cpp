// Overlaps, hours against limits, staffing per slot and the preferences that
// hold the limits: pure logic, tables of cases.

#include "planning/Overlaps.h"
#include "planning/PlanningQueries.h"
#include "planning/Preferences.h"
#include "planning/Staffing.h"
#include "planning/WorkHours.h"
#include "support/TestMain.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Planning;
// Registers ShiftSpan with Qt's meta-type system. QTest::addColumn<ShiftSpan> and QFETCH need this
// to carry whole spans through the overlaps table.
Q_DECLARE_METATYPE(Planning::ShiftSpan)

namespace {

// Every instant in these cases falls in March 2026 and is built as UTC, so results do not depend
// on the zone of the machine running the tests. m defaults to 0, so at(9, 9) is 9:00 on 9 March.
QDateTime at(int day, int h, int m = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(h, m), Qt::UTC);
}

// Position and schedule stay empty unless given; only the cases that check texts or cross-schedule
// overlaps need them.
ShiftSpan span(int id, int serverId, const QDateTime& start, const QDateTime& end, const QString& position = {},
               const QString& schedule = {})
{
    ShiftSpan s;
    s.id = id;
    s.serverId = serverId;
    s.start = start;
    s.end = end;
    s.positionName = position;
    s.scheduleName = schedule;
    return s;
}

// Limits and tallies are Decimal4, so table values written as plain hours go through fromDouble
// before any comparison.
Decimal4 hours(double h)
{
    return Decimal4::fromDouble(h);
}

} // namespace

class TestPlanning : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void overlaps_data();
    void overlaps();
    void overlapsOfMarksBothAndNamesTheOther();
    void question();

    void weekStart_data();
    void weekStart();
    void tallyAgainstLimits_data();
    void tallyAgainstLimits();
    void limitQuestion_data();
    void limitQuestion();
    void daysAroundCoverBothNeighboursAndTheWeek();

    void staffingPerSlot();

    void preferencesDefaultsAndRoundTrip();

private:
    // Temporary folder that initTestCase points the user-scope INI settings at; it is removed when
    // the test object is destroyed.
    QTemporaryDir m_settings;
};

// Runs once before the first case, so every Preferences read and write below lands under
// m_settings.
void TestPlanning::initTestCase()
{
    // Never the user's own preferences.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

// Each row pairs the 9:00–18:30 server shift (or the overnight one) with another span and the
// expected answer. Together they pin down the rule: same serverId, different id, and each span
// starting before the other ends, so touching ends are not an overlap. Schedule and position play
// no part. A zero-length span at 12:00 lies inside 9:00–18:30, but one at 9:00 does not, since
// 9:00 is not before its own end.
void TestPlanning::overlaps_data()
{
    QTest::addColumn<ShiftSpan>("a");
    QTest::addColumn<ShiftSpan>("b");
    QTest::addColumn<bool>("expected");
    const ShiftSpan server = span(1, 1, at(9, 9), at(9, 18, 30), QStringLiteral("Server"), QStringLiteral("Demo Week"));
    QTest::newRow("inside") << server << span(2, 1, at(9, 10), at(9, 14)) << true;
    QTest::newRow("touching end") << server << span(2, 1, at(9, 18, 30), at(9, 22)) << false;
    QTest::newRow("touching start") << server << span(2, 1, at(9, 6), at(9, 9)) << false;
    QTest::newRow("one minute in") << server << span(2, 1, at(9, 18, 29), at(9, 22)) << true;
    QTest::newRow("other employee") << server << span(2, 2, at(9, 10), at(9, 14)) << false;
    // Same id on both sides: a shift never overlaps itself.
    QTest::newRow("itself") << server << server << false;
    QTest::newRow("other schedule") << server << span(2, 1, at(9, 12), at(9, 20), QStringLiteral("Host"), QStringLiteral("Other")) << true;
    // The overnight shift runs from 22:00 on the 9th to 6:00 on the 10th. Because full date-times
    // are compared, 5:00 the next morning overlaps it, while 17:00–22:00 the evening before only
    // touches its start.
    const ShiftSpan overnight = span(3, 1, at(9, 22), at(10, 6));
    QTest::newRow("overnight against next morning") << overnight << span(4, 1, at(10, 5), at(10, 12)) << true;
    QTest::newRow("overnight touching next morning") << overnight << span(4, 1, at(10, 6), at(10, 12)) << false;
    QTest::newRow("overnight against same evening earlier") << overnight << span(4, 1, at(9, 17), at(9, 22)) << false;
    QTest::newRow("zero length inside") << server << span(5, 1, at(9, 12), at(9, 12)) << true;
    QTest::newRow("zero length at the start") << server << span(5, 1, at(9, 9), at(9, 9)) << false;
}

// Each row is checked in both orders, so overlap must be symmetric.
void TestPlanning::overlaps()
{
    QFETCH(ShiftSpan, a);
    QFETCH(ShiftSpan, b);
    QFETCH(bool, expected);
    QCOMPARE(overlap(a, b), expected);
    QCOMPARE(overlap(b, a), expected);
}

// overlapsOf takes the shifts to mark first and every shift to compare against second. It returns
// a map from a marked shift's id to the shifts it overlaps, sorted by start. The server shift (id
// 1) meets the Catering cook shift at 8:00–9:30 (id 4) and the host shift at 10:00 (id 2), so 4
// comes first. The host shift meets only the server shift. Ben (id 3) is another employee, so he
// gets no entry. Neither does id 4, which is only compared against.
void TestPlanning::overlapsOfMarksBothAndNamesTheOther()
{
    const ShiftSpan server = span(1, 1, at(9, 9), at(9, 18, 30), QStringLiteral("Server"), QStringLiteral("Demo Week"));
    const ShiftSpan host = span(2, 1, at(9, 10), at(9, 14), QStringLiteral("Host"), QStringLiteral("Demo Week"));
    const ShiftSpan ben = span(3, 2, at(9, 10), at(9, 14), QStringLiteral("Host"), QStringLiteral("Demo Week"));
    const ShiftSpan elsewhere = span(4, 1, at(9, 8), at(9, 9, 30), QStringLiteral("Cook"), QStringLiteral("Catering"));
    const auto result = overlapsOf({server, host, ben}, {server, host, ben, elsewhere});
    QCOMPARE(result.size(), 2);
    QCOMPARE(result.value(1).size(), 2);
    QCOMPARE(result.value(1).at(0).id, 4); // earliest first
    QCOMPARE(result.value(1).at(1).id, 2);
    QCOMPARE(result.value(2).size(), 1);
    QCOMPARE(result.value(2).at(0).id, 1);
    QVERIFY(!result.contains(3));
}

// Times appear as h:mm AM/PM without a leading zero, followed by the position in parentheses and
// then the schedule name.
void TestPlanning::question()
{
    const ShiftSpan server = span(1, 1, at(9, 9), at(9, 18, 30), QStringLiteral("Server"), QStringLiteral("Demo Week"));
    QCOMPARE(alreadyOnQuestion(QStringLiteral("Ann Lee"), server),
             QStringLiteral("Ann Lee is already on 9:00 AM-6:30 PM (Server) in Demo Week. Save anyway?"));
}

// weekStartOf gives the latest date on or before day that falls on firstDay. For Wednesday weeks,
// Tuesday 3 March goes back six days to Wednesday 25 February.
void TestPlanning::weekStart_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QDate>("expected");
    // 2 March 2026 is a Monday, 8 March a Sunday.
    QTest::newRow("monday itself") << QDate(2026, 3, 2) << int(Qt::Monday) << QDate(2026, 3, 2);
    QTest::newRow("sunday, monday weeks") << QDate(2026, 3, 8) << int(Qt::Monday) << QDate(2026, 3, 2);
    QTest::newRow("sunday, sunday weeks") << QDate(2026, 3, 8) << int(Qt::Sunday) << QDate(2026, 3, 8);
    QTest::newRow("saturday, sunday weeks") << QDate(2026, 3, 7) << int(Qt::Sunday) << QDate(2026, 3, 1);
    // 2 January 2026 is a Friday, so with Monday weeks the start lies four days back, in the
    // previous year.
    QTest::newRow("across a year") << QDate(2026, 1, 2) << int(Qt::Monday) << QDate(2025, 12, 29);
    QTest::newRow("wednesday weeks") << QDate(2026, 3, 3) << int(Qt::Wednesday) << QDate(2026, 2, 25);
}

void TestPlanning::weekStart()
{
    QFETCH(QDate, day);
    QFETCH(int, firstDay);
    QFETCH(QDate, expected);
    QCOMPARE(weekStartOf(day, Qt::DayOfWeek(firstDay)), expected);
}

// The chosen day is Wednesday 4 March. Monday weeks (2–8 March) hold 7 × 8 + 4 = 60 h, and Sunday
// weeks (1–7 March) also hold 60 h. Thursday weeks (26 February–4 March) hold only the 1st to the
// 4th, 4 × 8 + 4 = 36 h. Tuesday 3 March holds 12 h, so a daily limit of 12 is met but not passed.
// A limit of 10 is passed, even though the chosen day itself has only 8 h.
void TestPlanning::tallyAgainstLimits_data()
{
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<double>("daily"); // 0: off
    QTest::addColumn<double>("week");
    QTest::addColumn<bool>("overWeek");
    QTest::addColumn<bool>("overDay");
    // Ann: 8 h every day from Sunday 1 to Sunday 8 March, plus 4 h on Tuesday 3.
    QTest::newRow("monday weeks") << int(Qt::Monday) << 0.0 << 60.0 << true << false;
    QTest::newRow("sunday weeks") << int(Qt::Sunday) << 0.0 << 60.0 << true << false;
    QTest::newRow("thursday weeks hold fewer days") << int(Qt::Thursday) << 0.0 << 36.0 << false << false;
    QTest::newRow("daily limit of 12 is met, not passed") << int(Qt::Thursday) << 12.0 << 36.0 << false << false;
    QTest::newRow("daily limit of 10 is passed") << int(Qt::Monday) << 10.0 << 60.0 << true << true;
}

void TestPlanning::tallyAgainstLimits()
{
    QFETCH(int, firstDay);
    QFETCH(double, daily);
    QFETCH(double, week);
    QFETCH(bool, overWeek);
    QFETCH(bool, overDay);
    QList<HoursRow> rows;
    for (int d = 1; d <= 8; ++d)
        rows.append({1, QDate(2026, 3, d), hours(8)});
    rows.append({1, QDate(2026, 3, 3), hours(4)});
    // Server 2 has 40 h on the chosen day alone, exactly the weekly limit that the checks below
    // expect not to trip.
    rows.append({2, QDate(2026, 3, 4), hours(40)});
    Limits limits;
    limits.weekStart = Qt::DayOfWeek(firstDay);
    // A daily value of 0 in the table leaves limits.daily unset, which is how the daily check is
    // switched off.
    if (daily > 0)
        limits.daily = hours(daily);
    // The chosen day is Wednesday 4 March.
    const auto t = tally(rows, {{1, hours(20)}, {3, hours(5)}}, QDate(2026, 3, 4), limits);
    QCOMPARE(t.value(1).week, hours(week));
    QCOMPARE(t.value(1).schedule, hours(20));
    QCOMPARE(t.value(1).overWeek, overWeek);
    QCOMPARE(t.value(1).overDay, overDay);
    // Exactly at the weekly limit is not over it.
    QCOMPARE(t.value(2).week, hours(40));
    QVERIFY(!t.value(2).overWeek);
    // Hours in the schedule only, none this week.
    QCOMPARE(t.value(3).schedule, hours(5));
    QCOMPARE(t.value(3).week, Decimal4());
}

// A question comes only when the week goes from at or under the limit to over it (36 → 44 against
// 40). Reaching exactly 40 asks nothing, and a change that leaves an already-over week lower (46 →
// 44) asks nothing either. A 10-hour day asks only when a daily limit is set, here 8 h.
void TestPlanning::limitQuestion_data()
{
    QTest::addColumn<double>("weekBefore");
    QTest::addColumn<double>("weekAfter");
    QTest::addColumn<double>("dayAfter");
    QTest::addColumn<bool>("dailyOn");
    QTest::addColumn<QString>("expected");
    QTest::newRow("within") << 30.0 << 38.0 << 8.0 << false << QString();
    QTest::newRow("up to the limit") << 32.0 << 40.0 << 8.0 << false << QString();
    QTest::newRow("crosses the week")
        << 36.0 << 44.0 << 8.0 << false
        << QStringLiteral("Ann Lee would have 44.00 hours this week, over the weekly limit of 40.00 hours. Save anyway?");
    QTest::newRow("already over, fewer hours") << 46.0 << 44.0 << 8.0 << false << QString();
    QTest::newRow("long day, daily limit off") << 20.0 << 30.0 << 10.0 << false << QString();
    QTest::newRow("long day, daily limit on")
        << 20.0 << 30.0 << 10.0 << true
        << QStringLiteral("Ann Lee would have 10.00 hours on that day, over the daily limit of 8.00 hours. Save anyway?");
}

void TestPlanning::limitQuestion()
{
    QFETCH(double, weekBefore);
    QFETCH(double, weekAfter);
    QFETCH(double, dayAfter);
    QFETCH(bool, dailyOn);
    QFETCH(QString, expected);
    Limits limits;
    if (dailyOn)
        limits.daily = hours(8);
    // The hours passed fourth are 0 in every row; only the after-values decide the daily case.
    const auto q = Planning::limitQuestion(QStringLiteral("Ann Lee"), hours(weekBefore), hours(weekAfter), hours(0),
                                           hours(dayAfter), limits);
    // An empty optional means no question, and value_or maps it to the empty string the table uses
    // for that.
    QCOMPARE(q.value_or(QString()), expected);
}

// daysAround returns a range covering the week of the given day plus the day on each side of it.
// That neighbour is what stretches the range when the day sits at either end of the week.
void TestPlanning::daysAroundCoverBothNeighboursAndTheWeek()
{
    // Monday: the Sunday before lies outside the week.
    auto r = daysAround(QDate(2026, 3, 2), Qt::Monday);
    QCOMPARE(r.first, QDate(2026, 3, 1));
    QCOMPARE(r.last, QDate(2026, 3, 8));
    // Sunday: the Monday after too.
    r = daysAround(QDate(2026, 3, 8), Qt::Monday);
    QCOMPARE(r.first, QDate(2026, 3, 2));
    QCOMPARE(r.last, QDate(2026, 3, 9));
}

// staffing takes the date, the slot length in minutes, the index of the first slot counted from
// midnight, and the number of slots. So 60, 8, 6 gives hour slots from 8:00 to 14:00. A
// StaffedShift gives server, position, start and end. In the 11–12 slot Ann is on as server (until
// 12) and as host (from 11): each position counts her, but the total counts her once. Carla's
// shift ends at 9:00, so the 9–10 slot does not count her.
void TestPlanning::staffingPerSlot()
{
    // Hour slots from 8 AM: Ann and Ben on as servers, Ann also as host
    // (double booked: counted once in the total), Carla overnight from the
    // day before until 9.
    const QList<StaffedShift> shifts{
        {1, 2, at(9, 9), at(9, 12)},
        {2, 2, at(9, 10), at(9, 11)},
        {1, 1, at(9, 11), at(9, 13)},
        {3, 3, at(8, 22), at(9, 9)},
    };
    const auto s = staffing(QDate(2026, 3, 9), 60, 8, 6, shifts);
    QCOMPARE(s.size(), 6);
    // Expected totals per hour from 8:00: Carla; Ann; Ann and Ben; Ann once; Ann as host; nobody.
    const QList<int> totals{s[0].total, s[1].total, s[2].total, s[3].total, s[4].total, s[5].total};
    QCOMPARE(totals, (QList<int>{1, 1, 2, 1, 1, 0}));
    // perPosition holds (position, count) pairs in ascending position order; position 3 is
    // Carla's.
    QCOMPARE(s[0].perPosition, (QList<QPair<int, int>>{{3, 1}})); // 8-9: Carla, ending as 9 starts
    QCOMPARE(s[2].perPosition, (QList<QPair<int, int>>{{2, 2}}));
    QCOMPARE(s[3].perPosition, (QList<QPair<int, int>>{{1, 1}, {2, 1}}));
    QCOMPARE(s[4].perPosition, (QList<QPair<int, int>>{{1, 1}}));
    // Half-hour slots: a shift from 10 to 11 is on in exactly two.
    const auto half = staffing(QDate(2026, 3, 9), 30, 18, 8, {{2, 2, at(9, 10), at(9, 11)}});
    QList<int> on;
    for (const SlotStaff& slot : half)
        on << slot.total;
    QCOMPARE(on, (QList<int>{0, 0, 1, 1, 0, 0, 0, 0}));
}

// The settings file Preferences uses is cleared first, so the values read next are the built-in
// defaults: a 40-hour week, no daily limit, Monday weeks, 600 minutes (10 h) of rest and 6 days in
// a row.
void TestPlanning::preferencesDefaultsAndRoundTrip()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quendal"), QStringLiteral("QuendalScheduler")).clear();
    Limits l = Preferences::limits();
    QCOMPARE(l.weekly, hours(40));
    QVERIFY(!l.daily);
    QCOMPARE(l.weekStart, Qt::Monday);
    QCOMPARE(l.restMinutes, 600);
    QCOMPARE(l.daysInRow, 6);

    l.weekly = hours(37.5);
    l.daily = hours(9);
    l.weekStart = Qt::Sunday;
    // 0 comes back as 0 rather than falling back to the 600 default, as the round trip below
    // checks.
    l.restMinutes = 0; // off
    l.daysInRow = 5;
    Preferences::setLimits(l);
    const Limits back = Preferences::limits();
    QCOMPARE(back.weekly, hours(37.5));
    QCOMPARE(back.daily.value_or(Decimal4()), hours(9));
    QCOMPARE(back.weekStart, Qt::Sunday);
    QCOMPARE(back.restMinutes, 0);
    QCOMPARE(back.daysInRow, 5);
    // Written where the test sent it, not into the user's folder.
    QVERIFY(QFile::exists(m_settings.path() + QStringLiteral("/Quendal/QuendalScheduler.ini")));
}

QUENDAL_TEST_MAIN(TestPlanning)
#include "test_planning.moc"
