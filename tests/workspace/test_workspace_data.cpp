// The workspace's merged reads against the statements they stand for, row
// for row on the same data, and the reference data another workstation
// changes.

#include "data/SqlText.h"
#include "data/UdmMain.h"
#include "data/WorkspaceData.h"
#include "support/ServerShop.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/Planner.h"
#include "workspace/UfrmSchedule.h"

#include <QListWidget>
#include <QTest>
#include <memory>

using namespace WorkspaceData;

namespace {

// Most tests load the same seeded data two ways, through the workspace's merged reads and through
// the Separate ones, and compare the results as text lines built by rowsOf, so any row that
// differs shows up by its line. addEdges seeds a small database in which each row exercises one
// edge: an overnight shift, a shift whose position or employee is missing, null rate, hours and
// closing flag, a second schedule on the same day, and a shift with no date. The write tests hold
// a FollowDay open around a store call and check that the day it hands back matches a fresh
// separate load, whether the write was saved or refused. The last test drives the schedule window
// against a server and checks that a second connection's employee changes appear after a reload.
// Monday is the first day of schedule 1 in the fixture and the day most cases load.
const QDate Monday(2026, 3, 2);

// Each value as text with its null: an FbValue compares by what it reads.
QString shown(const FbValue& v)
{
    // The marker keeps a null apart from a value that reads as text, so a field that is null in
    // one read and set in the other gives different lines.
    return v.isNull() ? QStringLiteral("<null>") : v.asString();
}

// Flattens every part of a DayData into one line per row, each prefixed by its kind, so QCOMPARE
// of two lists names the first line that differs. Sequences keep the order the read gave them, so
// both reads must also agree on row order. Keyed parts are printed in key order instead.
QStringList rowsOf(const DayData& d)
{
    QStringList out;
    for (const DayShift& s : d.shifts)
        out << QStringLiteral("bar %1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13 %14 %15")
                   .arg(s.shift.id).arg(s.shift.schedulerId).arg(s.shift.serverId).arg(s.shift.positionId)
                   .arg(s.shift.date.toString(Qt::ISODate), s.shift.times.start.toString(Qt::ISODate),
                        s.shift.times.end.toString(Qt::ISODate), shown(s.shift.closing), shown(s.shift.rate),
                        shown(s.shift.hours), s.employeeName)
                   .arg(s.employeeOnFile).arg(s.positionName).arg(s.positionOnFile).arg(s.color);
    out << QStringLiteral("fit %1 %2").arg(shown(d.fit.minStart), shown(d.fit.maxEnd));
    for (const PositionFigures& f : d.figures)
        out << QStringLiteral("figures %1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(shown(f.positionId), f.positionName).arg(f.positionOnFile)
                   .arg(f.dayHours.format2(), f.dayCost.format2()).arg(f.hasScheduleTotals)
                   .arg(f.scheduleHours.format2(), f.scheduleCost.format2());
    for (const AroundShift& a : d.around)
        out << QStringLiteral("around %1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(a.id).arg(a.serverId).arg(a.positionId).arg(a.schedulerId)
                   .arg(a.date.toString(Qt::ISODate), a.start.toString(Qt::ISODate), a.end.toString(Qt::ISODate),
                        a.hours.format2());
    // The keys are sorted so the lines don't depend on the container's iteration order; two maps
    // with equal contents then print equal lines.
    QList<int> servers = d.scheduleHours.keys();
    std::sort(servers.begin(), servers.end());
    for (int s : servers)
        out << QStringLiteral("hours %1 %2").arg(s).arg(d.scheduleHours.value(s).format2());
    servers = d.records.keys();
    std::sort(servers.begin(), servers.end());
    for (int s : servers) {
        // Each server's records print as availability rows, then time off, then one limit line.
        // The limit prints "-" when there is none, so a missing limit and a zero limit don't
        // compare equal.
        const Planning::StaffRecords& r = d.records.value(s);
        for (const Planning::Availability& a : r.availability)
            out << QStringLiteral("available %1 %2 %3 %4 %5 %6")
                       .arg(a.serverId).arg(a.weekday).arg(a.startMinute).arg(a.endMinute).arg(a.kind)
                       .arg(a.validFrom.toString(Qt::ISODate));
        for (const Planning::TimeOff& t : r.timeOff)
            out << QStringLiteral("off %1 %2 %3 %4 %5 %6")
                       .arg(t.serverId).arg(t.id).arg(t.state)
                       .arg(t.start.toString(Qt::ISODate), t.end.toString(Qt::ISODate), t.reason);
        out << QStringLiteral("limit %1 %2").arg(s).arg(r.weeklyLimit ? r.weeklyLimit->format2() : QStringLiteral("-"));
    }
    const ScheduleLabour& l = d.labour;
    // The schedule header comes first, and a schedule that was not found prints here as whatever
    // its default fields read as, on both sides.
    out << QStringLiteral("schedule %1 %2 %3 %4").arg(l.schedule.scheduleId).arg(l.schedule.name,
                                                                                  l.schedule.start.toString(Qt::ISODate),
                                                                                  l.schedule.end.toString(Qt::ISODate));
    // A row without a rate or hours prints "-" rather than a number, so "no rate" and a rate of
    // 0.00 stay distinct.
    for (const ScheduleData::ShiftRow& s : l.schedule.shifts)
        out << QStringLiteral("row %1 %2 %3|%4|%5 %6 %7 %8 %9 %10 %11 %12 %13 %14 %15")
                   .arg(s.shiftId).arg(s.serverId).arg(s.firstName, s.lastName, s.employeeNumber).arg(s.employeeOnFile)
                   .arg(s.positionId).arg(s.position).arg(s.positionOnFile).arg(s.positionColor)
                   .arg(s.date.toString(Qt::ISODate), s.start.toString(Qt::ISODate) + u'-' + s.end.toString(Qt::ISODate))
                   .arg(s.hasRate ? s.rate.format2() : QStringLiteral("-"))
                   .arg(s.hasHours ? s.hours.format2() : QStringLiteral("-")).arg(s.closing);
    for (const auto& [day, amount] : l.sales)
        out << QStringLiteral("sales %1 %2").arg(day.toString(Qt::ISODate), amount.format2());
    for (const PaidShift& p : l.weekShifts)
        out << QStringLiteral("paid %1 %2 %3 %4 %5 %6 %7")
                   .arg(p.id).arg(p.serverId).arg(p.schedulerId)
                   .arg(p.date.toString(Qt::ISODate), p.start.toString(Qt::ISODate), p.hours.format2(), p.rate.format2());
    servers = l.weeklyLimits.keys();
    std::sort(servers.begin(), servers.end());
    for (int s : servers)
        out << QStringLiteral("weekly %1 %2").arg(s).arg(l.weeklyLimits.value(s).format2());
    for (const OpenShiftStore::OpenShift& o : l.openShifts)
        out << QStringLiteral("open %1 %2 %3 %4 %5 %6")
                   .arg(o.id).arg(o.schedulerId).arg(o.positionId)
                   .arg(o.date.toString(Qt::ISODate), o.start.toString(Qt::ISODate), o.end.toString(Qt::ISODate));
    // Locked ids come out of an unordered set, so they are sorted before printing.
    QList<int> locked = l.locked.values();
    std::sort(locked.begin(), locked.end());
    for (int id : locked)
        out << QStringLiteral("locked %1").arg(id);
    return out;
}

// The day as the window asks for it, the days around from the rules' span.
DayRequest request(int schedulerId, QDate day, int positionId)
{
    // Only the ids and the day are taken from the caller. weekStart is left at its default here;
    // the first test sets it afterwards.
    DayRequest r;
    r.schedulerId = schedulerId;
    r.day = day;
    r.positionId = positionId;
    // The around window reaches eight days each side of a valid day, 17 days in all. An invalid
    // day, which asks for the whole week, leaves both bounds unset.
    if (day.isValid()) {
        r.aroundFirst = day.addDays(-8);
        r.aroundLast = day.addDays(8);
    }
    return r;
}

// Runs the statements in order. Order matters because the lock insert selects ids of shifts
// inserted before it.
void exec(TestDatabase& db, const QStringList& statements)
{
    for (const QString& s : statements)
        db.exec(s);
}

// Small on purpose; each row is one edge the statements must agree on.
void addEdges(TestDatabase& db)
{
    // Employees cover the name edges: server 1 has both names; server 2 has a null first name, a
    // padded last name and is inactive; server 3 has an empty first name, a null last name and a
    // null active flag. Schedule 2 overlaps schedule 1's Monday, and servers 1 and 3 have weekly
    // limits while server 2 has none.
    exec(db, {
        QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (1, 'Host', 65535)"),
        QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (2, 'Cook', NULL)"),
        QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (1, 'Ann', 'Lee', 1, 11)"),
        QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (2, NULL, ' Carter ', 0, 12)"),
        QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (3, '', NULL, NULL, 13)"),
        QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) VALUES (1, 'Week 10', '03/02/2026', '03/08/2026')"),
        QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) VALUES (2, 'Other', '03/01/2026', '03/04/2026')"),
        // overnight
        QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) "
                       "VALUES (1, 1, 1, '03/02/2026 20:00', '03/03/2026 04:00', '03/02/2026', 1, 12.5, 8)"),
        // its position is gone
        QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) "
                       "VALUES (1, 2, 9, '03/02/2026 09:00', '03/02/2026 13:30', '03/02/2026', 0, 10, 4.5)"),
        // its employee is gone; no rate, no hours, no closing flag
        QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) "
                       "VALUES (1, 8, 2, '03/02/2026 10:00', '03/02/2026 12:00', '03/02/2026', NULL, NULL, NULL)"),
        // another schedule on the same day, and the employee double booked
        QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) "
                       "VALUES (2, 1, 2, '03/02/2026 22:00', '03/03/2026 02:00', '03/02/2026', 0, 9.1234, 4)"),
        // a shift of the schedule with no day of its own, outside its days
        QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) "
                       "VALUES (1, 3, 2, '03/10/2026 08:00', '03/10/2026 16:00', NULL, 0, 11, 8)"),
        QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND, VALID_FROM) VALUES (1, 1, 0, 480, 1, NULL)"),
        QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND, VALID_FROM) VALUES (2, 2, 600, 720, 2, '03/01/2026')"),
        QStringLiteral("INSERT INTO QS_AVAILABILITY (SERVERID, WEEKDAY, START_MINUTE, END_MINUTE, KIND, VALID_FROM) VALUES (3, 1, 0, 60, 1, NULL)"),
        QStringLiteral("INSERT INTO QS_TIME_OFF (SERVERID, STARTS, ENDS, REASON, STATE) VALUES (1, '03/03/2026 00:00', '03/04/2026 00:00', 'Dentist', 1)"),
        QStringLiteral("INSERT INTO QS_TIME_OFF (SERVERID, STARTS, ENDS, REASON, STATE) VALUES (2, '04/20/2026 00:00', '04/21/2026 00:00', 'Later', 0)"),
        QStringLiteral("INSERT INTO QS_EMPLOYEE_RULES (SERVERID, WEEKLY_HOURS) VALUES (1, 30)"),
        QStringLiteral("INSERT INTO QS_EMPLOYEE_RULES (SERVERID, WEEKLY_HOURS) VALUES (3, 20.5)"),
        QStringLiteral("INSERT INTO QS_DAY_SALES (SCHEDULER_ID, SALES_DATE, AMOUNT) VALUES (1, '03/02/2026', 1500.25)"),
        // open shifts: two at one start (the id breaks the tie), an overnight
        // one of a position gone, one on another day, one of another schedule
        QStringLiteral("INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND) "
                       "VALUES (1, 2, '03/02/2026', '03/02/2026 11:00', '03/02/2026 15:00')"),
        QStringLiteral("INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND) "
                       "VALUES (1, 1, '03/02/2026', '03/02/2026 11:00', '03/02/2026 13:00')"),
        QStringLiteral("INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND) "
                       "VALUES (1, 9, '03/02/2026', '03/02/2026 23:00', '03/03/2026 03:00')"),
        QStringLiteral("INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND) "
                       "VALUES (1, 2, '03/05/2026', '03/05/2026 07:00', '03/05/2026 12:00')"),
        QStringLiteral("INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND) "
                       "VALUES (2, 1, '03/02/2026', '03/02/2026 08:00', '03/02/2026 16:00')"),
        // Ann's shift locked in each schedule, and a lock of a shift that is gone
        QStringLiteral("INSERT INTO QS_SHIFT_LOCKS (SCHEDULEID) SELECT SCHEDULEID FROM SCHEDULE WHERE SERVERID = 1"),
        QStringLiteral("INSERT INTO QS_SHIFT_LOCKS (SCHEDULEID) VALUES (999)"),
    });
}

} // namespace

