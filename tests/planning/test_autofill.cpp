// The fill of open shifts: answers worked out by hand, and random shops on
// which no rule may be broken.

#include "planning/autofill/Roster.h"
#include "planning/autofill/Solver.h"
#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace Autofill;

// Instance and Expected are declared as metatypes so QTest::addColumn and QFETCH can carry them in
// handWorked's data rows; Expected maps a shift id to the serverId it went to.
Q_DECLARE_METATYPE(Autofill::Instance)
using Expected = QHash<int, int>;
using Reasons = QHash<int, QString>;
Q_DECLARE_METATYPE(Expected)

namespace {

// Day 0 of every test week; at() counts days from it.
const QDate monday(2026, 1, 5);
enum { Cook = 1, Bartender = 2 };

// A UTC moment that many days after monday at an HH:mm time; day may be negative or past 6, and
// randomShop uses -3 to 9.
QDateTime at(int day, const char* time)
{
    return QDateTime(monday.addDays(day), QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm")), Qt::UTC);
}

Decimal4 money(double v)
{
    return Decimal4::fromDouble(v);
}

// A cook with a single Cook rate, named E<id>, with 24 usual hours; the fairness rows measure
// placed hours against those usual hours.
Employee cook(int id, double rate)
{
    Employee e;
    e.serverId = id;
    e.name = QStringLiteral("E%1").arg(id);
    e.rates.insert(Cook, money(rate));
    e.usualHours = money(24);
    return e;
}

// An open shift on one day; an end at or before the start rolls to the next day, so 18:00 to 02:00
// lasts 8 h and 18:00 to 00:00 ends at the next midnight.
OpenShift shift(int id, int position, int day, const char* from, const char* to)
{
    OpenShift s{id, position, at(day, from), at(day, to)};
    if (s.end <= s.start)
        s.end = s.end.addDays(1);
    return s;
}

Instance shop(QList<Employee> employees, QList<OpenShift> shifts, ShopRules rules = {})
{
    Instance i;
    i.employees = std::move(employees);
    i.shifts = std::move(shifts);
    i.rules = rules;
    i.positionNames = {{Cook, QStringLiteral("Cook")}, {Bartender, QStringLiteral("Bartender")}};
    return i;
}

// An already placed shift, with the same midnight roll as shift(); its minutes, 450 for 08:00 to
// 15:30, go through hoursOf into the third field.
PlacedShift placed(int day, const char* from, const char* to)
{
    const QDateTime s = at(day, from);
    QDateTime e = at(day, to);
    if (e <= s)
        e = e.addDays(1);
    return {s, e, hoursOf(int(s.secsTo(e) / 60))};
}

// A shop of a few positions, with availability, time off and shifts already
// placed, and a week of open shifts; drawn from seed.
Instance randomShop(quint32 seed, int employees, int shifts)
{
    // Every draw comes from this one generator in a fixed order, so a seed always gives the same
    // shop; adding, removing or reordering a draw changes every seeded shop the tests below depend
    // on.
    QRandomGenerator g(seed);
    Instance in;
    // bounded(8, 12) excludes 12, so the rest is 8 to 11 h, that is 480 to 660 minutes; days in a
    // row run from 4 to 6.
    in.rules.minRestMinutes = 60 * int(g.bounded(8, 12));
    in.rules.maxDaysInRow = int(g.bounded(4, 7));
    for (int p = 1; p <= 4; ++p)
        in.positionNames.insert(p, QStringLiteral("P%1").arg(p));
    for (int i = 0; i < employees; ++i) {
        Employee e;
        e.serverId = 100 + i;
        // About one employee in ten is inactive.
        e.active = g.bounded(10) != 0;
        // One or two rate draws; both may pick the same position, which leaves a single rate.
        const int held = 1 + int(g.bounded(2));
        for (int k = 0; k < held; ++k)
            e.rates.insert(1 + int(g.bounded(4)), Decimal4::fromRaw(qint64(g.bounded(11, 25)) * 10000));
        // Raw Decimal4 values carry four decimals, raw 10000 being 1, so the weekly limit is 16 to
        // 40 h and the rates above are 11 to 24.
        e.weeklyLimit = Decimal4::fromRaw(qint64(g.bounded(16, 41)) * 10000);
        if (g.bounded(2))
            e.dailyLimit = Decimal4::fromRaw(8 * 10000);
        e.usualHours = Decimal4::fromRaw(qint64(g.bounded(10, 35)) * 10000);
        // Days -3 to 9 reach past both ends of the week, so the rest and days-in-a-row checks also
        // see work before and after it; each day has a one in six chance of a 10:00 to 16:00
        // shift.
        for (int d = -3; d < 10; ++d) {
            if (g.bounded(6) == 0)
                e.placed << placed(d, "10:00", "16:00");
        }
        const int off = int(g.bounded(7));
        // In one case out of three, time off of one or two whole days starting on the drawn day.
        if (g.bounded(3) == 0)
            e.timeOff << TimeRange{at(off, "00:00"), at(off + 1 + int(g.bounded(2)), "00:00")};
        if (g.bounded(2))
            e.unavailable << TimeRange{at(int(g.bounded(7)), "06:00"), at(int(g.bounded(7)), "23:00")};
        if (g.bounded(2))
            e.preferred << TimeRange{at(int(g.bounded(7)), "00:00"), at(7, "00:00")};
        in.employees << e;
    }
    // starts[k] pairs with ends[k]; the last pair, 18:00 to 02:00, crosses midnight, and shift()
    // moves its end to the next day.
    static const char* starts[] = {"06:00", "11:00", "16:00", "18:00"};
    static const char* ends[] = {"14:00", "17:00", "23:00", "02:00"};
    for (int i = 0; i < shifts; ++i) {
        const int k = int(g.bounded(4));
        // Shift ids run up from 1, on positions 1 to 4 and days 0 to 6.
        in.shifts << shift(i + 1, 1 + int(g.bounded(4)), int(g.bounded(7)), starts[k], ends[k]);
    }
    return in;
}

} // namespace

class TestAutofill : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a shop, the exact answer as shift id to serverId, and the reason expected for
    // shift 9, which is empty when that shift is filled.
    void handWorked_data()
    {
        QTest::addColumn<Instance>("instance");
        QTest::addColumn<Expected>("expected");
        QTest::addColumn<QString>("reason"); // for shift 9 when it stays open

        Employee barman = cook(3, 20);
        barman.rates = {{Bartender, money(20)}};
        // Cooks 1 and 2 hold no Bartender rate, so shift 9 can only go to 3.
        QTest::newRow("one qualified person")
            << shop({cook(1, 10), cook(2, 11), barman}, {shift(9, Bartender, 0, "17:00", "23:00")})
            << Expected{{9, 3}} << QString();

        // The cheap cook on the evening cannot also open the next morning:
        // the shift by shift fill falls into this, the exact one may not.
        Employee early = cook(2, 14);
        // late cannot work day 1, so only early can take shift 9; 22:00 to 06:00 leaves early 8 h,
        // short of the 10 h rest, so late must take shift 1.
        Employee late = cook(3, 20);
        late.unavailable << TimeRange{at(1, "00:00"), at(2, "00:00")};
        QTest::newRow("rest-rule trap")
            << shop({early, late}, {shift(1, Cook, 0, "14:00", "22:00"), shift(9, Cook, 1, "06:00", "14:00")},
                    ShopRules{10 * 60, 0, Qt::Monday})
            << Expected{{1, 3}, {9, 2}} << QString();

        // The 6 h gap from 11:00 to 17:00 is below the 10 h rest, yet the one cook gets both: the
        // rest rule does not part shifts that fall on the same day.
        QTest::newRow("split shift within a day keeps the rest rule")
            << shop({cook(1, 10)}, {shift(1, Cook, 0, "07:00", "11:00"), shift(9, Cook, 0, "17:00", "22:00")},
                    ShopRules{10 * 60, 0, Qt::Monday})
            << Expected{{1, 1}, {9, 1}} << QString();

        // Both could; the one further below usual hours gets it, even though
        // the other is cheaper.
        Employee busy = cook(1, 15);
        // busy has 3 × 8 = 24 h placed, all of its usual 24; idle has 8, which is 16 below, so
        // idle wins at 16 over 15.
        busy.placed << placed(0, "08:00", "16:00") << placed(1, "08:00", "16:00") << placed(2, "08:00", "16:00");
        Employee idle = cook(2, 16);
        idle.placed << placed(0, "08:00", "16:00");
        QTest::newRow("fairness before cost")
            << shop({busy, idle}, {shift(9, Cook, 4, "08:00", "16:00")}) << Expected{{9, 2}} << QString();
        // Neither has hours placed, so fairness ties and the cheaper one, cook 2 at 15, wins.
        QTest::newRow("fairness tie goes to the cheaper")
            << shop({cook(1, 16), cook(2, 15)}, {shift(9, Cook, 4, "08:00", "16:00")}) << Expected{{9, 2}} << QString();

        // Half hours and odd minutes: the fairest still wins, and is proved.
        Employee halfBusy = cook(1, 15);
        halfBusy.usualHours = money(22.75);
        // halfBusy has 15 h placed, 7.75 below 22.75; halfIdle has 7.5, 15.25 below, and wins
        // though dearer at 16.5.
        halfBusy.placed << placed(0, "08:00", "15:30") << placed(1, "08:00", "15:30");
        Employee halfIdle = cook(2, 16.5);
        halfIdle.usualHours = money(22.75);
        halfIdle.placed << placed(0, "08:00", "15:30");
        QTest::newRow("fairness in half hours")
            << shop({halfBusy, halfIdle}, {shift(9, Cook, 4, "08:00", "15:30")}) << Expected{{9, 2}} << QString();

        Employee keen = cook(2, 19);
        // keen prefers all of day 4 and gets the shift at 19 over a cook at 10 with no placed
        // hours.
        keen.preferred << TimeRange{at(4, "00:00"), at(5, "00:00")};
        QTest::newRow("preference before fairness and cost")
            << shop({cook(1, 10), keen}, {shift(9, Cook, 4, "08:00", "16:00")}) << Expected{{9, 2}} << QString();

        // Filling one more shift wins over everything below it: a dearer
        // answer, a preference given up.
        Employee dear = cook(3, 50);
        // dear cannot work day 1, and 23:00 to 06:00 is only 7 h of rest, so filling both puts
        // dear on shift 1 at 50 and cook 2 on shift 9.
        dear.unavailable << TimeRange{at(1, "00:00"), at(2, "00:00")};
        QTest::newRow("one more filled outweighs its cost")
            << shop({cook(2, 10), dear}, {shift(1, Cook, 0, "16:00", "23:00"), shift(9, Cook, 1, "06:00", "14:00")},
                    ShopRules{10 * 60, 0, Qt::Monday})
            << Expected{{1, 3}, {9, 2}} << QString();
        Employee keenEvening = cook(2, 10);
        // keenEvening prefers day 0, where shift 1 falls, yet takes shift 9 so that both are
        // filled.
        keenEvening.preferred << TimeRange{at(0, "00:00"), at(1, "00:00")};
        QTest::newRow("one more filled outweighs a preference")
            << shop({keenEvening, dear}, {shift(1, Cook, 0, "16:00", "23:00"), shift(9, Cook, 1, "06:00", "14:00")},
                    ShopRules{10 * 60, 0, Qt::Monday})
            << Expected{{1, 3}, {9, 2}} << QString();
        // Touching shifts are one stretch of work, not a short rest.
        Employee lateOne = cook(1, 10);
        // The placed shift ends at midnight and shift 9 starts right there: with no gap at all, no
        // 10 h rest is asked for.
        lateOne.placed << placed(0, "18:00", "00:00");
        QTest::newRow("a shift that goes on past midnight is no break of the rest")
            << shop({lateOne}, {shift(9, Cook, 1, "00:00", "04:00")}, ShopRules{10 * 60, 0, Qt::Monday})
            << Expected{{9, 1}} << QString();

        Employee fiveDays = cook(1, 10);
        // Days 0 to 4 make five in a row; day 5 would be a sixth, over the limit of 5, so the
        // dearer cook 2 takes it.
        for (int d = 0; d < 5; ++d)
            fiveDays.placed << placed(d, "09:00", "13:00");
        QTest::newRow("days in a row")
            << shop({fiveDays, cook(2, 20)}, {shift(9, Cook, 5, "09:00", "13:00")}, ShopRules{0, 5, Qt::Monday})
            << Expected{{9, 2}} << QString();

        Employee away1 = cook(1, 10);
        away1.timeOff << TimeRange{at(3, "00:00"), at(6, "00:00")};
        Employee away2 = cook(2, 10);
        away2.timeOff << TimeRange{at(4, "12:00"), at(4, "13:00")};
        Employee full = cook(3, 10);
        // away1's time off covers day 4, away2's hour off at noon cuts into 08:00 to 16:00, and
        // full's 4 × 9 = 36 h plus 8 makes 44, over the 40 h the reason names.
        full.placed << placed(0, "08:00", "17:00") << placed(1, "08:00", "17:00") << placed(2, "08:00", "17:00")
                    << placed(3, "08:00", "17:00");
        QTest::newRow("infeasible shift with its reason")
            << shop({away1, away2, full}, {shift(9, Cook, 4, "08:00", "16:00")}) << Expected{}
            << QStringLiteral("3 Cooks: 2 on time off, 1 over 40 h");

        QTest::newRow("nobody holds the position")
            << shop({cook(1, 10)}, {shift(9, Bartender, 0, "17:00", "23:00")}) << Expected{}
            << QStringLiteral("nobody holds the position Bartender");

        // sleepy's placed shift ends at 02:00 on day 4, six hours before 08:00, and twice overlaps
        // from 08:00 to 09:00; each employee lands under exactly one reason in the count.
        Employee sleepy = cook(2, 10);
        sleepy.placed << placed(3, "18:00", "02:00");
        Employee gone = cook(3, 10);
        gone.active = false;
        Employee twice = cook(4, 10);
        twice.placed << placed(4, "07:00", "09:00");
        QTest::newRow("each rule counted once per employee")
            << shop({sleepy, gone, twice}, {shift(9, Cook, 4, "08:00", "16:00")}, ShopRules{10 * 60, 0, Qt::Monday})
            << Expected{} << QStringLiteral("3 Cooks: 1 inactive, 1 on another shift, 1 short of 10 h rest");
    }

