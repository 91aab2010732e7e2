// Creating, copying, deleting schedules and clearing the database, against
// real database files; failures are forced by triggers in the test's own file.

#include "data/FbError.h"
#include "data/Schedules.h"
#include "Faults.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

namespace {

// Builds the expected times in UTC so no local zone or clock change enters them; seconds default
// to 0.
QDateTime at(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

// A schedule as the program makes them: its id from the generator.
void addSchedule(TestDatabase& db, int id, const QString& name, const QString& start, const QString& end)
{
    db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                           "VALUES (%1, '%2', '%3', '%4')").arg(id).arg(name, start, end));
    // Sets the generator to the given id, so the program's next schedule gets id + 1. For example,
    // a template added as 7 makes copyFromTemplate return 8.
    db.exec(QStringLiteral("SET GENERATOR GEN_SCHEDULER_ID TO %1").arg(id));
}

// The values are SQL text, so that NULL can be given.
void addShift(TestDatabase& db, int schedulerId, const QString& server, const QString& start, const QString& end,
              const QString& date, const QString& close = QStringLiteral("0"),
              const QString& position = QStringLiteral("3"), const QString& rate = QStringLiteral("15.5"),
              const QString& hours = QStringLiteral("6.5"))
{
    // Values go in unquoted, so callers quote their own dates and pass NULL as plain text. The
    // defaults are close 0, position 3, rate 15.5 and 6.5 hours.
    db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, "
                           "SCHEDULECLOSE, POSITIONID, RATE, TOTALHOURS) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                .arg(schedulerId).arg(server, start, end, date, close, position, rate, hours));
}

// The schedule's one shift as text: its columns joined by "|", NULL for a null.
QString shiftText(TestDatabase& db, int schedulerId)
{
    const auto r = db.rows(QStringLiteral("SELECT SERVERID, SCHEDULESTART, SCHEDULEEND, SCHEDULECLOSE, SCHEDULEDATE, "
                                          "POSITIONID, RATE, TOTALHOURS FROM SCHEDULE WHERE SCHEDULER_ID = %1")
                               .arg(schedulerId));
    // A wrong row count comes back as text such as "0 shifts", so it shows in the failed
    // comparison instead of reading an empty result.
    if (r.size() != 1)
        return QStringLiteral("%1 shifts").arg(r.size());
    QStringList out;
    for (const FbValue& v : r.front()) {
        // Timestamps are printed to the second and dates in ISO form; every other value goes
        // through asString. For example: "4|2026-07-03 17:00:00|2026-07-03
        // 23:30:00|0|2026-07-03|3|15.5|6.5".
        if (v.isNull())
            out << QStringLiteral("NULL");
        else if (std::holds_alternative<QDateTime>(v.variant()))
            out << v.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        else if (std::holds_alternative<QDate>(v.variant()))
            out << v.asDate().toString(Qt::ISODate);
        else
            out << v.asString();
    }
    return out.join(u'|');
}

} // namespace

class TestSchedules : public QObject {
    Q_OBJECT
private slots:
    void blankScheduleStored_data();
    void blankScheduleStored();
    void movedShift_data();
    void movedShift();
    void plainValues();
    void templateCopiedToNewStart();
    void oneShiftCopied_data();
    void oneShiftCopied();
    void templateWithoutShifts();
    void oneDayTemplateIsCopied();
    void missingTemplateCreatesNothing();
    void everyShiftCopiedWhateverItsDate();
    void failureMidCopyLeavesNoNewRows();
    void copiedAsOpenShifts();
    void removeTakesHeaderAndShifts();
    void failedRemoveLeavesEverything();
    void resetKeepsPositions();
    void failedResetLeavesEverything();
};

void TestSchedules::blankScheduleStored_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::newRow("one day") << QStringLiteral("Sunday only") << QDate(2026, 3, 8) << QDate(2026, 3, 8);
    QTest::newRow("a week") << QStringLiteral("Week 10") << QDate(2026, 3, 2) << QDate(2026, 3, 8);
    // The apostrophe in the name must survive createBlank and come back unchanged.
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien's week") << QDate(2026, 7, 1) << QDate(2026, 7, 7);
}

