// Availability, time off and own limits in the shop database: what the
// employee editor stores, what the planning reads back, and "who can take
// this shift" on the demo shop.

#include "data/AvailabilityStore.h"
#include "data/FbTransaction.h"
#include "planning/WhoCanTake.h"
#include "support/BusyWeek.h"
#include "support/DelayRelay.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

using namespace Planning;

namespace {

// A UTC moment on date d at h:m.
QDateTime at(QDate d, int h, int m = 0)
{
    return QDateTime(d, QTime(h, m), Qt::UTC);
}

// Scheduler 1's start date, which the tests use as the week's Monday.
QDate demoMonday(TestDatabase& db)
{
    return db.scalar(QStringLiteral("SELECT SCHEDULER_START FROM SCHEDULER WHERE SCHEDULER_ID = 1")).asDate();
}

// Records for server 6, with times in minutes of the day, so 18 * 60 to 24 * 60 is 1080 to 1440;
// only the Prefers row carries a date; time off runs from monday + 3 to monday + 5; the weekly
// limit is 32.5.
StaffRecords someRecords(QDate monday)
{
    StaffRecords r;
    r.availability << Availability{6, 2, 18 * 60, 24 * 60, Availability::Unavailable, QDate()}
                   << Availability{6, 5, 9 * 60, 13 * 60, Availability::Prefers, monday};
    r.timeOff << TimeOff{0, 6, at(monday.addDays(3), 0), at(monday.addDays(5), 0), QStringLiteral("Brother's wedding"),
                         TimeOff::Approved};
    r.weeklyLimit = Decimal4::fromDouble(32.5);
    return r;
}

} // namespace

class TestAvailability : public QObject {
    Q_OBJECT
private slots:
    void savedRecordsReadBack();
    void discardedEditLeavesNothing();
    void timeOffKeepsItsRowWhenChanged();
    void recordsOfEmployeesGoneAreLeftOutAndRemoved();
    void whoCanTakeOnTheDemoShop();
    void whoCanTakeIsOneExecuteAndOneFetch();
};

void TestAvailability::savedRecordsReadBack()
{
    TestDatabase db(TestDatabase::Demo);
    const QDate monday = demoMonday(db);
    AvailabilityStore store;
    {
        // Saved and committed in its own scope, so the read below goes through a fresh transaction
        // and sees only what reached the database.
        FbTransaction tr(dmMain->FBDB);
        tr.start();
        store.save(tr, 6, someRecords(monday));
        tr.commit();
    }
    FbTransaction tr(dmMain->FBDB);
    tr.start();
    const StaffRecords back = store.load(tr, 6);
    QCOMPARE(back.availability, someRecords(monday).availability);
    QCOMPARE(back.timeOff.size(), 1);
    // The store gives the time off row an id on save; it went in with 0.
    QVERIFY(back.timeOff[0].id != 0);
    QCOMPARE(back.timeOff[0].reason, QStringLiteral("Brother's wedding"));
    QCOMPARE(back.timeOff[0].start, at(monday.addDays(3), 0));
    QCOMPARE(back.timeOff[0].state, TimeOff::Approved);
    // weeklyLimit is optional; format2 shows two decimals, so 32.5 reads as 32.50.
    QCOMPARE(back.weeklyLimit->format2(), QStringLiteral("32.50"));

    // The planning's read sees the same, from a week that holds them.
    const auto read = store.recordsBetween(monday, monday.addDays(6), {6});
    // recordsBetween takes no transaction and reads for server 6 only.
    QCOMPARE(read.value(6).availability.size(), 2);
    QCOMPARE(read.value(6).timeOff.size(), 1);
    QCOMPARE(read.value(6).weeklyLimit->format2(), QStringLiteral("32.50"));
    // A week long before the time off does not carry it.
    QCOMPARE(store.recordsBetween(monday.addDays(-30), monday.addDays(-24), {6}).value(6).timeOff.size(), 0);
}

void TestAvailability::discardedEditLeavesNothing()
{
    TestDatabase db(TestDatabase::Demo);
    const qint64 before = db.count(QStringLiteral("QS_AVAILABILITY"));
    {
        FbTransaction tr(dmMain->FBDB);
        tr.start();
        AvailabilityStore().save(tr, 6, someRecords(demoMonday(db)));
        // The rollback after save must undo all three tables that the save touches.
        tr.rollback();
    }
    QCOMPARE(db.count(QStringLiteral("QS_AVAILABILITY")), before);
    QCOMPARE(db.count(QStringLiteral("QS_TIME_OFF WHERE SERVERID = 6")), qint64(0));
    QCOMPARE(db.count(QStringLiteral("QS_EMPLOYEE_RULES WHERE SERVERID = 6")), qint64(0));
}

void TestAvailability::timeOffKeepsItsRowWhenChanged()
{
    TestDatabase db(TestDatabase::Demo);
    AvailabilityStore store;
    FbTransaction tr(dmMain->FBDB);
    tr.start();
    // All in one transaction: the second save must update the time off row in place, keeping its
    // id, and drop both the limit and the first availability row.
    store.save(tr, 6, someRecords(demoMonday(db)));
    StaffRecords r = store.load(tr, 6);
    const int id = r.timeOff[0].id;
    r.timeOff[0].state = TimeOff::Refused;
    r.weeklyLimit.reset();
    r.availability.removeFirst();
    store.save(tr, 6, r);
    const StaffRecords back = store.load(tr, 6);
    tr.commit();
    QCOMPARE(back.timeOff.size(), 1);
    QCOMPARE(back.timeOff[0].id, id);
    QCOMPARE(back.timeOff[0].state, TimeOff::Refused);
    QVERIFY(!back.weeklyLimit);
    QCOMPARE(back.availability.size(), 1);
}

