// Open shifts in the scheduler's own table, and a fill accepted, undone and
// redone, or refused when another workstation changed the staff meanwhile:
// two attachments to the Firebird server on loopback.

#include "data/FbQuery.h"
#include "data/FbTransaction.h"
#include "data/OpenShiftStore.h"
#include "data/UdmMain.h"
#include "planning/autofill/FillCommand.h"
#include "planning/autofill/Roster.h"
#include "planning/autofill/ShopInstance.h"
#include "planning/autofill/Solver.h"
#include "support/ServerShop.h"
#include "support/TestMain.h"

#include <QUndoStack>

using namespace Autofill;

namespace {

// Counts the rows of a table on the test server through ServerShop::scalar; the tests compare the
// count before and after a step to see what that step wrote.
qint64 count(const char* table)
{
    return ServerShop::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).asInteger();
}

// 600 minutes of rest and 6 days in a row, passed both to the instance that is built and to
// FillCommand, so both judge by the same rules.
const ShopRules rules{10 * 60, 6, Qt::Monday};

// A Host shift on the demo week's Thursday evening, open.
OpenShiftStore::OpenShift hostShift(OpenShiftStore& store)
{
    // Scheduler 1's start plus 3 days; 17:00 to 22:30 is 5.5 h, later checked as raw 55000.
    const QDate day = ServerShop::scalar(QStringLiteral("SELECT SCHEDULER_START FROM SCHEDULER WHERE SCHEDULER_ID = 1")).asDate().addDays(3);
    OpenShiftStore::OpenShift s{0, 1, 1, day, QDateTime(day, QTime(17, 0), Qt::UTC), QDateTime(day, QTime(22, 30), Qt::UTC)};
    // QVERIFY returns from the enclosing function when it fails, which needs a void function; the
    // lambda provides one. add fills s.id, which is checked to be above zero.
    [&] { QVERIFY(store.add(s)); }();
    return s;
}

struct Proposal {
    Instance instance;
    Result result;
};

// Builds the instance from scheduler 1's facts and solves it exactly; the instance is kept because
// FillCommand takes it along with the answer.
Proposal propose(OpenShiftStore& store)
{
    Proposal p;
    p.instance = instanceFrom(store.facts(1, factsMargin), Planning::Limits{}, rules);
    p.result = exactSolver()->solve(p.instance, {});
    return p;
}

} // namespace

class TestAutofillStore : public QObject {
    Q_OBJECT

private slots:
    void openShiftsStayOutOfTheProductsTable()
    {
        QUENDAL_REQUIRE_SERVER();
        ServerShop shop;
        OpenShiftStore store;
        const qint64 shifts = count("SCHEDULE");
        const OpenShiftStore::OpenShift s = hostShift(store);
        QVERIFY(s.id > 0);
        QCOMPARE(store.ofSchedule(1), QList<OpenShiftStore::OpenShift>{s});
        // The open shift lives in QS_OPEN_SHIFTS, so SCHEDULE stays unchanged.
        QCOMPARE(count("SCHEDULE"), shifts);
        OpenShiftStore::OpenShift orphan = s;
        orphan.schedulerId = 999;
        // An open shift that points at scheduler 999 is refused.
        QVERIFY(!store.add(orphan));
        QVERIFY(store.remove(s.id));
        // Removing the same id twice: the second call finds nothing and returns false.
        QVERIFY(!store.remove(s.id));
        QCOMPARE(count("QS_OPEN_SHIFTS"), 0);
    }

    void acceptedFillIsOneUndoableStep()
    {
        QUENDAL_REQUIRE_SERVER();
        ServerShop shop;
        OpenShiftStore store;
        const qint64 shifts = count("SCHEDULE");
        const OpenShiftStore::OpenShift s = hostShift(store);
        const Proposal p = propose(store);
        QCOMPARE(p.result.assigned.size(), 1);
        const int server = p.result.assigned.value(s.id);

        QUndoStack stack;
        QString refusal;
        auto* fill = new FillCommand(store, 1, p.instance, p.result.assigned, Planning::Limits{}, rules, &refusal);
        // The command writes as soon as it is built, before the push.
        QVERIFY(fill->isWritten());
        // QUndoStack::push calls redo at once, yet the count below is shifts + 1, not + 2, so that
        // first redo must not write again. From here the stack owns fill.
        stack.push(fill);
        QCOMPARE(count("SCHEDULE"), shifts + 1);
        QCOMPARE(count("QS_OPEN_SHIFTS"), 0);
        const int scheduleId = fill->placed().value(0).scheduleId;
        QCOMPARE(ServerShop::scalar(QStringLiteral("SELECT SERVERID FROM SCHEDULE WHERE SCHEDULEID = %1").arg(scheduleId)).asInteger(), server);
        QCOMPARE(ServerShop::scalar(QStringLiteral("SELECT TOTALHOURS FROM SCHEDULE WHERE SCHEDULEID = %1").arg(scheduleId)).asMoney(),
                 Decimal4::fromRaw(55000));

        // Undo takes the schedule row back out and restores the open shift with its start.
        stack.undo();
        QCOMPARE(count("SCHEDULE"), shifts);
        QCOMPARE(store.ofSchedule(1).size(), 1);
        QCOMPARE(store.ofSchedule(1).value(0).start, s.start);
        stack.redo();
        QCOMPARE(count("SCHEDULE"), shifts + 1);
        QCOMPARE(count("QS_OPEN_SHIFTS"), 0);
        QVERIFY(refusal.isEmpty());
    }

    void changeElsewhereRefusesAndReproposes()
    {
        QUENDAL_REQUIRE_SERVER();
        ServerShop shop;
        OtherWorkstation other(shop.params());
        OpenShiftStore store;
        const OpenShiftStore::OpenShift s = hostShift(store);
        const Proposal p = propose(store);
        const int server = p.result.assigned.value(s.id);
        QVERIFY(server > 0);

        // The other workstation puts that employee on the same evening.
        other.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND,"
                                  " SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (1, %1, 2, '%2 18:00:00',"
                                  " '%2 23:00:00', '%2', 0, 11, 5)")
                       .arg(server)
                       .arg(s.date.toString(QStringLiteral("MM/dd/yyyy"))));
        // Counted after the other insert, so an unchanged count shows that the refused fill wrote
        // nothing.
        const qint64 shifts = count("SCHEDULE");
        QString refusal;
        // Built on the stack and never pushed; a refused command writes nothing.
        FillCommand fill(store, 1, p.instance, p.result.assigned, Planning::Limits{}, rules, &refusal);
        QVERIFY(!fill.isWritten());
        QCOMPARE(refusal, OpenShiftStore::message(OpenShiftStore::Outcome::ChangedElsewhere));
        QCOMPARE(count("SCHEDULE"), shifts);
        QCOMPARE(count("QS_OPEN_SHIFTS"), 1);

        const Proposal again = propose(store);
        // value() gives 0 when the shift stays open, so this holds whether another employee takes
        // it or nobody does.
        QVERIFY(again.result.assigned.value(s.id) != server);
        QCOMPARE(brokenRules(again.instance, again.result.assigned), QStringList());
    }
};

QUENDAL_TEST_MAIN(TestAutofillStore)
#include "test_autofill_store.moc"