void TestSchedules::blankScheduleStored()
{
    QFETCH(QString, name);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    TestDatabase db(TestDatabase::Demo);
    const int id = Schedules::createBlank(name, start, end);
    QCOMPARE(id, 2); // the demo's generator stands at 1
    const auto r = db.rows(QStringLiteral("SELECT SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END FROM SCHEDULER "
                                          "WHERE SCHEDULER_ID = 2"));
    QCOMPARE(r.size(), size_t(1));
    QCOMPARE(r[0][0].asString(), name);
    QCOMPARE(r[0][1].asDate(), start);
    QCOMPARE(r[0][2].asDate(), end);
    // A blank schedule has a header only, with no shifts.
    QCOMPARE(db.count(QStringLiteral("SCHEDULE WHERE SCHEDULER_ID = 2")), 0);
    // A second call with the same name and dates is not refused; it draws the next id, 3.
    QCOMPARE(Schedules::createBlank(name, start, end), 3);
}

void TestSchedules::movedShift_data()
{
    QTest::addColumn<QDate>("shiftDate");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDateTime>("newStart");
    QTest::addColumn<QDateTime>("newEnd");
    // template from 1 July 2026, copy from 1 August 2026
    QTest::newRow("evening") << QDate(2026, 7, 3) << at(2026, 7, 3, 17, 0) << at(2026, 7, 3, 23, 30)
                             << QDate(2026, 8, 3) << at(2026, 8, 3, 17, 0) << at(2026, 8, 3, 23, 30);
    // Seconds are dropped from both times: 09:15:40 becomes 09:15:00 and 17:00:59 becomes
    // 17:00:00.
    QTest::newRow("seconds") << QDate(2026, 7, 1) << at(2026, 7, 1, 9, 15, 40) << at(2026, 7, 1, 17, 0, 59)
                             << QDate(2026, 8, 1) << at(2026, 8, 1, 9, 15) << at(2026, 8, 1, 17, 0);
    // The end keeps its next-day date, so the moved shift still runs past midnight into 8 August.
    QTest::newRow("overnight") << QDate(2026, 7, 7) << at(2026, 7, 7, 22, 0) << at(2026, 7, 8, 6, 30)
                               << QDate(2026, 8, 7) << at(2026, 8, 7, 22, 0) << at(2026, 8, 8, 6, 30);
    // An end of exactly midnight belongs to the following day, 3 August, and is not pulled back to
    // 2 August.
    QTest::newRow("to midnight") << QDate(2026, 7, 2) << at(2026, 7, 2, 18, 0) << at(2026, 7, 3, 0, 0)
                                 << QDate(2026, 8, 2) << at(2026, 8, 2, 18, 0) << at(2026, 8, 3, 0, 0);
    // dated before the template's first day: as many days before the copy's
    QTest::newRow("before the start") << QDate(2026, 6, 29) << at(2026, 6, 29, 8, 0) << at(2026, 6, 29, 12, 0)
                                      << QDate(2026, 7, 30) << at(2026, 7, 30, 8, 0) << at(2026, 7, 30, 12, 0);
    // 30 June is one day before 1 July, so the shift lands on 31 July, and its end still crosses
    // into 1 August.
    QTest::newRow("overnight before the start") << QDate(2026, 6, 30) << at(2026, 6, 30, 22, 0) << at(2026, 7, 1, 6, 0)
                                                << QDate(2026, 7, 31) << at(2026, 7, 31, 22, 0) << at(2026, 8, 1, 6, 0);
    // Invalid times stay invalid; only the date moves.
    QTest::newRow("no times") << QDate(2026, 7, 4) << QDateTime() << QDateTime()
                              << QDate(2026, 8, 4) << QDateTime() << QDateTime();
}

void TestSchedules::movedShift()
{
    QFETCH(QDate, shiftDate);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    // The arguments are the template's start, the copy's start, the shift's date and its two
    // times. The three fields of the result are checked against the row's expected columns.
    const auto m = Schedules::moveShift(QDate(2026, 7, 1), QDate(2026, 8, 1), shiftDate, start, end);
    QTEST(m.date, "date");
    QTEST(m.start, "newStart");
    QTEST(m.end, "newEnd");
}

