// Several shifts written together from one workstation while another works
// on the same shop: all rows go in, or, when one is refused, none does.
// Both attachments over TCP/IP to the Firebird server on loopback.

#include "data/FbQuery.h"
#include "data/ShiftBatch.h"
#include "data/UdmMain.h"
#include "support/ServerShop.h"
#include "support/TestMain.h"

namespace {

using Outcome = ShiftStore::Outcome;
using Shift = ShiftStore::Shift;

// Every shift as "id server position start-end rate", in id order.
QStringList allShifts()
{
    QStringList out;
    FbQuery q(dmMain->FBDB);
    // Ordered by ScheduleID, so two snapshots compare line by line.
    q.setSql(QStringLiteral("SELECT ScheduleID, ServerID, PositionID, ScheduleStart, ScheduleEnd, Rate FROM Schedule "
                            "ORDER BY ScheduleID"));
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList fields;
        // The six selected columns, joined by single spaces into one line per shift.
        for (int i = 0; i < 6; ++i)
            fields << q.field(i).asString();
        out << fields.join(u' ');
    }
    q.close();
    // Ends the read transaction, so the next call sees what has been committed since.
    q.transaction().commit();
    return out;
}

} // namespace

class TestShiftBatch : public QObject {
    Q_OBJECT
private slots:
    void oneRefusedRowWritesNothing_data();
    void oneRefusedRowWritesNothing();
    void allRowsGoInTogether();
};

// Each row gives the kind of batch, a statement the other workstation commits first, and the
// outcome expected for the second of the three rows.
void TestShiftBatch::oneRefusedRowWritesNothing_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("elsewhere"); // %1: the second loaded shift's id, %2: its employee
    // The outcome is stored as an int, and the enum is cast to int on both sides of the
    // comparison.
    QTest::addColumn<int>("outcome");
    QTest::newRow("move of three, the second changed elsewhere")
        << "change" << "UPDATE Schedule SET ScheduleEnd = DATEADD(30 MINUTE TO ScheduleEnd) WHERE ScheduleID = %1"
        << int(Outcome::ChangedElsewhere);
    QTest::newRow("delete of three, the second deleted elsewhere")
        << "remove" << "DELETE FROM Schedule WHERE ScheduleID = %1" << int(Outcome::DeletedElsewhere);
    QTest::newRow("paste of three, the second's employee removed elsewhere")
        << "add" << "DELETE FROM Servers WHERE ServerID = %2" << int(Outcome::EmployeeGone);
}

void TestShiftBatch::oneRefusedRowWritesNothing()
{
    QFETCH(QString, write);
    QFETCH(QString, elsewhere);
    QFETCH(int, outcome);
    QUENDAL_REQUIRE_SERVER();
    ServerShop shop;
    OtherWorkstation other(shop.params());
    ShiftBatch batch;

    // A date range wide enough to take every shift of the demo shop.
    const QList<Shift> all = batch.shiftsBetween(QDate(2000, 1, 1), QDate(2100, 1, 1));
    QVERIFY(all.size() >= 3);
    // Three shifts of three different employees.
    QList<Shift> loaded{all[0]};
    for (const Shift& s : all)
        if (loaded.size() < 3 && std::none_of(loaded.cbegin(), loaded.cend(), [&](const Shift& l) { return l.serverId == s.serverId; }))
            loaded << s;
    QCOMPARE(loaded.size(), 3);

    // Committed on the other attachment before the batch runs.
    other.exec(elsewhere.arg(loaded[1].id).arg(loaded[1].serverId));
    // Taken after the change made elsewhere, so the comparison at the end measures only the batch.
    const QStringList before = allShifts();

    std::optional<ShiftBatch::Refusal> refused;
    if (write == QLatin1String("change")) {
        // Every row moves one hour later and gets a new rate; the original list is passed
        // alongside as what this workstation last read.
        QList<Shift> now = loaded;
        for (Shift& s : now) {
            s.times = {s.times.start.addSecs(3600), s.times.end.addSecs(3600)};
            s.rate = QStringLiteral("99");
        }
        refused = batch.change(loaded, now);
    } else if (write == QLatin1String("remove")) {
        refused = batch.remove(loaded);
    } else {
        QList<Shift> rows = loaded;
        for (Shift& s : rows) {
            // Id 0 marks a new shift; each copy is put one day later.
            s.id = 0;
            s.date = s.date.addDays(1);
            s.times = {s.times.start.addDays(1), s.times.end.addDays(1)};
        }
        refused = batch.add(rows);
        // After the refusal no row keeps an id, since none of the inserts stands.
        QVERIFY(std::all_of(rows.cbegin(), rows.cend(), [](const Shift& s) { return s.id == 0; }));
    }
    QVERIFY(refused);
    // Index 1 is the second row, the one changed elsewhere.
    QCOMPARE(refused->row, 1);
    QCOMPARE(int(refused->outcome), outcome);
    QVERIFY(ShiftBatch::message(*refused, QStringLiteral("of Ben Carter")).startsWith(
        QStringLiteral("Nothing was saved: the shift of Ben Carter was refused.")));
    // The first row, which went through inside the transaction, was taken back.
    QCOMPARE(allShifts(), before);
}

void TestShiftBatch::allRowsGoInTogether()
{
    QUENDAL_REQUIRE_SERVER();
    ServerShop shop;
    OtherWorkstation other(shop.params());
    ShiftBatch batch;
    // The first two shifts; loaded keeps them unchanged for the check at the end.
    QList<Shift> rows = batch.shiftsBetween(QDate(2000, 1, 1), QDate(2100, 1, 1)).mid(0, 2);
    QCOMPARE(rows.size(), 2);
    const QList<Shift> loaded = rows;
    for (Shift& s : rows) {
        s.id = 0;
        s.date = s.date.addDays(7);
        s.times = {s.times.start.addDays(7), s.times.end.addDays(7)};
    }
    // An empty optional means nothing was refused.
    QVERIFY(!batch.add(rows));
    // Both rows received ids, and the ids are distinct.
    QVERIFY(rows[0].id != 0 && rows[1].id != rows[0].id);
    // Seen by the other workstation: committed.
    for (const Shift& s : rows) {
        // A separate attachment sees only committed rows, so finding both rows here shows that the
        // batch committed.
        const auto found = ShiftStore(other.db).load(s.id);
        QVERIFY(found);
        QCOMPARE(found->times, s.times);
        QCOMPARE(found->date, s.date);
    }
    // And out again, together.
    QVERIFY(!batch.remove(rows));
    for (const Shift& s : rows)
        QVERIFY(!ShiftStore(other.db).load(s.id));
    // Removing the copies a week later leaves the originals on loaded[0]'s date in place.
    QCOMPARE(batch.shiftsBetween(loaded[0].date, loaded[0].date).isEmpty(), false);
}

QUENDAL_TEST_MAIN(TestShiftBatch)
#include "test_shift_batch.moc"