    void handWorked()
    {
        QFETCH(Instance, instance);
        QFETCH(Expected, expected);
        QFETCH(QString, reason);
        const Result r = exactSolver()->solve(instance, {});
        QCOMPARE(r.assigned, expected);
        QCOMPARE(r.status, Status::Optimal);
        // value(9) is an empty QString when shift 9 has no reason, which is what the filled rows
        // expect.
        QCOMPARE(r.reasons.value(9), reason);
        // An empty list from brokenRules means the assignment breaks no rule.
        QVERIFY(brokenRules(instance, r.assigned).isEmpty());
    }

    void greedyFallsIntoTheRestTrap()
    {
        Employee early = cook(2, 14);
        Employee late = cook(3, 20);
        late.unavailable << TimeRange{at(1, "00:00"), at(2, "00:00")};
        const Instance in = shop({early, late}, {shift(1, Cook, 0, "14:00", "22:00"), shift(9, Cook, 1, "06:00", "14:00")},
                                 ShopRules{10 * 60, 0, Qt::Monday});
        // The greedy solver gives shift 1 to the cheaper cook 2 and then has nobody for shift 9,
        // while the exact solver fills both.
        const Result g = greedySolver()->solve(in, {});
        QCOMPARE(g.assigned, (Expected{{1, 2}}));
        QCOMPARE(g.reasons.value(9), QStringLiteral("2 Cooks: 1 unavailable, 1 short of 10 h rest"));
        QCOMPARE(exactSolver()->solve(in, {}).assigned.size(), 2);
    }