void TestSchedules::plainValues()
{
    // plain renders a value as SQL text: null becomes NULL and integers print as digits.
    QCOMPARE(Schedules::plain(FbValue()), QStringLiteral("NULL"));
    QCOMPARE(Schedules::plain(FbValue(42)), QStringLiteral("42"));
    // 125000 at scale -4 is 12.5000; trailing zeros are dropped, giving "12.5". For -5 at scale
    // -4, the sign and the leading zeros stay: "-0.0005".
    QCOMPARE(Schedules::plain(FbValue(FbValue::Scaled{125000, -4})), QStringLiteral("12.5"));
    QCOMPARE(Schedules::plain(FbValue(FbValue::Scaled{-5, -4})), QStringLiteral("-0.0005"));
}

void TestSchedules::templateCopiedToNewStart()
{
    TestDatabase db;
    addSchedule(db, 7, QStringLiteral("July week"), QStringLiteral("07/01/2026"), QStringLiteral("07/07/2026"));
    addShift(db, 7, QStringLiteral("4"), QStringLiteral("'07/03/2026 17:00:00'"), QStringLiteral("'07/03/2026 23:30:00'"),
             QStringLiteral("'07/03/2026'"));
    // The generator stands at 7, so the copy gets 8. The header keeps the template's six-day span:
    // 1 to 7 July becomes 1 to 7 August.
    QCOMPARE(Schedules::copyFromTemplate(7, QStringLiteral("August week"), QDate(2026, 8, 1)), 8);
    const auto h = db.rows(QStringLiteral("SELECT SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END FROM SCHEDULER "
                                          "WHERE SCHEDULER_ID = 8"));
    QCOMPARE(h.size(), size_t(1));
    QCOMPARE(h[0][0].asString(), QStringLiteral("August week"));
    QCOMPARE(h[0][1].asDate(), QDate(2026, 8, 1));
    QCOMPARE(h[0][2].asDate(), QDate(2026, 8, 7));
    // the template is untouched
    QCOMPARE(shiftText(db, 7), QStringLiteral("4|2026-07-03 17:00:00|2026-07-03 23:30:00|0|2026-07-03|3|15.5|6.5"));
    // Exactly two headers exist: the template and its copy.
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 2);
}

void TestSchedules::oneShiftCopied_data()
{
    // a template of the given days with one shift, copied to start on newStart
    QTest::addColumn<QString>("templateStart");
    QTest::addColumn<QString>("templateEnd");
    QTest::addColumn<QStringList>("shift"); // SQL values: server, start, end, date, close, position, rate, hours
    QTest::addColumn<QDate>("newStart");
    QTest::addColumn<QString>("copied");
    // The shift is on day 2 of the template (3 July), so it lands on 3 August. Close, position,
    // rate and hours are copied as they are.
    QTest::newRow("evening of 3 July to 3 August")
        << "07/01/2026" << "07/07/2026"
        << QStringList{"4", "'07/03/2026 17:00:00'", "'07/03/2026 23:30:00'", "'07/03/2026'", "1", "3", "15.25", "6.5"}
        << QDate(2026, 8, 1) << "4|2026-08-03 17:00:00|2026-08-03 23:30:00|1|2026-08-03|3|15.25|6.5";
    // 2 July is one day after the template's start; from 10 September that gives 11 September,
    // with the seconds cut from both times.
    QTest::newRow("seconds dropped")
        << "07/01/2026" << "07/02/2026"
        << QStringList{"2", "'07/02/2026 09:15:40'", "'07/02/2026 13:45:59'", "'07/02/2026'", "0", "1", "12.5", "4.5"}
        << QDate(2026, 9, 10) << "2|2026-09-11 09:15:00|2026-09-11 13:45:00|0|2026-09-11|1|12.5|4.5";
    // the night the clocks change in New York changes nothing here
    QTest::newRow("overnight ends the next day")
        << "03/02/2026" << "03/08/2026"
        << QStringList{"5", "'03/07/2026 22:00:00'", "'03/08/2026 06:30:00'", "'03/07/2026'", "1", "4", "13.25", "8.5"}
        << QDate(2026, 3, 9) << "5|2026-03-14 22:00:00|2026-03-15 06:30:00|1|2026-03-14|4|13.25|8.5";
    // Null server, close, position, rate and hours come back null; only the date and times are
    // moved.
    QTest::newRow("nulls stay null")
        << "07/01/2026" << "07/03/2026"
        << QStringList{"NULL", "'07/01/2026 10:00:00'", "'07/01/2026 14:00:00'", "'07/01/2026'", "NULL", "NULL", "NULL", "NULL"}
        << QDate(2026, 7, 20) << "NULL|2026-07-20 10:00:00|2026-07-20 14:00:00|NULL|2026-07-20|NULL|NULL|NULL";
}