// Each slot ending in _data fills the rows that Qt Test runs through the slot of the same name
// without that suffix.
class TestWorkspaceData : public QObject {
    Q_OBJECT
private slots:
    void mergedDayIsTheStatementsRowForRow_data();
    void mergedDayIsTheStatementsRowForRow();
    void demoShopDaysRowForRow();
    void mergedReferenceIsTheListsStatements();
    void writeWithTheDayInOneStatement_data();
    void writeWithTheDayInOneStatement();
    void openShiftWritesReadTheDayInTheirStatement_data();
    void openShiftWritesReadTheDayInTheirStatement();
    void anotherWorkstationsEmployeeChangeIsSeenOnTheNextLoad();
};

// weekStart is kept as an int column and cast back in the test. Position 9 has no POSITIONS row,
// and scheduler 7 doesn't exist, so both reads must agree on scheduleFound being false. The
// invalid date asks for the schedule's week rather than one day.
void TestWorkspaceData::mergedDayIsTheStatementsRowForRow_data()
{
    QTest::addColumn<int>("schedulerId");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("positionId");
    QTest::addColumn<int>("weekStart");
    QTest::newRow("busy day, every position") << 1 << Monday << 0 << int(Qt::Monday);
    QTest::newRow("one position") << 1 << Monday << 2 << int(Qt::Monday);
    QTest::newRow("gone position filtered") << 1 << Monday << 9 << int(Qt::Monday);
    QTest::newRow("empty day") << 1 << Monday.addDays(3) << 0 << int(Qt::Monday);
    QTest::newRow("weeks from Sunday") << 1 << Monday.addDays(1) << 0 << int(Qt::Sunday);
    QTest::newRow("other schedule") << 2 << Monday << 0 << int(Qt::Wednesday);
    QTest::newRow("no day: the week") << 1 << QDate() << 0 << int(Qt::Monday);
    QTest::newRow("no such schedule") << 7 << Monday << 0 << int(Qt::Monday);
}

