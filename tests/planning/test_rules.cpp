// The rules a shift is checked against, one table of cases per rule, and the
// "who can take" order built on them: pure logic on plain rows.

#include "planning/Rules.h"
#include "planning/WhoCanTake.h"
#include "support/TestMain.h"

using namespace Planning;

namespace {

// 2 March 2026 is a Monday.
QDateTime at(int day, int h, int m = 0)
{
    // UTC keeps every difference in hours exact, with no daylight-saving shift between two times.
    return QDateTime(QDate(2026, 3, day), QTime(h, m), Qt::UTC);
}

// The position and schedule names given here are what the overlap sentence quotes, as in "(Server)
// in Week 10".
ShiftSpan shift(int id, const QDateTime& start, const QDateTime& end, double hours = 8)
{
    ShiftSpan s;
    s.id = id;
    s.serverId = 1;
    s.start = start;
    s.end = end;
    s.hours = Decimal4::fromDouble(hours);
    s.positionName = QStringLiteral("Server");
    s.scheduleName = QStringLiteral("Week 10");
    return s;
}

Candidate candidate(const QDateTime& start, const QDateTime& end, double hours = 8, int replaces = 0)
{
    // replaces is the id of the shift the candidate stands in for, zero for none; the rules then
    // leave that shift out of overlaps and hours.
    return {replaces, 1, start, end, Decimal4::fromDouble(hours)};
}

Availability unavailableOn(int weekday, int fromHour, int toHour, QDate validFrom = {},
                           Availability::Kind kind = Availability::Unavailable)
{
    // Hours are turned into minutes from midnight; weekday follows Qt's numbering, so 2 reads as
    // Tue and 3 as Wed in the sentences.
    return {1, weekday, fromHour * 60, toHour * 60, kind, validFrom};
}

TimeOff off(const QDateTime& start, const QDateTime& end, TimeOff::State state = TimeOff::Approved)
{
    return {1, 1, start, end, QStringLiteral("Wedding"), state};
}

// Days 2.. worked from 9:00 to 17:00, one shift each.
QList<ShiftSpan> workedDays(const QList<int>& days)
{
    QList<ShiftSpan> out;
    for (int d : days)
        out << shift(100 + d, at(d, 9), at(d, 17));
    return out;
}

struct Case {
    // A rule check takes the candidate, the employee's facts and the limits and yields a verdict
    // with a sentence, or nothing.
    RuleCheck rule = nullptr;
    EmployeeFacts facts;
    Candidate shift;
    Limits limits;
    QString expected; // empty: nothing against
};

} // namespace

// Registers Case so a whole case can be one QTest column.
Q_DECLARE_METATYPE(Case)

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void eachRule_data();
    void eachRule();
    void verdictsComeInTheListsOrder();
    void blockedStretchesOfADay();
    void offersWithoutReasonsFirstThenByHoursOrCost();
};