    void noRuleBrokenOnRandomShops_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make each row the same shop on every run.
        for (quint32 seed : {1u, 2u, 3u, 17u, 2026u, 90210u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void noRuleBrokenOnRandomShops()
    {
        QFETCH(quint32, seed);
        const Instance in = randomShop(seed, 14, 45);
        // Both solvers run on the same shop; the exact answer must fill at least as many shifts as
        // the greedy one.
        const Result greedy = greedySolver()->solve(in, {});
        const Result exact = exactSolver()->solve(in, {});
        QCOMPARE(brokenRules(in, greedy.assigned), QStringList());
        QCOMPARE(brokenRules(in, exact.assigned), QStringList());
        QVERIFY(exact.assigned.size() >= greedy.assigned.size());
        // Every shift is either given or explained.
        for (const OpenShift& s : in.shifts)
            QVERIFY(exact.assigned.contains(s.id) != exact.reasons.contains(s.id));
    }

    void alikeShiftsGoToDifferentPeople()
    {
        // Three cooks for two shifts of the same times: the two cheapest,
        // one shift each, the dear one left out.
        const Instance in = shop({cook(1, 10), cook(2, 30), cook(3, 11)},
                                 {shift(4, Cook, 2, "08:00", "16:00"), shift(7, Cook, 2, "08:00", "16:00")});
        // Cooks 1 at 10 and 3 at 11 get one shift each; comparing the set of values checks that no
        // cook was put on both shifts at once.
        const Result r = exactSolver()->solve(in, {});
        QCOMPARE(r.status, Status::Optimal);
        QCOMPARE(r.assigned.size(), 2);
        QCOMPARE(QSet<int>(r.assigned.begin(), r.assigned.end()), (QSet<int>{1, 3}));
        QVERIFY(brokenRules(in, r.assigned).isEmpty());
    }

    void noTimeToSearchGivesTheStartWithAnHonestGap()
    {
        const Instance in = randomShop(7, 14, 45);
        SolveControl control;
        // A zero time limit leaves only the starting answer, which must still keep every rule and
        // fill at least what greedy fills.
        control.secondsLimit = 0;
        const Result r = exactSolver()->solve(in, control);
        QCOMPARE(brokenRules(in, r.assigned), QStringList());
        QVERIFY(r.assigned.size() >= greedySolver()->solve(in, {}).assigned.size());
        // Nothing searched, so nothing proved: the relaxation says how far
        // off the answer may be.
        QCOMPARE(r.status, Status::Feasible);
        QVERIFY(r.gap > 0);
    }

    void cancelledBeforeStartStillKeepsTheRules()
    {
        const Instance in = randomShop(7, 14, 45);
        // The flag is already true when solve starts, so the status must read Cancelled.
        std::atomic_bool cancel{true};
        SolveControl control;
        control.cancel = &cancel;
        const Result r = exactSolver()->solve(in, control);
        QCOMPARE(r.status, Status::Cancelled);
        QCOMPARE(brokenRules(in, r.assigned), QStringList());
        // What was found before the stop, at least the greedy answer.
        QVERIFY(r.assigned.size() >= greedySolver()->solve(in, {}).assigned.size());
    }
};

QUENDAL_TEST_MAIN(TestAutofill)
#include "test_autofill.moc"
