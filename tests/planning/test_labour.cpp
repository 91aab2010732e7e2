// Overtime priced per shift, the labour share of sales, sales carried into a
// copied schedule and the labour preferences: pure logic, tables of cases.

#include "dialogs/UfrmNew.h"
#include "dialogs/UfrmPreferences.h"
#include "planning/Labour.h"
#include "planning/Preferences.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include <QSettings>
#include <QTemporaryDir>

using namespace Planning;
using Shifts = std::vector<PaidShift>;
using Sales = LabourStore::DaySales;
using OwnLimits = QHash<int, Decimal4>;
// QTest::addColumn and QFETCH need their types registered as metatypes, the aliases above and
// Limits included.
Q_DECLARE_METATYPE(Shifts)
Q_DECLARE_METATYPE(Sales)
Q_DECLARE_METATYPE(Limits)
Q_DECLARE_METATYPE(OwnLimits)

namespace {

// Lets the case tables be written as doubles while every comparison is made on Decimal4 values.
Decimal4 d(double v)
{
    return Decimal4::fromDouble(v);
}

// A shift of employee serverId starting on March <day> 2026 at <hour>.
PaidShift shift(qint64 id, int serverId, int day, int hour, double hours, double rate = 10)
{
    PaidShift s;
    s.id = id;
    s.serverId = serverId;
    s.date = QDate(2026, 3, day);
    // A UTC start keeps the hour fixed whatever time zone the test machine is in.
    s.start = QDateTime(s.date, QTime(hour, 0), Qt::UTC);
    s.hours = d(hours);
    s.rate = d(rate);
    return s;
}

// A daily value of 0 or less leaves the daily limit unset, so only the weekly limit applies; the
// week starts on Monday unless told otherwise.
Limits limits(double weekly, double daily = 0, Qt::DayOfWeek weekStart = Qt::Monday)
{
    Limits l;
    l.weekly = d(weekly);
    if (daily > 0)
        l.daily = d(daily);
    l.weekStart = weekStart;
    return l;
}

// Monday 2 March 2026 .. Sunday 8 March; the next week starts on the 9th.
Shifts weekOf(double hoursPerDay, int days, int firstDay = 2)
{
    Shifts out;
    for (int i = 0; i < days; ++i)
        out.push_back(shift(i + 1, 1, firstDay + i, 9, hoursPerDay));
    return out;
}

} // namespace

class TestLabour : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void overtimePerShift_data();
    void overtimePerShift();
    void overtimeIsPricedAtTheMultiplier();
    void labourPercent_data();
    void labourPercent();
    void targetBand_data();
    void targetBand();
    void salesCopiedAndScaled_data();
    void salesCopiedAndScaled();
    void amountsTypedOrPasted_data();
    void amountsTypedOrPasted();
    void labourPreferencesDefaultsAndRoundTrip();
    void preferencesDialogRefusesAReversedTarget();

private:
    // initTestCase points user-scope INI settings here, so the preferences these tests write land
    // in a temporary folder removed with the test object.
    QTemporaryDir m_settings;
};

