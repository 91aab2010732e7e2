// The scheduler's own tables: made on a shop database that lacks them, left
// alone on one that has them, and made once when two workstations start on
// the same database together.

#include "data/FbError.h"
#include "data/FbQuery.h"
#include "data/FbTransaction.h"
#include "data/Migrations.h"
#include "data/NoteStore.h"
#include "data/ShiftStore.h"
#include "data/ShopDatabase.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <thread>

namespace {

// Collects the first column of every row as text, trimmed because Firebird returns its
// system-table names padded with blanks, so the names compare equal to plain literals.
QStringList column(FbConnection& db, const QString& sql)
{
    FbQuery q(db);
    q.setSql(sql);
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        out << q.field(0).asString().trimmed();
    q.close();
    // Ends the transaction the query read in, so no transaction stays open on the connection and
    // the next call reads the tables afresh.
    q.transaction().commit();
    return out;
}

// Runs one statement in a transaction of its own and commits it, so each change is in the database
// before the next step looks.
void exec(FbConnection& db, const QString& sql)
{
    FbTransaction tr(db);
    tr.execute(sql);
    tr.commit();
}

// The QS_ prefix marks the scheduler's own relations; ORDER BY keeps the list in one order, so two
// lists taken at different moments compare equal whenever the same tables exist.
QStringList ownTables(FbConnection& db)
{
    return column(db, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"
                                     " WHERE RDB$RELATION_NAME STARTING WITH 'QS_' ORDER BY 1"));
}

// The product's five tables as the database describes them, column by column.
QStringList productShape(FbConnection& db)
{
    // Each row reads TABLE.FIELD:DOMAIN, so an added, dropped or retyped column changes the list.
    // COALESCE keeps a missing field source from turning the whole concatenation into NULL.
    return column(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) || ':' ||"
                                     " COALESCE(TRIM(RDB$FIELD_SOURCE), '') FROM RDB$RELATION_FIELDS"
                                     " WHERE RDB$RELATION_NAME IN ('SERVERS', 'POSITIONS', 'CURRENTPOSITIONS',"
                                     " 'SCHEDULER', 'SCHEDULE') ORDER BY 1"));
}

// Keeps the order steps() gives. QCOMPARE on lists is order-sensitive, so the recorded versions
// must come back in this same order.
QList<int> knownVersions()
{
    QList<int> out;
    for (const auto& s : Migrations::steps())
        out << s.version;
    return out;
}

// Copies whatever container appliedVersions returns into a QList, so it can be compared directly
// with knownVersions().
QList<int> applied(FbConnection& db)
{
    const auto v = Migrations::appliedVersions(db);
    return QList<int>(v.begin(), v.end());
}

// A shop database as the point-of-sale product leaves it: its tables only.
struct ProductOnlyShop {
    // Declared before db, so it is destroyed after it: the connection is closed before the
    // directory and its file are removed.
    QTemporaryDir dir;
    FbConnection db;
    ProductOnlyShop()
    {
        const FbConnection::Params p{QStringLiteral("sysdba"), QStringLiteral("plumtiger"), QString(),
                                     dir.filePath(QStringLiteral("shop.fdb"))};
        // Makes an empty database file. Only the product's schema script is run on it, never
        // Migrations, so no QS_ table exists yet.
        FbConnection::createDatabase(p);
        db.setParams(p);
        db.open();
        ShopDatabase::runScript(db, ShopDatabase::schemaScript());
    }
};

// Drops every table of the scheduler's own, as on a shop that never met it.
void dropOwnTables(FbConnection& db)
{
    // The names are read once, before any drop, and each DROP is committed on its own.
    for (const QString& t : ownTables(db))
        exec(db, QStringLiteral("DROP TABLE ") + t);
}

} // namespace

// QtTest runs each private slot as a test function, in the order they are declared.
class TestMigrations : public QObject {
    Q_OBJECT
private slots:
    void stepsAreNumberedFromTheirFiles();
    void shopWithoutTheTablesGetsThem();
    void secondRunChangesNothing();
    void stepLeftUnrecordedRunsAgain();
    void productStatementsStillWork();
    void notesStepRunsAgainKeepingNotes();
    void noteLeftByAnOlderCopyShowsNowhere();
    void twoWorkstationsAtOnce();
};