void TestSchedules::oneShiftCopied()
{
    QFETCH(QString, templateStart);
    QFETCH(QString, templateEnd);
    QFETCH(QStringList, shift);
    QFETCH(QDate, newStart);
    TestDatabase db;
    addSchedule(db, 1, QStringLiteral("T"), templateStart, templateEnd);
    addShift(db, 1, shift[0], shift[1], shift[2], shift[3], shift[4], shift[5], shift[6], shift[7]);
    const int id = Schedules::copyFromTemplate(1, QStringLiteral("Copy"), newStart);
    // The template took id 1 and set the generator there, so the copy is 2.
    QCOMPARE(id, 2);
    QTEST(shiftText(db, id), "copied");
}

void TestSchedules::templateWithoutShifts()
{
    TestDatabase db;
    addSchedule(db, 3, QStringLiteral("Empty"), QStringLiteral("12/28/2026"), QStringLiteral("01/03/2027"));
    // The template runs across a year end, 28 December to 3 January, a six-day span. From 4
    // January that makes the new end 10 January 2027, and a header is made even with no shifts to
    // copy.
    QCOMPARE(Schedules::copyFromTemplate(3, QStringLiteral("Next"), QDate(2027, 1, 4)), 4);
    const auto h = db.rows(QStringLiteral("SELECT SCHEDULER_START, SCHEDULER_END FROM SCHEDULER WHERE SCHEDULER_ID = 4"));
    QCOMPARE(h.size(), size_t(1));
    QCOMPARE(h[0][0].asDate(), QDate(2027, 1, 4));
    QCOMPARE(h[0][1].asDate(), QDate(2027, 1, 10));
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), 0);
}

void TestSchedules::oneDayTemplateIsCopied()
{
    TestDatabase db;
    // With the end equal to the start, the copy's end is its start as well.
    addSchedule(db, 1, QStringLiteral("One day"), QStringLiteral("07/04/2026"), QStringLiteral("07/04/2026"));
    addShift(db, 1, QStringLiteral("2"), QStringLiteral("'07/04/2026 09:00:00'"), QStringLiteral("'07/04/2026 17:00:00'"),
             QStringLiteral("'07/04/2026'"));
    QCOMPARE(Schedules::copyFromTemplate(1, QStringLiteral("Copy"), QDate(2026, 8, 1)), 2);
    const auto h = db.rows(QStringLiteral("SELECT SCHEDULER_START, SCHEDULER_END FROM SCHEDULER WHERE SCHEDULER_ID = 2"));
    QCOMPARE(h.size(), size_t(1));
    QCOMPARE(h[0][0].asDate(), QDate(2026, 8, 1));
    QCOMPARE(h[0][1].asDate(), QDate(2026, 8, 1));
    const auto s = db.rows(QStringLiteral("SELECT SCHEDULEDATE, SCHEDULESTART, SCHEDULEEND FROM SCHEDULE WHERE SCHEDULER_ID = 2"));
    QCOMPARE(s.size(), size_t(1));
    QCOMPARE(s[0][0].asDate(), QDate(2026, 8, 1));
    // The times move with the date and keep their hours: 09:00 to 17:00 on 1 August.
    QCOMPARE(s[0][1].asDateTime(), QDateTime(QDate(2026, 8, 1), QTime(9, 0), Qt::UTC));
    QCOMPARE(s[0][2].asDateTime(), QDateTime(QDate(2026, 8, 1), QTime(17, 0), Qt::UTC));
}