void TestRules::eachRule_data()
{
    QTest::addColumn<Case>("c");
    EmployeeFacts ann;
    ann.serverId = 1;
    ann.name = QStringLiteral("Ann Lee");
    // Copies Ann's base facts and applies one change, so each row differs from the others only in
    // what it sets.
    const auto with = [&](auto change) {
        EmployeeFacts f = ann;
        change(f);
        return f;
    };
    // Tuesday 06:00 to 14:00, the candidate most rows use.
    const Candidate tuesdayMorning = candidate(at(3, 6), at(3, 14));
    Limits noDaysRule;
    // Zero turns the days-in-a-row rule off, as the "days rule off" row shows.
    noDaysRule.daysInRow = 0;

    QTest::newRow("active") << Case{notActive, ann, tuesdayMorning, {}, {}};
    QTest::newRow("not active") << Case{notActive, with([](EmployeeFacts& f) { f.active = false; }), tuesdayMorning, {},
                                        QStringLiteral("Ann Lee is not active.")};

    // The expected sentence prints both ends with date and time, covering all of Tuesday.
    const QString offTuesday = QStringLiteral("Ann Lee has approved time off from 03/03/2026 00:00 to 03/04/2026 00:00 (Wedding).");
    QTest::newRow("time off approved") << Case{onTimeOff, with([](EmployeeFacts& f) { f.timeOff << off(at(3, 0), at(4, 0)); }),
                                               tuesdayMorning, {}, offTuesday};
    // Requested and refused time off never block: only approved time off counts.
    QTest::newRow("time off requested only") << Case{
        onTimeOff, with([](EmployeeFacts& f) { f.timeOff << off(at(3, 0), at(4, 0), TimeOff::Requested); }), tuesdayMorning, {}, {}};
    QTest::newRow("time off refused") << Case{
        onTimeOff, with([](EmployeeFacts& f) { f.timeOff << off(at(3, 0), at(4, 0), TimeOff::Refused); }), tuesdayMorning, {}, {}};
    QTest::newRow("time off spanning days") << Case{
        onTimeOff, with([](EmployeeFacts& f) { f.timeOff << off(at(2, 12), at(5, 12)); }), candidate(at(4, 18), at(4, 23)), {},
        QStringLiteral("Ann Lee has approved time off from 03/02/2026 12:00 to 03/05/2026 12:00 (Wedding).")};
    // Ending at 06:00 as the shift starts is no overlap: touching times do not count.
    QTest::newRow("time off ends as the shift starts") << Case{
        onTimeOff, with([](EmployeeFacts& f) { f.timeOff << off(at(2, 0), at(3, 6)); }), tuesdayMorning, {}, {}};
    // The shift runs from 22:00 past midnight, so its Wednesday part meets Wednesday's time off.
    QTest::newRow("overnight shift into time off") << Case{
        onTimeOff, with([](EmployeeFacts& f) { f.timeOff << off(at(4, 0), at(5, 0)); }), candidate(at(3, 22), at(4, 2)), {},
        QStringLiteral("Ann Lee has approved time off from 03/04/2026 00:00 to 03/05/2026 00:00 (Wedding).")};
    // Time off from Sunday evening into Monday blocks a Monday shift, even though the shift is in
    // the next week.
    QTest::newRow("time off across a week boundary") << Case{
        onTimeOff, with([](EmployeeFacts& f) { f.timeOff << off(at(8, 18), at(9, 12)); }), candidate(at(9, 6), at(9, 10), 4), {},
        QStringLiteral("Ann Lee has approved time off from 03/08/2026 18:00 to 03/09/2026 12:00 (Wedding).")};

    const auto tuesdayEvenings = [](EmployeeFacts& f) { f.availability << unavailableOn(2, 18, 24); };
    QTest::newRow("unavailable evening") << Case{unavailable, with(tuesdayEvenings), candidate(at(3, 17), at(3, 19)), {},
                                                 QStringLiteral("Ann Lee is unavailable Tue 18:00-24:00.")};
    QTest::newRow("shift ends as unavailability starts") << Case{unavailable, with(tuesdayEvenings),
                                                                 candidate(at(3, 12), at(3, 18)), {}, {}};
    QTest::newRow("other weekday") << Case{unavailable, with(tuesdayEvenings), candidate(at(4, 17), at(4, 23)), {}, {}};
    // After midnight an overnight shift is checked against the next weekday's stretches, here
    // Wednesday 00:00-06:00.
    QTest::newRow("overnight shift into an unavailable morning") << Case{
        unavailable, with([](EmployeeFacts& f) { f.availability << unavailableOn(3, 0, 6); }),
        candidate(at(3, 22), at(4, 2)), {}, QStringLiteral("Ann Lee is unavailable Wed 00:00-06:00.")};
    QTest::newRow("not yet valid") << Case{
        unavailable, with([](EmployeeFacts& f) { f.availability << unavailableOn(2, 18, 24, QDate(2026, 3, 10)); }),
        candidate(at(3, 17), at(3, 19)), {}, {}};
    QTest::newRow("valid from that day") << Case{
        unavailable, with([](EmployeeFacts& f) { f.availability << unavailableOn(2, 18, 24, QDate(2026, 3, 3)); }),
        candidate(at(3, 17), at(3, 19)), {}, QStringLiteral("Ann Lee is unavailable Tue 18:00-24:00.")};
    QTest::newRow("prefers to work") << Case{
        unavailable, with([](EmployeeFacts& f) { f.availability << unavailableOn(2, 18, 24, {}, Availability::Prefers); }),
        candidate(at(3, 17), at(3, 19)), {}, {}};

    QTest::newRow("dated stretch across midnight") << Case{
        unavailable, with([](EmployeeFacts& f) { f.unavailableStretches << qMakePair(at(3, 20), at(4, 3)); }),
        candidate(at(4, 1), at(4, 5)), {}, QStringLiteral("Ann Lee is unavailable Wed 00:00-03:00.")};
    QTest::newRow("dated stretch ends as the shift starts") << Case{
        unavailable, with([](EmployeeFacts& f) { f.unavailableStretches << qMakePair(at(3, 8), at(3, 17)); }),
        candidate(at(3, 17), at(3, 19)), {}, {}};

    QTest::newRow("overlapping shift") << Case{alreadyOn, with([](EmployeeFacts& f) { f.shifts << shift(7, at(3, 12), at(3, 20)); }),
                                               tuesdayMorning, {},
                                               QStringLiteral("Ann Lee is already on 12:00 PM-8:00 PM (Server) in Week 10.")};
    QTest::newRow("touching shift") << Case{alreadyOn, with([](EmployeeFacts& f) { f.shifts << shift(7, at(3, 14), at(3, 20)); }),
                                            tuesdayMorning, {}, {}};
    QTest::newRow("the shift it replaces") << Case{
        alreadyOn, with([](EmployeeFacts& f) { f.shifts << shift(7, at(3, 6), at(3, 14)); }),
        candidate(at(3, 7), at(3, 15), 8, 7), {}, {}};
    QTest::newRow("overnight shift from the night before") << Case{
        alreadyOn, with([](EmployeeFacts& f) { f.shifts << shift(7, at(2, 22), at(3, 7)); }), tuesdayMorning, {},
        QStringLiteral("Ann Lee is already on 10:00 PM-7:00 AM (Server) in Week 10.")};
    QTest::newRow("touching an overnight shift") << Case{
        alreadyOn, with([](EmployeeFacts& f) { f.shifts << shift(7, at(2, 22), at(3, 6)); }), tuesdayMorning, {}, {}};

    const auto closesMonday = [](EmployeeFacts& f) { f.shifts << shift(7, at(2, 17), at(2, 23, 30)); };
    // From 23:30 to 06:00 is 6.5 hours, below the 10 hours in the sentence.
    QTest::newRow("rest after closing") << Case{
        tooLittleRest, with(closesMonday), tuesdayMorning, {},
        QStringLiteral("Ann Lee closes Mon 23:30; this shift starts Tue 06:00: 6.5 h rest, the shop's rule is 10 h")};
    // Closing at 02:00 and starting at 09:00 leaves 7 hours.
    QTest::newRow("rest across midnight from an overnight shift") << Case{
        tooLittleRest, with([](EmployeeFacts& f) { f.shifts << shift(7, at(2, 20), at(3, 2)); }), candidate(at(3, 9), at(3, 17)), {},
        QStringLiteral("Ann Lee closes Tue 02:00; this shift starts Tue 09:00: 7 h rest, the shop's rule is 10 h")};
    // Rest is checked after the candidate as well: it ends 23:00, the next shift starts 06:00, 7
    // hours.
    QTest::newRow("rest before the next day's shift") << Case{
        tooLittleRest, with([](EmployeeFacts& f) { f.shifts << shift(7, at(4, 6), at(4, 14)); }), candidate(at(3, 15), at(3, 23)),
        {}, QStringLiteral("This shift ends Tue 23:00; Ann Lee starts Wed 06:00: 7 h rest, the shop's rule is 10 h")};
    QTest::newRow("rest after an overnight shift in question") << Case{
        tooLittleRest, with([](EmployeeFacts& f) { f.shifts << shift(7, at(4, 9), at(4, 17)); }), candidate(at(3, 20), at(4, 2), 6),
        {}, QStringLiteral("This shift ends Wed 02:00; Ann Lee starts Wed 09:00: 7 h rest, the shop's rule is 10 h")};
    QTest::newRow("rest across a week boundary") << Case{
        tooLittleRest, with([](EmployeeFacts& f) { f.shifts << shift(7, at(8, 17), at(8, 23, 30)); }), candidate(at(9, 6), at(9, 14)),
        {}, QStringLiteral("Ann Lee closes Sun 23:30; this shift starts Mon 06:00: 6.5 h rest, the shop's rule is 10 h")};
    // 23:30 to 09:30 is exactly 10 hours and passes: only less rest than the rule is flagged.
    QTest::newRow("exactly the rule") << Case{tooLittleRest, with(closesMonday), candidate(at(3, 9, 30), at(3, 17)), {}, {}};
    // restMinutes of zero turns the rest rule off.
    QTest::newRow("rest rule off") << Case{tooLittleRest, with(closesMonday), tuesdayMorning,
                                           [] { Limits l; l.restMinutes = 0; return l; }(), {}};
    QTest::newRow("split shift on one day") << Case{
        tooLittleRest, with([](EmployeeFacts& f) { f.shifts << shift(7, at(3, 15), at(3, 22)); }), candidate(at(3, 8), at(3, 12)),
        {}, {}};
    QTest::newRow("touching across midnight is one stretch") << Case{
        tooLittleRest, with([](EmployeeFacts& f) { f.shifts << shift(7, at(2, 22), at(3, 6)); }), tuesdayMorning, {}, {}};
    QTest::newRow("overlap is not rest") << Case{
        tooLittleRest, with([](EmployeeFacts& f) { f.shifts << shift(7, at(2, 20), at(3, 8)); }), tuesdayMorning, {}, {}};

    QTest::newRow("sixth day in a row") << Case{
        tooManyDaysInRow, with([](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 4, 5, 6}); }), candidate(at(7, 9), at(7, 17)), {}, {}};
    QTest::newRow("seventh day in a row") << Case{
        tooManyDaysInRow, with([](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 4, 5, 6, 7}); }), candidate(at(8, 9), at(8, 17)),
        {}, QStringLiteral("Ann Lee would work 7 days in a row (Mon 03/02 to Sun 03/08), the shop's rule is at most 6.")};
    QTest::newRow("filling a gap across a week boundary") << Case{
        tooManyDaysInRow, with([](EmployeeFacts& f) { f.shifts = workedDays({5, 6, 7, 8, 10, 11}); }), candidate(at(9, 9), at(9, 17)),
        {}, QStringLiteral("Ann Lee would work 7 days in a row (Thu 03/05 to Wed 03/11), the shop's rule is at most 6.")};
    QTest::newRow("a second shift on a worked day") << Case{
        tooManyDaysInRow, with([](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 4, 5, 6, 7}); }), candidate(at(7, 18), at(7, 22)),
        {}, {}};
    QTest::newRow("an overnight shift's morning is no day worked") << Case{
        tooManyDaysInRow, with([](EmployeeFacts& f) { f.shifts = workedDays({3, 4, 5, 6, 7}) << shift(7, at(1, 22), at(2, 4)); }),
        candidate(at(8, 9), at(8, 17)), {}, {}};
    QTest::newRow("days rule off") << Case{
        tooManyDaysInRow, with([](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 4, 5, 6, 7}); }), candidate(at(8, 9), at(8, 17)),
        noDaysRule, {}};

    const auto fourDays = [](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 4, 5}); }; // 32 hours
    // 32 + 8 = 40 equals the limit and is allowed: only going over is flagged.
    QTest::newRow("within the weekly limit") << Case{overWeeklyLimit, with(fourDays), candidate(at(6, 9), at(6, 17)), {}, {}};
    // 32 + 10 = 42 is over the default 40.
    QTest::newRow("over the weekly limit") << Case{
        overWeeklyLimit, with(fourDays), candidate(at(6, 9), at(6, 19), 10), {},
        QStringLiteral("Ann Lee would have 42.00 hours this week, over the weekly limit of 40.00 hours.")};
    QTest::newRow("own limit above the shop's") << Case{
        overWeeklyLimit, with([&](EmployeeFacts& f) { fourDays(f); f.weeklyLimit = Decimal4::fromDouble(45); }),
        candidate(at(6, 9), at(6, 19), 10), {}, {}};
    QTest::newRow("own limit below the shop's") << Case{
        overWeeklyLimit, with([&](EmployeeFacts& f) { fourDays(f); f.weeklyLimit = Decimal4::fromDouble(30); }),
        candidate(at(6, 9), at(6, 13), 4), {},
        QStringLiteral("Ann Lee would have 36.00 hours this week, over the weekly limit of 30.00 hours.")};
    QTest::newRow("last week's hours do not count") << Case{
        overWeeklyLimit, with([](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 4, 5, 6}); }), candidate(at(9, 9), at(9, 19), 10),
        {}, {}};
    QTest::newRow("next week's hours do not count") << Case{
        overWeeklyLimit, with([](EmployeeFacts& f) { f.shifts = workedDays({9, 10, 11, 12, 13}); }), candidate(at(8, 9), at(8, 19), 10),
        {}, {}};
    QTest::newRow("an overnight shift counts in the week it starts") << Case{
        overWeeklyLimit, with([&](EmployeeFacts& f) { fourDays(f); f.shifts << shift(8, at(8, 22), at(9, 6)); }),
        candidate(at(6, 9), at(6, 10), 1), {},
        QStringLiteral("Ann Lee would have 41.00 hours this week, over the weekly limit of 40.00 hours.")};
    QTest::newRow("own limit in a week from Sunday") << Case{
        overWeeklyLimit,
        with([](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 8}); f.weeklyLimit = Decimal4::fromDouble(20); }),
        candidate(at(7, 9), at(7, 17)), [] { Limits l; l.weekStart = Qt::Sunday; return l; }(),
        QStringLiteral("Ann Lee would have 24.00 hours this week, over the weekly limit of 20.00 hours.")};
    QTest::newRow("replacing its own hours") << Case{
        overWeeklyLimit, with([](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 4, 5, 6}); }),
        candidate(at(6, 8), at(6, 16), 8, 106), {}, {}};
    QTest::newRow("over already, shortened") << Case{
        overWeeklyLimit, with([](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 4, 5, 6, 7}); }),
        candidate(at(6, 9), at(6, 15), 6, 106), {}, {}};
    QTest::newRow("over already, lengthened") << Case{
        overWeeklyLimit, with([](EmployeeFacts& f) { f.shifts = workedDays({2, 3, 4, 5, 6, 7}); }),
        candidate(at(6, 8), at(6, 17), 9, 106), {},
        QStringLiteral("Ann Lee would have 49.00 hours this week, over the weekly limit of 40.00 hours.")};

    Limits daily;
    daily.daily = Decimal4::fromDouble(10);
    // With default limits there is no daily rule.
    QTest::newRow("daily limit off") << Case{overDailyLimit, with(fourDays), candidate(at(5, 18), at(5, 22), 4), {}, {}};
    // Thursday already has 8 hours from 9 to 17; 8 + 4 = 12 is over 10.
    QTest::newRow("over the daily limit") << Case{
        overDailyLimit, with(fourDays), candidate(at(5, 18), at(5, 22), 4), daily,
        QStringLiteral("Ann Lee would have 12.00 hours on that day, over the daily limit of 10.00 hours.")};
}