void TestLabour::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TestLabour::overtimePerShift_data()
{
    QTest::addColumn<Shifts>("shifts");
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<OwnLimits>("weeklyOf");
    // Listed in id order because overtimePerShift sorts the shifts by id before reading their pay.
    QTest::addColumn<QList<double>>("overtime"); // per shift, in order of id

    // Five days of 8 hours reach exactly 40, and reaching the limit is not overtime.
    QTest::newRow("within the week") << weekOf(8, 5) << limits(40) << OwnLimits()
                                     << QList<double>{0, 0, 0, 0, 0};
    // Four days make 36; the fifth adds 9 for 45, so its last 5 hours are over the 40.
    QTest::newRow("the crossing shift carries the excess")
        << weekOf(9, 5) << limits(40) << OwnLimits() << QList<double>{0, 0, 0, 0, 5};
    // The sixth shift starts with the week already past 40, so all 9 of its hours are overtime.
    QTest::newRow("every later shift is overtime throughout")
        << weekOf(9, 6) << limits(40) << OwnLimits() << QList<double>{0, 0, 0, 0, 5, 9};
    // Thursday to Wednesday: the hours of the week before do not carry over.
    QTest::newRow("a week boundary starts again")
        << weekOf(10, 7, 5) << limits(40) << OwnLimits() << QList<double>{0, 0, 0, 0, 0, 0, 0};
    // With a Thursday start all seven days share one week; four days reach 40 and the last three
    // are overtime throughout.
    QTest::newRow("the week starts where the preference says")
        << weekOf(10, 7, 5) << limits(40, 0, Qt::Thursday) << OwnLimits()
        << QList<double>{0, 0, 0, 0, 10, 10, 10};
    {
        // Sunday night into Monday counts in the week it starts.
        Shifts s = weekOf(6, 6);
        // Monday to Saturday give 36 hours. This Sunday 22:00 shift adds 8 for 44, all counted in
        // the week it starts, so 4 are over although it ends on Monday.
        s.push_back(shift(7, 1, 8, 22, 8));
        // Starts on Monday the 9th, the next week, so it counts from zero there.
        s.push_back(shift(8, 1, 9, 22, 8));
        QTest::newRow("an overnight shift counts in the week of its start")
            << s << limits(40) << OwnLimits() << QList<double>{0, 0, 0, 0, 0, 0, 4, 0};
    }
    {
        // With a daily limit of 8, the 10-hour shift from Monday 22:00 puts all its hours on
        // Monday: 2 over. The 4 hours starting Tuesday 6:00 count on Tuesday alone.
        Shifts s{shift(1, 1, 2, 22, 10), shift(2, 1, 3, 6, 4)};
        QTest::newRow("an overnight shift counts on the day it starts")
            << s << limits(40, 8) << OwnLimits() << QList<double>{2, 0};
    }
    {
        // Given out of order: the afternoon shift comes second.
        Shifts s{shift(1, 1, 2, 16, 4), shift(2, 1, 2, 8, 6)};
        // The 8:00 shift of 6 hours comes first in time, so the 16:00 shift takes the day to 10
        // and carries the 2 over, even though it is listed first and has id 1.
        QTest::newRow("the daily limit, in time order")
            << s << limits(40, 8) << OwnLimits() << QList<double>{2, 0};
    }
    // Each day gives 8 regular and 2 daily overtime, and only the regular hours count toward the
    // week. Five days reach 40 regular, so the sixth day is all overtime. Counting all 50 hours
    // would have put the fifth day fully over.
    QTest::newRow("daily overtime is not counted again for the week")
        << weekOf(10, 6) << limits(40, 8) << OwnLimits() << QList<double>{2, 2, 2, 2, 2, 10};
    // Four days make 36 against a limit of 38, so the fifth day's 9 hours end 7 over.
    QTest::newRow("a lower weekly limit") << weekOf(9, 5) << limits(38) << OwnLimits()
                                          << QList<double>{0, 0, 0, 0, 7};
    // Employee 1's own limit of 30 replaces the 40: three days make 27, the fourth reaches 36 (6
    // over) and the fifth is all overtime.
    QTest::newRow("a limit of the employee's own")
        << weekOf(9, 5) << limits(40) << OwnLimits{{1, d(30)}} << QList<double>{0, 0, 0, 6, 9};
    // A limit keyed to employee 2 leaves employee 1 on the shared 40.
    QTest::newRow("another employee's limit does not count")
        << weekOf(9, 5) << limits(40) << OwnLimits{{2, d(30)}} << QList<double>{0, 0, 0, 0, 5};
    {
        // Employee 2 gets ids 10 to 14, five 7-hour shifts or 35 hours, under the limit; they sort
        // after employee 1's ids 1 to 5.
        Shifts s = weekOf(9, 5);
        for (int i = 0; i < 5; ++i)
            s.push_back(shift(10 + i, 2, 2 + i, 9, 7));
        QTest::newRow("each employee counted apart")
            << s << limits(40) << OwnLimits() << QList<double>{0, 0, 0, 0, 5, 0, 0, 0, 0, 0};
    }
}