// Fixes the numbering so it starts at 1 with the availability step, and that step's script must
// create QS_AVAILABILITY.
void TestMigrations::stepsAreNumberedFromTheirFiles()
{
    const auto steps = Migrations::steps();
    QVERIFY(!steps.empty());
    QCOMPARE(steps.front().version, 1);
    QCOMPARE(steps.front().name, QStringLiteral("availability"));
    QVERIFY(steps.front().script.contains(QLatin1String("QS_AVAILABILITY")));
}

void TestMigrations::shopWithoutTheTablesGetsThem()
{
    ProductOnlyShop shop;
    // Taken before the run, so any change Migrations makes to a product column shows as a
    // difference afterwards.
    const QStringList before = productShape(shop.db);
    QVERIFY(ownTables(shop.db).isEmpty());
    // Nothing is recorded yet: appliedVersions must return empty on a database that has no
    // QS_SCHEMA_VERSION table.
    QVERIFY(applied(shop.db).isEmpty());

    Migrations::run(shop.db);

    const QStringList tables = ownTables(shop.db);
    // The version table and the six tables the steps create; QVERIFY2 names the missing one when
    // it fails.
    for (const char* t : {"QS_SCHEMA_VERSION", "QS_AVAILABILITY", "QS_TIME_OFF", "QS_EMPLOYEE_RULES", "QS_SHIFT_NOTES",
                          "QS_DAY_NOTES", "QS_SHIFT_LOCKS"})
        QVERIFY2(tables.contains(QLatin1String(t)), t);
    QCOMPARE(applied(shop.db), knownVersions());
    QCOMPARE(productShape(shop.db), before);
    // Nothing of ours hangs on the product's tables.
    QCOMPARE(column(shop.db, QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE"
                                            " COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME NOT STARTING WITH 'QS_'")),
             QStringList());
    // Each foreign key is joined to the unique or primary constraint it refers to
    // (RDB$CONST_NAME_UQ), and through that to the referenced table. Any key pointing at a table
    // without the QS_ prefix appears here.
    QCOMPARE(column(shop.db, QStringLiteral("SELECT rc.RDB$CONSTRAINT_NAME FROM RDB$REF_CONSTRAINTS r"
                                            " JOIN RDB$RELATION_CONSTRAINTS rc ON rc.RDB$CONSTRAINT_NAME = r.RDB$CONSTRAINT_NAME"
                                            " JOIN RDB$RELATION_CONSTRAINTS uq ON uq.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ"
                                            " WHERE uq.RDB$RELATION_NAME NOT STARTING WITH 'QS_'")),
             QStringList());
}

void TestMigrations::secondRunChangesNothing()
{
    TestDatabase db; // made with every step
    // Rows in two own tables, so a second run that recreated or emptied them would lose these.
    db.exec(QStringLiteral("INSERT INTO QS_TIME_OFF (SERVERID, STARTS, ENDS, REASON, STATE)"
                           " VALUES (7, '03/02/2026 00:00:00', '03/03/2026 00:00:00', 'Wedding', 1)"));
    db.exec(QStringLiteral("INSERT INTO QS_SHIFT_LOCKS (SCHEDULEID) VALUES (41)"));
    const QStringList tables = ownTables(dmMain->FBDB);
    // A second run that recorded a step again would add rows here.
    const qint64 stamps = db.count(QStringLiteral("QS_SCHEMA_VERSION"));

    Migrations::run(dmMain->FBDB);

    QCOMPARE(ownTables(dmMain->FBDB), tables);
    QCOMPARE(db.count(QStringLiteral("QS_SCHEMA_VERSION")), stamps);
    QCOMPARE(db.count(QStringLiteral("QS_TIME_OFF WHERE REASON = 'Wedding'")), qint64(1));
    QCOMPARE(db.count(QStringLiteral("QS_SHIFT_LOCKS WHERE SCHEDULEID = 41")), qint64(1));
}

