// A re-plan: the schedule's shifts that are not locked are given out again
// with the open ones, each staying with its employee unless a move fills
// more or costs less. Locks per shift, their store and what a schedule's
// deletion, reset and copy do with them; Accept and undo; a second
// workstation's change refusing the Accept.

#include "data/FbQuery.h"
#include "data/FbTransaction.h"
#include "data/OpenShiftStore.h"
#include "data/Schedules.h"
#include "data/ShiftLockStore.h"
#include "data/UdmMain.h"
#include "dialogs/UfrmFill.h"
#include "planning/WeekModel.h"
#include "planning/autofill/FillCommand.h"
#include "planning/autofill/Roster.h"
#include "planning/autofill/ShopInstance.h"
#include "planning/autofill/Solver.h"
#include "shifts/ShiftTestSupport.h"
#include "support/ServerShop.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/Planner.h"
#include "widgets/WeekView.h"
#include "workspace/UfrmSchedule.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUndoStack>

using namespace Autofill;
using namespace ShiftTest;

namespace {

enum { Ann = 1, Bob = 2 };
enum { Cook = 1, Bartender = 2 };
// The re-plan keys existing shifts by their negated SCHEDULEID, so this shift's entry in a
// proposal is looked up as -worked, while open shifts use their own ids.
constexpr int worked = 90001; // Ann's Cook shift on Tuesday, 9 to 5
// Shared by replan() and every FillCommand below, so a proposal and its Accept are judged against
// the same shop rules.
const ShopRules rules{10 * 60, 6, Qt::Monday};

// Each statement is committed in its own transaction before run returns, so the rows are in the
// database before any store or solver reads them.
void run(const QString& sql)
{
    FbTransaction tr(dmMain->FBDB);
    tr.execute(sql);
    tr.commit();
}

// Through dmMain, on the embedded database as on the server's.
FbValue scalar(const QString& sql)
{
    return ServerShop::scalar(sql);
}

// Two cooks, Ann (also the only bartender, at 20) and Bob (at bobRate),
// and one week with Ann's Tuesday shift in it.
void smallShop(const QString& bobRate)
{
    // Empties every table the tests read, so counts, locks and proposals come only from the
    // inserts below and from each test's own additions.
    for (const char* t : {"SCHEDULE", "SCHEDULER", "CURRENTPOSITIONS", "SERVERS", "POSITIONS", "QS_AVAILABILITY",
                          "QS_TIME_OFF", "QS_EMPLOYEE_RULES", "QS_OPEN_SHIFTS", "QS_SHIFT_LOCKS"})
        run(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    run(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (1, 'Cook', 8388608)"));
    run(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (2, 'Bartender', 13421619)"));
    run(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (1, 'Ann', 'Lee', 1, 1)"));
    run(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (2, 'Bob', 'Reed', 1, 2)"));
    run(QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, POSITIONNAME, RATE) VALUES (1, 1, 'Cook', 20)"));
    run(QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, POSITIONNAME, RATE) VALUES (1, 2, 'Bartender', 20)"));
    // Bob's Cook rate is the test's variable: "15" makes him cheaper than Ann's 20, "20" ties with
    // her, "30" makes him dearer.
    run(QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, POSITIONNAME, RATE) VALUES (2, 1, 'Cook', %1)").arg(bobRate));
    run(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END)"
                       " VALUES (1, 'Week', '01/05/2026', '01/11/2026')"));
    // Moves the generator past the inserted SCHEDULER_ID 1, so schedules created later, such as by
    // copyFromTemplate, get new ids instead of colliding with it.
    run(QStringLiteral("SET GENERATOR GEN_SCHEDULER_ID TO 10"));
    // The stored RATE of 19.5 differs from Ann's position rate of 20; the tests expect 19.50 to
    // survive when she keeps the shift and the new employee's rate after a move.
    run(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULEID, SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND,"
                       " SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (90001, 1, 1, 1, '01/06/2026 09:00:00',"
                       " '01/06/2026 17:00:00', '01/06/2026', 0, 19.5, 8)"));
}

// An open Bartender shift on Tuesday inside Ann's Cook shift: only Ann may
// take it, and only when somebody else cooks.
OpenShiftStore::OpenShift openBartender()
{
    const QDate tuesday(2026, 1, 6);
    // Tuesday 10:00 to 14:00 lies inside Ann's 9:00 to 17:00 Cook shift, so she can only bartend
    // it if she stops cooking at that time.
    OpenShiftStore::OpenShift s{0, 1, Bartender, tuesday, QDateTime(tuesday, QTime(10, 0), Qt::UTC),
                                QDateTime(tuesday, QTime(14, 0), Qt::UTC)};
    OpenShiftStore().add(s);
    // The tests key the proposal's answer for this shift by the returned value's id.
    return s;
}

// Keeps the instance with its result because brokenRules, withStays and FillCommand each need the
// shifts that were offered as well as who got them.
struct Proposal {
    Instance instance;
    Result result;
};

Proposal replan()
{
    Proposal p;
    // Built from what the database holds at the moment of the call, so calling replan again after
    // another connection's change proposes on the changed data.
    p.instance = instanceFrom(OpenShiftStore().facts(1, factsMargin), Planning::Limits{}, rules, true);
    SolveControl exact;
    // A relative gap of zero asks for a proven optimum, so whether a shift stays or moves is never
    // left to a tolerance when two answers cost nearly the same.
    exact.relativeGap = 0;
    p.result = exactSolver()->solve(p.instance, exact);
    return p;
}

int workerOf(int scheduleId)
{
    return int(scalar(QStringLiteral("SELECT SERVERID FROM SCHEDULE WHERE SCHEDULEID = %1").arg(scheduleId)).asInteger());
}

QString rateOf(int scheduleId)
{
    // Two decimals, e.g. a stored 19.5 reads back as "19.50", which is the form the tests compare
    // against.
    return scalar(QStringLiteral("SELECT RATE FROM SCHEDULE WHERE SCHEDULEID = %1").arg(scheduleId)).asMoney().format2();
}

} // namespace

class TestReplan : public QObject {
    Q_OBJECT
    QTemporaryDir settings;

private slots:
    void initTestCase()
    {
        // Points user-scope INI settings at the temporary directory, so the tests neither read nor
        // change the settings of the account that runs them.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    }

    void lockedToggleOnTheBarIsOneUndoStep()
    {
        TestDatabase db(TestDatabase::Demo);
        RecordingMessages messages;
        const auto w = showWorkspace();
        openSchedule(*w, 1);
        QVERIFY(!w->Planner->items().empty());
        TPlannerItem* item = w->Planner->items().front().get();
        // The planner item's Tag holds the shift's SCHEDULEID, which the lock row, the week model
        // and itemOf are all queried by.
        const int id = item->Tag;
        // Written as the tail of a count, in the same "TABLE WHERE ..." form db.count is given
        // elsewhere in this file.
        const QString lock = QStringLiteral("QS_SHIFT_LOCKS WHERE SCHEDULEID = %1").arg(id);
        w->Planner->setSelectedItem(item);
        // Emitting aboutToShow runs whatever sets the action's enabled and checked state, as it
        // would run when the popup opens.
        emit w->tmsPopTimeLine->aboutToShow();
        QVERIFY(w->actLocked->isEnabled());
        QVERIFY(!w->actLocked->isChecked());

        // One trigger must write exactly one lock row and mark the planner item, with no save step
        // in between.
        w->actLocked->trigger();
        QCOMPARE(db.count(lock), qint64(1));
        QVERIFY(itemOf(*w, id)->Locked);
        emit w->tmsPopTimeLine->aboutToShow();
        QVERIFY(w->actLocked->isChecked());
        if (const QString dir = qEnvironmentVariable("QUENDAL_SHOTS"); !dir.isEmpty())
            w->grab().save(QDir(dir).filePath(QStringLiteral("locked-bar.png")));
        // Reloads the week grid so its model has to read the lock from the database rather than
        // from the planner.
        w->LoadWeekView();
        QVERIFY(w->WeekView->weekModel()->locked().contains(id));

        // Undo and redo each have to change the lock row and the planner item together, so the
        // toggle is a single step on the stack.
        w->UndoClick();
        QCOMPARE(db.count(lock), qint64(0));
        QVERIFY(!itemOf(*w, id)->Locked);
        w->RedoClick();
        QCOMPARE(db.count(lock), qint64(1));
        QVERIFY(itemOf(*w, id)->Locked); // read back with the day
        QCOMPARE(messages.errors(), QStringList());

        // Unlocked again from the week grid's menu, opened on the shift's block.
        w->tabDayWeek->setCurrentIndex(1);
        // Lets the tab switch finish laying out the week grid, so visualRect below returns the
        // cell's real rectangle.
        QCoreApplication::processEvents();
        if (const QString dir = qEnvironmentVariable("QUENDAL_SHOTS"); !dir.isEmpty())
            w->grab().save(QDir(dir).filePath(QStringLiteral("locked-week.png")));
        const auto where = db.rows(QStringLiteral("SELECT SERVERID, SCHEDULEDATE FROM SCHEDULE WHERE SCHEDULEID = %1").arg(id));
        const QModelIndex cell = w->WeekView->weekModel()->cellOf(int(where[0][0].asInteger()), where[0][1].asDate());
        QVERIFY(cell.isValid());
        // Blocks come back in the same order as the cell's ShiftIdsRole ids, so the shift's index
        // in the ids picks its rectangle and the centre is a point on its block.
        const QList<QRect> blocks = WeekDelegate::blocks(w->WeekView->font(), w->WeekView->visualRect(cell), cell);
        const QVariantList ids = cell.data(WeekModel::ShiftIdsRole).toList();
        const QPoint at = blocks.value(int(ids.indexOf(QVariant(qint64(id))))).center();
        QVERIFY(cell.data(WeekModel::ShiftMarksRole).toList().value(int(ids.indexOf(QVariant(qint64(id))))).toInt()
                & WeekModel::LockedMark);
        // Emitted directly, with the point a right-click on the shift's block would give.
        emit w->WeekView->customContextMenuRequested(at);
        QVERIFY(w->actWeekLocked->isChecked());
        w->actWeekLocked->trigger();
        // Hides the shift menu after its action has run, so nothing stays open for the checks that
        // follow.
        w->mnuWeekShift->hide();
        QCOMPARE(db.count(lock), qint64(0));
        QVERIFY(!w->WeekView->weekModel()->locked().contains(id));
        QVERIFY(!itemOf(*w, id)->Locked);
    }

    void movesOnlyForAGain_data()
    {
        QTest::addColumn<QString>("bobRate");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("cook");      // who works the Cook shift with the proposal
        QTest::addColumn<int>("bartender"); // who gets the open shift; 0 left open

        // At equal rates a move saves nothing, so Ann keeps the Cook shift and there is nothing
        // for the bartender column.
        QTest::newRow("nothing gained: stays") << "20" << false << false << int(Ann) << 0;
        // Bob at 15 costs 8 × 5 = 40 less for the shift, so the Cook shift moves to him.
        QTest::newRow("costs less: moves") << "15" << false << false << int(Bob) << 0;
        QTest::newRow("costs less, locked: stays") << "15" << true << false << int(Ann) << 0;
        // Only Ann can bartend and the open shift overlaps her Cook shift, so filling it needs Bob
        // to cook: the move fills one shift more at no extra cost.
        QTest::newRow("fills more: moves") << "20" << false << true << int(Bob) << int(Ann);
        // The lock keeps Ann cooking, her overlap leaves nobody for the Bartender shift, and it
        // stays open.
        QTest::newRow("fills more, locked: stays, open left open") << "20" << true << true << int(Ann) << 0;
    }

    void movesOnlyForAGain()
    {
        QFETCH(QString, bobRate);
        QFETCH(bool, locked);
        QFETCH(bool, open);
        QFETCH(int, cook);
        QFETCH(int, bartender);
        TestDatabase db;
        smallShop(bobRate);
        if (locked)
            QCOMPARE(ShiftLockStore().setLocked(worked, true), ShiftLockStore::Outcome::Saved);
        // Without an open shift, bar is a default OpenShift and its id is only used to expect no
        // answer.
        const OpenShiftStore::OpenShift bar = open ? openBartender() : OpenShiftStore::OpenShift{};

        const Proposal p = replan();
        // A locked shift is not given out at all: it is Ann's, as placed.
        bool offered = false;
        // Existing shifts are offered under negated ids; a locked one must be missing from the
        // instance altogether.
        for (const OpenShift& s : p.instance.shifts)
            offered = offered || s.id == -worked;
        QCOMPARE(offered, !locked);
        // The proposal, with the shifts left where they are, must break no rule at all.
        QCOMPARE(brokenRules(withStays(p.instance, p.result.assigned), p.result.assigned), QStringList());
        // Ann is the fallback because a locked shift is not in the result, which means it stays as
        // placed.
        QCOMPARE(p.result.assigned.value(-worked, Ann), cook);
        // Zero when the open shift is not in the result, i.e. it stays open.
        QCOMPARE(p.result.assigned.value(bar.id, 0), bartender);
        if (open && bartender == 0)
            QVERIFY2(p.result.reasons.value(bar.id).contains(QLatin1String("1 Bartender")), qPrintable(p.result.reasons.value(bar.id)));

        // Accepted: the shift moves at the new employee's rate, the open
        // shift becomes one of the schedule's; undone, all is as before.
        QUndoStack stack;
        QString refusal;
        OpenShiftStore store;
        // The command writes when it is built; isWritten is checked before it is pushed, and
        // release hands its ownership to the stack.
        auto command = std::make_unique<FillCommand>(store, 1, p.instance, p.result.assigned,
                                                     Planning::Limits{}, rules, &refusal, true);
        QVERIFY2(command->isWritten(), qPrintable(refusal));
        stack.push(command.release());
        QCOMPARE(workerOf(worked), cook);
        // After a move the shift carries Bob's position rate, e.g. "15.00"; kept by Ann, it keeps
        // its stored 19.50, not her 20.
        QCOMPARE(rateOf(worked), cook == Bob ? QStringLiteral("%1.00").arg(bobRate) : QStringLiteral("19.50"));
        // A filled open shift becomes a SCHEDULE row and leaves QS_OPEN_SHIFTS; the lock row is
        // never touched by the Accept.
        QCOMPARE(db.count(QStringLiteral("SCHEDULE")), qint64(bartender ? 2 : 1));
        QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS")), qint64(open && !bartender ? 1 : 0));
        QCOMPARE(db.count(QStringLiteral("QS_SHIFT_LOCKS")), qint64(locked ? 1 : 0));

        // Undo must restore worker, rate, row counts and the open shift exactly as they were
        // before the Accept.
        stack.undo();
        QCOMPARE(refusal, QString());
        QCOMPARE(workerOf(worked), int(Ann));
        QCOMPARE(rateOf(worked), QStringLiteral("19.50"));
        QCOMPARE(db.count(QStringLiteral("SCHEDULE")), qint64(1));
        QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS")), qint64(open ? 1 : 0));
        // Redo writes again; the refusal staying empty shows it was not turned down this time
        // either.
        stack.redo();
        QCOMPARE(refusal, QString());
        QCOMPARE(workerOf(worked), cook);
        QCOMPARE(db.count(QStringLiteral("SCHEDULE")), qint64(bartender ? 2 : 1));
    }

    void alikeShiftsStayWithTheirEmployees()
    {
        // Carla works the same Cook shift as Ann: the two are alike but for
        // who works them, and neither changes hands for nothing.
        TestDatabase db;
        smallShop(QStringLiteral("20"));
        run(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (3, 'Carla', 'Diaz', 1, 3)"));
        run(QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, POSITIONNAME, RATE) VALUES (3, 1, 'Cook', 20)"));
        run(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULEID, SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND,"
                           " SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (90002, 1, 3, 1, '01/06/2026 09:00:00',"
                           " '01/06/2026 17:00:00', '01/06/2026', 0, 20, 8)"));
        const Proposal p = replan();
        QCOMPARE(p.result.assigned.value(-worked), int(Ann));
        // Carla's shift is offered as -90002 and must come back to her, just as Ann's comes back
        // to Ann.
        QCOMPARE(p.result.assigned.value(-90002), 3);
    }

    void currentPlacementsDoNotCountAgainstThemselves()
    {
        // Ann's own shift would be an overlap for the shift itself, and
        // with a weekly limit of 8 hours her 8 hours would leave no room.
        TestDatabase db;
        // Bob at 30 costs more than Ann, so nothing draws the shift away from her; the test only
        // shows whether she may keep it.
        smallShop(QStringLiteral("30"));
        // Her 8-hour limit equals the shift's 8 hours exactly, so the limit would be exceeded only
        // if her current placement counted twice.
        run(QStringLiteral("INSERT INTO QS_EMPLOYEE_RULES (SERVERID, WEEKLY_HOURS) VALUES (1, 8)"));
        const Proposal p = replan();
        QCOMPARE(p.result.assigned.value(-worked), int(Ann));
    }

    void lockStore()
    {
        TestDatabase db;
        smallShop(QStringLiteral("20"));
        ShiftLockStore locks;
        QCOMPARE(locks.setLocked(worked, true), ShiftLockStore::Outcome::Saved);
        // Locking an already locked shift still reports Saved and leaves a single entry.
        QCOMPARE(locks.setLocked(worked, true), ShiftLockStore::Outcome::Saved);
        QCOMPARE(locks.lockedOf(1), QSet<int>{worked});
        // lockedOf takes a schedule id and is empty for a schedule that has no locked shifts.
        QCOMPARE(locks.lockedOf(2), QSet<int>());
        QCOMPARE(locks.setLocked(worked, false), ShiftLockStore::Outcome::Saved);
        QCOMPARE(locks.setLocked(worked, false), ShiftLockStore::Outcome::Saved);
        QCOMPARE(locks.lockedOf(1), QSet<int>());
        // An id with no SCHEDULE row reports ShiftGone and writes no lock row.
        QCOMPARE(locks.setLocked(999, true), ShiftLockStore::Outcome::ShiftGone);
        QCOMPARE(db.count(QStringLiteral("QS_SHIFT_LOCKS")), qint64(0));
    }

    void schedulesAndTheirLocks()
    {
        TestDatabase db;
        smallShop(QStringLiteral("20"));
        ShiftLockStore locks;
        QCOMPARE(locks.setLocked(worked, true), ShiftLockStore::Outcome::Saved);

        // A copy is a new plan: its shifts start unlocked, the template's keep theirs.
        const int copy = Schedules::copyFromTemplate(1, QStringLiteral("Next"), QDate(2026, 1, 12));
        // Copying schedule 1 into a new week must give a new schedule id holding the template's
        // one shift.
        QVERIFY(copy > 0);
        QCOMPARE(db.count(QStringLiteral("SCHEDULE WHERE SCHEDULER_ID = %1").arg(copy)), qint64(1));
        // The copy's shift carries no lock, while the template's lock is kept.
        QCOMPARE(locks.lockedOf(copy), QSet<int>());
        QCOMPARE(locks.lockedOf(1), QSet<int>{worked});
        const int copied = int(scalar(QStringLiteral("SELECT SCHEDULEID FROM SCHEDULE WHERE SCHEDULER_ID = %1").arg(copy)).asInteger());
        // Locks the copied shift so that removing the template below can be shown to leave the
        // copy's lock alone.
        QCOMPARE(locks.setLocked(copied, true), ShiftLockStore::Outcome::Saved);

        // Deleting a schedule drops its locks and no other's.
        Schedules::remove(1);
        // One row left: the copy's; schedule 1's lock went with the schedule.
        QCOMPARE(db.count(QStringLiteral("QS_SHIFT_LOCKS")), qint64(1));
        QCOMPARE(locks.lockedOf(copy), QSet<int>{copied});
        // A database reset leaves no lock row at all.
        Schedules::resetDatabase();
        QCOMPARE(db.count(QStringLiteral("QS_SHIFT_LOCKS")), qint64(0));
    }

    void secondWorkstationMakesAcceptRefuse_data()
    {
        // Each row is a change made after the proposal that conflicts with moving Ann's shift to
        // Bob.
        QTest::addColumn<QString>("change");
        QTest::newRow("the shift locked")
            << QStringLiteral("INSERT INTO QS_SHIFT_LOCKS (SCHEDULEID) VALUES (90001)");
        QTest::newRow("the shift's times changed")
            << QStringLiteral("UPDATE SCHEDULE SET SCHEDULESTART = '01/06/2026 08:00:00' WHERE SCHEDULEID = 90001");
        QTest::newRow("the new employee put on the same time")
            << QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND,"
                              " SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (1, 2, 1, '01/06/2026 12:00:00',"
                              " '01/06/2026 20:00:00', '01/06/2026', 0, 15, 8)");
    }

    void secondWorkstationMakesAcceptRefuse()
    {
        QFETCH(QString, change);
        QUENDAL_REQUIRE_SERVER();
        ServerShop shop;
        smallShop(QStringLiteral("15"));
        // The other workstation gets its own connection parameters from the shop.
        OtherWorkstation other(shop.params());
        const Proposal p = replan();
        // Bob at 15 is cheaper, so the proposal moves the shift, which is what each change then
        // gets in the way of.
        QCOMPARE(p.result.assigned.value(-worked), int(Bob));

        other.exec(change);
        // Recorded after the other workstation's change, so the check below shows the refused
        // Accept wrote nothing over it.
        const QString before = QStringLiteral("%1 %2").arg(workerOf(worked)).arg(rateOf(worked));
        QString refusal;
        OpenShiftStore store;
        // Built on the stack and never pushed: a refused command has written nothing for the stack
        // to undo.
        FillCommand command(store, 1, p.instance, p.result.assigned, Planning::Limits{}, rules, &refusal, true);
        QVERIFY(!command.isWritten());
        // The refusal names the same outcome the store reports for a change made elsewhere.
        QCOMPARE(refusal, OpenShiftStore::message(OpenShiftStore::Outcome::ChangedElsewhere));
        QCOMPARE(QStringLiteral("%1 %2").arg(workerOf(worked)).arg(rateOf(worked)), before);
        // Proposed again on what the database holds now, nothing breaks a rule.
        const Proposal again = replan();
        QCOMPARE(brokenRules(withStays(again.instance, again.result.assigned), again.result.assigned), QStringList());
    }

    void fillWindowProposesMoves()
    {
        TestDatabase db;
        smallShop(QStringLiteral("20"));
        const OpenShiftStore::OpenShift bar = openBartender();
        RecordingMessages messages;
        QUndoStack stack;
        QString refusal;
        TfrmFill w(1, &stack, &refusal);
        // The window lives on the stack, so deleting itself on close would delete it a second
        // time.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        w.btnReplan->click();
        // Waits for the proposal that the Replan button started.
        w.waitForFill();
        // At equal rates Ann gets the open Bartender shift only because Bob takes her Cook shift,
        // the "fills more" case in the window.
        QCOMPARE(w.proposal().assigned.value(bar.id), int(Ann));
        QStringList proposed;
        // Column 3 shows who works each shift with the proposal, "old -> new" for a moved one;
        // sorted because the test does not fix the row order.
        for (int r = 0; r < w.gridOpen->rowCount(); ++r)
            proposed << w.gridOpen->item(r, 3)->text();
        proposed.sort();
        QCOMPARE(proposed, (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Ann Lee -> Bob Reed")}));
        QVERIFY2(w.lblTotals->text().contains(QLatin1String("1 of 1 open shifts filled, 1 of 1 shifts not locked move")),
                 qPrintable(w.lblTotals->text()));
        if (const QString dir = qEnvironmentVariable("QUENDAL_SHOTS"); !dir.isEmpty())
            w.grab().save(QDir(dir).filePath(QStringLiteral("fill-window-replan.png")));
        QVERIFY(w.btnAccept->isEnabled());
        w.btnAccept->click();
        QCOMPARE(messages.errors(), QStringList());
        // Accept pushes exactly one command, so a single undo takes back both the move and the
        // filled open shift.
        QCOMPARE(stack.count(), 1);
        QCOMPARE(workerOf(worked), int(Bob));
        stack.undo();
        QCOMPARE(workerOf(worked), int(Ann));
        // Undo puts the open shift back into QS_OPEN_SHIFTS.
        QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS")), qint64(1));
    }
};

QUENDAL_TEST_MAIN(TestReplan)
#include "test_replan.moc"