void TestWorkspaceData::mergedDayIsTheStatementsRowForRow()
{
    QFETCH(int, schedulerId);
    QFETCH(QDate, day);
    QFETCH(int, positionId);
    QFETCH(int, weekStart);
    TestDatabase db;
    addEdges(db);
    openWorkspace();
    DayRequest r = request(schedulerId, day, positionId);
    // Week start changes which days count toward the schedule totals, so the Sunday and Wednesday
    // rows compare those totals under other week boundaries.
    r.weekStart = Qt::DayOfWeek(weekStart);
    const DayData separate = Separate::loadDay(r);
    const DayData merged = loadDay(r);
    QCOMPARE(merged.scheduleFound, separate.scheduleFound);
    QCOMPARE(rowsOf(merged), rowsOf(separate));
    // Only the busy-day row checks counts. Without these checks, a fixture change that dropped
    // edges from both reads alike would still compare equal.
    if (day == Monday && positionId == 0 && schedulerId == 1) {
        // the fixture's edges are in what is compared
        QCOMPARE(merged.shifts.size(), size_t(3));
        QVERIFY(!merged.records.isEmpty());
        // The schedule's rows are four: the three Monday shifts plus the dateless one, which
        // belongs to the schedule but has no day of its own.
        QCOMPARE(merged.labour.schedule.shifts.size(), size_t(4));
        // Four open shifts belong to schedule 1, including the one on another day and the one of a
        // missing position. Schedule 2's open shift is excluded.
        QCOMPARE(merged.labour.openShifts.size(), 4);
        // Of the three locks, only the one on Ann's schedule 1 shift counts. Her schedule 2 lock
        // belongs to another schedule, and id 999 matches no shift.
        QCOMPARE(merged.labour.locked.size(), qsizetype(1));
    }
}