void TestSchedules::missingTemplateCreatesNothing()
{
    TestDatabase db(TestDatabase::Demo);
    const qint64 shifts = db.count(QStringLiteral("SCHEDULE"));
    // Both a missing id and 0 return 0, the same as making no schedule.
    QCOMPARE(Schedules::copyFromTemplate(99, QStringLiteral("Copy"), QDate(2026, 8, 1)), 0);
    QCOMPARE(Schedules::copyFromTemplate(0, QStringLiteral("Copy"), QDate(2026, 8, 1)), 0);
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 1);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), shifts);
    // nor uses up an id
    QCOMPARE(db.scalar(QStringLiteral("SELECT GEN_ID(GEN_SCHEDULER_ID, 0) FROM RDB$DATABASE")).asInteger(),
             db.scalar(QStringLiteral("SELECT MAX(SCHEDULER_ID) FROM SCHEDULER")).asInteger());
}

void TestSchedules::everyShiftCopiedWhateverItsDate()
{
    TestDatabase db(TestDatabase::Demo);
    const qint64 shifts = db.count(QStringLiteral("SCHEDULE WHERE SCHEDULER_ID = 1"));
    const QDate start = db.scalar(QStringLiteral("SELECT SCHEDULER_START FROM SCHEDULER")).asDate();
    // This shift is dated years before the template's start and must still be copied, which is the
    // +1 in the count below.
    addShift(db, 1, QStringLiteral("3"), QStringLiteral("'01/01/2020 08:00:00'"), QStringLiteral("'01/01/2020 12:00:00'"),
             QStringLiteral("'01/01/2020'"));
    const int id = Schedules::copyFromTemplate(1, QStringLiteral("Next week"), start.addDays(7));
    QCOMPARE(db.count(QStringLiteral("SCHEDULE WHERE SCHEDULER_ID = %1").arg(id)), shifts + 1);
    // same hours, same money, a week later
    QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(TOTALHOURS * RATE) FROM SCHEDULE WHERE SCHEDULER_ID = %1").arg(id)).asMoney(),
             db.scalar(QStringLiteral("SELECT SUM(TOTALHOURS * RATE) FROM SCHEDULE WHERE SCHEDULER_ID = 1")).asMoney());
    // No copied shift ends before it starts. The shifts ending after the midnight that follows
    // their date (the overnight ones) are as many in the copy as in the template.
    QCOMPARE(db.count(QStringLiteral("SCHEDULE S WHERE SCHEDULER_ID = %1 AND SCHEDULEEND < SCHEDULESTART").arg(id)), 0);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE S WHERE SCHEDULER_ID = %1 AND SCHEDULEEND > SCHEDULEDATE + 1").arg(id)),
             db.count(QStringLiteral("SCHEDULE S WHERE SCHEDULER_ID = 1 AND SCHEDULEEND > SCHEDULEDATE + 1")));
}

void TestSchedules::failureMidCopyLeavesNoNewRows()
{
    TestDatabase db;
    addSchedule(db, 1, QStringLiteral("T"), QStringLiteral("07/01/2026"), QStringLiteral("07/07/2026"));
    // Three shifts on the same day; only the middle one, server 999, trips the trigger below.
    for (const char* server : {"1", "999", "2"})
        addShift(db, 1, QString::fromLatin1(server), QStringLiteral("'07/02/2026 09:00:00'"),
                 QStringLiteral("'07/02/2026 17:00:00'"), QStringLiteral("'07/02/2026'"));
    // Per the file's note, this installs a trigger that makes an insert into SCHEDULE fail when
    // SERVERID is 999. The copy fails during its shift inserts.
    refuse(db, QStringLiteral("BEFORE INSERT"), QStringLiteral("SCHEDULE"), QStringLiteral("NEW.SERVERID = 999"));
    try {
        Schedules::copyFromTemplate(1, QStringLiteral("Copy"), QDate(2026, 8, 1));
        QFAIL("the copy should have failed");
    } catch (const DatabaseError& e) {
        // Checking the text makes sure the failure is the trigger's, not some other error.
        QVERIFY2(e.message().contains(QStringLiteral("refused by the test")), qPrintable(e.message()));
    }
    // The counts are unchanged: neither the new header nor any copied shift survives the failure.
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 1);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), 3);
    // the data module works on afterwards
    QVERIFY(Schedules::createBlank(QStringLiteral("After"), QDate(2026, 9, 1), QDate(2026, 9, 2)) > 0);
    // The count of 2 shows the later create was stored.
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 2);
}