void TestAvailability::recordsOfEmployeesGoneAreLeftOutAndRemoved()
{
    TestDatabase db(TestDatabase::Demo);
    // Rows for server 99, which the test expects to be left out as gone.
    db.exec(QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND) VALUES (99, 1, 0, 60, 1)"));
    db.exec(QStringLiteral("INSERT INTO QS_TIME_OFF (SERVERID, STARTS, ENDS, STATE) VALUES (99, '01/01/2026', '01/02/2026', 1)"));
    const QDate monday = demoMonday(db);
    QVERIFY(!AvailabilityStore().recordsBetween(monday, monday.addDays(6)).contains(99));
    const qint64 kept = db.count(QStringLiteral("QS_AVAILABILITY"));
    // removeOrphans returns how many rows it deleted: the one availability row and the one time
    // off row.
    QCOMPARE(AvailabilityStore().removeOrphans(), qint64(2));
    QCOMPARE(db.count(QStringLiteral("QS_AVAILABILITY")), kept - 1);
    QCOMPARE(db.count(QStringLiteral("QS_TIME_OFF WHERE SERVERID = 99")), qint64(0));
}

void TestAvailability::whoCanTakeOnTheDemoShop()
{
    // Servers: Ann, Ben (unavailable all Tuesday), Grace and Iris. A Server
    // shift on the demo Tuesday evening; Ann has an own limit of 30 here.
    TestDatabase db(TestDatabase::Demo);
    // Server 1 gets its own weekly limit of 30 h, the limit that the checks below expect to be
    // broken.
    db.exec(QStringLiteral("INSERT INTO QS_EMPLOYEE_RULES (SERVERID, WEEKLY_HOURS) VALUES (1, 30)"));
    const QDate tuesday = demoMonday(db).addDays(1);
    // Position 2 on Tuesday from 17:00 to 22:00, which is 5 h.
    const OpenShift shift{0, 2, at(tuesday, 17), at(tuesday, 22), Decimal4::fromDouble(5)};
    // statementsRun is a running total; the difference shows that whoCanTake used one statement
    // for all four servers.
    const qint64 statements = AvailabilityStore::statementsRun();
    const QList<Offer> offers = whoCanTake(shift, Limits(), OfferOrder::FewestHours);
    QCOMPARE(AvailabilityStore::statementsRun() - statements, qint64(1));

    QHash<QString, QStringList> reasons;
    QStringList order;
    for (const Offer& o : offers) {
        order << o.name;
        for (const Verdict& v : o.reasons)
            reasons[o.name] << reasonName(v.reason);
    }
    QCOMPARE(order.size(), 4);
    QCOMPARE(reasons.value(QStringLiteral("Ben Carter")), QStringList{QStringLiteral("unavailable")});
    QCOMPARE(reasons.value(QStringLiteral("Iris Moreau")), QStringList{QStringLiteral("already on another shift")});
    QVERIFY(reasons.value(QStringLiteral("Grace Kim")).isEmpty());
    QCOMPARE(reasons.value(QStringLiteral("Ann Lee")), QStringList{QStringLiteral("weekly limit")}); // 32 + 5 over her 30
    QCOMPARE(order.first(), QStringLiteral("Grace Kim")); // the one with nothing against
    // For every offer, cost is the rate times the shift's 5 h.
    for (const Offer& o : offers)
        QCOMPARE(o.cost, o.rate * Decimal4::fromDouble(5));
}

void TestAvailability::whoCanTakeIsOneExecuteAndOneFetch()
{
    // A busy week through a relay that counts round trips: once the
    // statement is kept, the list costs its execute and its fetch.
    QUENDAL_REQUIRE_SERVER();
    // A server database reached through a relay that counts round trips; the global dmMain is
    // replaced by one that connects through the relay's host, and it is deleted at the end so
    // later tests do not inherit it.
    ServerDatabase shop(QStringLiteral("who-can-take"));
    DelayRelay relay(DelayRelay::portOf(shop.params().server));
    delete dmMain;
    dmMain = new TdmMain;
    dmMain->SetHost(relay.host());
    dmMain->SetDatabasePath(shop.params().path);
    QVERIFY(dmMain->Connect());
    const BusyWeek week;
    {
        // The busy week goes in as one committed transaction.
        TdmMain::TransactionScope scope(*dmMain);
        for (const QString& sql : week.statements())
            dmMain->ExecuteSQL(sql);
        scope.commit();
    }
    const QDate thursday = week.monday.addDays(3);
    const OpenShift shift{0, week.positionId, at(thursday, 11), at(thursday, 15), Decimal4::fromDouble(4)};
    // The first call prepares and keeps the statement, so round trips are counted from the second
    // call only.
    const QList<Offer> first = whoCanTake(shift, Limits(), OfferOrder::FewestHours);
    relay.resetRoundTrips();
    const QList<Offer> again = whoCanTake(shift, Limits(), OfferOrder::FewestHours);
    // The count is printed if the check fails.
    QVERIFY2(relay.roundTrips() <= 2, qPrintable(QString::number(relay.roundTrips())));
    QCOMPARE(again.size(), week.employees);
    QCOMPARE(again.size(), first.size());
    // Every shift, availability and time off row came: the hours add up.
    Decimal4 hours;
    for (const Offer& o : again)
        hours += o.weekHours;
    // The weekHours of all offers must add up to 6 h per shift of the week; a missing row would
    // lower the sum.
    QCOMPARE(hours, Decimal4::fromDouble(6 * week.shifts));
    delete dmMain;
    dmMain = nullptr;
}

QUENDAL_TEST_MAIN(TestAvailability)
#include "test_availability.moc"