void TestMigrations::stepLeftUnrecordedRunsAgain()
{
    // Tables there, their step not recorded (a copy that died before its
    // commit reached us, or a hand-made table): the step skips what exists.
    TestDatabase db;
    // Step 1's tables stay, but with its record gone run() treats the step as pending.
    db.exec(QStringLiteral("DELETE FROM QS_SCHEMA_VERSION WHERE VERSION = 1"));
    // A row put in before the rerun; the check below shows the rerun left it as it was.
    db.exec(QStringLiteral("INSERT INTO QS_EMPLOYEE_RULES (SERVERID, WEEKLY_HOURS) VALUES (3, 25)"));

    Migrations::run(dmMain->FBDB);

    QCOMPARE(applied(dmMain->FBDB), knownVersions());
    // format2 gives two decimals, so 25 reads "25.00" whatever scale the column stores.
    QCOMPARE(db.scalar(QStringLiteral("SELECT WEEKLY_HOURS FROM QS_EMPLOYEE_RULES WHERE SERVERID = 3")).asMoney().format2(),
             QStringLiteral("25.00"));
}

void TestMigrations::productStatementsStillWork()
{
    // What an older copy of the program does, on a database with our rows
    // for the employee and schedule it deletes.
    TestDatabase db(TestDatabase::Demo);
    // The demo employee with the lowest id; the own rows below refer to it by that id.
    const qint64 id = db.scalar(QStringLiteral("SELECT MIN(SERVERID) FROM SERVERS")).asInteger();
    db.exec(QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND)"
                           " VALUES (%1, 2, 1080, 1440, 1)").arg(id));
    db.exec(QStringLiteral("INSERT INTO QS_EMPLOYEE_RULES (SERVERID, WEEKLY_HOURS) VALUES (%1, 20)").arg(id));
    // One lock row for each existing shift, so every shift deleted below is still named by a QS_
    // row.
    db.exec(QStringLiteral("INSERT INTO QS_SHIFT_LOCKS (SCHEDULEID) SELECT SCHEDULEID FROM SCHEDULE"));
    QVERIFY(db.count(QStringLiteral("QS_SHIFT_LOCKS")) > 0);
    // The employee's rows in CURRENTPOSITIONS and SCHEDULE go before its SERVERS row, and
    // SCHEDULER before the remaining SCHEDULE rows. Each delete must go through even though QS_
    // rows still refer to these ids.
    db.exec(QStringLiteral("DELETE FROM CURRENTPOSITIONS WHERE SERVERID = %1").arg(id));
    db.exec(QStringLiteral("DELETE FROM SCHEDULE WHERE SERVERID = %1").arg(id));
    db.exec(QStringLiteral("DELETE FROM SERVERS WHERE SERVERID = %1").arg(id));
    db.exec(QStringLiteral("DELETE FROM SCHEDULER"));
    db.exec(QStringLiteral("DELETE FROM SCHEDULE"));
    QCOMPARE(db.count(QStringLiteral("SERVERS WHERE SERVERID = %1").arg(id)), qint64(0));
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), qint64(0));
}

void TestMigrations::notesStepRunsAgainKeepingNotes()
{
    // The notes step's tables there, its record lost: it runs again over
    // them and keeps what they hold.
    TestDatabase db(TestDatabase::Demo);
    // The total over both note tables; the demo must hold notes, otherwise keeping them proves
    // nothing.
    const qint64 notes = db.count(QStringLiteral("QS_SHIFT_NOTES")) + db.count(QStringLiteral("QS_DAY_NOTES"));
    QVERIFY(notes > 0);
    // Version 2 is the notes step here; dropping its record makes run() apply it again over tables
    // that already hold rows.
    db.exec(QStringLiteral("DELETE FROM QS_SCHEMA_VERSION WHERE VERSION = 2"));
    Migrations::run(dmMain->FBDB);
    QCOMPARE(applied(dmMain->FBDB), knownVersions());
    QCOMPARE(db.count(QStringLiteral("QS_SHIFT_NOTES")) + db.count(QStringLiteral("QS_DAY_NOTES")), notes);
}