void TestSchedules::copiedAsOpenShifts()
{
    TestDatabase db;
    addSchedule(db, 1, QStringLiteral("T"), QStringLiteral("07/01/2026"), QStringLiteral("07/03/2026"));
    // A day shift, a night shift into the next day, one without times, one
    // without a position, and an open shift of the template.
    addShift(db, 1, QStringLiteral("2"), QStringLiteral("'07/01/2026 09:00:00'"), QStringLiteral("'07/01/2026 17:00:00'"),
             QStringLiteral("'07/01/2026'"));
    addShift(db, 1, QStringLiteral("4"), QStringLiteral("'07/02/2026 22:00:00'"), QStringLiteral("'07/03/2026 06:00:00'"),
             QStringLiteral("'07/02/2026'"), QStringLiteral("0"), QStringLiteral("1"));
    addShift(db, 1, QStringLiteral("2"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("'07/03/2026'"));
    addShift(db, 1, QStringLiteral("2"), QStringLiteral("'07/03/2026 09:00:00'"), QStringLiteral("'07/03/2026 12:00:00'"),
             QStringLiteral("'07/03/2026'"), QStringLiteral("0"), QStringLiteral("NULL"));
    db.exec(QStringLiteral("INSERT INTO QS_OPEN_SHIFTS (SCHEDULER_ID, POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND)"
                           " VALUES (1, 5, '07/03/2026', '07/03/2026 11:00:00', '07/03/2026 15:00:00')"));
    db.exec(QStringLiteral("INSERT INTO QS_DAY_SALES (SCHEDULER_ID, SALES_DATE, AMOUNT) VALUES (1, '07/02/2026', 1000)"));
    const qint64 shifts = db.count(QStringLiteral("SCHEDULE"));

    // Called with nullptr, an amount of 50 (fromRaw takes ten-thousandths) and true. With these,
    // no SCHEDULE row is added, and the template's shifts come back as open shifts.
    const int id = Schedules::copyFromTemplate(1, QStringLiteral("Copy"), QDate(2026, 8, 3), nullptr,
                                               Decimal4::fromRaw(50 * 10000), true);
    QCOMPARE(id, 2);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), shifts);
    QStringList open;
    for (const auto& r : db.rows(QStringLiteral("SELECT POSITIONID, SHIFTDATE, SHIFTSTART, SHIFTEND FROM QS_OPEN_SHIFTS"
                                                " WHERE SCHEDULER_ID = 2 ORDER BY SHIFTSTART")))
        open << QStringLiteral("%1 %2 %3-%4").arg(r[0].asInteger()).arg(r[1].asDate().toString(Qt::ISODate),
                                                                         r[2].asDateTime().toString(Qt::ISODate),
                                                                         r[3].asDateTime().toString(Qt::ISODate));
    // Ordered by start, the list holds three open shifts. The day shift gets the default position
    // 3 on 3 August. The night shift, position 1, lands on 4 August and ends on the 5th. The
    // template's own open shift, position 5, lands on 5 August. Neither the shift without times
    // nor the one without a position appears.
    QCOMPARE(open, (QStringList{QStringLiteral("3 2026-08-03 2026-08-03T09:00:00Z-2026-08-03T17:00:00Z"),
                                QStringLiteral("1 2026-08-04 2026-08-04T22:00:00Z-2026-08-05T06:00:00Z"),
                                QStringLiteral("5 2026-08-05 2026-08-05T11:00:00Z-2026-08-05T15:00:00Z")}));
    // The sales as a copy's are, scaled.
    QCOMPARE(db.scalar(QStringLiteral("SELECT AMOUNT FROM QS_DAY_SALES WHERE SCHEDULER_ID = 2 AND SALES_DATE = '08/04/2026'"))
                 .asMoney(),
             Decimal4::fromRaw(500 * 10000));
    // The template keeps its own.
    QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS WHERE SCHEDULER_ID = 1")), 1);
    // The template still has its four shifts.
    QCOMPARE(db.count(QStringLiteral("SCHEDULE WHERE SCHEDULER_ID = 1")), 4);

    // A removed schedule leaves no open shift behind.
    Schedules::remove(2);
    // The copy's open shifts went with it, while the template's one is kept.
    QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS WHERE SCHEDULER_ID = 2")), 0);
    QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS WHERE SCHEDULER_ID = 1")), 1);
}