void TestRules::eachRule()
{
    QFETCH(Case, c);
    // An empty QString stands for no verdict, so a row with no expected sentence passes only if
    // the rule finds nothing.
    const auto v = c.rule(c.shift, c.facts, c.limits);
    QCOMPARE(v ? v->sentence : QString(), c.expected);
}

void TestRules::verdictsComeInTheListsOrder()
{
    EmployeeFacts f;
    f.serverId = 1;
    f.name = QStringLiteral("Ann Lee");
    f.active = false;
    // Ann is inactive, unavailable all Tuesday and closed late Monday, so three rules speak
    // against the same candidate.
    f.availability << unavailableOn(2, 0, 24);
    f.shifts << shift(7, at(2, 17), at(2, 23, 30));
    QList<Reason> reasons;
    for (const Verdict& v : check(candidate(at(3, 6), at(3, 14)), f, {}))
        reasons << v.reason;
    // Verdicts follow the order of the rule list, not the order the facts were added in.
    QCOMPARE(reasons, (QList<Reason>{Reason::NotActive, Reason::Unavailable, Reason::Rest}));
    QCOMPARE(reasonName(Reason::Rest), QStringLiteral("rest"));
}

void TestRules::blockedStretchesOfADay()
{
    EmployeeFacts f;
    // Tuesday has an unavailable evening and a Prefers morning; Wednesday is unavailable all day.
    f.availability << unavailableOn(2, 18, 24) << unavailableOn(2, 6, 8, {}, Availability::Prefers) << unavailableOn(3, 0, 24);
    // Approved time off runs from Monday 20:00 to Wednesday 09:00; the requested hour on Tuesday
    // is ignored.
    f.timeOff << off(at(2, 20), at(4, 9)) << off(at(3, 10), at(3, 11), TimeOff::Requested);
    const auto blocked = blockedOn(QDate(2026, 3, 3), f);
    // Two stretches for Tuesday: the Prefers entry and the requested time off add nothing.
    QCOMPARE(blocked.size(), 2);
    QCOMPARE(blocked[0].start, 18 * 60);
    QCOMPARE(blocked[0].end, 24 * 60);
    QVERIFY(!blocked[0].timeOff);
    // The approved time off covers all of Tuesday, 0 to 1440 minutes, and is marked as time off.
    QCOMPARE(blocked[1].start, 0);
    QCOMPARE(blocked[1].end, 24 * 60);
    QVERIFY(blocked[1].timeOff);
    QCOMPARE(blockedOn(QDate(2026, 3, 4), f).size(), 2); // unavailable all Wednesday, off until 9:00
    QCOMPARE(blockedOn(QDate(2026, 3, 4), f)[1].end, 9 * 60);
}

