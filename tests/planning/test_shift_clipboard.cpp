// Where pasted, duplicated and copied shifts land, and the one check of the
// rules for several shifts written together. Plain rows, no database.

#include "planning/ManyShifts.h"
#include "planning/ShiftClipboard.h"
#include "support/TestMain.h"

using Planning::PasteTarget;
using Planning::ShiftClipboard;
using Shift = ShiftStore::Shift;

namespace {

// Builds the time in UTC, which has no clock changes, so hours added near the New York change in
// March keep their written value on any machine.
QDateTime at(QDate day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute), Qt::UTC);
}

// A shift of server on day from h1 to h2 (h2 past 24: the next day).
Shift shift(int server, int position, QDate day, int h1, int h2, int id = 0)
{
    // Every field is set, so each test sees exactly what it gave and nothing from the machine or a
    // database.
    Shift s;
    s.id = id;
    // Every copied row belongs to scheduler 7. A paste writes the target's 9 instead, so "s9" in
    // the expected rows shows the paste set it, and "s7" shows a duplicate kept it.
    s.schedulerId = 7;
    s.serverId = server;
    s.positionId = position;
    s.date = day;
    // The end is counted in hours from the day's midnight. For example, shift(3, 3, Sat, 20, 26)
    // ends 26 hours after Saturday 00:00, which is Sunday 02:00, while its date stays Saturday.
    s.times = {at(day, h1), at(day, 0).addSecs(qint64(h2) * 3600)};
    s.closing = 0;
    s.rate = QStringLiteral("12.5");
    // The hours text is the plain difference, so 20 to 26 gives "6".
    s.hours = QString::number(h2 - h1);
    return s;
}

// "srv/pos date start-end" of every row, in order.
QStringList shown(const QList<Shift>& rows)
{
    // Each row also ends with "s" and its scheduler id. The times are printed as month-day and
    // hour:minute, so a shift that runs past midnight shows its end on the next day.
    QStringList out;
    for (const Shift& s : rows)
        out << QStringLiteral("%1/%2 %3 %4-%5 s%6")
                   .arg(s.serverId)
                   .arg(s.positionId)
                   .arg(s.date.toString(Qt::ISODate), s.times.start.toString(QStringLiteral("MM-dd hh:mm")),
                        s.times.end.toString(QStringLiteral("MM-dd hh:mm")))
                   .arg(s.schedulerId);
    return out;
}

const QDate Sat(2026, 3, 7); // the Sunday after is the day clocks go forward in New York

} // namespace

// Both types are used as QTest data columns, and QFETCH can carry only types that are known to the
// meta-type system.
Q_DECLARE_METATYPE(QList<ShiftStore::Shift>)
Q_DECLARE_METATYPE(Planning::PasteTarget)

class TestShiftClipboard : public QObject {
    Q_OBJECT
private slots:
    void pasteKeepsLengthsAndDistances_data();
    void pasteKeepsLengthsAndDistances();
    void pasteKeepsWhatIsNotPlaced();
    void duplicateGoesOntoTheNextDay();
    void severalShiftsAreCheckedAgainstEachOther();
    void aMovedShiftNoLongerCountsWhereItWas();
};