void TestSchedules::removeTakesHeaderAndShifts()
{
    TestDatabase db(TestDatabase::Demo);
    addSchedule(db, 2, QStringLiteral("Other"), QStringLiteral("07/01/2026"), QStringLiteral("07/07/2026"));
    addShift(db, 2, QStringLiteral("1"), QStringLiteral("'07/02/2026 09:00:00'"), QStringLiteral("'07/02/2026 17:00:00'"),
             QStringLiteral("'07/02/2026'"));
    // Removes the demo's own schedule and keeps the one added as 2.
    Schedules::remove(1);
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 1);
    QCOMPARE(db.count(QStringLiteral("SCHEDULER WHERE SCHEDULER_ID = 2")), 1);
    // The single remaining shift is schedule 2's, so all of schedule 1's shifts were deleted along
    // with its header.
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), 1);
    // Servers are not touched; the demo has 10.
    QCOMPARE(db.count(QStringLiteral("SERVERS")), 10);
}

void TestSchedules::failedRemoveLeavesEverything()
{
    TestDatabase db(TestDatabase::Demo);
    const qint64 shifts = db.count(QStringLiteral("SCHEDULE"));
    // Every delete from SCHEDULE is refused. The header must survive too, so the shift and header
    // deletes succeed or fail together.
    refuse(db, QStringLiteral("BEFORE DELETE"), QStringLiteral("SCHEDULE"), QStringLiteral("1 = 1"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Schedules::remove(1));
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 1);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), shifts);
}

void TestSchedules::resetKeepsPositions()
{
    TestDatabase db(TestDatabase::Demo);
    const qint64 assignments = db.count(QStringLiteral("CURRENTPOSITIONS"));
    QVERIFY(assignments > 0);
    // Servers, schedule headers and shifts are emptied. Position assignments keep their count, and
    // the demo's 5 positions stay.
    Schedules::resetDatabase();
    QCOMPARE(db.count(QStringLiteral("SERVERS")), 0);
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 0);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), 0);
    QCOMPARE(db.count(QStringLiteral("CURRENTPOSITIONS")), assignments);
    QCOMPARE(db.count(QStringLiteral("POSITIONS")), 5);
}

void TestSchedules::failedResetLeavesEverything()
{
    TestDatabase db(TestDatabase::Demo);
    const qint64 shifts = db.count(QStringLiteral("SCHEDULE"));
    // Only deletes of schedule headers are refused. Servers and shifts must still be intact
    // afterwards, so every delete in the reset is undone together.
    refuse(db, QStringLiteral("BEFORE DELETE"), QStringLiteral("SCHEDULER"), QStringLiteral("1 = 1"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Schedules::resetDatabase());
    QCOMPARE(db.count(QStringLiteral("SERVERS")), 10);
    QCOMPARE(db.count(QStringLiteral("SCHEDULER")), 1);
    QCOMPARE(db.count(QStringLiteral("SCHEDULE")), shifts);
}

QUENDAL_TEST_MAIN(TestSchedules)
#include "test_schedules.moc"