void TestLabour::overtimePerShift()
{
    QFETCH(Shifts, shifts);
    QFETCH(Limits, limits);
    QFETCH(OwnLimits, weeklyOf);
    QFETCH(QList<double>, overtime);

    // The result is looked up by shift id. For every row the regular and overtime hours must add
    // back to the shift's hours, so hours are split, never lost or doubled.
    const auto pay = priceShifts(shifts, limits, d(1.5), weeklyOf);
    Shifts byId = shifts;
    // A sorted copy keeps the read order tied to the ids, whatever order the table gave the shifts
    // in.
    std::sort(byId.begin(), byId.end(), [](const PaidShift& a, const PaidShift& b) { return a.id < b.id; });
    QList<double> got;
    for (const PaidShift& s : byId) {
        const ShiftPay p = pay.value(s.id);
        QCOMPARE(p.regularHours + p.overtimeHours, s.hours);
        got << p.overtimeHours.toDouble();
    }
    QCOMPARE(got, overtime);
}

void TestLabour::overtimeIsPricedAtTheMultiplier()
{
    // 45 hours at 12.00: 40 regular, 5 at time and a half.
    Shifts s = weekOf(9, 5);
    for (PaidShift& x : s)
        x.rate = d(12);
    // Called without a table of per-employee limits, so only the shared weekly 40 applies.
    const auto pay = priceShifts(s, limits(40), d(1.5));
    // Sums the priced shifts of each employee for the week starting on the given date, keyed by
    // employee id.
    const ShiftPay week = payPerEmployee(s, pay, QDate(2026, 3, 2)).value(1);
    QCOMPARE(week.regularCost, d(480));
    QCOMPARE(week.overtimeHours, d(5));
    QCOMPARE(week.overtimeCost, d(90));
    QCOMPARE(week.cost(), d(570));
    // Off (1.0): the hours are still named, at the plain rate.
    const auto plain = priceShifts(s, limits(40), d(1));
    // A multiplier of 1 still splits off the 5 overtime hours but prices them plainly: 45 × 12 =
    // 540.
    QCOMPARE(payPerEmployee(s, plain, QDate(2026, 3, 2)).value(1).cost(), d(540));
    // The next week holds none of them.
    QCOMPARE(payPerEmployee(s, pay, QDate(2026, 3, 9)).value(1).cost(), Decimal4());
}

void TestLabour::labourPercent_data()
{
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("sales"); // below zero: no figure
    QTest::addColumn<QString>("text");

    // 300 / 1000 is 30 %, shown with one decimal.
    QTest::newRow("a share") << 300.0 << 1000.0 << QStringLiteral("30.0 %");
    // 100 / 300 is 33.33 %, shown as 33.3.
    QTest::newRow("rounded to a tenth") << 100.0 << 300.0 << QStringLiteral("33.3 %");
    // 1 / 1600 is 0.0625 %, shown as 0.1.
    QTest::newRow("half a tenth rounds up") << 1.0 << 1600.0 << QStringLiteral("0.1 %");
    QTest::newRow("no labour") << 0.0 << 500.0 << QStringLiteral("0.0 %");
    QTest::newRow("over the sales") << 1200.0 << 1000.0 << QStringLiteral("120.0 %");
    // A missing sales figure and a zero one both give the dash rather than a share.
    QTest::newRow("no sales figure") << 300.0 << -1.0 << QStringLiteral("—");
    QTest::newRow("sales of zero") << 300.0 << 0.0 << QStringLiteral("—");
}

void TestLabour::labourPercent()
{
    QFETCH(double, cost);
    QFETCH(double, sales);
    QFETCH(QString, text);
    // A negative table value stands for no figure and becomes nullopt.
    const std::optional<Decimal4> figure = sales < 0 ? std::nullopt : std::optional<Decimal4>(d(sales));
    QCOMPARE(percentText(Planning::labourPercent(d(cost), figure)), text);
}

void TestLabour::targetBand_data()
{
    QTest::addColumn<double>("percent"); // below zero: none
    QTest::addColumn<bool>("targetSet");
    QTest::addColumn<int>("band");

    // The target bounds are inclusive: 25 and 30 are within, 24.9 and 30.1 outside.
    QTest::newRow("below") << 24.9 << true << int(TargetBand::Below);
    QTest::newRow("at the low end") << 25.0 << true << int(TargetBand::Within);
    QTest::newRow("at the high end") << 30.0 << true << int(TargetBand::Within);
    QTest::newRow("above") << 30.1 << true << int(TargetBand::Above);
    QTest::newRow("no figure") << -1.0 << true << int(TargetBand::Unknown);
    // Without a target the band is Unknown, even when a figure exists.
    QTest::newRow("no target") << 40.0 << false << int(TargetBand::Unknown);
}

