// Two workstations on one shop database: the program's connection (dmMain)
// and a second attachment of "another workstation", both over TCP/IP to the
// Firebird server on loopback.

#include "data/FbError.h"
#include "data/FbQuery.h"
#include "data/FbTransaction.h"
#include "data/ShiftStore.h"
#include "data/UdmMain.h"
#include "data/Schedules.h"
#include "support/ServerShop.h"
#include "support/TestMain.h"

#include <QElapsedTimer>

namespace {

using Outcome = ShiftStore::Outcome;

using Other = OtherWorkstation;

// ServerShop::scalar's value as an integer.
qint64 scalar(const QString& sql)
{
    return ServerShop::scalar(sql).asInteger();
}

// The shift with the lowest ScheduleID, the one the tests load and change.
int firstShiftId()
{
    return int(scalar(QStringLiteral("SELECT MIN(ScheduleID) FROM Schedule")));
}

// Both workstations on a demo shop, and a shift this one has loaded.
struct Shop {
    // Members are built in declaration order: db first, then other from db's params, then loaded,
    // read before anyone changes the shift.
    ServerShop db;
    Other other{db.params()};
    ShiftStore store;
    // The shift as this workstation saw it; the stores take this as the version the database must
    // still hold.
    std::optional<ShiftStore::Shift> loaded = store.load(firstShiftId());
};

// Moves both ends by the same amount, so the length stays the same; 30 minutes adds 1800 seconds
// to each end.
ShiftStore::Times later(const ShiftStore::Times& t, int minutes)
{
    return {t.start.addSecs(minutes * 60), t.end.addSecs(minutes * 60)};
}

// A new shift like the first one, a day later.
ShiftStore::Shift firstShiftADayLater(ShiftStore& store)
{
    // The copy gets id 0 so it is inserted as new, and is moved a whole day (24 * 60 = 1440
    // minutes) along with its date.
    ShiftStore::Shift s = *store.load(firstShiftId());
    s.id = 0;
    s.times = later(s.times, 24 * 60);
    s.date = s.date.addDays(1);
    return s;
}

} // namespace

class TestWorkstations : public QObject {
    Q_OBJECT
private slots:
    void lockConflictEndsWithinTheTimeout();
    void changeOrDeleteElsewhereIsNotOverwritten_data();
    void changeOrDeleteElsewhereIsNotOverwritten();
    void unchangedShiftIsWritten();
    void newShiftNeedsWhatItBuildsOn_data();
    void newShiftNeedsWhatItBuildsOn();
    void pendingDeletionHoldsANewShift_data();
    void pendingDeletionHoldsANewShift();
    void copyOfADeletedTemplateCreatesNothing();
    void killedAttachmentIsOpenedAgain();
    void localConnectionGoesThroughTheServer();
};

void TestWorkstations::lockConflictEndsWithinTheTimeout()
{
    QUENDAL_REQUIRE_SERVER();
    Shop shop;
    ShiftStore& store = shop.store;
    Other& other = shop.other;
    const std::optional<ShiftStore::Shift>& loaded = shop.loaded;
    QVERIFY(loaded);

    // The other workstation changes the shift and keeps its transaction open.
    FbTransaction holding(other.db);
    holding.execute(QStringLiteral("UPDATE Schedule SET Rate = 99 WHERE ScheduleID = %1").arg(loaded->id));

    QElapsedTimer clock;
    clock.start();
    try {
        // Passes the times as loaded as the times expected to be current, and asks to move them 30
        // minutes later.
        store.moveTimes(loaded->id, loaded->times, later(loaded->times, 30), QStringLiteral("8"));
        QFAIL("the write went through a row another transaction holds");
    } catch (const DatabaseError& e) {
        QVERIFY(e.isLockConflict());
        // The text is the store's busy message, a blank line, and then the database's own error.
        QVERIFY(e.message().startsWith(ShiftStore::busyMessage() + QStringLiteral("\n\n")));
        QVERIFY(e.message().size() > ShiftStore::busyMessage().size() + 10); // the database's own text
    }
    const qint64 waited = clock.elapsed();
    qInfo("lock wait ended after %lld ms", waited);
    // Firebird counts the wait in whole seconds, loosely.
    QVERIFY(waited >= (FbTransaction::lockTimeoutSeconds - 2) * 1000);
    QVERIFY(waited < (FbTransaction::lockTimeoutSeconds + 3) * 1000);

    // Releases the lock; the second move then succeeds against the same loaded times, which shows
    // the first attempt changed nothing.
    holding.rollback();
    // Nothing half-done stayed: the shift is as loaded, and can be moved now.
    QCOMPARE(store.load(loaded->id)->times, loaded->times);
    QCOMPARE(store.moveTimes(loaded->id, loaded->times, later(loaded->times, 30), QStringLiteral("8")), Outcome::Saved);
}