void TestShiftClipboard::pasteKeepsLengthsAndDistances_data()
{
    QTest::addColumn<QList<Shift>>("copied");
    QTest::addColumn<PasteTarget>("target");
    QTest::addColumn<QStringList>("pasted");

    const QList<Shift> two{shift(1, 1, Sat, 9, 17), shift(2, 2, Sat, 12, 20)};
    // With no time given, each shift keeps its clock times. The earliest date moves to the target
    // day, Monday the 9th, and the others keep their distance from it.
    QTest::newRow("same times on another day") << two << PasteTarget{9, Sat.addDays(2), std::nullopt, 0}
                                              << QStringList{"1/1 2026-03-09 03-09 09:00-03-09 17:00 s9",
                                                             "2/2 2026-03-09 03-09 12:00-03-09 20:00 s9"};
    // The earliest start, 09:00, goes to 10:30, which moves everything 1h30 later. The 12:00 to
    // 20:00 shift then runs from 13:30 to 21:30.
    QTest::newRow("several at a time: the earliest starts there")
        << two << PasteTarget{9, Sat, QTime(10, 30), 0}
        << QStringList{"1/1 2026-03-07 03-07 10:30-03-07 18:30 s9", "2/2 2026-03-07 03-07 13:30-03-07 21:30 s9"};
    // The copy holds two employees, 1 and 2, so the target employee 5 is ignored and each row
    // keeps its own.
    QTest::newRow("several people keep their people") << two << PasteTarget{9, Sat, std::nullopt, 5}
                                                     << QStringList{"1/1 2026-03-07 03-07 09:00-03-07 17:00 s9",
                                                                    "2/2 2026-03-07 03-07 12:00-03-07 20:00 s9"};
    // A copy holding one employee's shifts goes to the target employee, 4. The start is the target
    // time, and the 8-hour length is kept.
    QTest::newRow("onto another employee at a time")
        << QList<Shift>{shift(1, 1, Sat, 9, 17)} << PasteTarget{9, Sat.addDays(1), QTime(7, 0), 4}
        << QStringList{"4/1 2026-03-08 03-08 07:00-03-08 15:00 s9"};
    QTest::newRow("overnight keeps its end on the next day")
        << QList<Shift>{shift(3, 3, Sat, 20, 26)} << PasteTarget{9, Sat.addDays(3), std::nullopt, 0}
        << QStringList{"3/3 2026-03-10 03-10 20:00-03-11 02:00 s9"};
    // Moving 20:00 to 22:00 shifts the shift two hours later, so its end moves from 02:00 to 04:00
    // on Sunday.
    QTest::newRow("overnight moved later runs further into the next day")
        << QList<Shift>{shift(3, 3, Sat, 20, 26)} << PasteTarget{9, Sat, QTime(22, 0), 0}
        << QStringList{"3/3 2026-03-07 03-07 22:00-03-08 04:00 s9"};
    // The earliest of these is the second row, Saturday 08:00, so it lands on the target Saturday
    // the 28th. The Monday row stays two days after it, on March 2. The rows come out in the order
    // they were copied, and both go to employee 2 because the copy held only employee 1.
    QTest::newRow("two days apart stay two days apart, to an earlier day")
        << QList<Shift>{shift(1, 1, Sat.addDays(2), 9, 13), shift(1, 2, Sat, 8, 12)}
        << PasteTarget{9, Sat.addDays(-7), std::nullopt, 2}
        << QStringList{"2/1 2026-03-02 03-02 09:00-03-02 13:00 s9", "2/2 2026-02-28 02-28 08:00-02-28 12:00 s9"};
    // The earliest start, 09:00, goes to 15:00, which is six hours later. The 18:00 shift becomes
    // 00:00 on Sunday, and its date follows its new start.
    QTest::newRow("a time past the others' midnight takes them to the next day")
        << QList<Shift>{shift(1, 1, Sat, 9, 12), shift(1, 1, Sat, 18, 23)} << PasteTarget{9, Sat, QTime(15, 0), 0}
        << QStringList{"1/1 2026-03-07 03-07 15:00-03-07 18:00 s9", "1/1 2026-03-08 03-08 00:00-03-08 05:00 s9"};
}

void TestShiftClipboard::pasteKeepsLengthsAndDistances()
{
    QFETCH(QList<Shift>, copied);
    QFETCH(PasteTarget, target);
    QFETCH(QStringList, pasted);
    ShiftClipboard clipboard;
    clipboard.set(copied, QStringLiteral("text"));
    QCOMPARE(shown(clipboard.placed(target)), pasted);
    QCOMPARE(clipboard.shifts().size(), copied.size()); // a paste leaves the copy for the next one
}

void TestShiftClipboard::pasteKeepsWhatIsNotPlaced()
{
    // Id 44 is given so the test can see that the placed row does not keep it.
    Shift s = shift(1, 2, Sat, 9, 17, 44);
    s.closing = 1;
    s.rate = QStringLiteral("11.25");
    s.hours = QStringLiteral("8");
    // The static form places a list directly, with no clipboard kept in between.
    const QList<Shift> out = ShiftClipboard::placed({s}, {9, Sat.addDays(1), QTime(11, 0), 0});
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].id, 0); // a new row
    QCOMPARE(out[0].closing.asInteger(), 1);
    QCOMPARE(out[0].rate.asString(), QStringLiteral("11.25"));
    QCOMPARE(out[0].hours.asString(), QStringLiteral("8"));
    QCOMPARE(out[0].positionId, 2);
}