// On the demo database, every day of every schedule is compared. compared counts days that have
// shifts, so the test can't pass on a shop whose days are all empty.
void TestWorkspaceData::demoShopDaysRowForRow()
{
    TestDatabase db(TestDatabase::Demo);
    const Reference reference = openWorkspace();
    QVERIFY(!reference.schedules.empty());
    int compared = 0;
    for (const ScheduleEntry& s : reference.schedules)
        for (QDate d = s.start.date(); d <= s.end.date(); d = d.addDays(1)) {
            const DayRequest r = request(s.id, d, 0);
            QCOMPARE(rowsOf(loadDay(r)), rowsOf(Separate::loadDay(r)));
            compared += loadDay(r).shifts.empty() ? 0 : 1;
        }
    QVERIFY(compared > 0);
    const ScheduleLabour week = loadWeek(reference.schedules.front().id, Qt::Monday);
    // The week is compared only by its number of schedule rows.
    QCOMPARE(week.schedule.shifts.size(), Separate::loadWeek(reference.schedules.front().id, Qt::Monday).schedule.shifts.size());
}

void TestWorkspaceData::mergedReferenceIsTheListsStatements()
{
    TestDatabase db;
    addEdges(db);
    const Reference merged = openWorkspace();
    const Reference separate = Separate::openWorkspace();
    // Schedules and employees compare as whole lists; positions are compared field by field below
    // because their color is an FbValue, compared through shown so that Cook's null color is
    // checked.
    QVERIFY(merged.schedules == separate.schedules);
    QVERIFY(merged.employees == separate.employees);
    QCOMPARE(merged.positions.size(), separate.positions.size());
    for (size_t i = 0; i < merged.positions.size(); ++i) {
        QCOMPARE(merged.positions[i].id, separate.positions[i].id);
        QCOMPARE(merged.positions[i].name, separate.positions[i].name);
        QCOMPARE(shown(merged.positions[i].color), shown(separate.positions[i].color));
    }
    // the name as the lists show it: trimmed, either alone, or the number
    QStringList names;
    // Server 2's null first name and ' Carter ' give "Carter". Server 3 has an empty first name
    // and a null last name, so it falls back to its number, 13. Ann Lee keeps both parts.
    for (const EmployeeEntry& e : merged.employees)
        names << e.name;
    QCOMPARE(names, (QStringList{QStringLiteral("Carter"), QStringLiteral("13"), QStringLiteral("Ann Lee")}));
}