// Each row has a statement committed elsewhere first, the write this workstation then tries, and
// the outcome expected.
void TestWorkstations::changeOrDeleteElsewhereIsNotOverwritten_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("expected");
    const QString change =
        QStringLiteral("UPDATE Schedule SET ScheduleEnd = DATEADD(60 MINUTE TO ScheduleEnd) WHERE ScheduleID = %1");
    const QString del = QStringLiteral("DELETE FROM Schedule WHERE ScheduleID = %1");
    const QString rate = QStringLiteral("UPDATE Schedule SET Rate = Rate + 1 WHERE ScheduleID = %1");
    const int changed = int(Outcome::ChangedElsewhere);
    const int deleted = int(Outcome::DeletedElsewhere);
    QTest::newRow("changed, then moved") << change << "move" << changed;
    QTest::newRow("changed, then edited") << change << "edit" << changed;
    // Rate, position, closing flag and employee each count as a change, not only the times.
    QTest::newRow("rate changed, then edited") << rate << "edit" << changed;
    QTest::newRow("changed, then deleted") << change << "delete" << changed;
    QTest::newRow("rate changed, then deleted") << rate << "delete" << changed;
    QTest::newRow("position changed, then deleted")
        << QStringLiteral("UPDATE Schedule SET PositionID = PositionID + 1 WHERE ScheduleID = %1") << "delete" << changed;
    QTest::newRow("closing flag emptied, then deleted")
        << QStringLiteral("UPDATE Schedule SET ScheduleClose = NULL WHERE ScheduleID = %1") << "delete" << changed;
    QTest::newRow("moved to another employee, then deleted")
        << QStringLiteral("UPDATE Schedule SET ServerID = ServerID + 1 WHERE ScheduleID = %1") << "delete" << changed;
    QTest::newRow("deleted, then moved") << del << "move" << deleted;
    QTest::newRow("deleted, then edited") << del << "edit" << deleted;
    QTest::newRow("deleted, then deleted") << del << "delete" << deleted;
}

void TestWorkstations::changeOrDeleteElsewhereIsNotOverwritten()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, write);
    QFETCH(int, expected);
    QUENDAL_REQUIRE_SERVER();
    Shop shop;
    ShiftStore& store = shop.store;
    Other& other = shop.other;
    const std::optional<ShiftStore::Shift>& loaded = shop.loaded;
    QVERIFY(loaded);

    other.exec(elsewhere.arg(loaded->id));
    // The shift as the other workstation left it; empty when it was deleted there.
    const auto theirs = ShiftStore(other.db).load(loaded->id);

    Outcome o = Outcome::Saved;
    if (write == QLatin1String("move")) {
        // The loaded times stand for what this workstation believes is current.
        o = store.moveTimes(loaded->id, loaded->times, later(loaded->times, 60), QStringLiteral("8"));
    } else if (write == QLatin1String("edit")) {
        ShiftStore::Shift mine = *loaded;
        mine.times = later(loaded->times, 60);
        // Sets the closing flag as well, so an overwrite would show in the check of closing at
        // 713.
        mine.closing = 1;
        o = store.update(*loaded, mine);
    } else {
        o = store.remove(*loaded);
    }
    QCOMPARE(int(o), expected);
    QVERIFY(!ShiftStore::message(o).isEmpty());
    // What the other workstation saved is still there, untouched.
    const auto now = store.load(loaded->id);
    // Present or absent exactly as the other workstation left it, and when present with its times,
    // closing flag and rate.
    QCOMPARE(bool(now), bool(theirs));
    if (now) {
        QCOMPARE(now->times, theirs->times);
        QCOMPARE(now->closing, theirs->closing);
        QCOMPARE(now->rate, theirs->rate);
    }
}