void TestShiftClipboard::duplicateGoesOntoTheNextDay()
{
    // Across the night the clocks go forward: wall-clock times stay.
    const QList<Shift> rows{shift(1, 1, Sat, 9, 17, 5), shift(3, 3, Sat.addDays(1), 22, 30, 6)};
    // Each date moves one day, and the clock times are unchanged. The Sunday 22:00 to 06:00 shift
    // becomes Monday 22:00 to Tuesday 06:00, and both rows keep scheduler 7.
    QCOMPARE(shown(ShiftClipboard::shiftedByDays(rows, 1)),
             (QStringList{"1/1 2026-03-08 03-08 09:00-03-08 17:00 s7", "3/3 2026-03-09 03-09 22:00-03-10 06:00 s7"}));
    // The result is asked for again here only to check that every duplicated row has id 0, which
    // marks it as new.
    for (const Shift& s : ShiftClipboard::shiftedByDays(rows, 1))
        QCOMPARE(s.id, 0);
}

void TestShiftClipboard::severalShiftsAreCheckedAgainstEachOther()
{
    Planning::EmployeeFacts ann;
    ann.serverId = 1;
    ann.name = QStringLiteral("Ann Lee");
    Planning::ShiftSpan existing;
    existing.id = 90;
    existing.serverId = 1;
    existing.start = at(Sat, 8);
    existing.end = at(Sat, 10);
    existing.positionName = QStringLiteral("Host");
    existing.scheduleName = QStringLiteral("Week 10");
    ann.shifts << existing;
    Planning::Limits limits;
    // With no rest required between shifts, only real overlaps are reported. Shifts that touch,
    // like 14 to 16 followed by 16 to 17, pass.
    limits.restMinutes = 0;
    // The first overlaps what is there, the third the second of the same paste.
    const QList<Planning::Candidate> pasted{{0, 1, at(Sat, 9), at(Sat, 11), Decimal4::fromRaw(2 * 10000)},
                                            {0, 1, at(Sat, 12), at(Sat, 15), Decimal4::fromRaw(3 * 10000)},
                                            {0, 1, at(Sat, 14), at(Sat, 16), Decimal4::fromRaw(2 * 10000)},
                                            {0, 1, at(Sat, 16), at(Sat, 17), Decimal4::fromRaw(1 * 10000)}};
    // A candidate's fields are its shift id (0 for a new row), its employee, its start and end,
    // and its hours. Each raw hours value is the span's length in hours times 10000.
    const auto found = Planning::checkMany(pasted, {{1, ann}}, limits);
    QCOMPARE(found.size(), 2);
    // The row is an index into the pasted list. Row 0, from 9 to 11, overlaps the existing 8 to
    // 10.
    QCOMPARE(found[0].row, 0);
    QVERIFY(found[0].doubleBooks());
    // The sentence names the position of the shift already there, which is how a user can find it.
    QVERIFY(found[0].verdicts[0].sentence.contains(QStringLiteral("Host")));
    // Rows 1 (12 to 15) and 2 (14 to 16) clash. The clash is reported on the later row, 2, and not
    // on row 1.
    QCOMPARE(found[1].row, 2);
    QVERIFY(found[1].doubleBooks());
    // The lambda turns a row index into the label that starts each line, followed by ": ".
    const QStringList lines = Planning::summaryLines(found, [](int i) { return QStringLiteral("row %1").arg(i); });
    // One line is written for each reported row, so two rows with problems give two lines.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[1].startsWith(QStringLiteral("row 2: Ann Lee is already on")));
}

void TestShiftClipboard::aMovedShiftNoLongerCountsWhereItWas()
{
    Planning::EmployeeFacts ann;
    ann.serverId = 1;
    ann.name = QStringLiteral("Ann Lee");
    // Ann already works 9 to 12 (id 1) and 13 to 16 (id 2).
    for (int id : {1, 2}) {
        Planning::ShiftSpan s;
        s.id = id;
        s.serverId = 1;
        s.start = at(Sat, id == 1 ? 9 : 13);
        s.end = at(Sat, id == 1 ? 12 : 16);
        ann.shifts << s;
    }
    Planning::Limits limits;
    limits.restMinutes = 0;
    // Both moved two hours later together: the first lands where the
    // second was, which moves away in the same step.
    const QList<Planning::Candidate> moved{{2, 1, at(Sat, 15), at(Sat, 18), Decimal4::fromRaw(3 * 10000)},
                                           {1, 1, at(Sat, 11), at(Sat, 14), Decimal4::fromRaw(3 * 10000)}};
    // Candidate 1's new 11 to 14 would overlap shift 2's old 13 to 16. Shift 2 is moving in the
    // same check, though, so only its new 15 to 18 counts, and a candidate's own old span never
    // counts against it.
    QVERIFY(Planning::checkMany(moved, {{1, ann}}, limits).isEmpty());
}

QUENDAL_TEST_MAIN(TestShiftClipboard)
#include "test_shift_clipboard.moc"