// Each before statement takes the loaded shift's id as %1 and runs between the load and the write,
// standing in for a change from another workstation.
void TestWorkspaceData::writeWithTheDayInOneStatement_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("outcome");
    QTest::newRow("as loaded") << QString() << int(ShiftStore::Outcome::Saved);
    QTest::newRow("changed elsewhere")
        << QStringLiteral("UPDATE SCHEDULE SET SCHEDULESTART = '03/02/2026 21:00' WHERE SCHEDULEID = %1")
        << int(ShiftStore::Outcome::ChangedElsewhere);
    QTest::newRow("deleted elsewhere") << QStringLiteral("DELETE FROM SCHEDULE WHERE SCHEDULEID = %1")
                                       << int(ShiftStore::Outcome::DeletedElsewhere);
}

// Ann has one Monday shift in schedule 1, the 20:00 to 04:00 overnight one, and that is the shift
// moved.
void TestWorkspaceData::writeWithTheDayInOneStatement()
{
    QFETCH(QString, before);
    QFETCH(int, outcome);
    TestDatabase db;
    addEdges(db);
    openWorkspace();
    const DayRequest r = request(1, Monday, 0);
    DayShift loaded;
    for (const DayShift& s : loadDay(r).shifts)
        if (s.shift.serverId == 1)
            loaded = s;
    QCOMPARE(loaded.employeeName, QStringLiteral("Ann Lee"));
    if (!before.isEmpty())
        db.exec(before.arg(loaded.shift.id));
    // Moving by 3600 seconds gives 21:00 to 05:00 the next day, the times the count below looks
    // for. The "changed elsewhere" row moves only the start to 21:00, so the end stays at 04:00
    // and the count is zero.
    const ShiftStore::Times moved{loaded.shift.times.start.addSecs(3600), loaded.shift.times.end.addSecs(3600)};
    std::optional<DayData> taken;
    ShiftStore::Outcome o;
    {
        // The follower exists only inside this block, so the day it hands over is already in taken
        // when the block ends. The old times go to moveTimes as the expected ones it checks
        // against.
        const FollowDay follow(r, [&](DayData&& d) { taken = std::move(d); });
        o = ShiftStore().moveTimes(loaded.shift.id, loaded.shift.times, moved, QStringLiteral("8.00"));
    }
    // Refused or not, the day the follower handed back must equal a separate load made after the
    // write.
    QCOMPARE(int(o), outcome);
    // What the day holds after the write, refused or not, as a load reads it.
    QVERIFY(taken);
    QCOMPARE(rowsOf(*taken), rowsOf(Separate::loadDay(r)));
    const bool written = o == ShiftStore::Outcome::Saved;
    QCOMPARE(db.count(QStringLiteral("SCHEDULE WHERE SCHEDULESTART = '03/02/2026 21:00' AND SCHEDULEEND = '03/03/2026 05:00'")),
             qint64(written ? 1 : 0));
    // Without a day followed, the write is the plain one.
    taken.reset();
    if (written)
        QCOMPARE(int(ShiftStore().moveTimes(loaded.shift.id, moved, loaded.shift.times, QStringLiteral("8.00"))),
                 int(ShiftStore::Outcome::Saved));
    QVERIFY(!taken);
}