void TestRules::offersWithoutReasonsFirstThenByHoursOrCost()
{
    AvailabilityStore::PositionWeek week;
    const auto holder = [](int id, const char* name, double rate) {
        AvailabilityStore::Holder h;
        h.serverId = id;
        h.name = QString::fromLatin1(name);
        h.rate = Decimal4::fromDouble(rate);
        return h;
    };
    // Rates Ann 10, Bob 12, Cy 9, Di 11 decide the LowestCost order.
    week.holders << holder(1, "Ann", 10) << holder(2, "Bob", 12) << holder(3, "Cy", 9) << holder(4, "Di", 11);
    const auto row = [](int id, int server, int day, double hours) {
        AvailabilityStore::ShiftRow r;
        r.id = id;
        r.serverId = server;
        r.start = at(day, 9);
        r.end = at(day, 9).addSecs(qint64(hours * 3600));
        r.hours = Decimal4::fromDouble(hours);
        return r;
    };
    // Ann has 8 hours and Bob 4 on Monday; Di works Wednesday 9:00 to 15:00, which overlaps the
    // open shift.
    week.shifts << row(10, 1, 2, 8) << row(11, 2, 2, 4) << row(12, 4, 4, 6); // Di is on Wednesday already
    // Approved time off for server 3, Cy, covers all Wednesday.
    week.records[3].timeOff << TimeOff{1, 3, at(4, 0), at(5, 0), {}, TimeOff::Approved};
    const OpenShift wednesday{0, 5, at(4, 10), at(4, 14), Decimal4::fromDouble(4)};

    QStringList byHours;
    for (const Offer& o : rankOffers(wednesday, week, {}, OfferOrder::FewestHours))
        byHours << o.name + u':' + QString::number(o.reasons.size());
    // Bob (4 h) and Ann (8 h) have no reason and come first, fewest hours ahead; then Cy (0 h)
    // before Di (6 h), each with one reason.
    QCOMPARE(byHours, (QStringList{"Bob:0", "Ann:0", "Cy:1", "Di:1"}));

    const QList<Offer> byCost = rankOffers(wednesday, week, {}, OfferOrder::LowestCost);
    QCOMPARE(byCost.first().name, QStringLiteral("Ann"));
    // Ann's 4 hours at 10 cost 40.00; Bob's would cost 48.00, and Cy, cheaper still, has a reason
    // against him.
    QCOMPARE(byCost.first().cost.format2(), QStringLiteral("40.00"));
    QCOMPARE(byCost.first().weekHours.format2(), QStringLiteral("8.00"));
    // Third by cost is Cy at 36, ahead of Di at 44, and his reason is the time off.
    QCOMPARE(byCost[2].reasons.first().reason, Reason::TimeOff);

    // Given away: the holder is marked and its own shift is no reason.
    const OpenShift dis{12, 5, at(4, 9), at(4, 15), Decimal4::fromDouble(6)};
    for (const Offer& o : rankOffers(dis, week, {}, OfferOrder::FewestHours))
        if (o.serverId == 4) {
            QVERIFY(o.holdsShift);
            QVERIFY(o.reasons.isEmpty());
        }
}

QUENDAL_TEST_MAIN(TestRules)
#include "test_rules.moc"