void TestLabour::targetBand()
{
    QFETCH(double, percent);
    QFETCH(bool, targetSet);
    QFETCH(int, band);
    // The targets are assigned only when the row sets them; otherwise they stay as a
    // default-constructed LabourSettings leaves them.
    LabourSettings s;
    if (targetSet) {
        s.targetLow = d(25);
        s.targetHigh = d(30);
    }
    const std::optional<Decimal4> p = percent < 0 ? std::nullopt : std::optional<Decimal4>(d(percent));
    QCOMPARE(int(bandOf(p, s)), band);
}

void TestLabour::salesCopiedAndScaled_data()
{
    QTest::addColumn<Sales>("sales");
    QTest::addColumn<double>("percent");
    QTest::addColumn<Sales>("copied");

    // The template runs 1 to 7 July and the copy starts 1 August, so each day keeps its offset: 3
    // July goes to 3 August and 7 July to 7 August.
    const QDate jul1(2026, 7, 1), jul3(2026, 7, 3), jul7(2026, 7, 7), jul8(2026, 7, 8);
    const QDate aug1(2026, 8, 1), aug3(2026, 8, 3), aug7(2026, 8, 7);
    const Sales week{{jul1, d(1000)}, {jul3, d(1250.5)}, {jul7, d(2000)}};
    QTest::newRow("as they are") << week << 100.0 << Sales{{aug1, d(1000)}, {aug3, d(1250.5)}, {aug7, d(2000)}};
    QTest::newRow("ten percent more") << week << 110.0
                                      << Sales{{aug1, d(1100)}, {aug3, d(1375.55)}, {aug7, d(2200)}};
    // 1000 × 0.975 = 975.
    QTest::newRow("a fraction of a percent") << Sales{{jul1, d(1000)}} << 97.5 << Sales{{aug1, d(975)}};
    QTest::newRow("a day outside the template stays behind")
        << Sales{{jul1, d(500)}, {jul8, d(700)}} << 100.0 << Sales{{aug1, d(500)}};
    QTest::newRow("none") << Sales{} << 120.0 << Sales{};
}

void TestLabour::salesCopiedAndScaled()
{
    QFETCH(Sales, sales);
    QFETCH(double, percent);
    QFETCH(Sales, copied);
    // The arguments are the sales, the template's first and last day, the copy's first day and the
    // percent.
    QCOMPARE(copiedSales(sales, QDate(2026, 7, 1), QDate(2026, 7, 7), QDate(2026, 8, 1), d(percent)), copied);
}

void TestLabour::amountsTypedOrPasted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("amount"); // below zero: the figure is cleared

    QTest::newRow("plain") << QStringLiteral("980") << true << 980.0;
    // A comma groups thousands and a point marks the cents.
    QTest::newRow("thousands and cents") << QStringLiteral("1,250.50") << true << 1250.5;
    // A leading $ and the blanks around the number are ignored.
    QTest::newRow("currency sign and blanks") << QStringLiteral(" $2,000 ") << true << 2000.0;
    // Blanks only are valid input that clears the figure: an outer value holding an empty inner
    // one.
    QTest::newRow("empty clears") << QStringLiteral("  ") << true << -1.0;
    QTest::newRow("a word") << QStringLiteral("lots") << false << 0.0;
    // Negative amounts and a second decimal point are refused, which leaves the outer optional
    // empty.
    QTest::newRow("negative") << QStringLiteral("-5") << false << 0.0;
    QTest::newRow("two points") << QStringLiteral("1.2.3") << false << 0.0;
}

void TestLabour::amountsTypedOrPasted()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, amount);
    const auto parsed = parseAmount(text);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid)
        return;
    // The outer optional says whether the text was accepted, the inner one whether it holds an
    // amount.
    QCOMPARE(parsed->has_value(), amount >= 0);
    if (amount >= 0)
        QCOMPARE(**parsed, d(amount));
}