void TestMigrations::noteLeftByAnOlderCopyShowsNowhere()
{
    // An older copy deletes a noted shift with the product's own statement,
    // and left a note under the id the next shift gets: neither note shows.
    TestDatabase db(TestDatabase::Demo);
    // MAX + 1 is the id the next inserted shift is expected to get, which the check at 222
    // confirms.
    const qint64 next = db.scalar(QStringLiteral("SELECT MAX(SCHEDULEID) + 1 FROM SCHEDULE")).asInteger();
    // A note planted under an id that no shift has yet.
    db.exec(QStringLiteral("INSERT INTO QS_SHIFT_NOTES (SCHEDULEID, NOTE) VALUES (%1, 'stale')").arg(next));
    const qint64 noted = db.scalar(QStringLiteral("SELECT MIN(SCHEDULEID) FROM QS_SHIFT_NOTES")).asInteger();
    const auto row = ShiftStore().load(int(noted));
    QVERIFY(row && !row->note.isEmpty());
    // The product's own delete, which does not touch QS_SHIFT_NOTES, so that shift's note row may
    // still exist.
    db.exec(QStringLiteral("DELETE FROM SCHEDULE WHERE SCHEDULEID = %1").arg(noted));
    // The deleted shift's id must not be among the notes that NoteStore::shiftNotesOf(1) returns.
    QVERIFY(!NoteStore::shiftNotesOf(1).contains(noted));

    // The same shift written again with no note; insert sets again.id.
    ShiftStore::Shift again = *row;
    again.note.clear();
    QCOMPARE(ShiftStore().insert(again), ShiftStore::Outcome::Saved);
    QCOMPARE(qint64(again.id), next);
    // The new shift got the id of the planted note, yet loads with no note, and no row for that id
    // stays in QS_SHIFT_NOTES.
    QCOMPARE(ShiftStore().load(again.id)->note, QString());
    QCOMPARE(db.count(QStringLiteral("QS_SHIFT_NOTES WHERE SCHEDULEID = %1").arg(next)), qint64(0));

    // With all schedules and shifts gone, no note of any shift is listed.
    db.exec(QStringLiteral("DELETE FROM SCHEDULER"));
    db.exec(QStringLiteral("DELETE FROM SCHEDULE"));
    QVERIFY(NoteStore::shiftNotesOf(1).isEmpty());
}

void TestMigrations::twoWorkstationsAtOnce()
{
    QUENDAL_REQUIRE_SERVER();
    ServerDatabase server(QStringLiteral("migrations"));
    {
        FbConnection db;
        db.setParams(server.params());
        db.open();
        dropOwnTables(db);
        QVERIFY(ownTables(db).isEmpty());
    }

    // Each workstation on its own attachment, started together.
    QString errors[2];
    // Each thread opens its own FbConnection; no connection is shared between the threads.
    std::thread workstations[2];
    for (int i = 0; i < 2; ++i) {
        // errors and server are captured by reference and i by value, so each thread writes only
        // its own slot.
        workstations[i] = std::thread([&, i] {
            try {
                FbConnection db;
                db.setParams(server.params());
                db.open();
                Migrations::run(db);
            } catch (const std::exception& e) {
                errors[i] = QString::fromUtf8(e.what());
            }
        });
    }
    // Both threads must finish before errors is read or the database is checked.
    for (auto& t : workstations)
        t.join();
    QCOMPARE(errors[0], QString());
    QCOMPARE(errors[1], QString());

    FbConnection db;
    db.setParams(server.params());
    db.open();
    QCOMPARE(applied(db), knownVersions());
    // Each step recorded once, and the tables usable from either side.
    QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM QS_SCHEMA_VERSION WHERE VERSION > 0")),
             QStringList{QString::number(knownVersions().size())});
    // Written and committed through a third attachment, to show the table works after the
    // concurrent creation.
    exec(db, QStringLiteral("INSERT INTO QS_EMPLOYEE_RULES (SERVERID, WEEKLY_HOURS) VALUES (1, 30)"));
}

QUENDAL_TEST_MAIN(TestMigrations)
#include "test_migrations.moc"