void TestWorkstations::unchangedShiftIsWritten()
{
    QUENDAL_REQUIRE_SERVER();
    ServerShop shop;
    ShiftStore store;
    const auto loaded = store.load(firstShiftId());
    QVERIFY(loaded);

    ShiftStore::Shift mine = *loaded;
    mine.times = later(loaded->times, 15);
    mine.rate = QStringLiteral("12.75");
    mine.hours = QStringLiteral("8.5");
    // No one else touched the shift, so the update against the loaded version is saved.
    QCOMPARE(store.update(*loaded, mine), Outcome::Saved);
    const auto edited = store.load(loaded->id);
    QCOMPARE(edited->times, mine.times);
    // format2 gives the rate with two decimals, so 12.75 compares exactly.
    QCOMPARE(edited->rate.asMoney().format2(), QStringLiteral("12.75"));

    const ShiftStore::Times moved = later(mine.times, 15);
    // The times just written are now the current ones; passing loaded->times here would no longer
    // match the row.
    QCOMPARE(store.moveTimes(loaded->id, mine.times, moved, QStringLiteral("8.5")), Outcome::Saved);
    QCOMPARE(store.load(loaded->id)->times, moved);
    // remove takes the shift as it now stands: the edited values with the moved times.
    ShiftStore::Shift shown = mine;
    shown.times = moved;
    QCOMPARE(store.remove(shown), Outcome::Saved);
    QVERIFY(!store.load(loaded->id));
}

void TestWorkstations::newShiftNeedsWhatItBuildsOn_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<int>("expected");
    QTest::newRow("nothing gone") << QString() << int(Outcome::Saved);
    // Markers: %1 is the schedule, %2 the employee, %3 the position.
    QTest::newRow("schedule deleted") << QStringLiteral("DELETE FROM Scheduler WHERE Scheduler_ID = %1")
                                      << int(Outcome::ScheduleGone);
    QTest::newRow("employee removed") << QStringLiteral("DELETE FROM Servers WHERE ServerID = %2")
                                      << int(Outcome::EmployeeGone);
    QTest::newRow("position removed") << QStringLiteral("DELETE FROM Positions WHERE PositionID = %3")
                                      << int(Outcome::PositionGone);
}

void TestWorkstations::newShiftNeedsWhatItBuildsOn()
{
    QFETCH(QString, elsewhere);
    QFETCH(int, expected);
    QUENDAL_REQUIRE_SERVER();
    ServerShop shop;
    Other other(shop.params());
    ShiftStore store;
    ShiftStore::Shift s = firstShiftADayLater(store);
    // replace is used instead of arg because each statement holds only one of the three markers,
    // and arg fills the lowest marker present with its first value.
    if (!elsewhere.isEmpty())
        other.exec(elsewhere.replace(QLatin1String("%1"), QString::number(s.schedulerId))
                       .replace(QLatin1String("%2"), QString::number(s.serverId))
                       .replace(QLatin1String("%3"), QString::number(s.positionId)));

    const QString count = QStringLiteral("SELECT COUNT(*) FROM Schedule");
    const qint64 before = scalar(count);

    const Outcome o = store.insert(s);
    QCOMPARE(int(o), expected);
    // The count grows by one only when the outcome is Saved.
    QCOMPARE(scalar(count), before + (o == Outcome::Saved ? 1 : 0));
    if (o == Outcome::Saved)
        QCOMPARE(store.load(s.id)->times, s.times);
    else
        QVERIFY(!ShiftStore::message(o).isEmpty());
}

void TestWorkstations::pendingDeletionHoldsANewShift_data()
{
    QTest::addColumn<QString>("deletion");
    QTest::addColumn<int>("gone");
    QTest::newRow("employee") << QStringLiteral("DELETE FROM Servers WHERE ServerID = %1") << int(Outcome::EmployeeGone);
    QTest::newRow("position") << QStringLiteral("DELETE FROM Positions WHERE PositionID = %1") << int(Outcome::PositionGone);
}

// The staff editors delete in a transaction they commit when they close. A
// shift written meanwhile for what they delete must not go in, or it is left
// with neither employee nor position once they close.
void TestWorkstations::pendingDeletionHoldsANewShift()
{
    QFETCH(QString, deletion);
    QFETCH(int, gone);
    QUENDAL_REQUIRE_SERVER();
    ServerShop shop;
    Other other(shop.params());
    ShiftStore store;
    ShiftStore::Shift s = firstShiftADayLater(store);
    // The employee's or the position's id, depending on the row.
    const int record = gone == int(Outcome::EmployeeGone) ? s.serverId : s.positionId;
    // Counts the shifts of that record, to catch a shift written while the record was being
    // deleted.
    const QString orphans = gone == int(Outcome::EmployeeGone)
        ? QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE ServerID = %1").arg(record)
        : QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE PositionID = %1").arg(record);
    const qint64 before = scalar(orphans);

    // The delete stays uncommitted, as in an open staff editor.
    FbTransaction editor(other.db);
    editor.execute(deletion.arg(record));
    // The insert may either return a refusal or throw a lock conflict with the record-busy text;
    // both keep the shift out.
    try {
        const Outcome o = store.insert(s);
        QVERIFY2(o != Outcome::Saved, "a shift went in for a record another workstation is deleting");
    } catch (const DatabaseError& e) {
        QVERIFY(e.isLockConflict());
        QVERIFY2(e.message().startsWith(ShiftStore::recordBusyMessage(Outcome(gone)) + QStringLiteral("\n\n")),
                 qPrintable(e.message()));
    }
    QCOMPARE(scalar(orphans), before);
    editor.commit();
    // Once the deletion is in, the write says plainly that it is gone.
    QCOMPARE(int(store.insert(s)), gone);
    QCOMPARE(scalar(orphans), before);
}