void TestLabour::labourPreferencesDefaultsAndRoundTrip()
{
    // Clears the user-scope INI store under these names so the reads below do not depend on what
    // an earlier test stored there.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quendal"), QStringLiteral("QuendalScheduler")).clear();
    LabourSettings l = Preferences::labour();
    // The defaults are a multiplier of 1.5 with no target and no budget.
    QCOMPARE(l.overtimeMultiplier, d(1.5));
    QVERIFY(!l.targetLow && !l.targetHigh && !l.weeklyBudget);

    l.overtimeMultiplier = d(2);
    l.targetLow = d(25);
    l.targetHigh = d(30);
    l.weeklyBudget = d(4200);
    Preferences::setLabour(l);
    LabourSettings back = Preferences::labour();
    QCOMPARE(back.overtimeMultiplier, d(2));
    QCOMPARE(back.targetLow.value_or(Decimal4()), d(25));
    QCOMPARE(back.targetHigh.value_or(Decimal4()), d(30));
    QCOMPARE(back.weeklyBudget.value_or(Decimal4()), d(4200));

    // Overtime off is a multiplier of one; the target and budget can go.
    l.overtimeMultiplier = d(1);
    // The chained assignment unsets all three optional settings in one line.
    l.targetLow = l.targetHigh = l.weeklyBudget = std::nullopt;
    Preferences::setLabour(l);
    back = Preferences::labour();
    QCOMPARE(back.overtimeMultiplier, d(1));
    QVERIFY(!back.targetLow && !back.targetHigh && !back.weeklyBudget);
}

void TestLabour::preferencesDialogRefusesAReversedTarget()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quendal"), QStringLiteral("QuendalScheduler")).clear();
    RecordingMessages boxes;
    auto* dialog = new TfrmPreferences;
    dialog->show();
    // The dialog starts from the defaults: overtime checked at 1.5, and the target and budget
    // boxes unchecked with their fields disabled.
    QVERIFY(dialog->ckOvertime->isChecked());
    QCOMPARE(dialog->seOvertimeMultiplier->value(), 1.5);
    QVERIFY(!dialog->ckLabourTarget->isChecked() && !dialog->seTargetLow->isEnabled());
    QVERIFY(!dialog->ckBudget->isChecked() && !dialog->seBudget->isEnabled());
    dialog->ckLabourTarget->setChecked(true);
    // The lower bound above the upper one is the reversed target the dialog must refuse.
    dialog->seTargetLow->setValue(30);
    dialog->seTargetHigh->setValue(25);
    dialog->ckBudget->setChecked(true);
    dialog->seBudget->setValue(4200);
    // Pictures of this dialog and of a new-schedule dialog are taken only when the variable names
    // a folder.
    if (const QString shots = qEnvironmentVariable("QUENDAL_SCREENSHOTS"); !shots.isEmpty()) {
        dialog->grab().save(shots + QStringLiteral("/preferences.png"));
        TfrmNew n;
        n.show();
        n.grab().save(shots + QStringLiteral("/new-schedule.png"));
    }
    // With the reversed target, Ok reports the error and keeps the dialog open. The budget checked
    // just after shows that nothing was written, though the budget box was checked.
    QTest::mouseClick(dialog->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(boxes.errors(),
             QStringList{QStringLiteral("The labour % target runs from its lower figure to its higher one.")});
    QVERIFY(dialog->isVisible());
    QVERIFY(!Preferences::labour().weeklyBudget); // nothing stored

    // 30 to 35 is now in order, and unchecking overtime is stored as a multiplier of 1.
    dialog->seTargetHigh->setValue(35);
    dialog->ckOvertime->setChecked(false);
    QTest::mouseClick(dialog->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    const LabourSettings stored = Preferences::labour();
    QCOMPARE(stored.overtimeMultiplier, d(1));
    QCOMPARE(stored.targetLow.value_or(Decimal4()), d(30));
    QCOMPARE(stored.targetHigh.value_or(Decimal4()), d(35));
    QCOMPARE(stored.weeklyBudget.value_or(Decimal4()), d(4200));
}

QUENDAL_TEST_MAIN(TestLabour)
#include "test_labour.moc"