void TestWorkspaceData::openShiftWritesReadTheDayInTheirStatement_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("after"); // rows counted after the write
    QTest::addColumn<int>("count");
    // moved shifts the open shift to 12:00 and gone deletes it; theirs counts schedule 1's
    // position-1 open shifts, of which the fixture has one.
    const QString moved = QStringLiteral("UPDATE QS_OPEN_SHIFTS SET SHIFTSTART = '03/02/2026 12:00' WHERE OPENSHIFTID = %1");
    const QString gone = QStringLiteral("DELETE FROM QS_OPEN_SHIFTS WHERE OPENSHIFTID = %1");
    const QString theirs = QStringLiteral("QS_OPEN_SHIFTS WHERE POSITIONID = 1 AND SCHEDULER_ID = 1");
    // Moving the 11:00 to 13:00 open shift by three hours puts its start at 14:00.
    QTest::newRow("move") << "move" << QString() << true
                          << "QS_OPEN_SHIFTS WHERE SHIFTSTART = '03/02/2026 14:00' AND POSITIONID = 1" << 1;
    QTest::newRow("move, moved elsewhere") << "move" << moved << false << theirs << 1;
    QTest::newRow("delete") << "delete" << QString() << true << theirs << 0;
    QTest::newRow("delete, deleted elsewhere") << "delete" << gone << false << theirs << 0;
    // With no CURRENTPOSITIONS row, the placed shift gets rate 0. Its hours are 2, from 11:00 to
    // 13:00.
    QTest::newRow("give, no rate on file")
        << "give" << QString() << true
        << "SCHEDULE WHERE SERVERID = 1 AND POSITIONID = 1 AND RATE = 0 AND TOTALHOURS = 2 "
           "AND SCHEDULESTART = '03/02/2026 11:00' AND SCHEDULER_ID = 1 AND SCHEDULECLOSE = 0" << 1;
    QTest::newRow("give at their rate")
        << "give" << QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, RATE) VALUES (1, 1, 13.25 + 0 * %1)")
        << true << "SCHEDULE WHERE SERVERID = 1 AND POSITIONID = 1 AND RATE = 13.25" << 1;
    // A refused give leaves Ann's overnight shift as the only position-1 shift in SCHEDULE.
    QTest::newRow("give, moved elsewhere") << "give" << moved << false << "SCHEDULE WHERE POSITIONID = 1" << 1;
    // The new open shift starts seven hours after 11:00, at 18:00.
    QTest::newRow("new") << "new" << QString() << true
                         << "QS_OPEN_SHIFTS WHERE SHIFTSTART = '03/02/2026 18:00' AND SCHEDULER_ID = 1" << 1;
    QTest::newRow("new, schedule deleted elsewhere")
        << "new" << QStringLiteral("DELETE FROM SCHEDULER WHERE SCHEDULER_ID = 1 AND %1 > 0") << false << theirs << 1;
}