void TestWorkstations::killedAttachmentIsOpenedAgain()
{
    QUENDAL_REQUIRE_SERVER();
    ServerShop shop;
    Other other(shop.params());
    // The id of the program's current attachment, so the reconnect can be told apart by a new id.
    const qint64 first = attachmentId(dmMain->FBDB);
    killAttachment(other.db, first);

    // The next action reconnects and succeeds.
    QElapsedTimer clock;
    clock.start();
    TdmMain::Query q;
    // The first action after the kill; reaching the count of 10 shows that it reconnected on its
    // own.
    dmMain->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM Servers"), q);
    QCOMPARE(q->field(0).asInteger(), 10);
    dmMain->CloseQuery(q);
    qInfo("reconnected in %lld ms", clock.elapsed());
    QVERIFY(attachmentId(dmMain->FBDB) != first);

    // Killed in the middle of a transaction: that action fails plainly, the
    // next one works.
    FbTransaction tr(dmMain->FBDB);
    // Started on purpose, so the kill hits a transaction that is already open.
    tr.start();
    killAttachment(other.db, attachmentId(dmMain->FBDB));
    try {
        // Would empty Servers if it went through; it must fail on the dead attachment.
        tr.execute(QStringLiteral("DELETE FROM Servers"));
        QFAIL("a statement went through a killed attachment");
    } catch (const DatabaseError& e) {
        QVERIFY(e.isConnectionLost());
        QVERIFY2(e.message().startsWith(QStringLiteral("The connection to the database was lost.")),
                 qPrintable(e.message()));
    }
    tr.rollbackQuietly();
    // ServerID -1 matches no row, so this only shows that a write goes through again.
    dmMain->ExecuteSQL(QStringLiteral("DELETE FROM Servers WHERE ServerID = -1"));
    dmMain->OpenQuery(QStringLiteral("SELECT COUNT(*) FROM Servers"), q);
    // Still 10 employees: the failed delete removed nothing.
    QCOMPARE(q->field(0).asInteger(), 10);
    dmMain->CloseQuery(q);
}

void TestWorkstations::copyOfADeletedTemplateCreatesNothing()
{
    QUENDAL_REQUIRE_SERVER();
    Shop shop;
    const QString schedules = QStringLiteral("SELECT COUNT(*) FROM Scheduler");
    bool gone = false;
    // Copying the intact template yields a positive value and leaves gone false.
    QVERIFY(Schedules::copyFromTemplate(shop.loaded->schedulerId, QStringLiteral("Copy"), QDate(2026, 8, 3), &gone) > 0);
    QVERIFY(!gone);
    // Counted after the first copy, so it includes that copy.
    const qint64 before = scalar(schedules);
    shop.other.exec(QStringLiteral("DELETE FROM Scheduler WHERE Scheduler_ID = %1").arg(shop.loaded->schedulerId));
    QCOMPARE(Schedules::copyFromTemplate(shop.loaded->schedulerId, QStringLiteral("Copy"), QDate(2026, 8, 10), &gone), 0);
    QVERIFY(gone);
    // Only the template's own row is gone; the failed copy added nothing.
    QCOMPARE(scalar(schedules), before - 1);
}

void TestWorkstations::localConnectionGoesThroughTheServer()
{
    QUENDAL_REQUIRE_SERVER();
    ServerShop shop;
    // Server empty: the file is the server's, and this computer's server
    // serves it instead of an embedded engine taking it.
    TdmMain local;
    // Only a path, no host, for a file the server already holds.
    local.SetDatabasePath(shop.params().path);
    QVERIFY(local.Connect());
    FbQuery q(local.FBDB);
    // Reads this attachment's own protocol from the monitoring table.
    q.setSql(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
                            "CURRENT_CONNECTION"));
    q.open();
    QCOMPARE(q.field(0).asString().trimmed(), QStringLiteral("TCPv4"));
    q.close();
    // Ends the read transaction on the local connection.
    q.transaction().commit();
}

QUENDAL_TEST_MAIN(TestWorkstations)
#include "test_workstations.moc"