void TestWorkspaceData::openShiftWritesReadTheDayInTheirStatement()
{
    QFETCH(QString, write);
    QFETCH(QString, before);
    QFETCH(bool, saved);
    QFETCH(QString, after);
    QFETCH(int, count);
    TestDatabase db;
    addEdges(db);
    openWorkspace();
    const DayRequest r = request(1, Monday, 0);
    OpenShiftStore::OpenShift loaded;
    // In schedule 1's Monday labour, position 1 has only the 11:00 to 13:00 open shift. Schedule
    // 2's position-1 open shift is not part of it.
    for (const OpenShiftStore::OpenShift& o : loadDay(r).labour.openShifts)
        if (o.positionId == 1)
            loaded = o;
    QVERIFY(loaded.id != 0);
    if (!before.isEmpty())
        db.exec(before.arg(loaded.id));
    // The total rows in both tables before the write; a refused write must leave this number
    // unchanged.
    const qint64 rows = db.count(QStringLiteral("QS_OPEN_SHIFTS")) + db.count(QStringLiteral("SCHEDULE"));
    std::optional<DayData> taken;
    bool done = false;
    {
        const FollowDay follow(r, [&](DayData&& d) { taken = std::move(d); });
        OpenShiftStore store;
        OpenShiftStore::OpenShift now = loaded;
        if (write == QLatin1String("move")) {
            now.start = now.start.addSecs(3 * 3600);
            now.end = now.end.addSecs(3 * 3600);
            done = store.move(loaded, now) == OpenShiftStore::Outcome::Saved;
        } else if (write == QLatin1String("delete")) {
            done = store.remove(loaded) == OpenShiftStore::Outcome::Saved;
        } else if (write == QLatin1String("give")) {
            OpenShiftStore::Placed placed;
            done = store.assign(loaded, 1, &placed) == OpenShiftStore::Outcome::Saved;
            // The placed schedule id is set only when the give was saved.
            QCOMPARE(placed.scheduleId != 0, saved);
        } else {
            // Id 0 makes this a new row; add fills in the id only when it saves.
            now.id = 0;
            now.start = now.start.addSecs(7 * 3600);
            now.end = now.end.addSecs(7 * 3600);
            done = store.add(now);
            QCOMPARE(now.id != 0, saved);
        }
    }
    QCOMPARE(done, saved);
    // What the day holds after the write, refused or not, as a load reads it.
    QVERIFY(taken);
    QCOMPARE(rowsOf(*taken), rowsOf(Separate::loadDay(r)));
    QCOMPARE(db.count(after), qint64(count));
    // A refusal must neither add nor remove rows in either table.
    if (!saved)
        QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS")) + db.count(QStringLiteral("SCHEDULE")), rows);
}

void TestWorkspaceData::anotherWorkstationsEmployeeChangeIsSeenOnTheNextLoad()
{
    QUENDAL_REQUIRE_SERVER();
    ServerShop shop;
    RecordingMessages messages;
    auto w = std::make_unique<TfrmSchedule>();
    // The window is owned by the unique_ptr. Turning off delete-on-close keeps a close from
    // freeing it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // The first schedule is selected and its change handler called directly, which loads the
    // planner's bars.
    w->ccboSchedules->setCurrentIndex(0);
    w->ccboSchedulesChange();
    QVERIFY(!w->Planner->items().empty());
    const TPlannerItem* bar = w->Planner->items().front().get();
    // A bar's Tag keys LoadedShifts, which gives the employee shown on that bar.
    const int serverId = w->LoadedShifts.value(bar->Tag).serverId;
    const QString before = w->shownEmployeeName(serverId);
    QVERIFY(!before.isEmpty());
    const auto listed = [&] {
        QStringList texts;
        for (int i = 0; i < w->lbEmps->count(); ++i)
            texts << w->lbEmps->item(i)->text();
        return texts;
    };
    QVERIFY(listed().contains(before));

    // A second connection, made from the same shop parameters, renames that employee and adds
    // employee 9001. The window hears of neither change until it reloads.
    OtherWorkstation other(shop.params());
    other.exec(QStringLiteral("UPDATE SERVERS SET SERVERFIRST = 'Renamed' WHERE SERVERID = %1").arg(serverId));
    other.exec(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) "
                              "VALUES (9001, 'New', 'Starter', 1, 9001)"));
    // the next load of the day sees both, on the bars and in the list
    w->lblUpdateClick();
    const QString after = w->shownEmployeeName(serverId);
    QVERIFY(after.startsWith(QStringLiteral("Renamed")));
    QVERIFY(listed().contains(after));
    // The old name must be gone from the list, not just joined by the new one.
    QVERIFY(!listed().contains(before));
    QVERIFY(listed().contains(QStringLiteral("New Starter")));
    QStringList captions;
    for (const auto& i : w->Planner->items())
        captions << i->CaptionText;
    QVERIFY(captions.join(u'|').contains(after));
    // The reload must not have shown any message.
    QVERIFY(messages.shown.empty());
}

QUENDAL_TEST_MAIN(TestWorkspaceData)
#include "test_workspace_data.moc"
